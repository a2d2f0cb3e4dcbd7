// The hall of fame under faults: whatever lies in the game's directory as "HISCORE.TXT", a read-only
// or full disk, a very long typed name, and the game killed in the middle of a save.
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "runtime/dialogs.h"
#include "runtime/filelock.h"
#include "tables.h"

#include "../support/fakes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <vector>
#include <cstring>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using hardening::sameTable;
using hardening::tableA;
using hardening::tableB;

namespace {

// Mounts made by the tests vanish with the test process: it runs in a mount namespace of its
// own where the system allows one (as root). This runs before main, while the process has one
// thread, which unshare requires.
const bool kPrivateMounts = [] {
    if (unshare(CLONE_NEWNS) != 0)
        return false;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

const QString kFile = QStringLiteral("HISCORE.TXT");
const QString kSaveFailed = QStringLiteral("msg:Tovrask|info|บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้\n"
                                           "ประวัติเดิมยังอยู่ครบเหมือนเดิม");

QByteArray readFile(const QString& name = kFile)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QByteArray& bytes, const QString& name = kFile)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool tableIsEmpty()
{
    for (const HiScoreEntry& e : HiScore) {
        if (!e.Name.isEmpty() || !e.Time.isEmpty())
            return false;
    }
    return true;
}

bool labelsEmpty()
{
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (!hiScoreLabelTexts().Label3[i].isEmpty() || !hiScoreLabelTexts().Label4[i].isEmpty())
            return false;
    }
    return true;
}

bool labelsShowTable()
{
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (hiScoreLabelTexts().Label3[i] != HiScore[i].Name
            || hiScoreLabelTexts().Label4[i] != HiScore[i].Time)
            return false;
    }
    return true;
}

// Files of the directory, hidden ones too, so that a temporary file left behind shows.
QStringList filesHere()
{
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name);
}

// Runs the probe in `dir`; returns its output, or an empty list when it did not end in time.
QStringList runProbe(const QStringList& args, const QString& dir, int* exitCode, bool* finished,
                     int waitMs = 20000,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HISCORE_PROBE), args);
    *finished = p.waitForStarted(10000) && p.waitForFinished(waitMs);
    if (!*finished) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString probeLine(const char* what, int i, const QString& name, const QString& time)
{
    return QStringLiteral("%1 %2|%3|%4").arg(QLatin1String(what)).arg(i).arg(name, time);
}

// The probe's output for a load that found no table and left the labels empty.
QStringList emptyLoadOutput()
{
    QStringList out;
    for (const char* what : {"entry", "label"})
        for (int i = 0; i < kHiScoreEntries; ++i)
            out << probeLine(what, i, {}, {});
    return out;
}

enum class Expect {
    Empty,    // no entry read, no label filled: the window shows only the rank numbers
    FirstTen, // ten entries read, the labels left empty: the window shows only the rank numbers
    Whole,    // read to the end: the window shows the table
    Any       // no crash; the labels show the table or nothing
};

} // namespace

Q_DECLARE_METATYPE(Expect)

class TstHiScoreFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadWhateverLiesThere_data();
    void loadWhateverLiesThere();
    void fileAPlayerCannotRead();
    void namedPipeDoesNotHangTheLoad();
    void brokenUtf8ReadsAndSavesStably();
    void failedSaveKeepsTheOldTable_data();
    void failedSaveKeepsTheOldTable();
    void saveInPlaceWhereTheDirectoryTakesNoNewFile_data();
    void saveInPlaceWhereTheDirectoryTakesNoNewFile();
    void diskFullDuringAnInPlaceSavePutsTheOldTableBack();
    void failedInPlaceSaveSaysWhetherTheOldTableIsWhole_data();
    void failedInPlaceSaveSaysWhetherTheOldTableIsWhole();
    void winOnASharedTableInAStickyDirectory_data();
    void winOnASharedTableInAStickyDirectory();
    void copiesWinningAtOnceKeepEveryRecord_data();
    void copiesWinningAtOnceKeepEveryRecord();
    void winDoesNotSaveOverACopyThatKeepsTheTableLocked();
    void longNameTypedIntoTheInputBox();
    void killedDuringSaveLeavesAWholeTable_data();
    void killedDuringSaveLeavesAWholeTable();

private:
    // Mounts over the game's directory; an error text, or empty on success.
    QString mountOverGame(const char* type, unsigned long flags, const char* options);
    QString bindGameReadOnly();
    // Fills what is left of the disk under the game with a file "filler".
    void fillDisk();
    // Makes the game's directory take no new file, for root too; false when chattr cannot.
    bool makeGameImmutable();

    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
    QString game_;          // the game's directory, the current directory of each test
    bool mounted_ = false;  // something is mounted on game_
    QStringList immutable_; // files made immutable, to free again
    CallLog log_;
};

void TstHiScoreFaults::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    game_ = dir_->filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(game_));
    QVERIFY(QDir::setCurrent(game_));
    HiScore = {};
    log_.clear();
}

