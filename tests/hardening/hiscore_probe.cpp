// A stand-in for the game around the hall-of-fame file, run by the fault tests as a process of
// its own: it loads the table, saves table B, wins a game, or enters many wins, optionally as an
// unprivileged player; or saves tables in a loop until it is killed; or holds the lock file that
// copies of the game once kept beside the table, until it is killed.
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "tables.h"

#include "../support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

// Prints the table and the label texts, one entry a line, for the test to compare.
int load()
{
    LoadHiScore();
    for (int i = 0; i < kHiScoreEntries; ++i) {
        std::printf("entry %d|%s|%s\n", i, HiScore[i].Name.toUtf8().constData(),
                    HiScore[i].Time.toUtf8().constData());
    }
    for (int i = 0; i < kHiScoreEntries; ++i) {
        std::printf("label %d|%s|%s\n", i, hiScoreLabelTexts().Label3[i].toUtf8().constData(),
                    hiScoreLabelTexts().Label4[i].toUtf8().constData());
    }
    return 0;
}

// Saves table B and table A in turn, for ever; prints "saving" once the first save begins.
int saveLoop()
{
    std::printf("saving\n");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n) {
        HiScore = n % 2 ? hardening::tableA() : hardening::tableB();
        if (!SaveHiScore()) {
            std::fprintf(stderr, "save %u failed\n", n);
            return 1;
        }
    }
}

// A game started, then won with this time text and this name typed: prints each box the player
// saw ("msg:...", "input:...", "modal:Form2") and the names the window showed.
int win(int argc, char** argv, const char* timeText, const char* name)
{
    QApplication app(argc, argv);
    LoadHiScore();
    CallLog log;
    FakeDialogs dialogs(log);
    dialogs.answers = {QString::fromUtf8(name)};
    QStringList shown;
    dialogs.duringModal = [&](QDialog& window) {
        for (const QLabel* l : static_cast<Form2&>(window).Label3)
            shown << l->text();
    };
    HiScoreNewEntry(QString::fromUtf8(timeText), dialogs, nullptr);
    for (const QString& call : std::as_const(log.calls))
        std::printf("%s\n", call.toUtf8().replace('\n', "\\n").constData());
    std::printf("shown %s\n", shown.join(u'|').toUtf8().constData());
    return 0;
}

// Copy `copy` of `copies` started from the file, then won `wins` games in a row, each faster than
// the last, with times that no other copy wins in: all of them from 99:58 down, interleaved.
// Prints how long the slowest entry took, as "longest MS".
int wins(int copy, int copies, int wins)
{
    LoadHiScore();
    qint64 longest = 0;
    for (int i = 0; i < wins; ++i) {
        QElapsedTimer took;
        took.start();
        const int seconds = 99 * 60 + 58 - (i * copies + copy);
        const QString time = QStringLiteral("%1:%2")
                                 .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        const HiScoreEntered entered = EnterHiScore(QStringLiteral("C%1-%2").arg(copy).arg(i), time);
        if (entered == HiScoreEntered::NotSaved || entered == HiScoreEntered::MaybeDamaged) {
            std::fprintf(stderr, "win %d of copy %d not saved\n", i, copy);
            return 1;
        }
        longest = std::max(longest, took.elapsed());
    }
    std::printf("longest %lld\n", static_cast<long long>(longest));
    return 0;
}

// What a copy of the game that saved under "HISCORE.TXT.lock" left behind when it was killed in
// the middle of a save: takes that lock as it did, prints "locked" and waits to be killed.
int oldLock()
{
    QLockFile lock(QStringLiteral("HISCORE.TXT.lock"));
    if (!lock.tryLock(0))
        return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

// Root reads and writes any file; a player does not. "UID:GID" becomes that player, in that
// group only.
bool becomePlayer(const char* who)
{
    unsigned uid = 65534;
    unsigned gid = 65534;
    if (std::strcmp(who, "nobody") != 0 && std::sscanf(who, "%u:%u", &uid, &gid) != 2)
        return false;
    return setgroups(0, nullptr) == 0 && setgid(gid_t(gid)) == 0 && setuid(uid_t(uid)) == 0
        && geteuid() == uid;
}

} // namespace

int main(int argc, char** argv)
{
    // The mode first, then "--as-nobody" or "--as UID:GID" when given, then its arguments.
    if (argc < 2) {
        std::fprintf(stderr, "usage: hiscore_probe load|save|win TIMETEXT NAME|wins COPY COPIES N"
                             " [--as-nobody|--as UID:GID] | saveloop | oldlock\n");
        return 2;
    }
    const char* mode = argv[1];
    QStringList rest;
    const char* player = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--as-nobody") == 0)
            player = "nobody";
        else if (std::strcmp(argv[i], "--as") == 0 && i + 1 < argc)
            player = argv[++i];
        else
            rest << QString::fromLocal8Bit(argv[i]);
    }
    if (player && !becomePlayer(player)) {
        std::fprintf(stderr, "cannot become an unprivileged user\n");
        return 3;
    }
    if (std::strcmp(mode, "load") == 0)
        return load();
    if (std::strcmp(mode, "save") == 0) {
        HiScore = hardening::tableB();
        return SaveHiScore() ? 0 : 1;
    }
    if (std::strcmp(mode, "win") == 0 && rest.size() == 2)
        return win(1, argv, rest[0].toUtf8().constData(), rest[1].toUtf8().constData());
    if (std::strcmp(mode, "wins") == 0 && rest.size() == 3)
        return wins(rest[0].toInt(), rest[1].toInt(), rest[2].toInt());
    if (std::strcmp(mode, "saveloop") == 0)
        return saveLoop();
    if (std::strcmp(mode, "oldlock") == 0)
        return oldLock();
    std::fprintf(stderr, "hiscore_probe: unknown mode or arguments\n");
    return 2;
}
