// The review of a finished game in the real game under Xvfb: a game played by keys with one line
// played twice, the review opened from the menu by keys, and every row read over AT-SPI and held
// to counts that this test makes itself over all the codes.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QRegularExpression>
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

// The most codes of `possible` that the guess may leave.
int worstCase(const std::vector<Code>& possible, const Code& guess)
{
    std::map<int, int> split;
    int worst = 0;
    for (const Code& c : possible) {
        const Answer a = scoreGuess(guess, c);
        worst = std::max(worst, ++split[a.exact * 5 + a.common]);
    }
    return worst;
}

bool contains(const std::vector<Code>& codes, const Code& code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

struct Best {
    int worst = 1 << 30; // the fewest codes of `possible` that some guess is sure to leave
    Code guess{};        // the guess that does: a possible one first, then the lowest
};

Best bestGuess(const std::vector<Code>& possible)
{
    Best best;
    bool bestPossible = false;
    for (const Code& g : everyCode()) {
        const int worst = worstCase(possible, g);
        const bool isPossible = contains(possible, g);
        if (worst < best.worst || (worst == best.worst && isPossible && !bestPossible)) {
            best = {worst, g};
            bestPossible = isPossible;
        }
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
    // holds the line's pieces, pegs, counts and best guess, all as this test makes them over all
    // codes; under the rows, the summary, the reference strategy and the optimal one. Down goes
    // from row to row, and Up and Down stop at the first and last rows; Escape closes the window.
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
    // the record, once more the review, Return opens it.
    game_->key(QStringLiteral("alt"));
    game_->key(QStringLiteral("Down"));
    const AccessibleTree menu = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->role == u"menu item";
    }, 3000);
    shoot(QStringLiteral("menu-open"));
    QVERIFY2(menu.focused() && menu.focused()->name == u"เริ่มเล่น", qPrintable(menu.dump()));
    game_->key(QStringLiteral("Down"));
    expectFocus(QStringLiteral("สถิติ..."));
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
        const bool ruledOut = !contains(possible, p.guess);
        const Best best = bestGuess(possible);
        // As good as the best: as few left at worst, and a possible code if the best was one.
        const bool asGood = worstCase(possible, p.guess) == best.worst
            && (!ruledOut || !contains(possible, best.guess));
        possible = agreeing(possible, p.guess, p.answer);
        const auto names = [&](const Code& pieces) {
            QStringList out;
            for (int piece : pieces)
                out << pieceNames_[piece];
            return out.join(QStringLiteral(", "));
        };
        QString text = QStringLiteral("แถว %1: %2; แดง %3 เหลือง %4, เหลือ %5 รหัส")
                           .arg(n + 1)
                           .arg(names(p.guess))
                           .arg(p.answer.exact)
                           .arg(p.answer.common - p.answer.exact)
                           .arg(possible.size());
        // Heard, a line that could no longer be the code says so in words, and does not go on to
        // praise it: it was as good, but.
        if (ruledOut)
            text += QStringLiteral(", เป็นรหัสไม่ได้แล้ว");
        text += QStringLiteral(", ดีที่สุดไม่เกิน %1 รหัส").arg(best.worst);
        if (asGood)
            text += ruledOut ? QStringLiteral(", แต่ดีเท่าที่ควรลอง") : QStringLiteral(", เก่ง");
        else
            text += QStringLiteral(", ควรลอง ") + names(best.guess);
        expected << text;
        // Line 1 is as good as any; line 2 repeats it, which the best guess never does.
        if (n == 0)
            QVERIFY2(asGood, "line 1 is not as good as the best");
        if (n == 1)
            QVERIFY2(!asGood, "line 2 repeats line 1 but is as good as the best");
        // The code breaker may play a guess that cannot win, to learn more: that one is ruled
        // out too.
        if (n == 1)
            QVERIFY2(ruledOut, "line 2 repeats line 1 but is not ruled out");
    }
    QCOMPARE(possible.size(), size_t{1});

    // Every row over the bus, in order, the first one focused. The rows are the window's list
    // items (the board's cells are list items too), the summary under them the last.
    const auto itemsOfTheWindow = [](const AccessibleTree& t) {
        QList<const AccessibleNode*> items;
        for (const AccessibleNode* dialog : t.withRole(QStringLiteral("dialog")))
            if (dialog->name == u"ทบทวนเกม")
                for (const AccessibleNode* node : t.inside(dialog))
                    if (node->role == u"list item")
                        items << node;
        return items;
    };
    const AccessibleTree tree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        return itemsOfTheWindow(t).size() == expected.size() + 1
            && t.focused() && t.focused()->role == u"list item";
    }, 5000);
    QList<const AccessibleNode*> rows = itemsOfTheWindow(tree);
    QVERIFY2(!rows.isEmpty(), qPrintable(tree.dump()));
    // The summary: its three lines as one text, which Tab reaches after the rows.
    const AccessibleNode* summary = rows.takeLast();
    QVERIFY2(summary->name.startsWith(QStringLiteral("ใช้ไป %1 แถว พบรหัส. วิธีอ้างอิงใช้เฉลี่ย 4.79 แถว "
                                                     "มากที่สุด 6 แถว. วิธีที่ดีที่สุดใช้เฉลี่ย ")
                                          .arg(played.size())),
             qPrintable(summary->name));
    QVERIFY2(summary->has(QStringLiteral("focusable")), qPrintable(summary->name));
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
    QVERIFY2(labels.contains(QStringLiteral("วิธีอ้างอิงใช้เฉลี่ย 4.79 แถว มากที่สุด 6 แถว")),
             qPrintable(labels.join(u'\n')));
    // The optimal strategy's line: its average, and the lines it takes for this code.
    const QRegularExpression optimum(
        QStringLiteral("^วิธีที่ดีที่สุดใช้เฉลี่ย 4\\.\\d\\d แถว; รหัสนี้ใช้ [1-8] แถว$"));
    QVERIFY2(std::any_of(labels.begin(), labels.end(),
                         [&](const QString& l) { return optimum.match(l).hasMatch(); }),
             qPrintable(labels.join(u'\n')));
    QVERIFY2(labels.contains(QStringLiteral("ควรลอง")), qPrintable(labels.join(u'\n')));
    // A row is read once, as a whole: its parts are not read again on their own.
    for (const AccessibleNode* row : rows)
        QVERIFY2(tree.inside(row).isEmpty(), qPrintable(row->name));
    QVERIFY2(!labels.contains(u"ตัดไปแล้ว"), qPrintable(labels.join(u'\n')));
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(window, &origin, &size));
    keep(Shot(desktop_->screenshot().copy(QRect(origin, size)), QPoint()),
         QStringLiteral("review"));

    // Up on the first row stays there; the keyboard reaches every row, and Down on the last row
    // stays there too.
    // (A key that moves nothing is given time to have moved the focus before it is read.)
    game_->keyToWindow(window, QStringLiteral("Up"));
    QTest::qWait(500);
    expectFocus(expected[0]);
    if (QTest::currentTestFailed())
        return;
    for (qsizetype n = 1; n < expected.size(); ++n) {
        game_->keyToWindow(window, QStringLiteral("Down"));
        expectFocus(expected[n]);
        if (QTest::currentTestFailed())
            return;
    }
    game_->keyToWindow(window, QStringLiteral("Down"));
    QTest::qWait(500);
    expectFocus(expected.back());
    if (QTest::currentTestFailed())
        return;
    shoot(QStringLiteral("last-row-focused"));
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY2(game_->waitForNoWindow(kReviewTitle, 3000), "Escape did not close the review");
}

QTEST_GUILESS_MAIN(TestE2eReview)
#include "e2e_review.moc"
