// The review window and its menu item: where the item stands, when it is enabled, the rows and
// texts of the game that ended last, the window's look, and its keys.
#include "game/form1.h"
#include "game/review.h"
#include "runtime/picturebox.h"
#include "runtime/resources.h"

#include "../support/form_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Line = std::array<int, 4>;
using Lines = QList<Line>;

// Fills the current line through the drop handler and lets it be scored.
void playLine(FormFixture& f, const Line& pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.form.picLine_DragDrop(line, i, pieces[i]));
    QCoreApplication::processEvents();
}

// A game with this secret, these lines played, then given up unless the last line wins or
// the board runs out.
void playGame(FormFixture& f, const Line& secret, const Lines& lines, bool giveUp)
{
    f.form.cmdStart_Click();
    f.form.mutableState().nSecret = secret;
    for (const Line& line : lines)
        playLine(f, line);
    if (giveUp)
        f.form.cmdHint_Click();
    QVERIFY(!f.form.state().bPlaying);
}

bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// Opens the review from the menu and runs `check` on the window while it is "open".
void openReview(FormFixture& f, const std::function<void(ReviewWindow&)>& check)
{
    bool opened = false;
    f.dialogs.duringModal = [&](QDialog& window) {
        opened = true;
        auto* review = qobject_cast<ReviewWindow*>(&window);
        QVERIFY(review);
        check(*review);
    };
    f.log.clear();
    f.form.mnuGameReview->trigger();
    f.dialogs.duringModal = nullptr;
    QVERIFY2(opened, "the review did not open");
    QCOMPARE(f.log.matching("modal:"), QStringList{"modal:ReviewWindow"});
}

const Line kSecret{6, 7, 0, 1};

// Red pegs and all pegs of a guess against a secret, as a player counts them.
std::pair<int, int> pegs(const Line& guess, const Line& secret)
{
    int red = 0, all = 0;
    for (int i = 0; i < 4; ++i) {
        red += guess[i] == secret[i];
        for (int p = 0; p < 4; ++p)
            all += guess[i] == secret[p];
    }
    return {red, all};
}

// The saved optimal strategy as its file writes it: a guess a line, indented two spaces for each
// guess before it, each after the answer "rXyY" that leads to it.
struct StrategyLine {
    int depth = 0;
    int red = 0, yellow = 0; // the answer that leads here
    Line guess{};
};