void TstHiScoreFaults::cleanup()
{
    for (const QString& path : std::as_const(immutable_))
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    immutable_.clear();
    QDir::setCurrent(home_);
    if (mounted_)
        umount2(QFile::encodeName(game_).constData(), MNT_DETACH);
    mounted_ = false;
    dir_.reset();
}

QString TstHiScoreFaults::mountOverGame(const char* type, unsigned long flags, const char* options)
{
    // The current directory would still be the one under the mount.
    QDir::setCurrent(dir_->path());
    const QByteArray target = QFile::encodeName(game_);
    if (mount(type, target.constData(), type, flags, options) != 0)
        return QString::fromLocal8Bit(strerror(errno));
    mounted_ = true;
    QDir::setCurrent(game_);
    return {};
}

QString TstHiScoreFaults::bindGameReadOnly()
{
    QDir::setCurrent(dir_->path());
    const QByteArray target = QFile::encodeName(game_);
    if (mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        return QString::fromLocal8Bit(strerror(errno));
    mounted_ = true;
    if (mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return QString::fromLocal8Bit(strerror(errno));
    QDir::setCurrent(game_);
    return {};
}

void TstHiScoreFaults::fillDisk()
{
    QFile filler(QStringLiteral("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
}

void TstHiScoreFaults::loadWhateverLiesThere_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<bool>("saveAfter"); // the next save replaces it with a whole table

    // Each: no message; the game starts and goes on; the hall of fame shows what is noted.
    // Ranks only.
    QTest::newRow("a directory") << "dir" << Expect::Empty << false;
    // Ranks only; the next save writes a table.
    QTest::newRow("an empty file") << "empty" << Expect::Empty << true;
    // Ranks only, or whatever whole table the junk happens to spell.
    QTest::newRow("binary junk") << "junk" << Expect::Any << true;
    // Ranks only (the file is too long to be a table); the table holds the first ten records.
    QTest::newRow("50 MB of records") << "huge records" << Expect::FirstTen << true;
    // Ranks only.
    QTest::newRow("50 MB in one open quote") << "huge quote" << Expect::Empty << true;
    // The table, with U+FFFD where the bytes were not UTF-8.
    QTest::newRow("invalid UTF-8 after a byte-order mark") << "bad utf8" << Expect::Whole << true;
    // Ranks only.
    QTest::newRow("a link to nothing") << "dangling" << Expect::Empty << false;
    // Ranks only.
    QTest::newRow("a link to itself") << "loop" << Expect::Empty << false;
    // Ranks only.
    QTest::newRow("a file every read of which fails") << "read error" << Expect::Empty << false;
}

void TstHiScoreFaults::loadWhateverLiesThere()
{
    // Whatever "HISCORE.TXT" is, the load ends without a crash or a message, keeping only whole
    // records; where it is a file, the next save writes a whole table over it.
    QFETCH(QString, what);
    QFETCH(Expect, expect);
    QFETCH(bool, saveAfter);

    if (what == u"dir") {
        QVERIFY(QDir().mkdir(kFile));
    } else if (what == u"empty") {
        QVERIFY(writeFile({}));
    } else if (what == u"junk") {
        QRandomGenerator random(874);
        QByteArray junk(64 * 1024, '\0');
        for (char& c : junk)
            c = char(random.bounded(256));
        QVERIFY(writeFile(junk));
    } else if (what == u"huge records") {
        const QByteArray record("\"Nok\",\"01:53\"\r\n");
        QVERIFY(writeFile(record.repeated(50 * 1024 * 1024 / record.size())));
    } else if (what == u"huge quote") {
        QVERIFY(writeFile('"' + QByteArray(50 * 1024 * 1024, 'n')));
    } else if (what == u"bad utf8") {
        QVERIFY(writeFile(QByteArray("\xEF\xBB\xBF\"N\xFF\xFEok\xC3\",\"01:53\"\r\n\"\xE0\xB8\",\"\x80\x80\"\r\n")));
    } else if (what == u"dangling") {
        QVERIFY(QFile::link(QStringLiteral("gone/nowhere.txt"), kFile));
    } else if (what == u"loop") {
        QVERIFY(QFile::link(kFile, kFile));
    } else if (what == u"read error") {
        // Opening the process's own memory succeeds; reading its first page fails, for root too.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), kFile));
    }

    HiScore = tableA(); // a table loaded before is replaced
    LoadHiScore();
    switch (expect) {
    case Expect::Empty:
        QVERIFY(tableIsEmpty());
        QVERIFY(labelsEmpty());
        break;
    case Expect::FirstTen:
        for (const HiScoreEntry& e : HiScore)
            QCOMPARE(e.Name + u'|' + e.Time, QStringLiteral("Nok|01:53"));
        QVERIFY(labelsEmpty());
        break;
    case Expect::Whole:
        QVERIFY(!tableIsEmpty());
        QVERIFY(labelsShowTable());
        break;
    case Expect::Any:
        QVERIFY(labelsEmpty() || labelsShowTable());
        break;
    }

    // The window the player opens shows the same, and closes.
    FakeDialogs dialogs(log_);
    QStringList shown;
    dialogs.duringModal = [&](QDialog& w) {
        for (const QLabel* l : static_cast<Form2&>(w).Label3)
            shown << l->text();
    };
    ShowHallOfFame(dialogs, nullptr);
    QCOMPARE(shown.size(), kHiScoreEntries);

    if (!saveAfter)
        return;
    HiScore = tableB();
    QVERIFY(SaveHiScore());
    HiScore = {};
    LoadHiScore();
    QVERIFY(sameTable(HiScore, tableB()));
    QVERIFY(labelsShowTable());
}

void TstHiScoreFaults::fileAPlayerCannotRead()
{
    // A table the player may not read loads as no table, without a message: the window shows
    // only the rank numbers and the game goes on.
    QVERIFY(writeFile(serializeHiScore(tableA())));
    QVERIFY(QFile::setPermissions(kFile, QFileDevice::Permissions()));
    // The player must be able to reach the directory, only the file is closed to them.
    QFile::setPermissions(dir_->path(), QFileDevice::Permissions(0x7755));
    QFile::setPermissions(game_, QFileDevice::Permissions(0x7755));

    QStringList args{QStringLiteral("load")};
    if (geteuid() == 0)
        args << QStringLiteral("--as-nobody"); // root reads any file
    int exitCode = -1;
    bool finished = false;
    const QStringList out = runProbe(args, game_, &exitCode, &finished);
    QVERIFY(finished);
    if (exitCode == 3)
        QSKIP("running as root, and cannot become an unprivileged user to meet a closed file");
    QCOMPARE(exitCode, 0);
    QCOMPARE(out, emptyLoadOutput());
}

void TstHiScoreFaults::namedPipeDoesNotHangTheLoad()
{
    // A named pipe in place of the file (nobody writing to it) loads as no table at once: the
    // game starts, its window shows only the rank numbers, and the game goes on.
    QVERIFY(mkfifo(QFile::encodeName(kFile).constData(), 0644) == 0);
    int exitCode = -1;
    bool finished = false;
    const QStringList out = runProbe({QStringLiteral("load")}, game_, &exitCode, &finished, 8000);
    QVERIFY2(finished, "LoadHiScore waits for ever on a named pipe: the game never shows its window");
    QCOMPARE(exitCode, 0);
    QCOMPARE(out, emptyLoadOutput());
}

void TstHiScoreFaults::brokenUtf8ReadsAndSavesStably()
{
    // Bytes that are not UTF-8 behind a byte-order mark read as replacement characters, and the
    // table then saves and loads back unchanged, byte for byte from the second save on.
    QVERIFY(writeFile(QByteArray("\xEF\xBB\xBF\"Nok\xFF\xC0\xAF\",\"01:53\"\r\n\"\xED\xA0\x80\",\"02:00\"\r\n")));
    LoadHiScore();
    QVERIFY(labelsShowTable());
    QVERIFY(HiScore[0].Name.startsWith(QStringLiteral("Nok")));
    QVERIFY(HiScore[0].Name.contains(QChar(0xFFFD)));
    QCOMPARE(HiScore[0].Time, QStringLiteral("01:53"));
    QCOMPARE(HiScore[1].Time, QStringLiteral("02:00"));
    const auto first = HiScore;

    QVERIFY(SaveHiScore());
    const QByteArray saved = readFile();
    LoadHiScore();
    QVERIFY(sameTable(HiScore, first));
    QVERIFY(SaveHiScore());
    QCOMPARE(readFile(), saved);
}

void TstHiScoreFaults::failedSaveKeepsTheOldTable_data()
{
    QTest::addColumn<QString>("fault");
    // Each: the player sees "บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้" / "ประวัติเดิมยังอยู่ครบเหมือนเดิม",
    // then the hall of fame as the file holds it (the old table; ranks only for the directory),
    // and the game goes on.
    QTest::newRow("read-only mount") << "ro";
    QTest::newRow("immutable file") << "immutable";
    QTest::newRow("disk full") << "full";
    QTest::newRow("a directory in its place") << "dir";
}

void TstHiScoreFaults::failedSaveKeepsTheOldTable()
{
    // A new entry whose save fails tells the player once, leaves the old file (or whatever
    // stands there) exactly as it was with no stray file beside it, and a later save works once
    // the fault is gone.
    QFETCH(QString, fault);
    HiScore = tableA();
    const QByteArray old = serializeHiScore(tableA());
    QStringList expectedFiles{kFile};

    if (fault == u"ro") {
        QVERIFY(SaveHiScore());
        if (const QString e = bindGameReadOnly(); !e.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no read-only bind mount here (%1)").arg(e)));
    } else if (fault == u"immutable") {
        QVERIFY(SaveHiScore());
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), kFile}) != 0)
            QSKIP("chattr +i does not work here");
        immutable_ << QFileInfo(kFile).absoluteFilePath();
    } else if (fault == u"full") {
        if (const QString e = mountOverGame("tmpfs", 0, "size=64k,mode=0755"); !e.isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(e)));
        QVERIFY(SaveHiScore());
        fillDisk();
        expectedFiles << QStringLiteral("filler");
    } else if (fault == u"dir") {
        QVERIFY(QDir().mkdir(kFile));
    }
    expectedFiles.sort();
    const QStringList before = filesHere();

    // The player wins in 00:01 and types a name; on the full disk a name the table cannot hold
    // even where it stands.
    FakeDialogs dialogs(log_);
    dialogs.answers = {fault == u"full" ? QString(5000, u'n') : QStringLiteral("ผู้ชนะ")};
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    QCOMPARE(log_.matching(QStringLiteral("msg:")), QStringList{kSaveFailed});
    QCOMPARE(log_.calls.last(), QStringLiteral("modal:Form2"));
    QCOMPARE(filesHere(), before);
    if (fault == u"dir") {
        QVERIFY(QFileInfo(kFile).isDir());
        QVERIFY(tableIsEmpty());
    } else {
        QCOMPARE(filesHere(), expectedFiles);
        QCOMPARE(readFile(), old);
        QVERIFY(sameTable(HiScore, tableA())); // the window showed the old table
    }

    // Once the fault is gone the next save goes through.
    if (fault == u"ro" || fault == u"full") {
        QDir::setCurrent(dir_->path());
        QCOMPARE(umount2(QFile::encodeName(game_).constData(), MNT_DETACH), 0);
        mounted_ = false;
        QDir::setCurrent(game_);
    } else if (fault == u"immutable") {
        QCOMPARE(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), kFile}), 0);
        immutable_.clear();
    } else {
        QVERIFY(QDir().rmdir(kFile));
    }
    HiScore = tableB();
    QVERIFY(SaveHiScore());
    QCOMPARE(readFile(), serializeHiScore(tableB()));
}

