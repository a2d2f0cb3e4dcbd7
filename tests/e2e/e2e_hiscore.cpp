// The hall of fame as a player meets it, on the real game under Xvfb: a won game faster than the
// tenth time asks for a name, a Thai name typed on a Thai keyboard is saved in code page 874 at
// its rank, the window shows it, and after a restart the menu shows it again; two copies of the
// game on one table that both win keep both records; a win that other copies have pushed out of
// the table while the name was typed is told so.
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <utility>

using namespace e2e;

namespace {

const QString kFormTitle = QStringLiteral("^ประวัติคนเก่ง$");
// Typed key by key: a tone mark over a consonant, sara am, vowels above and below, a silent
// letter (thanthakhat) and a blank; short enough for the name column to show it whole.
const QString kThaiName = QStringLiteral("น้ำทิพย์ สุข");
// Where "ปิด" stands in the window, in pixels of its client area (930, 3450 twips, 975 x 375).
constexpr QPoint kCloseButton(62 + 32, 230 + 12);

struct Entry {
    QString name;
    QString time;
};

// The table the game starts from: ASCII names, 10:00 to 19:00, as the game writes it.
QList<Entry> starterTable()
{
    const char* names[] = {"Arthit", "Boonmee", "Chai", "Dao", "Ekachai",
                           "Fon", "Gaew", "Hong", "Intira", "Jampa"};
    QList<Entry> table;
    for (int i = 0; i < 10; ++i)
        table.append({QLatin1String(names[i]), QStringLiteral("%1:00").arg(10 + i)});
    return table;
}

QByteArray fileBytes(const QList<Entry>& table)
{
    QByteArray bytes;
    for (const Entry& e : table)
        bytes += '"' + e.name.toLatin1() + "\",\"" + e.time.toLatin1() + "\"\r\n";
    return bytes;
}

struct Reference {
    QRect part;
    QImage image;
};

} // namespace

class TestE2eHiScore : public Session {
    Q_OBJECT

private:
    // What the reference drawer prints for these arguments.
    Reference reference(const QStringList& args) const;
    Reference tableReference(const QList<Entry>& table) const;
    // The window `id` on screen shows `ref` at its place; the shots are saved under `name`.
    bool windowShows(const QString& id, const Reference& ref, const QString& name, int timeoutMs);
    // A real click on "ปิด", and the window is gone.
    void closeHallOfFame(const QString& id);
    // Plays a game to its win with mouse drags and closes the win message; the milliseconds
    // from F2 to the win message on screen.
    void win(qint64* elapsedMs);
    // Waits for the name prompt, painted, and types the name into it with real keys and Return;
    // the prompt's place and the shot of it before typing.
    void typeName(const QString& name, QPoint* promptOrigin, Shot* asked);
    // Both of those, then the hall of fame that opens: its window id.
    QString winAndTypeName(const QString& name, qint64* elapsedMs, QPoint* promptOrigin, Shot* asked);
    // Puts the table into the game's run directory as the game writes it; the file's path.
    QString stageTable(const QList<Entry>& table);
    // The records of the table file, decoded from code page 874, each "Name|Time".
    QStringList savedRecords(const QString& file);
    // The next desktop and game swap with those the helpers play on.
    void switchCopy();

    std::unique_ptr<Desktop> otherDesktop_;
    std::unique_ptr<Game> otherGame_;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void thaiNameAfterAWin();
    void twoCopiesBothWin();
    void winPushedOutMeanwhileIsTold();
};

void TestE2eHiScore::initTestCase()
{
    requireTools({"setxkbmap"});
}

void TestE2eHiScore::init()
{
    openDesktop();
    if (QTest::currentTestFailed())
        return;
    // A Thai keyboard (Kedmanee), as a Thai player has: xdotool then types each letter on its
    // own key. Without it xdotool remaps one spare key for every letter, and a key read after
    // the next remapping comes out as the wrong letter.
    bool ok = false;
    desktop_->run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("th")},
                  &ok);
    QVERIFY2(ok, "setxkbmap could not load the Thai keyboard layout");
}