std::vector<StrategyLine> readStrategyFile()
{
    QFile file(QStringLiteral(":/rules/optimum.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<StrategyLine> out;
    for (const QByteArray& text : file.readAll().split('\n')) {
        if (text.trimmed().isEmpty() || text.startsWith('#'))
            continue;
        StrategyLine line;
        const QByteArray body = text.trimmed();
        line.depth = static_cast<int>((text.size() - text.trimmed().size()) / 2);
        const QByteArray code = body.right(4);
        for (int i = 0; i < 4; ++i)
            line.guess[i] = code[i] - '0';
        if (line.depth > 0) {
            line.red = body[1] - '0';
            line.yellow = body[3] - '0';
        }
        out.push_back(line);
    }
    return out;
}

// The lines the strategy of the file takes to find `secret`, followed here answer by answer.
int linesByTheFile(const std::vector<StrategyLine>& strategy, const Line& secret)
{
    size_t at = 0;
    for (int line = 1; at < strategy.size() && line <= 8; ++line) {
        if (strategy[at].guess == secret)
            return line;
        const auto [red, all] = pegs(strategy[at].guess, secret);
        const int depth = strategy[at].depth;
        size_t next = at + 1;
        while (next < strategy.size() && strategy[next].depth > depth
               && !(strategy[next].depth == depth + 1 && strategy[next].red == red
                    && strategy[next].yellow == all - red))
            ++next;
        if (next == strategy.size() || strategy[next].depth <= depth)
            return 0;
        at = next;
    }
    return 0;
}

QString names(const FormFixture& f, const Line& pieces)
{
    QStringList out;
    for (int piece : pieces)
        out << f.form.pieceNames()[piece];
    return out.join(QStringLiteral(", "));
}

} // namespace

Q_DECLARE_METATYPE(Lines)

class TstReview : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemStandsUnderStartOutsideTheItems();
    void itemFollowsTheGames_data();
    void itemFollowsTheGames();
    void rowsOfTheGameThatEndedLast();
    void bestGuessOfEachRow_data();
    void bestGuessOfEachRow();
    void optimumLineForTheGamesCode_data();
    void optimumLineForTheGamesCode();
    void windowLooksLikeTheHallOfFame();
    void keysGoFromRowToRowAndEscapeCloses();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstReview::init()
{
    // No hall-of-fame file: a win asks for no name.
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TstReview::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstReview::itemStandsUnderStartOutsideTheItems()
{
    // "ทบทวนเกม..." comes after "เริ่มเล่น", with "ยอมแพ้" and "สถิติ..." between them; the five items
    // keep their indexes and texts, and the new item is none of them. It is disabled until a
    // game has ended.
    FormFixture f;
    const QList<QAction*> actions = f.form.mnuGame->actions();
    QCOMPARE(actions.size(), 8);
    QCOMPARE(actions[0], f.form.mnuGameItem[0]);
    QCOMPARE(actions[1], f.form.mnuGameGiveUp);
    QCOMPARE(actions[2], f.form.mnuGameRecord);
    QCOMPARE(actions[3], f.form.mnuGameReview);
    for (int i = 1; i < 5; ++i)
        QCOMPARE(actions[i + 3], f.form.mnuGameItem[i]);
    QCOMPARE(f.form.mnuGameReview->text(), QStringLiteral("ทบทวนเกม..."));
    const QStringList texts{"เริ่มเล่น", "", "ประวัติคนเก่ง...", "", "จบ"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.form.mnuGameItem[i]->isSeparator() ? QString() : f.form.mnuGameItem[i]->text(),
                 texts[i]);
    QVERIFY(!f.form.mnuGameReview->isEnabled());
    QVERIFY(f.form.mnuGameReview->shortcut().isEmpty());
}

void TstReview::itemFollowsTheGames_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("piecesThenGiveUp"); // -1: the lines end the game
    QTest::addColumn<int>("rows");
    const Line miss{2, 3, 4, 5};
    QTest::newRow("win") << Lines{{0, 1, 2, 3}, kSecret} << -1 << 2;
    QTest::newRow("loss on line 8") << Lines(8, miss) << -1 << 8;
    QTest::newRow("given up") << Lines{{0, 1, 2, 3}} << 1 << 1;
    QTest::newRow("given up before a line") << Lines{} << 0 << 0;
    QTest::newRow("given up with a line not yet scored") << Lines{{0, 1, 2, 3}} << 4 << 1;
}

void TstReview::itemFollowsTheGames()
{
    // Disabled while the game runs and while its ending's message is open; enabled once it has
    // ended, however it ended; a new game disables it again. The review shows the lines scored.
    QFETCH(Lines, lines);
    QFETCH(int, piecesThenGiveUp);
    QFETCH(int, rows);
    FormFixture f;
    bool duringEnding = true;
    f.dialogs.duringMessage = [&] { duringEnding = f.form.mnuGameReview->isEnabled(); };
    f.form.cmdStart_Click();
    QVERIFY(!f.form.mnuGameReview->isEnabled());
    f.form.mutableState().nSecret = kSecret;
    for (const Line& line : lines) {
        playLine(f, line);
        if (f.form.state().bPlaying)
            QVERIFY(!f.form.mnuGameReview->isEnabled());
    }
    if (piecesThenGiveUp >= 0) {
        // A half-filled line is not a line played, nor is a full one given up before it was
        // scored.
        const Line more{7, 6, 5, 4};
        for (int i = 0; i < piecesThenGiveUp; ++i)
            QVERIFY(f.form.picLine_DragDrop(f.form.state().nLine, i, more[i]));
        f.form.cmdHint_Click();
        QCoreApplication::processEvents();
    }
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY2(!duringEnding, "enabled while the ending's message was open");
    QVERIFY(f.form.mnuGameReview->isEnabled());
    openReview(f, [&](ReviewWindow& w) { QCOMPARE(static_cast<int>(w.rows.size()), rows); });

    f.form.cmdStart_Click();
    QVERIFY(f.form.state().bPlaying);
    QVERIFY(!f.form.mnuGameReview->isEnabled());
    f.log.clear();
    f.form.mnuGameReview->trigger();
    f.form.mnuGameReview_Click();
    QVERIFY(f.log.matching("modal:").isEmpty());
}

void TstReview::rowsOfTheGameThatEndedLast()
{
    // One row per line of the last game: number, pieces and names, pegs, the counts and the
    // mark; each row one list item whose name reads all of it; the summary under the rows.
    FormFixture f;
    playGame(f, {3, 1, 6, 0}, {{7, 6, 5, 4}}, true); // an earlier game, not the one reviewed
    playGame(f, kSecret, {{0, 1, 2, 3}, {0, 1, 2, 4}, {6, 0, 7, 2}, kSecret}, false);
    const QStringList texts{
        "แถว 1: Bram, Joro, Quenna, Orlis; แดง 0 เหลือง 2, เหลือ 504 รหัส, ดีที่สุดไม่เกิน 504 รหัส, "
        "เก่ง",
        "แถว 2: Bram, Joro, Quenna, Mivette; แดง 0 เหลือง 2, เหลือ 216 รหัส, เป็นรหัสไม่ได้แล้ว, "
        "ดีที่สุดไม่เกิน 126 รหัส, ควรลอง Joro, Bram, Orlis, Mivette",
        "แถว 3: Hestral, Bram, Pock, Quenna; แดง 1 เหลือง 2, เหลือ 21 รหัส, ดีที่สุดไม่เกิน 40 รหัส, "
        "ควรลอง Joro, Bram, Vai-Sen, Quenna",
        "แถว 4: Hestral, Pock, Bram, Joro; แดง 4 เหลือง 0, เหลือ 1 รหัส, ดีที่สุดไม่เกิน 5 รหัส, "
        "เก่ง"};
    const QList<Line> guesses{{0, 1, 2, 3}, {0, 1, 2, 4}, {6, 0, 7, 2}, kSecret};
    // 1 red, 2 yellow, 0 none.
    const QList<std::array<int, 4>> pegs{{2, 2, 0, 0}, {2, 2, 0, 0}, {1, 2, 2, 0}, {1, 1, 1, 1}};
    const QStringList remaining{"เหลือ 504 รหัส", "เหลือ 216 รหัส", "เหลือ 21 รหัส",
                                "เหลือ 1 รหัส"};
    const QStringList best{"ดีที่สุดไม่เกิน 504 รหัส", "ดีที่สุดไม่เกิน 126 รหัส",
                           "ดีที่สุดไม่เกิน 40 รหัส", "ดีที่สุดไม่เกิน 5 รหัส"};
    const QPixmap red = LoadResPicture(res::kRedPeg);
    const QPixmap yellow = LoadResPicture(res::kYellowPeg);
    openReview(f, [&](ReviewWindow& w) {
        w.show();
        QCOMPARE(static_cast<int>(w.rows.size()), 4);
        for (int n = 0; n < 4; ++n) {
            ReviewRow* row = w.rows[n];
            QCOMPARE(row->accessibleName(), texts[n]);
            QAccessibleInterface* item = QAccessible::queryAccessibleInterface(row);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), texts[n]);
            QVERIFY(item->state().focusable);
            // Read once as a whole: the row's parts are not read again on their own.
            QCOMPARE(item->childCount(), 0);
            QCOMPARE(row->lblLine->text(), QString::number(n + 1));
            for (int i = 0; i < 4; ++i) {
                const int piece = guesses[n][i];
                QCOMPARE(row->lblPiece[i]->text(), f.form.pieceNames()[piece]);
                QVERIFY(samePicture(row->picPiece[i]->picture(), f.form.picColorX[piece]));
                const QPixmap& peg = row->imgAns[i]->picture();
                const int kind = pegs[n][i];
                QVERIFY2(kind == 0 ? peg.isNull() : samePicture(peg, kind == 1 ? red : yellow),
                         qPrintable(QStringLiteral("row %1 peg %2").arg(n + 1).arg(i)));
            }
            QCOMPARE(row->lblRemaining->text(), remaining[n]);
            QCOMPARE(row->lblBest->text(), best[n]);
            QCOMPARE(row->lblRuledOut->text(), QStringLiteral("ตัดไปแล้ว"));
            QCOMPARE(row->lblRuledOut->isVisible(), n == 1);
            // Every part of the row lies within it, and the rows do not overlap.
            for (const QWidget* part : row->findChildren<QWidget*>())
                QVERIFY(row->rect().contains(part->geometry()));
            if (n > 0)
                QVERIFY(!w.rows[n - 1]->geometry().intersects(row->geometry()));
        }
        QCOMPARE(w.lblLinesUsed->text(), QStringLiteral("ใช้ไป 4 แถว พบรหัส"));
        QCOMPARE(w.lblReference->text(),
                 QStringLiteral("วิธีอ้างอิงใช้เฉลี่ย 4.79 แถว มากที่สุด 6 แถว"));
        // The summary reads its three lines as one text, as a row reads, Tab's stop after the
        // rows; it lies over them.
        QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(w.summary);
        QVERIFY(summary);
        QCOMPARE(summary->role(), QAccessible::ListItem);
        QCOMPARE(summary->text(QAccessible::Name),
                 QStringLiteral("ใช้ไป 4 แถว พบรหัส. วิธีอ้างอิงใช้เฉลี่ย 4.79 แถว มากที่สุด 6 แถว. ")
                     + w.lblOptimum->text());
        QVERIFY(summary->state().focusable);
        QCOMPARE(summary->childCount(), 0);
        for (const QLabel* line : {w.lblLinesUsed, w.lblReference, w.lblOptimum})
            QVERIFY(w.summary->geometry().contains(line->geometry()));
        QVERIFY(!w.summary->geometry().intersects(w.cmdClose->geometry()));
        QVERIFY(!w.summary->geometry().intersects(w.Frame1->geometry()));
        QVERIFY(w.lblTryHeading->isVisible());
        QCOMPARE(w.lblTryHeading->text(), QStringLiteral("ควรลอง"));
        // The heading stands over the rows' best guesses.
        const QRect heading = w.lblTryHeading->geometry();
        for (const ReviewRow* row : w.rows) {
            QVERIFY(heading.bottom() < row->geometry().top());
            for (const PictureBox* picture : row->picTry) {
                if (!picture)
                    continue;
                const QRect under = picture->geometry().translated(row->pos());
                QVERIFY(heading.left() <= under.left() && under.right() <= heading.right());
            }
        }
    });
    // A loss says so.
    playGame(f, kSecret, {{0, 1, 2, 3}}, true);
    openReview(f, [](ReviewWindow& w) {
        QCOMPARE(w.lblLinesUsed->text(), QStringLiteral("ใช้ไป 1 แถว ไม่พบรหัส"));
    });
}

