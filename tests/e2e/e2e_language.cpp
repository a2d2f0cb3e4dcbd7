// English beside Thai in the real game under Xvfb, read over AT-SPI as a screen reader reads it:
// ตัวเลือก → English chosen by keys turns every name on the bus into English through a whole
// game, its win, the name prompt, the hall of fame and the review; unchecking it gives back the
// very names of the Thai game; and the choice holds after a restart.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace e2e;

namespace {

// "ผู้ชนะ", a player's name in the hall of fame, as the file keeps it (code page 874).
const QByteArray kWinner874("\xBC\xD9\xE9\xAA\xB9\xD0");
const QString kWinner = QStringLiteral("ผู้ชนะ");

bool hasThai(const QString& text)
{
    static const QRegularExpression thai(QStringLiteral("[\\x{0E00}-\\x{0E7F}]"));
    return text.contains(thai);
}

// The objects of the tree whose names hold a Thai letter, but for the player's own name.
QStringList thaiIn(const AccessibleTree& tree)
{
    QStringList out;
    // The winner's name is player data, also where a row of the hall of fame reads it out.
    for (const AccessibleNode& node : tree.nodes())
        if (hasThai(QString(node.name).remove(kWinner)))
            out << node.role + QStringLiteral(": ") + node.name;
    return out;
}

// The tree as a screen reader names it, object by object, without where the focus stands.
QStringList namesOf(const AccessibleTree& tree)
{
    QStringList out;
    for (const AccessibleNode& node : tree.nodes())
        out << QStringLiteral("%1 %2 %3").arg(node.depth).arg(node.role, node.name);
    return out;
}

} // namespace

class TestE2eLanguage : public AccessibleSession {
    Q_OBJECT

private:
    // ตัวเลือก by keys: Alt, Right to its title, Down until "English", Return.
    void toggleEnglish();
    // Waits for a tree in which the start button reads `start`, and returns it.
    AccessibleTree treeWithStartButton(const QString& start);
    // Types the line's pieces by their digits and reads its result off its first peg in English.
    void playLine(int line, const Code& guess, Answer* answer);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void englishOverTheBusAndBack();
};

void TestE2eLanguage::initTestCase()
{
    requireTools({"dbus-daemon"});
}

void TestE2eLanguage::init()
{
    openDesktopOnBus(Listen::NotAtAll);
}

void TestE2eLanguage::cleanup()
{
    closeDesktopOnBus();
}

void TestE2eLanguage::toggleEnglish()
{
    game_->focus();
    game_->key(QStringLiteral("alt"));
    game_->key(QStringLiteral("Right"));
    game_->key(QStringLiteral("Down"));
    for (int i = 0; i < 5; ++i) {
        const AccessibleTree tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
            return t.focused() && t.focused()->role == u"menu item";
        }, 3000);
        if (tree.focused() && tree.focused()->name == u"English") {
            game_->key(QStringLiteral("Return"));
            return;
        }
        game_->key(QStringLiteral("Down"));
    }
    QFAIL("no item \"English\" under ตัวเลือก");
}

AccessibleTree TestE2eLanguage::treeWithStartButton(const QString& start)
{
    return bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        for (const AccessibleNode* b : t.withRole(QStringLiteral("push button")))
            if (b->name == start)
                return true;
        return false;
    }, 5000);
}

void TestE2eLanguage::playLine(int line, const Code& guess, Answer* answer)
{
    for (int piece : guess)
        game_->key(QString::number(piece + 1));
    // The line's first peg, named with its result once it is scored.
    const QRegularExpression form(
        QStringLiteral("^Line %1: red (\\d), yellow (\\d)$").arg(line));
    QRegularExpressionMatch m;
    const auto scored = [&](const AccessibleTree& t) {
        for (const AccessibleNode* n : t.withRole(QStringLiteral("notification")))
            if ((m = form.match(n->name)).hasMatch())
                return true;
        return false;
    };
    const AccessibleTree tree = bus_->waitForTree(kApp, scored, 5000);
    QVERIFY2(scored(tree), qPrintable(QStringLiteral("line %1 has no result in English:\n%2")
                                          .arg(line)
                                          .arg(tree.dump())));
    answer->exact = m.captured(1).toInt();
    answer->common = answer->exact + m.captured(2).toInt();
}