void TestE2eHiScore::cleanup()
{
    otherGame_.reset();
    otherDesktop_.reset();
    closeDesktop();
}

void TestE2eHiScore::switchCopy()
{
    std::swap(desktop_, otherDesktop_);
    std::swap(game_, otherGame_);
}

Reference TestE2eHiScore::reference(const QStringList& args) const
{
    bool ok = false;
    const QByteArray out = desktop_->run(QStringLiteral(TOVRASK_HISCORE_REF), args, &ok);
    Reference ref;
    const qsizetype lf = out.indexOf('\n');
    if (!ok || lf < 0)
        return ref;
    const QList<QByteArray> n = out.left(lf).split(' ');
    if (n.size() != 4)
        return ref;
    ref.part = QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    ref.image = pngImage(out.mid(lf + 1));
    return ref;
}

Reference TestE2eHiScore::tableReference(const QList<Entry>& table) const
{
    QStringList args{QStringLiteral("form2")};
    for (const Entry& e : table)
        args << e.name << e.time;
    return reference(args);
}

bool TestE2eHiScore::windowShows(const QString& id, const Reference& ref, const QString& name,
                                 int timeoutMs)
{
    QPoint origin;
    QSize size;
    if (ref.image.isNull() || !game_->geometry(id, &origin, &size))
        return false;
    const QRect part = ref.part.translated(origin);
    const Shot shot = waitForScreen(name, [&](const Shot& s) {
        return sameImage(s.image().copy(part), ref.image);
    }, timeoutMs);
    const QString test = QLatin1String(QTest::currentTestFunction());
    saveShot(shot.image().copy(part), test + u'-' + name + QStringLiteral("-on-screen"));
    saveShot(ref.image, test + u'-' + name + QStringLiteral("-expected"));
    return sameImage(shot.image().copy(part), ref.image);
}

void TestE2eHiScore::closeHallOfFame(const QString& id)
{
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(id, &origin, &size));
    game_->click(origin + kCloseButton - game_->central());
    QVERIFY2(game_->waitForNoWindow(kFormTitle, 3000), "ปิด did not close the hall of fame");
}

void TestE2eHiScore::win(qint64* elapsedMs)
{
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    QElapsedTimer clock;
    clock.start();
    game_->key(QStringLiteral("F2"));
    // The player looks at the board for a while first, so the game time is seconds, not zero.
    QThread::msleep(3000);
    Solver solver;
    for (int line = 1;; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        const Code guess = solver.next();
        for (int i = 0; i < 4; ++i)
            dragPiece(guess[i], line, i);
        const Shot scored = waitForScreen(QString(), [&](const Shot& s) {
            return paletteFull(s) || !game_->waitForDialog(0).isEmpty();
        });
        if (!game_->waitForDialog(0).isEmpty())
            break;
        const auto answer = readAnswer(scored, line);
        QVERIFY2(answer, qPrintable(QStringLiteral("unreadable pegs on line %1").arg(line)));
        QVERIFY2(answer->exact < 4, "four red pegs but no win message");
        solver.add(guess, *answer);
    }
    const QString box = game_->waitForDialog(5000);
    *elapsedMs = clock.elapsed();
    QVERIFY2(!box.isEmpty(), "no win message");
    shoot(QStringLiteral("win-message"));
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(box, 3000), "the win message stayed open");
}

void TestE2eHiScore::typeName(const QString& name, QPoint* promptOrigin, Shot* asked)
{
    // The name prompt, titled like the game, painted once two shots in a row agree.
    const QString prompt = game_->waitForDialog(5000);
    QVERIFY2(!prompt.isEmpty(), "no name prompt after a win faster than 19:00");
    QVERIFY2(game_->waitForWindow(kFormTitle, 0).isEmpty(), "the hall of fame opened before the name");
    QSize promptSize;
    QVERIFY(game_->geometry(prompt, promptOrigin, &promptSize));
    QImage previous;
    *asked = waitForScreen(QStringLiteral("name-prompt"), [&](const Shot& s) {
        const QImage now = s.image().copy(QRect(*promptOrigin, promptSize));
        const bool same = !previous.isNull() && sameImage(now, previous);
        previous = now;
        return same;
    });
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"), prompt});
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), name});
    QThread::msleep(200);
    shoot(QStringLiteral("name-typed"));
    game_->keyToWindow(prompt, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(prompt, 3000), "the name prompt stayed open");
}