bool TstHiScoreFaults::makeGameImmutable()
{
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), game_}) != 0)
        return false;
    immutable_ << game_;
    return true;
}

void TstHiScoreFaults::saveInPlaceWhereTheDirectoryTakesNoNewFile_data()
{
    QTest::addColumn<QString>("how");
    // An administrator's directory, closed to the player, holding a table open to every player.
    QTest::newRow("a directory closed to the player") << "closed";
    // A directory that takes no new file from anyone, root included.
    QTest::newRow("an immutable directory") << "immutable";
    // A disk with no file left to make, for anyone.
    QTest::newRow("no inodes left") << "inodes";
    // A full disk, where the new table needs no more room than the old one takes.
    QTest::newRow("a full disk") << "full";
}

void TstHiScoreFaults::saveInPlaceWhereTheDirectoryTakesNoNewFile()
{
    // A table the player may write, in a directory where no temporary file can be made, still
    // takes the win: it is rewritten in place, without a message, and stays the same file with
    // its mode, its owner and its other links.
    QFETCH(QString, how);
    const bool asPlayer = how == u"closed";
    if (how == u"inodes" || how == u"full") {
        const char* options = how == u"full" ? "size=64k,mode=0755" : "size=1m,nr_inodes=8,mode=0755";
        if (const QString e = mountOverGame("tmpfs", 0, options); !e.isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(e)));
    }
    HiScore = tableA();
    QVERIFY(SaveHiScore());
    const auto mode = QFileDevice::Permissions(0x6666); // open to every player
    QVERIFY(QFile::setPermissions(kFile, mode));
    const QString link = QStringLiteral("LINK.TXT"); // a second name of the same file
    QVERIFY(::link("HISCORE.TXT", "LINK.TXT") == 0);
    if (how == u"full")
        fillDisk();
    if (how == u"inodes") {
        for (int i = 0; i < 100; ++i) {
            QFile f(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly))
                break;
        }
    }
    const QStringList before = filesHere();
    const QFileInfo old(kFile);
    QByteArray expected;

    if (asPlayer) {
        QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(game_, QFileDevice::Permissions(0x5555)));
        // The player wins in 00:01 and types a name.
        QStringList args{QStringLiteral("win"), QStringLiteral("00:01 [00:01]"),
                         QStringLiteral("ผู้ชนะ")};
        if (geteuid() == 0)
            args << QStringLiteral("--as-nobody"); // root writes into any directory
        int exitCode = -1;
        bool finished = false;
        const QStringList out = runProbe(args, game_, &exitCode, &finished);
        QVERIFY(finished);
        if (exitCode == 3)
            QSKIP("running as root, and cannot become an unprivileged user");
        QVERIFY(QFile::setPermissions(game_, QFileDevice::Permissions(0x7755)));
        QCOMPARE(exitCode, 0);
        QCOMPARE(out.filter(QStringLiteral("msg:")), QStringList());
        QVERIFY(out.contains(QStringLiteral("modal:Form2")));
        HiScoreTable entered = tableA();
        entered[9] = {QStringLiteral("ผู้ชนะ"), QStringLiteral("00:01")};
        std::rotate(entered.begin(), entered.begin() + 9, entered.end());
        expected = serializeHiScore(entered);
    } else {
        if (how == u"immutable" && !makeGameImmutable())
            QSKIP("chattr +i does not work here");
        // The player wins in 00:01 and types a name.
        FakeDialogs dialogs(log_);
        dialogs.answers = {QStringLiteral("ผู้ชนะ")};
        HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
        QCOMPARE(log_.matching(QStringLiteral("msg:")), QStringList());
        QCOMPARE(log_.calls.last(), QStringLiteral("modal:Form2"));
        QCOMPARE(HiScore[0].Name, QStringLiteral("ผู้ชนะ")); // the window showed the new table
        expected = serializeHiScore(HiScore);
    }

    QCOMPARE(readFile(), expected);
    QCOMPARE(readFile(link), expected);
    QCOMPARE(filesHere(), before);
    const QFileInfo now(kFile);
    QCOMPARE(now.permissions(), old.permissions());
    QCOMPARE(now.ownerId(), old.ownerId());
    LoadHiScore();
    QVERIFY(labelsShowTable());
}