void TstReview::bestGuessOfEachRow_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<Line>("best"); // {-1, ...}: the line's own guess was as good
    QTest::addColumn<QString>("text");
    const Line asGood{-1, -1, -1, -1};
    const Lines found{{0, 1, 2, 3}, {0, 1, 2, 4}, {6, 0, 7, 2}, kSecret};
    const Lines late{{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 0, 6, 7}, {7, 6, 1, 0}, {6, 7, 1, 0}, kSecret};
    QTest::newRow("line 1: every guess as good") << found << 1 << asGood
        << "แถว 1: Bram, Joro, Quenna, Orlis; แดง 0 เหลือง 2, เหลือ 504 รหัส, "
           "ดีที่สุดไม่เกิน 504 รหัส, เก่ง";
    QTest::newRow("a guess already ruled out") << found << 2 << Line{1, 0, 3, 4}
        << "แถว 2: Bram, Joro, Quenna, Mivette; แดง 0 เหลือง 2, เหลือ 216 รหัส, เป็นรหัสไม่ได้แล้ว, "
           "ดีที่สุดไม่เกิน 126 รหัส, ควรลอง Joro, Bram, Orlis, Mivette";
    QTest::newRow("a possible guess, not the best") << found << 3 << Line{1, 0, 5, 2}
        << "แถว 3: Hestral, Bram, Pock, Quenna; แดง 1 เหลือง 2, เหลือ 21 รหัส, "
           "ดีที่สุดไม่เกิน 40 รหัส, ควรลอง Joro, Bram, Vai-Sen, Quenna";
    QTest::newRow("the code, as good as the best") << found << 4 << asGood
        << "แถว 4: Hestral, Pock, Bram, Joro; แดง 4 เหลือง 0, เหลือ 1 รหัส, "
           "ดีที่สุดไม่เกิน 5 รหัส, เก่ง";
    QTest::newRow("the best guess no possible code") << late << 4 << Line{2, 6, 0, 1}
        << "แถว 4: Pock, Hestral, Joro, Bram; แดง 0 เหลือง 4, เหลือ 1 รหัส, "
           "ดีที่สุดไม่เกิน 1 รหัส, ควรลอง Quenna, Hestral, Bram, Joro";
    // Any guess leaves one code then, but only the code itself wins.
    QTest::newRow("one code left, another played") << late << 5 << kSecret
        << "แถว 5: Hestral, Pock, Joro, Bram; แดง 2 เหลือง 2, เหลือ 1 รหัส, เป็นรหัสไม่ได้แล้ว, "
           "ดีที่สุดไม่เกิน 1 รหัส, ควรลอง Hestral, Pock, Bram, Joro";
    // A line that could not win may still narrow the codes as well as the best guess, when the
    // best guess could not win either: the row says both without contradicting itself, though it
    // shows the mark and "เก่ง".
    QTest::newRow("ruled out, yet as good") << Lines{{3, 6, 7, 0}, {0, 2, 7, 6}, {6, 4, 5, 7}, kSecret}
        << 3 << asGood
        << "แถว 3: Hestral, Mivette, Vai-Sen, Pock; แดง 1 เหลือง 1, เหลือ 5 รหัส, เป็นรหัสไม่ได้แล้ว, "
           "ดีที่สุดไม่เกิน 5 รหัส, แต่ดีเท่าที่ควรลอง";
    QTest::newRow("one code left and played") << late << 6 << asGood
        << "แถว 6: Hestral, Pock, Bram, Joro; แดง 4 เหลือง 0, เหลือ 1 รหัส, "
           "ดีที่สุดไม่เกิน 1 รหัส, เก่ง";
}