QString TestE2eHiScore::winAndTypeName(const QString& name, qint64* elapsedMs,
                                       QPoint* promptOrigin, Shot* asked)
{
    win(elapsedMs);
    if (QTest::currentTestFailed())
        return {};
    typeName(name, promptOrigin, asked);
    if (QTest::currentTestFailed())
        return {};
    const QString form = game_->waitForWindow(kFormTitle, 5000);
    if (form.isEmpty())
        QTest::qFail("no window titled ประวัติคนเก่ง after the name", __FILE__, __LINE__);
    return form;
}

QString TestE2eHiScore::stageTable(const QList<Entry>& table)
{
    const QString file = game_->runDir() + QStringLiteral("/HISCORE.TXT");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(fileBytes(table)) <= 0)
        QTest::qFail("cannot write the table into the run directory", __FILE__, __LINE__);
    return file;
}

QStringList TestE2eHiScore::savedRecords(const QString& file)
{
    QFile saved(file);
    if (!saved.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder cp874("windows-874");
    const QString text = cp874.decode(saved.readAll());
    const QRegularExpression record(QStringLiteral("\"([^\"]*)\",\"(\\d\\d:\\d\\d)\"\r\n"));
    QStringList out;
    qsizetype at = 0;
    for (QRegularExpressionMatch m = record.match(text); m.hasMatch() && m.capturedStart() == at;
         m = record.match(text, at)) {
        out << m.captured(1) + u'|' + m.captured(2);
        at = m.capturedEnd();
    }
    if (at != text.size())
        out << QStringLiteral("(not a record) ") + text.mid(at);
    return out;
}

void TestE2eHiScore::thaiNameAfterAWin()
{
    // A win faster than the tenth time asks for a name; the Thai name typed goes to the top of
    // the table, saved in code page 874 with the win's time, shown at once and after a restart.
    const QList<Entry> starter = starterTable();
    const QString file = stageTable(starter);
    launchGame(QStringLiteral("window-up"));
    if (QTest::currentTestFailed())
        return;

    qint64 elapsedMs = 0;
    QPoint promptOrigin;
    Shot asked;
    const QString form = winAndTypeName(kThaiName, &elapsedMs, &promptOrigin, &asked);
    if (QTest::currentTestFailed())
        return;

    // The file, saved before the window opened: ten records, the new one first in code page
    // 874, then the first nine of the old table; the old tenth, 19:00, is gone.
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "a Thai name was not written in code page 874");
    QVERIFY2(bytes.endsWith("\r\n"), "the last record does not end in CR LF");
    QList<QByteArray> records = bytes.split('\n');
    QVERIFY(records.takeLast().isEmpty());
    QCOMPARE(records.size(), 10);
    const QRegularExpression record(QStringLiteral("^\"([^\"]*)\",\"(\\d\\d:\\d\\d)\"\r$"));
    QStringDecoder cp874("windows-874");
    QVERIFY(cp874.isValid());
    const QString first = cp874.decode(records[0]);
    QVERIFY2(!cp874.hasError(), "the first record is not code page 874");
    const QRegularExpressionMatch m = record.match(first);
    QVERIFY2(m.hasMatch(), qPrintable(first));
    QCOMPARE(m.captured(1), kThaiName);
    // One byte a letter in code page 874: the name, ten bytes of quotes, comma and time, CR.
    QCOMPARE(records[0].size(), kThaiName.size() + 11);
    const QString time = m.captured(2);
    QVERIFY(time < QStringLiteral("10:00"));
    // The time the clock stood at: the whole seconds from F2 to the win, which came a little
    // before the test saw the message.
    const int seconds = time.left(2).toInt() * 60 + time.mid(3).toInt();
    QVERIFY2(seconds >= 3 && seconds * 1000 <= elapsedMs + 100 && seconds * 1000 > elapsedMs - 2000,
             qPrintable(QStringLiteral("saved %1 for a game of %2 ms").arg(time).arg(elapsedMs)));
    for (int i = 1; i < 10; ++i)
        QCOMPARE(records[i] + '\n', fileBytes({starter[i - 1]}));
    QVERIFY(!bytes.contains("19:00"));
    QVERIFY(!bytes.contains(starter[9].name.toLatin1()));

    // The prompt read "คุณใช้เวลาไป " and that time, then the request for the name.
    const Reference askedRef = reference(
        {QStringLiteral("input"),
         QStringLiteral("คุณใช้เวลาไป ") + time + QStringLiteral("\nขอชื่อของคุณ:")});
    QVERIFY2(!askedRef.image.isNull(), "the reference prompt could not be drawn");
    const QImage askedOnScreen = asked.image().copy(askedRef.part.translated(promptOrigin));
    saveShot(askedOnScreen, QStringLiteral("thaiNameAfterAWin-prompt-on-screen"));
    saveShot(askedRef.image, QStringLiteral("thaiNameAfterAWin-prompt-expected"));
    QVERIFY2(sameImage(askedOnScreen, askedRef.image), "the name prompt does not read as it should");

    // The window shows the new table: the Thai name in full at rank 1, 19:00 gone.
    QList<Entry> entered{{kThaiName, time}};
    entered += starter.first(9);
    const Reference enteredRef = tableReference(entered);
    QVERIFY2(!enteredRef.image.isNull(), "the reference table could not be drawn");
    QVERIFY2(windowShows(form, enteredRef, QStringLiteral("entered"), 3000),
             "the hall of fame does not show the new table");
    closeHallOfFame(form);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game_->running());

    // The player ends the game with "จบ" and starts it again in the same place. After a game
    // has ended, the review's item under "เริ่มเล่น" and "สถิติ..." is enabled too: "จบ" is the
    // fifth item.
    pickGameMenuItem(5);
    QTRY_VERIFY2_WITH_TIMEOUT(!game_->running(), "จบ did not end the game", 5000);
    launchGame(QStringLiteral("restarted"));
    if (QTest::currentTestFailed())
        return;

    // "ประวัติคนเก่ง..." (the third item, after "สถิติ...") shows the table read back from the
    // file.
    pickGameMenuItem(3);
    const QString again = game_->waitForWindow(kFormTitle, 5000);
    QVERIFY2(!again.isEmpty(), "the menu did not open ประวัติคนเก่ง after the restart");
    QVERIFY2(windowShows(again, enteredRef, QStringLiteral("after-restart"), 3000),
             "after a restart the hall of fame does not show the saved table");
    closeHallOfFame(again);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game_->running());
    // Looking at the table leaves the file as it was.
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
}