void TestE2eLanguage::englishOverTheBusAndBack()
{
    // A hall of fame that any win enters, with a Thai name in it.
    {
        QFile table(QDir(game_->runDir()).filePath(QStringLiteral("HISCORE.TXT")));
        QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes = "\"" + kWinner874 + "\",\"00:30\"\r\n";
        for (int i = 1; i < 10; ++i)
            bytes += "\"Nok" + QByteArray::number(i) + "\",\"59:5" + QByteArray::number(i) + "\"\r\n";
        table.write(bytes);
    }
    const QString ini = QDir(game_->runDir()).filePath(QStringLiteral("TOVRASK.INI"));
    launchGame(QStringLiteral("thai"));
    if (QTest::currentTestFailed())
        return;
    const AccessibleTree thaiStart = treeWithStartButton(QStringLiteral("เริ่มเล่น"));
    QVERIFY2(!thaiIn(thaiStart).isEmpty(), qPrintable(thaiStart.dump()));
    QVERIFY(!QFile::exists(ini));

    // English, chosen by keys: every name of the window at once.
    toggleEnglish();
    if (QTest::currentTestFailed())
        return;
    AccessibleTree tree = treeWithStartButton(QStringLiteral("New Game"));
    shoot(QStringLiteral("english"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    QVERIFY(QFile::exists(ini));

    // A game by keys to a win, every line's result in English.
    game_->key(QStringLiteral("F2"));
    expectFocus(QStringLiteral("Line 1, cell 1: empty"));
    if (QTest::currentTestFailed())
        return;
    Solver solver;
    for (int line = 1;; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        const Code guess = solver.next();
        Answer answer;
        playLine(line, guess, &answer);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(thaiIn(bus_->tree(kApp)), QStringList());
        if (answer.exact == 4)
            break;
        solver.add(guess, answer);
    }
    // The win's message, then the name prompt: English over the bus.
    QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no win message");
    tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return !t.withRole(QStringLiteral("alert")).isEmpty()
            || !t.withRole(QStringLiteral("dialog")).isEmpty();
    }, 3000);
    shoot(QStringLiteral("win-message"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY(game_->waitForWindowGone(box, 3000));
    box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no name prompt");
    tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        for (const AccessibleNode& n : t.nodes())
            if (n.name.startsWith(u"Your time: "))
                return true;
        return false;
    }, 3000);
    shoot(QStringLiteral("name-prompt"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    for (const char* k : {"A", "n", "n", "Return"})
        game_->keyToWindow(box, QString::fromLatin1(k));

    // The hall of fame after the win: its own texts English, the names as typed.
    QString window = game_->waitForWindow(QStringLiteral("^Best Times$"), 5000);
    QVERIFY2(!window.isEmpty(), "the hall of fame did not open in English");
    tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        for (const AccessibleNode& n : t.nodes())
            if (n.name == u"Ann")
                return true;
        return false;
    }, 3000);
    shoot(QStringLiteral("best-times"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    QVERIFY2(namesOf(tree).join(u'\n').contains(kWinner), qPrintable(tree.dump()));
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY(game_->waitForWindowGone(window, 3000));

    // The review, by the menu's keys.
    game_->focus();
    game_->key(QStringLiteral("alt"));
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("New Game"));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("Statistics..."));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("Review Game..."));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("Return"));
    window = game_->waitForWindow(QStringLiteral("^Game Review$"), 5000);
    QVERIFY2(!window.isEmpty(), "the review did not open in English");
    tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return !t.withRole(QStringLiteral("list item")).isEmpty();
    }, 3000);
    shoot(QStringLiteral("review"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY(game_->waitForWindowGone(window, 3000));

    // A restart keeps English.
    launchGame(QStringLiteral("restart"));
    if (QTest::currentTestFailed())
        return;
    tree = treeWithStartButton(QStringLiteral("New Game"));
    {
        const QStringList thai = thaiIn(tree);
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }

    // Back to Thai: the very names of the game that never switched.
    toggleEnglish();
    if (QTest::currentTestFailed())
        return;
    tree = treeWithStartButton(QStringLiteral("เริ่มเล่น"));
    shoot(QStringLiteral("thai-again"));
    const AccessibleTree fresh = thaiStart;
    QCOMPARE(namesOf(tree), namesOf(fresh));
}

QTEST_GUILESS_MAIN(TestE2eLanguage)
#include "e2e_language.moc"