void TstReview::bestGuessOfEachRow()
{
    // Each row shows the guess the reference strategy would have played before the line, four
    // pictures with their names under the heading's column; where the line's own guess was as
    // good, the row shows the word "เก่ง" there instead and no other guess. The row's text ends
    // the same way.
    QFETCH(Lines, lines);
    QFETCH(int, row);
    QFETCH(Line, best);
    QFETCH(QString, text);
    FormFixture f;
    playGame(f, kSecret, lines, false);
    openReview(f, [&](ReviewWindow& w) {
        w.show();
        QVERIFY(row <= static_cast<int>(w.rows.size()));
        ReviewRow* r = w.rows[row - 1];
        QCOMPARE(r->accessibleName(), text);
        const bool asGood = best[0] < 0;
        QCOMPARE(r->lblAsGood != nullptr, asGood);
        if (asGood) {
            QVERIFY(r->lblAsGood->isVisible());
            QCOMPARE(r->lblAsGood->text(), QStringLiteral("เก่ง"));
        }
        // Of the pictures, only the line's own four and its pegs, and the best guess's four
        // where it shows.
        QCOMPARE(static_cast<int>(r->findChildren<PictureBox*>().size()), asGood ? 8 : 12);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r->picTry[i] != nullptr, !asGood);
            QCOMPARE(r->lblTry[i] != nullptr, !asGood);
            if (asGood)
                continue;
            const int piece = best[i];
            QVERIFY(r->picTry[i]->isVisible());
            QVERIFY(samePicture(r->picTry[i]->picture(), f.form.picColorX[piece]));
            QCOMPARE(r->picTry[i]->accessibleName(), f.form.pieceNames()[piece]);
            QCOMPARE(r->lblTry[i]->text(), f.form.pieceNames()[piece]);
        }
        if (!asGood)
            QVERIFY(text.endsWith(QStringLiteral("ควรลอง ") + names(f, best)));
    });
}