void TstHiScoreFaults::diskFullDuringAnInPlaceSavePutsTheOldTableBack()
{
    // The disk fills in the middle of an in-place save: the player is told, and the old table is
    // back byte for byte, with no stray file beside it.
    if (const QString e = mountOverGame("tmpfs", 0, "size=64k,mode=0755"); !e.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(e)));
    // An old table just short of one page of the disk; the new name takes the file past it.
    HiScoreTable table = tableA();
    for (HiScoreEntry& e : table)
        e.Name += QString(365, u'x');
    HiScore = table;
    QVERIFY(SaveHiScore());
    const QByteArray old = readFile();
    QVERIFY(old.size() > 3700 && old.size() < 4096);
    fillDisk();
    if (!makeGameImmutable())
        QSKIP("chattr +i does not work on tmpfs here");
    const QStringList before = filesHere();

    FakeDialogs dialogs(log_);
    dialogs.answers = {QString(700, u'n')};
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    QCOMPARE(log_.matching(QStringLiteral("msg:")), QStringList{kSaveFailed});
    QCOMPARE(readFile(), old);
    QCOMPARE(filesHere(), before);
    QVERIFY(sameTable(HiScore, table)); // the window showed the old table
}

void TstHiScoreFaults::failedInPlaceSaveSaysWhetherTheOldTableIsWhole_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // the second line of the save-failed message
    // The write fails half-way, and the old bytes go back: the old table is whole.
    QTest::newRow("old bytes go back") << "once" << "ประวัติเดิมยังอยู่ครบเหมือนเดิม";
    // Nothing more can be written: the old table's first bytes stay overwritten.
    QTest::newRow("old bytes cannot go back") << "always" << "ประวัติเดิมในแฟ้มอาจเสียหาย";
}