void TestE2eHiScore::twoCopiesBothWin()
{
    // Two copies of the game started on one table (here on two displays, in one run directory)
    // both win faster than the tenth time: the second copy's entry goes into the table as the
    // first copy left it, so both records are in the file and in the second copy's window, and
    // the two slowest times of the starting table are gone.
    const QList<Entry> starter = starterTable();
    const QString file = stageTable(starter);
    otherDesktop_ = std::make_unique<Desktop>();
    QString error;
    QVERIFY2(otherDesktop_->start(&error), qPrintable(error));
    otherGame_ = std::make_unique<Game>(*otherDesktop_, *game_);
    // Both copies load the starting table before either wins.
    launchGame(QStringLiteral("first-copy-up"));
    if (QTest::currentTestFailed())
        return;
    switchCopy();
    launchGame(QStringLiteral("second-copy-up"));
    if (QTest::currentTestFailed())
        return;
    switchCopy();

    // The first copy wins; its player types a Thai name on the Thai keyboard.
    qint64 elapsedMs = 0;
    QPoint promptOrigin;
    Shot asked;
    const QString firstForm = winAndTypeName(kThaiName, &elapsedMs, &promptOrigin, &asked);
    if (QTest::currentTestFailed())
        return;
    const QStringList afterFirst = savedRecords(file);
    QCOMPARE(afterFirst.size(), 10);
    QVERIFY2(afterFirst[0].startsWith(kThaiName + u'|'), qPrintable(afterFirst.join(u'\n')));
    closeHallOfFame(firstForm);
    if (QTest::currentTestFailed())
        return;

    // The second copy, still holding the starting table it loaded, wins later; its player types
    // a Latin name on the other display's keyboard.
    switchCopy();
    const QString latinName = QStringLiteral("Second");
    const QString secondForm = winAndTypeName(latinName, &elapsedMs, &promptOrigin, &asked);
    if (QTest::currentTestFailed())
        return;

    // Both records, then the first eight of the starting table: 18:00 and 19:00 are gone.
    const QStringList saved = savedRecords(file);
    QCOMPARE(saved.size(), 10);
    const QStringList winners = saved.first(2);
    QVERIFY2(winners[0].section(u'|', 1) <= winners[1].section(u'|', 1), "the two wins are not sorted");
    const auto recordsOf = [&](const QString& name) {
        return std::count_if(winners.begin(), winners.end(),
                             [&](const QString& r) { return r.section(u'|', 0, 0) == name; });
    };
    QCOMPARE(recordsOf(kThaiName), 1);
    QCOMPARE(recordsOf(latinName), 1);
    QVERIFY(winners.contains(afterFirst[0])); // the first copy's record as it saved it
    for (int i = 2; i < 10; ++i)
        QCOMPARE(saved[i], starter[i - 2].name + u'|' + starter[i - 2].time);

    // The second copy's window shows the table the file holds, both records in it.
    QList<Entry> shown;
    for (const QString& r : saved)
        shown.append({r.section(u'|', 0, 0), r.section(u'|', 1)});
    const Reference ref = tableReference(shown);
    QVERIFY2(!ref.image.isNull(), "the reference table could not be drawn");
    QVERIFY2(windowShows(secondForm, ref, QStringLiteral("both-records"), 3000),
             "the second copy's hall of fame does not show both records");
    closeHallOfFame(secondForm);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game_->running());
    switchCopy();
    QVERIFY(game_->running());
}