void TstReview::optimumLineForTheGamesCode_data()
{
    QTest::addColumn<Line>("secret");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("giveUp");
    QTest::addColumn<int>("known"); // the lines for this code where they are known, else 0
    // The strategy opens with the lowest code, as the reference strategy does: it finds 0123 on
    // its first line.
    QTest::newRow("0123, found on line 2") << Line{0, 1, 2, 3} << Lines{{4, 5, 6, 7}, {0, 1, 2, 3}}
                                            << false << 1;
    QTest::newRow("6701, found on line 4") << kSecret
        << Lines{{0, 1, 2, 3}, {0, 1, 2, 4}, {6, 0, 7, 2}, kSecret} << false << 0;
    QTest::newRow("5274, given up") << Line{5, 2, 7, 4} << Lines{{0, 1, 2, 3}} << true << 0;
    QTest::newRow("7654, lost") << Line{7, 6, 5, 4} << Lines(8, Line{0, 1, 2, 3}) << false << 0;
}

void TstReview::optimumLineForTheGamesCode()
{
    // Under the reference strategy's line, the saved optimal strategy's: its average over every
    // code, and the lines it takes for this game's code, however the game went. Both are
    // worked out here by following the strategy's file.
    QFETCH(Line, secret);
    QFETCH(Lines, lines);
    QFETCH(bool, giveUp);
    QFETCH(int, known);
    const std::vector<StrategyLine> strategy = readStrategyFile();
    QVERIFY(!strategy.empty());
    int total = 0;
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c)
                for (int d = 0; d < 8; ++d)
                    if (a != b && a != c && a != d && b != c && b != d && c != d) {
                        const int n = linesByTheFile(strategy, {a, b, c, d});
                        QVERIFY(n > 0);
                        total += n;
                    }
    const int forCode = linesByTheFile(strategy, secret);
    if (known > 0)
        QCOMPARE(forCode, known);
    FormFixture f;
    playGame(f, secret, lines, giveUp);
    openReview(f, [&](ReviewWindow& w) {
        w.show();
        QVERIFY(w.lblOptimum->isVisible());
        QCOMPARE(w.lblOptimum->text(), QStringLiteral("วิธีที่ดีที่สุดใช้เฉลี่ย %1 แถว; รหัสนี้ใช้ %2 แถว")
                                           .arg(QString::number(total / 1680.0, 'f', 2))
                                           .arg(forCode));
        QCOMPARE(w.lblReference->text(),
                 QStringLiteral("วิธีอ้างอิงใช้เฉลี่ย 4.79 แถว มากที่สุด 6 แถว"));
    });
}