void TstHiScoreFaults::failedInPlaceSaveSaysWhetherTheOldTableIsWhole()
{
    // An in-place save whose write fails in the middle (a full copy-on-write disk, a share) tells
    // the player that the old table is whole only when it reads back whole; otherwise it says
    // that the table may be damaged. Either way the window opens after the message.
    QFETCH(QString, fault);
    QFETCH(QString, message);
    HiScore = tableA();
    QVERIFY(SaveHiScore());
    const QByteArray old = readFile();
    if (!makeGameImmutable())
        QSKIP("chattr +i does not work here, so every save can be made atomically");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TABLE_WRITE_FAULT));
    env.insert(QStringLiteral("TOVRASK_TABLE_WRITE_FAULT"), fault);
    // Under AddressSanitizer the fault library is loaded before the sanitizer's own.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    int exitCode = -1;
    bool finished = false;
    const QStringList out = runProbe({QStringLiteral("win"), QStringLiteral("00:01 [00:01]"),
                                      QStringLiteral("ผู้ชนะ")},
                                     game_, &exitCode, &finished, 20000, env);
    QVERIFY(finished);
    QCOMPARE(exitCode, 0);
    QCOMPARE(out.filter(QStringLiteral("msg:")),
             QStringList{QStringLiteral("msg:Tovrask|info|บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้\\n")
                         + message});
    QCOMPARE(out.filter(QStringLiteral("modal:")), QStringList{QStringLiteral("modal:Form2")});
    QCOMPARE(filesHere(), QStringList{kFile});
    if (fault == u"once") {
        QCOMPARE(readFile(), old);
    } else {
        HiScoreTable entered = tableA();
        entered[9] = {QStringLiteral("ผู้ชนะ"), QStringLiteral("00:01")};
        std::rotate(entered.begin(), entered.begin() + 9, entered.end());
        const QByteArray now = readFile();
        QVERIFY(now != old);
        QCOMPARE(now.left(10), serializeHiScore(entered).left(10));
    }
}

