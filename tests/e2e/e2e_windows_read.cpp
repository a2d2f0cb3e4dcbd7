// The game's windows as a screen reader meets them in the real game under Xvfb, over AT-SPI: the
// main window's first words, the hall of fame read row by row and opened on a new entry's row,
// and the way back from a window or a message to the main window, told as a focus alone.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace e2e;

namespace {

const QString kHallOfFame = QStringLiteral("^ประวัติคนเก่ง$");

// The rows of the hall of fame in the tree, first to tenth.
QStringList hallOfFameRows(const AccessibleTree& tree)
{
    QStringList rows;
    for (const AccessibleNode* node : tree.withRole(QStringLiteral("list item")))
        if (node->name.startsWith(u"อันดับ "))
            rows << node->name;
    return rows;
}

} // namespace

class TestE2eWindowsRead : public AccessibleSession {
    Q_OBJECT

private:
    // The events heard from `since` on that told of the main window activated.
    QStringList mainWindowActivations(qsizetype since) const;
    // Waits for the window of this title and for its activation, heard as `heardAs`; its id.
    QString openedWindow(const QString& titlePattern, const QString& heardAs);
    // Closes the window by `key`; then the focus is back on the main window's `focus` and the
    // main window was not told activated.
    void closeQuietly(const QString& window, const QString& key, const QString& focus);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpSaysHowToBeginAndWindowsHandBackTheFocus();
    void hallOfFameOpensOnTheNewEntryAfterAWin();
};

void TestE2eWindowsRead::initTestCase()
{
    requireTools({"dbus-daemon"});
}

void TestE2eWindowsRead::init()
{
    openDesktopOnBus(Listen::FromStart);
}

void TestE2eWindowsRead::cleanup()
{
    closeDesktopOnBus();
}

QStringList TestE2eWindowsRead::mainWindowActivations(qsizetype since) const
{
    QStringList out;
    const QList<AccessibleEvent> heard = bus_->events();
    for (qsizetype i = since; i < heard.size(); ++i)
        if (heard[i].type == u"window:activate" && heard[i].name == kApp)
            out << heard[i].role + u' ' + heard[i].name;
    return out;
}

QString TestE2eWindowsRead::openedWindow(const QString& titlePattern, const QString& heardAs)
{
    const QString window = game_->waitForWindow(titlePattern, 5000);
    if (window.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no window %1").arg(titlePattern)), __FILE__,
                     __LINE__);
        return window;
    }
    // The listener hears windows activated: the one that opened was.
    if (!bus_->waitForEvent([&](const AccessibleEvent& e) {
            return e.type == u"window:activate" && e.name == heardAs;
        }, 5000))
        QTest::qFail(qPrintable(QStringLiteral("%1 was never heard activated").arg(heardAs)),
                     __FILE__, __LINE__);
    return window;
}

void TestE2eWindowsRead::closeQuietly(const QString& window, const QString& key,
                                      const QString& focus)
{
    const qsizetype before = bus_->events().size();
    game_->keyToWindow(window, key);
    QVERIFY2(game_->waitForWindowGone(window, 3000), "the window did not close");
    expectFocus(focus);
    if (QTest::currentTestFailed())
        return;
    // The main window is active again by now: it would have been heard.
    const AccessibleTree tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const QList<const AccessibleNode*> frames = t.withRole(QStringLiteral("frame"));
        return !frames.isEmpty() && frames.front()->has(QStringLiteral("active"));
    }, 3000);
    const QList<const AccessibleNode*> frames = tree.withRole(QStringLiteral("frame"));
    QVERIFY2(!frames.isEmpty() && frames.front()->has(QStringLiteral("active")),
             qPrintable(tree.dump()));
    QThread::msleep(300);
    const QStringList activations = mainWindowActivations(before);
    QVERIFY2(activations.isEmpty(), qPrintable(activations.join(u'\n')));
}

void TestE2eWindowsRead::startUpSaysHowToBeginAndWindowsHandBackTheFocus()
{
    // The main window's description tells how to begin and where the keys are listed. A window
    // or a message closed by keys hands the focus back to the widget that had it, which reads
    // alone: the main window is not told activated again, as when the player comes back from
    // another program: the hall of fame, a message, the review. The hall of fame, opened from the
    // menu, opens on "ปิด" and Tab reaches its first row.
    const AccessibleTree start = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return !t.withRole(QStringLiteral("frame")).isEmpty();
    }, 5000);
    const QList<const AccessibleNode*> frames = start.withRole(QStringLiteral("frame"));
    QVERIFY2(!frames.isEmpty(), qPrintable(start.dump()));
    QCOMPARE(frames.front()->name, kApp);
    QCOMPARE(frames.front()->description,
             QStringLiteral("กด F2 เพื่อเริ่มเล่น ปุ่มทั้งหมดอยู่ในตารางปุ่ม หัวข้อ \"เล่นด้วยแป้นพิมพ์\" ของ README"));
    expectFocus(QStringLiteral("เริ่มเล่น"));
    if (QTest::currentTestFailed())
        return;

    // The hall of fame from the menu: เริ่มเล่น, สถิติ..., then ประวัติคนเก่ง... (the review is
    // greyed out).
    pickGameMenuItem(3);
    QString window = openedWindow(kHallOfFame, QStringLiteral("ประวัติคนเก่ง"));
    if (QTest::currentTestFailed())
        return;
    expectFocus(QStringLiteral("ปิด"));
    game_->keyToWindow(window, QStringLiteral("Tab"));
    expectFocus(QStringLiteral("อันดับ 1: ว่าง")); // the game's table here is empty
    if (QTest::currentTestFailed())
        return;
    closeQuietly(window, QStringLiteral("Escape"), QStringLiteral("เริ่มเล่น"));
    if (QTest::currentTestFailed())
        return;

    // A message: give up by ยอมแพ้, close the message by Return. The focus is back on the board.
    game_->key(QStringLiteral("F2"));
    expectFocus(QStringLiteral("แถว 1 ช่อง 1: ว่าง"));
    game_->key(QStringLiteral("Tab"));
    expectFocus(QStringLiteral("ยอมแพ้"));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("space"));
    window = game_->waitForDialog(5000);
    QVERIFY2(!window.isEmpty(), "no message after giving up");
    const qsizetype before = bus_->events().size();
    game_->keyToWindow(window, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(window, 3000), "the message did not close");
    const AccessibleTree after = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->role == u"list item";
    }, 5000);
    QVERIFY2(after.focused() && after.focused()->role == u"list item", qPrintable(after.dump()));
    QThread::msleep(300);
    const QStringList activations = mainWindowActivations(before);
    QVERIFY2(activations.isEmpty(), qPrintable(activations.join(u'\n')));

    // The review of that game, from the menu (เริ่มเล่น, สถิติ..., then ทบทวนเกม...), closed by
    // Escape: the focus is back where it was.
    const QString focus = after.focused()->name;
    pickGameMenuItem(3);
    window = openedWindow(QStringLiteral("^ทบทวนเกม$"), QStringLiteral("ทบทวนเกม"));
    if (QTest::currentTestFailed())
        return;
    expectFocus(QStringLiteral("ปิด")); // a game of no line: no row to open on
    if (QTest::currentTestFailed())
        return;
    closeQuietly(window, QStringLiteral("Escape"), focus);
}

