// The player's record in the real game under Xvfb: a record of earlier games in the run
// directory, a game won by keys, the window "สถิติ" opened from the menu by keys, and every
// figure and bar read over AT-SPI against a count this test makes itself, par by its own reading
// of the saved strategy; then the reset, asked first, answered by keys.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include "../support/par_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace e2e;

namespace {

const QString kRecordTitle = QStringLiteral("^สถิติ$");

// The record window's list items, in its order: the board's cells behind it are list items too.
QList<const AccessibleNode*> recordItems(const AccessibleTree& t)
{
    QList<const AccessibleNode*> out;
    for (const AccessibleNode* dialog : t.withRole(QStringLiteral("dialog"))) {
        if (dialog->name != u"สถิติ")
            continue;
        for (const AccessibleNode* node : t.inside(dialog))
            if (node->role == u"list item")
                out << node;
    }
    return out;
}

// An earlier game as the test writes it and counts it.
struct Earlier {
    char ending;
    int lines;
    int seconds;
    QString code;
};

const std::vector<Earlier> kEarlier{
    {'W', 3, 100, QStringLiteral("0123")}, {'G', 2, 50, QStringLiteral("4567")},
    {'W', 5, 200, QStringLiteral("1234")}, {'L', 8, 300, QStringLiteral("0246")},
    {'W', 4, 80, QStringLiteral("7654")},  {'W', 4, 20, QStringLiteral("3170")},
    {'C', 7, 290, QStringLiteral("5312")}};

QString clock(int s)
{
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestE2eRecord : public AccessibleSession {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recordReadAloudAfterAKeyboardGame();
};

void TestE2eRecord::initTestCase()
{
    requireTools({"dbus-daemon"});
}

void TestE2eRecord::init()
{
    openDesktopOnBus(Listen::NotAtAll);
}

void TestE2eRecord::cleanup()
{
    closeDesktopOnBus();
}

void TestE2eRecord::recordReadAloudAfterAKeyboardGame()
{
    // The record holds earlier games; a game won by keys is added as it ends. The menu item,
    // reached by keys, opens the window with its first figure focused; each figure and each bar
    // is a focusable list item whose name is what this test counts; Down reaches every one of
    // them in turn. The reset asks first: Escape keeps the record, ตกลง empties it.
    const std::map<QString, int> par = testsupport::parFromFile(QStringLiteral(TOVRASK_OPTIMUM_FILE));
    QCOMPARE(par.size(), size_t(1680));
    {
        QFile file(game_->runDir() + QStringLiteral("/RECORD.TXT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes = "TOVRASK RECORD 1\n";
        for (const Earlier& e : kEarlier)
            bytes += QStringLiteral("%1 %2 %3 %4\n").arg(QChar(e.ending)).arg(e.lines).arg(e.seconds).arg(e.code).toLatin1();
        QVERIFY(file.write(bytes) == bytes.size());
    }

    game_->key(QStringLiteral("F2"));
    expectFocus(QStringLiteral("แถว 1 ช่อง 1: ว่าง"));
    if (QTest::currentTestFailed())
        return;
    Solver solver;
    Code secret{};
    int wonOn = 0;
    for (int line = 1; !wonOn; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        const Code guess = solver.next();
        for (int piece : guess)
            game_->key(QString::number(piece + 1));
        Answer answer;
        readLineResult(line, &answer);
        if (QTest::currentTestFailed())
            return;
        if (answer.exact == 4) {
            wonOn = line;
            secret = guess;
        } else {
            solver.add(guess, answer);
            expectFocus(QStringLiteral("แถว %1 ช่อง 1: ว่าง").arg(line + 1));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // The game's time as the clock shows it once the game has ended.
    closeEndingByReturn(QStringLiteral("win"));
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression timeText(QStringLiteral("^(\\d\\d):(\\d\\d) \\[\\d\\d:\\d\\d\\]$"));
    int seconds = -1;
    const AccessibleTree ended = bus_->tree(kApp);
    for (const AccessibleNode* label : ended.withRole(QStringLiteral("label"))) {
        const QRegularExpressionMatch m = timeText.match(label->name);
        if (m.hasMatch())
            seconds = m.captured(1).toInt() * 60 + m.captured(2).toInt();
    }
    QVERIFY2(seconds >= 0, "no clock on the bus");

    // The test's own count.
    std::vector<Earlier> games = kEarlier;
    games.push_back({'W', wonOn, seconds,
                     QStringLiteral("%1%2%3%4").arg(secret[0]).arg(secret[1]).arg(secret[2]).arg(secret[3])});
    int won = 0, streak = 0, best = 0, lines = 0, parSum = 0;
    std::array<int, 8> onLine{};
    std::vector<int> times;
    for (const Earlier& g : games) {
        if (g.ending != 'W') {
            streak = 0;
            continue;
        }
        ++won;
        best = std::max(best, ++streak);
        ++onLine[g.lines - 1];
        lines += g.lines;
        parSum += par.at(g.code);
        times.push_back(g.seconds);
    }
    std::sort(times.begin(), times.end());
    const int median = times.size() % 2 ? times[times.size() / 2]
                                        : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    const int played = int(games.size());
    QStringList expected{QStringLiteral("เล่น %1 เกม").arg(played), QStringLiteral("ชนะ %1 เกม").arg(won),
                         QStringLiteral("ชนะ %1% ของเกมที่เล่น").arg(qRound(100.0 * won / played)),
                         QStringLiteral("ชนะติดกันตอนนี้ %1 เกม").arg(streak),
                         QStringLiteral("ชนะติดกันมากที่สุด %1 เกม").arg(best)};
    for (int n = 0; n < 8; ++n)
        expected << QStringLiteral("ชนะในแถว %1: %2 เกม").arg(n + 1).arg(onLine[n]);
    expected << QStringLiteral("เฉลี่ย %1 แถว; วิธีที่ดีที่สุดใช้ %2 แถวกับรหัสชุดเดียวกัน")
                    .arg(QString::number(double(lines) / won, 'f', 1), QString::number(double(parSum) / won, 'f', 1))
             << QStringLiteral("เวลาดีที่สุด %1").arg(clock(times.front()))
             << QStringLiteral("เวลากลาง %1").arg(clock(median));

    // The menu by keys: Alt to the menu bar, Down opens "เกมส์" on "เริ่มเล่น", Down again is
    // the record, Return opens it.
    game_->key(QStringLiteral("alt"));
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("เริ่มเล่น"));
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("สถิติ..."));
    if (QTest::currentTestFailed())
        return;
    shoot(QStringLiteral("menu-on-record"));
    game_->key(QStringLiteral("Return"));
    const QString window = game_->waitForWindow(kRecordTitle, 5000);
    QVERIFY2(!window.isEmpty(), "the record window did not open");

    const AccessibleTree tree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        return recordItems(t).size() == expected.size() && t.focused()
            && t.focused()->role == u"list item";
    }, 5000);
    QStringList read;
    for (const AccessibleNode* item : recordItems(tree)) {
        read << item->name;
        QVERIFY2(item->has(QStringLiteral("focusable")), qPrintable(item->name));
        QVERIFY2(item->has(QStringLiteral("showing")), qPrintable(item->name));
        QVERIFY2(tree.inside(item).isEmpty(), qPrintable(item->name)); // read once, as a whole
    }
    QCOMPARE(read, expected);
    QVERIFY2(tree.focused()->name == expected[0], qPrintable(tree.dump()));
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(window, &origin, &size));
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()), QStringLiteral("record"));

    // Every figure and bar by the keys, in turn.
    for (qsizetype n = 1; n < expected.size(); ++n) {
        game_->keyToWindow(window, QStringLiteral("Down"));
        expectFocus(expected[n]);
        if (QTest::currentTestFailed())
            return;
    }

    // Tab to the reset: its question, kept away by Escape; then answered ตกลง.
    const QByteArray before = [&] {
        QFile f(game_->runDir() + QStringLiteral("/RECORD.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(before.count('\n'), qsizetype(1 + games.size()));
    game_->keyToWindow(window, QStringLiteral("Tab"));
    expectFocus(QStringLiteral("ล้างสถิติ"));
    if (QTest::currentTestFailed())
        return;
    game_->keyToWindow(window, QStringLiteral("Return"));
    QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "the reset asked nothing");
    const AccessibleTree asked = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return t.focused() && t.focused()->role == u"push button";
    }, 3000);
    QVERIFY2(asked.focused()->name == u"ยกเลิก", qPrintable(asked.dump())); // Cancel is the default
    QStringList shown;
    for (const AccessibleNode& node : asked.nodes())
        shown << node.name;
    QVERIFY2(shown.contains(QStringLiteral("ล้างสถิติทั้งหมด แล้วเริ่มนับใหม่หรือไม่?")),
             qPrintable(asked.dump()));
    QVERIFY2(shown.contains(QStringLiteral("ตกลง")), qPrintable(asked.dump()));
    keep(Shot(desktop_->screenshot(), QPoint()), QStringLiteral("reset-asked"));
    game_->keyToWindow(box, QStringLiteral("Escape"));
    QVERIFY(game_->waitForWindowGone(box, 3000));
    QFile file(game_->runDir() + QStringLiteral("/RECORD.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    game_->keyToWindow(window, QStringLiteral("Return"));
    box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "the reset asked nothing the second time");
    expectFocus(QStringLiteral("ยกเลิก"));
    game_->keyToWindow(box, QStringLiteral("shift+Tab"));
    expectFocus(QStringLiteral("ตกลง"));
    if (QTest::currentTestFailed())
        return;
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY(game_->waitForWindowGone(box, 3000));
    const AccessibleTree emptied = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const QList<const AccessibleNode*> items = recordItems(t);
        return !items.isEmpty() && items.first()->name == u"เล่น 0 เกม";
    }, 3000);
    QVERIFY2(!recordItems(emptied).isEmpty() && recordItems(emptied).first()->name == u"เล่น 0 เกม",
             qPrintable(emptied.dump()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray());
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()), QStringLiteral("record-reset"));
}

QTEST_GUILESS_MAIN(TestE2eRecord)
#include "e2e_record.moc"