void TstHiScoreFaults::winOnASharedTableInAStickyDirectory_data()
{
    QTest::addColumn<int>("mode");
    // Everyone may make files, nobody may replace another's.
    QTest::newRow("1777") << 01777;
    // The same for the members of the directory's group.
    QTest::newRow("3775") << 03775;
}

void TstHiScoreFaults::winOnASharedTableInAStickyDirectory()
{
    // A shared table in a sticky directory, set up by one player (here `nobody`) and open to all:
    // another player's win is saved in it without a message, the table stays that player's with
    // its mode, and no temporary or lock file is left beside it. Where the system protects such
    // tables (fs.protected_regular), it does so for the length of the test.
    QFETCH(int, mode);
    if (geteuid() != 0)
        QSKIP("making a table of another player needs root");
    constexpr unsigned kPlayer = 4242; // neither the table's owner nor the directory's
    const QByteArray dir = QFile::encodeName(game_);
    QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
    QVERIFY(::chown(dir.constData(), 0, kPlayer) == 0);
    QVERIFY(::chmod(dir.constData(), mode_t(mode)) == 0);
    QVERIFY(writeFile(serializeHiScore(tableA())));
    QVERIFY(::chown("HISCORE.TXT", 65534, 65534) == 0);
    QVERIFY(::chmod("HISCORE.TXT", 0666) == 0);
    const QFileInfo old(kFile);

    // The strictest protection, which covers group-writable directories too.
    QFile protection(QStringLiteral("/proc/sys/fs/protected_regular"));
    QByteArray protectedBefore;
    if (protection.open(QIODevice::ReadWrite)) {
        protectedBefore = protection.readAll().trimmed();
        if (protectedBefore != "2" && protection.seek(0) && protection.write("2\n") == 2)
            protection.flush();
        else
            protectedBefore.clear();
    }
    int exitCode = -1;
    bool finished = false;
    const QStringList out = runProbe({QStringLiteral("win"), QStringLiteral("00:01 [00:01]"),
                                      QStringLiteral("ผู้ชนะ"), QStringLiteral("--as"),
                                      QStringLiteral("%1:%1").arg(kPlayer)},
                                     game_, &exitCode, &finished);
    if (!protectedBefore.isEmpty() && protection.seek(0))
        protection.write(protectedBefore + '\n');
    protection.close();
    QVERIFY(finished);
    QCOMPARE(exitCode, 0);
    QCOMPARE(out.filter(QStringLiteral("msg:")), QStringList());
    QVERIFY2(out.contains(QStringLiteral("modal:Form2")), qPrintable(out.join(u'\n')));

    const HiScoreRead saved = parseHiScore(readFile());
    QVERIFY(saved.complete);
    QCOMPARE(saved.table[0].Name, QStringLiteral("ผู้ชนะ"));
    QCOMPARE(saved.table[0].Time, QStringLiteral("00:01"));
    QCOMPARE(saved.table[1].Name, tableA()[0].Name);
    QVERIFY(out.last().startsWith(QStringLiteral("shown ผู้ชนะ|") + tableA()[0].Name));
    QCOMPARE(filesHere(), QStringList{kFile});
    const QFileInfo now(kFile);
    QCOMPARE(now.ownerId(), 65534u);
    QCOMPARE(now.permissions(), old.permissions());
}

void TstHiScoreFaults::copiesWinningAtOnceKeepEveryRecord_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("wins"); // each copy's
    // The player's own directory: each save replaces the table with a new file.
    QTest::newRow("own directory") << "own" << 150;
    // A directory that takes no new file, with a table everyone may write: each save rewrites
    // the table in place, and no lock file can be made beside it.
    QTest::newRow("closed directory, writable table") << "closed" << 150;
    // A sticky shared directory (as /tmp) with another player's table, and the lock file that
    // another player's copy left when it was killed, which nobody else may remove. Each win is
    // saved at once all the same.
    QTest::newRow("sticky directory, another player's stale lock") << "sticky" << 3;
}