void TestE2eWindowsRead::hallOfFameOpensOnTheNewEntryAfterAWin()
{
    // A win that beats the tenth time opens the hall of fame on the new entry's row, which reads
    // its rank, the typed name and the time; Up and Down read the rows one at a time, each alone,
    // every one of the ten reachable; Escape closes the window quietly.
    game_->stop();
    {
        QFile table(QDir(game_->runDir()).filePath(QStringLiteral("HISCORE.TXT")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        for (int i = 0; i < 10; ++i)
            table.write(QStringLiteral("\"P%1\",\"%2:00\"\r\n").arg(i).arg(10 + i).toLatin1());
    }
    launchGame(QStringLiteral("with-a-table"));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("F2"));
    expectFocus(QStringLiteral("แถว 1 ช่อง 1: ว่าง"));
    if (QTest::currentTestFailed())
        return;
    Solver solver;
    for (int line = 1;; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        const Code guess = solver.next();
        for (int piece : guess)
            game_->key(QString::number(piece + 1));
        Answer answer;
        readLineResult(line, &answer);
        if (QTest::currentTestFailed())
            return;
        if (answer.exact == 4)
            break;
        solver.add(guess, answer);
    }
    closeEndingByReturn(QStringLiteral("win"));
    if (QTest::currentTestFailed())
        return;
    const QString prompt = game_->waitForDialog(5000);
    QVERIFY2(!prompt.isEmpty(), "no name prompt");
    for (const char* key : {"P", "l", "o", "y", "Return"})
        game_->keyToWindow(prompt, QString::fromLatin1(key));

    const QString window = openedWindow(kHallOfFame, QStringLiteral("ประวัติคนเก่ง"));
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression first(QStringLiteral("^อันดับ 1: Ploy 00:\\d\\d$"));
    AccessibleTree tree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        return t.focused() && first.match(t.focused()->name).hasMatch();
    }, 5000);
    QVERIFY2(tree.focused() && first.match(tree.focused()->name).hasMatch(), qPrintable(tree.dump()));
    const QString entry = tree.focused()->name;
    QStringList expected{entry};
    for (int i = 0; i < 9; ++i)
        expected << QStringLiteral("อันดับ %1: P%2 %3:00").arg(i + 2).arg(i).arg(10 + i);
    QCOMPARE(hallOfFameRows(tree), expected);
    // A row is read once, as a whole: nothing inside it is read again.
    for (const AccessibleNode* node : tree.withRole(QStringLiteral("list item")))
        if (node->name.startsWith(u"อันดับ "))
            QVERIFY2(tree.inside(node).isEmpty(), qPrintable(node->name));
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(window, &origin, &size));
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()),
         QStringLiteral("hall-of-fame-on-the-new-entry"));

    game_->keyToWindow(window, QStringLiteral("Up"));
    expectFocus(entry);
    for (int i = 1; i < 10; ++i) {
        game_->keyToWindow(window, QStringLiteral("Down"));
        expectFocus(expected[i]);
        if (QTest::currentTestFailed())
            return;
    }
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()),
         QStringLiteral("hall-of-fame-row-10-by-keys"));
    game_->keyToWindow(window, QStringLiteral("Down"));
    expectFocus(expected[9]);
    if (QTest::currentTestFailed())
        return;
    const qsizetype before = bus_->events().size();
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY2(game_->waitForWindowGone(window, 3000), "the hall of fame did not close");
    const AccessibleTree back = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->role == u"list item" && !f->name.startsWith(u"อันดับ ");
    }, 5000);
    QVERIFY2(back.focused() && !back.focused()->name.startsWith(u"อันดับ "), qPrintable(back.dump()));
    QThread::msleep(300);
    const QStringList activations = mainWindowActivations(before);
    QVERIFY2(activations.isEmpty(), qPrintable(activations.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestE2eWindowsRead)
#include "e2e_windows_read.moc"
