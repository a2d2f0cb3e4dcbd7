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
    // "ทบทวนเกม..." comes right after "เริ่มเล่น"; the five items keep their indexes and texts,
    // and the new item is none of them. It is disabled until a game has ended.
    FormFixture f;
    const QList<QAction*> actions = f.form.mnuGame->actions();
    QCOMPARE(actions.size(), 6);
    QCOMPARE(actions[0], f.form.mnuGameItem[0]);
    QCOMPARE(actions[1], f.form.mnuGameReview);
    for (int i = 1; i < 5; ++i)
        QCOMPARE(actions[i + 1], f.form.mnuGameItem[i]);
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
        "แถว 1: Bram, Joro, Quenna, Orlis; แดง 0 เหลือง 2, เหลือ 504 รหัส, ดีที่สุดไม่เกิน 504 รหัส",
        "แถว 2: Bram, Joro, Quenna, Mivette; แดง 0 เหลือง 2, เหลือ 216 รหัส, ตัดไปแล้ว, "
        "ดีที่สุดไม่เกิน 126 รหัส",
        "แถว 3: Hestral, Bram, Pock, Quenna; แดง 1 เหลือง 2, เหลือ 21 รหัส, ดีที่สุดไม่เกิน 40 รหัส",
        "แถว 4: Hestral, Pock, Bram, Joro; แดง 4 เหลือง 0, เหลือ 1 รหัส, ดีที่สุดไม่เกิน 5 รหัส"};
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
    });
    // A loss says so.
    playGame(f, kSecret, {{0, 1, 2, 3}}, true);
    openReview(f, [](ReviewWindow& w) {
        QCOMPARE(w.lblLinesUsed->text(), QStringLiteral("ใช้ไป 1 แถว ไม่พบรหัส"));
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
                                    static_cast<QWidget*>(w.cmdClose)}) {
            QVERIFY(inside.contains(part->geometry()));
            QVERIFY(!w.Frame1->geometry().intersects(part->geometry()));
        }
        for (const ReviewRow* row : w.rows)
            QVERIFY(w.Frame1->rect().contains(row->geometry()));
    });
}

void TstReview::keysGoFromRowToRowAndEscapeCloses()
{
    // The first row has the focus when the window opens; Down and Tab go to the next row, Up
    // back; after the last row comes the close button; Escape closes the window.
    FormFixture f;
    playGame(f, kSecret, {{0, 1, 2, 3}, {4, 5, 6, 7}, {7, 6, 1, 0}}, true);
    openReview(f, [](ReviewWindow& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.rows[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.rows[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.rows[2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w.rows[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.cmdClose);
        QTest::keyClick(w.rows[0], Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    });
}

QTEST_MAIN(TstReview)
#include "tst_review.moc"