void TstReview::windowLooksLikeTheHallOfFame()
{
    // Titled "ทบทวนเกม", grey with black text, of a fixed size with no minimize or maximize
    // button, the game's icon, and a close button "ปิด" that Return presses; all of it inside.
    FormFixture f;
    playGame(f, kSecret, Lines(8, Line{2, 3, 4, 5}), false);
    openReview(f, [](ReviewWindow& w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("ทบทวนเกม"));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(w.palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QCOMPARE(w.cmdClose->text(), QStringLiteral("ปิด"));
        QVERIFY(w.cmdClose->isDefault());
        QCOMPARE(static_cast<int>(w.rows.size()), 8);
        const QRect inside = w.rect();
        QVERIFY(inside.contains(w.Frame1->geometry()));
        for (const QWidget* part : {static_cast<QWidget*>(w.lblLinesUsed),
                                    static_cast<QWidget*>(w.lblReference),
                                    static_cast<QWidget*>(w.lblOptimum),
                                    static_cast<QWidget*>(w.cmdClose)}) {
            QVERIFY(inside.contains(part->geometry()));
            QVERIFY(!w.Frame1->geometry().intersects(part->geometry()));
        }
        for (const ReviewRow* row : w.rows)
            QVERIFY(w.Frame1->rect().contains(row->geometry()));
        QVERIFY(w.Frame1->rect().contains(w.lblTryHeading->geometry()));
        // The summary's lines one under the other, over the close button.
        QVERIFY(w.lblLinesUsed->geometry().bottom() < w.lblReference->geometry().top());
        QVERIFY(w.lblReference->geometry().bottom() < w.lblOptimum->geometry().top());
        QVERIFY(w.lblOptimum->geometry().bottom() < w.cmdClose->geometry().top());
    });
}

void TstReview::keysGoFromRowToRowAndEscapeCloses()
{
    // The first row has the focus when the window opens; Down and Tab go to the next row, Up
    // back; Up on the first row and Down on the last stay there, as the board's arrows stop at
    // its ends; Tab goes on from the last row to the summary under the rows, then to the close
    // button, and Shift+Tab back; Escape closes the window. A game of no line opens on the button.
    FormFixture f;
    playGame(f, kSecret, {{0, 1, 2, 3}, {4, 5, 6, 7}, {7, 6, 1, 0}}, true);
    openReview(f, [](ReviewWindow& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        QCOMPARE(QApplication::focusWidget(), w.rows[0]);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w.rows[0]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.rows[1]);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.rows[2]);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w.rows[1]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.rows[2]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.rows[2]);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.summary);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdClose);
        // And back: the summary, then the last row.
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.summary);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.rows[2]);
        QTest::keyClick(w.rows[0], Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    });
    // With no row, the window opens on the close button, not on the summary it has just read.
    playGame(f, kSecret, {}, true);
    openReview(f, [](ReviewWindow& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.cmdClose);
    });
}

QTEST_MAIN(TstReview)
#include "tst_review.moc"