void TestE2eHiScore::winPushedOutMeanwhileIsTold()
{
    // While the player types the name, other copies of the game fill the table with ten faster
    // times: after Return a message says so, the file stays as they left it, and the hall of fame
    // then shows their table.
    stageTable(starterTable());
    launchGame(QStringLiteral("window-up"));
    if (QTest::currentTestFailed())
        return;
    qint64 elapsedMs = 0;
    win(&elapsedMs);
    if (QTest::currentTestFailed())
        return;
    // Faster than anyone can win: the game takes more than the three seconds win() waits.
    QList<Entry> faster;
    for (int i = 0; i < 10; ++i)
        faster.append({QStringLiteral("Q%1").arg(i), QStringLiteral("00:0%1").arg(i / 4)});
    const QString file = stageTable(faster);
    QPoint promptOrigin;
    Shot asked;
    typeName(QStringLiteral("late"), &promptOrigin, &asked);
    if (QTest::currentTestFailed())
        return;

    const QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no message after a win that no longer enters");
    QVERIFY2(game_->waitForWindow(kFormTitle, 0).isEmpty(), "the hall of fame opened before the message");
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(box, &origin, &size));
    QImage previous;
    waitForScreen(QStringLiteral("pushed-out-message"), [&](const Shot& s) {
        const QImage now = s.image().copy(QRect(origin, size));
        const bool same = !previous.isNull() && sameImage(now, previous);
        previous = now;
        return same;
    });
    QStringList expected;
    for (const Entry& e : faster)
        expected << e.name + u'|' + e.time;
    QCOMPARE(savedRecords(file), expected);
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(box, 3000), "the message stayed open");
    const QString form = game_->waitForWindow(kFormTitle, 5000);
    QVERIFY2(!form.isEmpty(), "no hall of fame after the message");
    QVERIFY(windowShows(form, tableReference(faster), QStringLiteral("their-table"), 5000));
    closeHallOfFame(form);
}

QTEST_GUILESS_MAIN(TestE2eHiScore)
#include "e2e_hiscore.moc"