void TstHiScoreFaults::copiesWinningAtOnceKeepEveryRecord()
{
    // Four copies of the game on one table, each winning game after game at the same time as
    // the others: every save goes into the table as the others left it, so the table ends up
    // holding the ten best times of all, with their names; no win waits for a stale lock.
    QFETCH(QString, where);
    QFETCH(int, wins);
    constexpr unsigned kPlayer = 4242; // neither the table's owner nor the directory's
    const QString player = QStringLiteral("%1:%1").arg(kPlayer);
    QStringList as; // root writes into any directory: the copies run as a player
    if (where != u"own") {
        if (geteuid() != 0 && where == u"sticky")
            QSKIP("another player's table and lock need root");
        if (geteuid() == 0)
            as << QStringLiteral("--as") << player;
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
    }

    HiScoreTable start;
    for (HiScoreEntry& e : start)
        e = {QStringLiteral("Slow"), QStringLiteral("99:59")};
    QVERIFY(writeFile(serializeHiScore(start)));
    QStringList left{kFile}; // what lies in the directory afterwards
    const QByteArray dir = QFile::encodeName(game_);
    if (where == u"closed") {
        QVERIFY(::chmod("HISCORE.TXT", 0666) == 0);
        QVERIFY(::chmod(dir.constData(), 0555) == 0);
    } else if (where == u"sticky") {
        QVERIFY(::chown("HISCORE.TXT", 65534, 65534) == 0);
        QVERIFY(::chmod("HISCORE.TXT", 0666) == 0);
        QVERIFY(::chmod(dir.constData(), 01777) == 0);
        // Another player's copy, killed while it held the lock beside the table.
        QProcess old;
        old.setWorkingDirectory(game_);
        old.start(QStringLiteral(HISCORE_PROBE), {QStringLiteral("oldlock"), QStringLiteral("--as-nobody")});
        QVERIFY(old.waitForStarted(10000));
        QVERIFY2(old.waitForReadyRead(10000), old.readAllStandardError().constData());
        QCOMPARE(::kill(pid_t(old.processId()), SIGKILL), 0);
        QVERIFY(old.waitForFinished(10000));
        const QFileInfo stale(QStringLiteral("HISCORE.TXT.lock"));
        QVERIFY(stale.exists());
        QCOMPARE(stale.ownerId(), 65534u);
        left << stale.fileName();
    }

    constexpr int kCopies = 4;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < kCopies; ++c) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(game_);
        p->start(QStringLiteral(HISCORE_PROBE),
                 QStringList{QStringLiteral("wins"), QString::number(c), QString::number(kCopies),
                             QString::number(wins)}
                     + as);
        copies.push_back(std::move(p));
    }
    qint64 longest = 0;
    for (auto& p : copies) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        QVERIFY2(out.startsWith(QStringLiteral("longest ")), qPrintable(out));
        longest = std::max(longest, out.mid(8).toLongLong());
    }
    QVERIFY(::chmod(dir.constData(), 0755) == 0);
    qInfo("the slowest entry took %lld ms", static_cast<long long>(longest));

    // The ten fastest: the last wins of each copy, n = kCopies * wins - 1 down.
    const HiScoreRead saved = parseHiScore(readFile());
    QVERIFY(saved.complete);
    QStringList expected;
    for (int n = kCopies * wins - 1; n > kCopies * wins - 1 - kHiScoreEntries; --n) {
        const int seconds = 99 * 60 + 58 - n;
        expected << QStringLiteral("C%1-%2 %3:%4")
                        .arg(n % kCopies)
                        .arg(n / kCopies)
                        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    QStringList got;
    for (const HiScoreEntry& e : saved.table)
        got << e.Name + u' ' + e.Time;
    QCOMPARE(got, expected);
    QCOMPARE(filesHere(), left);
    // Each win is saved at once, the stale lock file notwithstanding: waiting for another copy's
    // save takes milliseconds.
    if (where == u"sticky")
        QVERIFY2(longest < 1000, qPrintable(QStringLiteral("an entry took %1 ms").arg(longest)));
    if (where != u"own")
        QCOMPARE(QFileInfo(kFile).permissions(), QFileDevice::Permissions(0x6666));
}

void TstHiScoreFaults::winDoesNotSaveOverACopyThatKeepsTheTableLocked()
{
    // Another copy holds the table locked and does not let go (stopped in the middle of its
    // save): the win is not saved over that save; the player is told that the old table is
    // whole, and the window shows it.
    HiScore = tableA();
    QVERIFY(SaveHiScore());
    LoadHiScore();
    const QByteArray old = readFile();
    FileLock other;
    QCOMPARE(other.lock(kFile.toStdU16String(), FileLock::Mode::Exclusive, std::chrono::milliseconds(0)),
             FileLock::Result::Locked);

    FakeDialogs dialogs(log_);
    dialogs.answers = {QStringLiteral("ผู้ชนะ")};
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    QCOMPARE(log_.matching(QStringLiteral("msg:")), QStringList{kSaveFailed});
    QCOMPARE(log_.calls.last(), QStringLiteral("modal:Form2"));
    QCOMPARE(readFile(), old);
    QVERIFY(sameTable(HiScore, tableA()));

    // Once it lets go, the next win is saved.
    other.unlock();
    log_.clear();
    dialogs.answers = {QStringLiteral("ผู้ชนะ")};
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    QCOMPARE(log_.matching(QStringLiteral("msg:")), QStringList());
    QCOMPARE(parseHiScore(readFile()).table[0].Name, QStringLiteral("ผู้ชนะ"));
}

