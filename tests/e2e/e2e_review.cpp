// The review of a finished game in the real game under Xvfb: a game played by keys with one line
// played twice, the review opened from the menu by keys, and every row read over AT-SPI and held
// to counts that this test makes itself over all the codes.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

using namespace e2e;

namespace {

const QString kReviewTitle = QStringLiteral("^ทบทวนเกม$");

std::vector<Code> agreeing(const std::vector<Code>& codes, const Code& guess, const Answer& answer)
{
    std::vector<Code> out;
    for (const Code& c : codes)
        if (scoreGuess(guess, c) == answer)
            out.push_back(c);
    return out;
}

// The fewest codes of `possible` that some guess among all codes is sure to leave.
int bestWorst(const std::vector<Code>& possible)
{
    int best = 1 << 30;
    for (const Code& g : everyCode()) {
        std::map<int, int> split;
        int worst = 0;
        for (const Code& c : possible) {
            const Answer a = scoreGuess(g, c);
            worst = std::max(worst, ++split[a.exact * 5 + a.common]);
        }
        best = std::min(best, worst);
    }
    return best;
}

struct Played {
    Code guess;
    Answer answer;
};

} // namespace

class TestE2eReview : public AccessibleSession {
    Q_OBJECT

private:
    // Types the line's pieces by their digits and reads its result off the line's first peg.
    void playLine(int line, const Code& guess, Answer* answer);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reviewAfterAKeyboardGame();
};

void TestE2eReview::initTestCase()
{
    requireTools({"dbus-daemon"});
}

void TestE2eReview::init()
{
    openDesktopOnBus(Listen::NotAtAll);
}

void TestE2eReview::cleanup()
{
    closeDesktopOnBus();
}

void TestE2eReview::playLine(int line, const Code& guess, Answer* answer)
{
    for (int piece : guess)
        game_->key(QString::number(piece + 1));
    readLineResult(line, answer);
}

void TestE2eReview::reviewAfterAKeyboardGame()
{
    // A game by keys: line 2 plays line 1 again, which its answer has ruled out, then the code
    // breaker wins. The menu's review item, disabled during the game, is reached by keys once
    // it has ended; the window lists one row per line, each a focusable list item whose text
    // holds the line's pieces, pegs and counts, and the counts are those this test makes over
    // all codes. Down goes from row to row; Escape closes the window.
    std::vector<Played> played;
    for (int attempt = 0; played.empty() || played.size() == 1; ++attempt) {
        // A first line that wins at once leaves no line to repeat: another game.
        QVERIFY2(attempt < 3, "three games won on their first line");
        played.clear();
        game_->key(QStringLiteral("F2"));
        expectFocus(QStringLiteral("แถว 1 ช่อง 1: ว่าง"));
        if (QTest::currentTestFailed())
            return;
        Solver solver;
        for (int line = 1;; ++line) {
            QVERIFY2(line <= 8, "no win within eight lines");
            const Code guess = line == 2 ? played[0].guess : solver.next();
            Answer answer;
            playLine(line, guess, &answer);
            if (QTest::currentTestFailed())
                return;
            played.push_back({guess, answer});
            if (answer.exact == 4)
                break;
            solver.add(guess, answer);
            expectFocus(QStringLiteral("แถว %1 ช่อง 1: ว่าง").arg(line + 1));
            if (QTest::currentTestFailed())
                return;
        }
        closeEndingByReturn(QStringLiteral("win"));
        if (QTest::currentTestFailed())
            return;
    }

    // The menu by keys: Alt to the menu bar, Down opens "เกมส์" on "เริ่มเล่น", Down again is
    // the review, Return opens it.
    game_->key(QStringLiteral("alt"));
    game_->key(QStringLiteral("Down"));
    const AccessibleTree menu = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->role == u"menu item";
    }, 3000);
    shoot(QStringLiteral("menu-open"));
    QVERIFY2(menu.focused() && menu.focused()->name == u"เริ่มเล่น", qPrintable(menu.dump()));
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("ทบทวนเกม..."));
    if (QTest::currentTestFailed())
        return;
    shoot(QStringLiteral("menu-on-review"));
    game_->key(QStringLiteral("Return"));
    const QString window = game_->waitForWindow(kReviewTitle, 5000);
    QVERIFY2(!window.isEmpty(), "the review window did not open");

    // The counts as this test makes them.
    QStringList expected;
    std::vector<Code> possible = everyCode();
    for (size_t n = 0; n < played.size(); ++n) {
        const Played& p = played[n];
        const bool ruledOut = std::find(possible.begin(), possible.end(), p.guess) == possible.end();
        const int best = bestWorst(possible);
        possible = agreeing(possible, p.guess, p.answer);
        QStringList names;
        for (int piece : p.guess)
            names << pieceNames_[piece];
        QString text = QStringLiteral("แถว %1: %2; แดง %3 เหลือง %4, เหลือ %5 รหัส")
                           .arg(n + 1)
                           .arg(names.join(QStringLiteral(", ")))
                           .arg(p.answer.exact)
                           .arg(p.answer.common - p.answer.exact)
                           .arg(possible.size());
        if (ruledOut)
            text += QStringLiteral(", ตัดไปแล้ว");
        text += QStringLiteral(", ดีที่สุดไม่เกิน %1 รหัส").arg(best);
        expected << text;
        // The code breaker may play a guess that cannot win, to learn more: that one is ruled
        // out too.
        if (n == 1)
            QVERIFY2(ruledOut, "line 2 repeats line 1 but is not ruled out");
    }
    QCOMPARE(possible.size(), size_t{1});

    // Every row over the bus, in order, the first one focused.
    const AccessibleTree tree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        return t.withRole(QStringLiteral("list item")).size() == expected.size()
            && t.focused() && t.focused()->role == u"list item";
    }, 5000);
    const QList<const AccessibleNode*> rows = tree.withRole(QStringLiteral("list item"));
    QStringList read;
    for (const AccessibleNode* row : rows) {
        read << row->name;
        QVERIFY2(row->has(QStringLiteral("focusable")), qPrintable(row->name));
        QVERIFY2(row->has(QStringLiteral("showing")), qPrintable(row->name));
    }
    QCOMPARE(read, expected);
    QVERIFY2(tree.focused() && tree.focused()->name == expected[0], qPrintable(tree.dump()));
    QStringList labels;
    for (const AccessibleNode* node : tree.withRole(QStringLiteral("label")))
        labels << node->name;
    QVERIFY2(labels.contains(QStringLiteral("ใช้ไป %1 แถว พบรหัส").arg(played.size())),
             qPrintable(labels.join(u'\n')));
    // A row is read once, as a whole: its parts are not read again on their own.
    for (const AccessibleNode* row : rows)
        QVERIFY2(tree.inside(row).isEmpty(), qPrintable(row->name));
    QVERIFY2(!labels.contains(u"ตัดไปแล้ว"), qPrintable(labels.join(u'\n')));
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(window, &origin, &size));
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()),
         QStringLiteral("review"));

    // The keyboard reaches every row.
    for (qsizetype n = 1; n < expected.size(); ++n) {
        game_->keyToWindow(window, QStringLiteral("Down"));
        expectFocus(expected[n]);
        if (QTest::currentTestFailed())
            return;
    }
    shoot(QStringLiteral("last-row-focused"));
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY2(game_->waitForNoWindow(kReviewTitle, 3000), "Escape did not close the review");
}

QTEST_GUILESS_MAIN(TestE2eReview)
#include "e2e_review.moc"