void TstHiScoreFaults::longNameTypedIntoTheInputBox()
{
    // A name of 10,000 characters typed into the real input box (quotes and commas among them) is
    // kept whole, saved, loaded back and shown: the player sees the hall of fame with it.
    HiScore = tableA();
    QVERIFY(SaveHiScore());
    LoadHiScore();

    QString typed;
    const QString piece = QStringLiteral("นก\"Nok, ");
    while (typed.size() < 10000)
        typed += piece;
    typed.truncate(10000);

    QString prompt;
    QString shownName;
    int inputBoxes = 0;
    int windows = 0;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QInputDialog*>(modal)) {
            ++inputBoxes;
            prompt = box->labelText();
            box->findChild<QLineEdit*>()->setText(typed);
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else if (auto* form = qobject_cast<Form2*>(modal)) {
            ++windows;
            shownName = form->Label3[0]->text();
            form->cmdClose->click();
        }
    });
    answer.start();
    QtDialogs dialogs;
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    answer.stop();

    QCOMPARE(inputBoxes, 1);
    QCOMPARE(windows, 1);
    QCOMPARE(prompt, QStringLiteral("คุณใช้เวลาไป 00:01\nขอชื่อของคุณ:"));
    const QString stored = cleanHiScoreName(typed);
    QCOMPARE(stored.size(), 10000);
    QCOMPARE(HiScore[0].Name, stored);
    QCOMPARE(HiScore[0].Time, QStringLiteral("00:01"));
    QCOMPARE(shownName, stored);
    const HiScoreRead back = parseHiScore(readFile());
    QVERIFY(back.complete);
    QCOMPARE(back.table[0].Name, stored);
    QCOMPARE(back.table[1].Name, tableA()[0].Name); // the others moved down whole
}

void TstHiScoreFaults::killedDuringSaveLeavesAWholeTable_data()
{
    QTest::addColumn<QString>("where");
    // The player's own directory: each save renames a new table over the old one.
    QTest::newRow("own directory") << "own";
    // A directory that takes no new file, with a table the player may write: each save rewrites
    // the table in place, behind the journal it keeps in the file itself.
    QTest::newRow("closed directory, writable table") << "closed";
    // A sticky shared directory (as /tmp) with another player's table, which no new file may
    // replace: each save rewrites it in place too.
    QTest::newRow("sticky directory, another player's table") << "sticky";
}

void TstHiScoreFaults::killedDuringSaveLeavesAWholeTable()
{
    // The game killed at any moment of a save leaves the file as the old table or the new one,
    // whole; the next start loads it and shows it.
    QFETCH(QString, where);
    HiScore = tableA();
    QVERIFY(SaveHiScore());
    QVERIFY(serializeHiScore(tableA()) != serializeHiScore(tableB()));
    QStringList as; // root writes into any directory: the saver runs as a player
    const QByteArray dir = QFile::encodeName(game_);
    if (where == u"sticky" && geteuid() != 0)
        QSKIP("another player's table needs root");
    if (where != u"own" && geteuid() == 0)
        as << QStringLiteral("--as") << QStringLiteral("4242:4242");
    if (where == u"closed") {
        QVERIFY(::chmod("HISCORE.TXT", 0666) == 0);
        QVERIFY(::chmod(dir.constData(), 0555) == 0);
    } else if (where == u"sticky") {
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
        QVERIFY(::chown("HISCORE.TXT", 65534, 65534) == 0);
        QVERIFY(::chmod("HISCORE.TXT", 0666) == 0);
        QVERIFY(::chmod(dir.constData(), 01777) == 0);
    }

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill delays drawn with seed %u", seed);
    QRandomGenerator random(seed);
    int seenA = 0;
    int seenB = 0;
    constexpr int kKills = 60;
    for (int n = 0; n < kKills; ++n) {
        QProcess saver;
        saver.setWorkingDirectory(game_);
        saver.start(QStringLiteral(HISCORE_PROBE), QStringList{QStringLiteral("saveloop")} + as);
        QVERIFY(saver.waitForStarted(10000));
        QVERIFY(saver.waitForReadyRead(10000)); // "saving": the loop has begun
        QTest::qSleep(int(random.bounded(1u, 25u)));
        QCOMPARE(::kill(pid_t(saver.processId()), SIGKILL), 0);
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        QVERIFY2(saver.readAllStandardError().isEmpty(), "a save failed in the loop");

        // What the next start of the game loads and shows.
        LoadHiScore();
        QVERIFY2(labelsShowTable(),
                 qPrintable(QStringLiteral("after kill %1 the table does not load whole (%2 bytes)")
                                .arg(n).arg(readFile().size())));
        if (sameTable(HiScore, tableA())) {
            ++seenA;
        } else if (sameTable(HiScore, tableB())) {
            ++seenB;
        } else {
            QFAIL(qPrintable(QStringLiteral("after kill %1 the table is neither table").arg(n)));
        }
    }
    QVERIFY(::chmod(dir.constData(), 0755) == 0);
    qInfo("old table %d times, new table %d times; files now: %s", seenA, seenB,
          qPrintable(filesHere().join(u' ')));
    // Kills landed both between saves of either table: the test saw saves complete.
    QVERIFY(seenB > 0);
    QVERIFY(seenA > 0);
}

QTEST_MAIN(TstHiScoreFaults)
#include "tst_hiscore_faults.moc"
