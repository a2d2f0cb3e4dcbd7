// Playing in the main window: drops, double-clicks, piece names, line scoring and the endings.
#include "game/form1.h"
#include "runtime/picturebox.h"

#include "../support/form_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

using Fixture = FormFixture;

// Drags a piece onto a widget the way the window system does: enter, move, drop. True when
// the widget took the drop.
bool dropOn(QWidget* target, int piece, const QByteArray& format = kPieceMimeType)
{
    QMimeData mime;
    mime.setData(QString::fromLatin1(format), QByteArray::number(piece));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    const bool taken = drop.isAccepted();
    QCoreApplication::processEvents(); // a completed line is scored once the drop returns
    return taken;
}

void hover(QWidget* target, QPoint at = QPoint(3, 3))
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(target->mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

void doubleClick(QWidget* target)
{
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// Fills the current line with the given pieces through real drops.
void playLine(Fixture& f, std::array<int, 4> pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(dropOn(f.form.picLine(line)[i], pieces[i]));
}

const QString kPlayWaveError = QStringLiteral("msg:|none|PlayWave Error!");
const QString kLoss = QStringLiteral("msg:Tovrask|info|ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน");
const QString kWin = QStringLiteral("msg:Tovrask|info|เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า");

// Fills the current line through the drop handler alone, as the window does: the completed
// line waits to be scored until events are next processed.
void placeLine(Fixture& f, std::array<int, 4> pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.form.picLine_DragDrop(line, i, pieces[i]));
}

enum Peg { None, Red, Yellow };
using Pegs = std::array<int, 4>;

} // namespace

Q_DECLARE_METATYPE(Pegs)

class TstPlay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dropPlacesPieceAndEmptiesSlot();
    void dropsThatAreIgnored_data();
    void dropsThatAreIgnored();
    void noDragFromAnEmptySlot();
    void doubleClickTakesPieceBack();
    void doubleClicksThatDoNothing();
    void takeBackAndDropElsewhere();
    void pieceNames();
    void surfaceMovesAndTheName_data();
    void surfaceMovesAndTheName();
    void pegs_data();
    void pegs();
    void lineAdvanceRefillsPalette();
    void winningLineRunsGameEndInOrder();
    void giveUpRunsGameOverInOrder();
    void lateLine7WithLine8CoveredLoses();
    void line8EndsTheGame();
    void timeOutCoversLine8AndPlaysTimeUp();
    void tickWhoseMessageSeesTheGameEnd_data();
    void tickWhoseMessageSeesTheGameEnd();
    void lineWhoseCueMessageSeesTheGameEnd();
    void pendingLineStaysWhileItsCueMessageIsOpen();
    void oneEndingAtATime();
    void queuedLineBelongsToItsGame();
    void boardTakesNothingDuringAnEnding_data();
    void boardTakesNothingDuringAnEnding();
    void focusAfterAnEnding_data();
    void focusAfterAnEnding();

private:
    QTemporaryDir dir_;
};

void TstPlay::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TstPlay::dropPlacesPieceAndEmptiesSlot()
{
    // A piece dropped on the current line shows in the cell and leaves its slot empty.
    Fixture f;
    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[2], 6));
    QVERIFY(samePicture(f.form.picLine(1)[2]->picture(), f.form.picColorX[6]));
    QCOMPARE(f.form.picLine(1)[2]->accessibleName(), QStringLiteral("Hestral"));
    QVERIFY(f.form.picColor[6]->picture().isNull());
    QCOMPARE(f.form.state().guess(1, 2), 6);
    QCOMPARE(f.form.state().guess(1, 0), -1);
}

void TstPlay::dropsThatAreIgnored_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("another line") << true << 2 << 0 << QByteArray(kPieceMimeType);
    QTest::newRow("a filled cell") << true << 1 << 1 << QByteArray(kPieceMimeType);
    QTest::newRow("the secret line") << true << 9 << 0 << QByteArray(kPieceMimeType);
    QTest::newRow("outside a game") << false << 1 << 0 << QByteArray(kPieceMimeType);
    QTest::newRow("not a piece") << true << 1 << 0 << QByteArray("text/plain");
}

void TstPlay::dropsThatAreIgnored()
{
    // A drop the game does not take leaves the piece in its slot and the board as it was.
    QFETCH(bool, playing);
    QFETCH(int, line);
    QFETCH(int, cell);
    Fixture f;
    if (playing) {
        f.form.cmdStart_Click();
        QVERIFY(dropOn(f.form.picLine(1)[1], 0));
    }
    const GameState before = f.form.state();
    QFETCH(QByteArray, format);
    QVERIFY(!dropOn(f.form.picLine(line)[cell], 3, format));
    QVERIFY(!f.form.picColor[3]->picture().isNull());
    QCOMPARE(f.form.state().nGuess, before.nGuess);
    if (line != 1 || cell != 1)
        QVERIFY(f.form.picLine(line)[cell]->picture().isNull() || line == 9);
    // Other controls take no drops at all.
    QVERIFY(!dropOn(f.form.Picture2, 3));
    QVERIFY(!dropOn(f.form.picColor[4], 3));
}

void TstPlay::noDragFromAnEmptySlot()
{
    // A slot whose piece stands in the line starts no drag, so a piece cannot stand twice.
    Fixture f;
    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[0], 2));
    // Even a forged drop of that piece is refused while it is out of its slot.
    QVERIFY(!f.form.picLine_DragDrop(1, 1, 2));
    QCOMPARE(f.form.state().guess(1, 1), -1);
    QTest::mousePress(f.form.picColor[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(f.form.picColor[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(f.form.state().guess(1, 1), -1);
}

void TstPlay::doubleClickTakesPieceBack()
{
    // A double-click on a placed piece of the current line returns it to its slot.
    Fixture f;
    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[3], 7));
    doubleClick(f.form.picLine(1)[3]);
    QVERIFY(f.form.picLine(1)[3]->picture().isNull());
    QVERIFY(samePicture(f.form.picColor[7]->picture(), f.form.picColorX[7]));
    QCOMPARE(f.form.state().guess(1, 3), -1);
}

void TstPlay::doubleClicksThatDoNothing()
{
    // Empty cells, earlier lines and cells after the game changes nothing.
    Fixture f;
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    playLine(f, wrong);
    QCOMPARE(f.form.state().nLine, 2);
    QVERIFY(dropOn(f.form.picLine(2)[0], wrong[0]));
    const GameState before = f.form.state();
    doubleClick(f.form.picLine(2)[1]); // empty cell
    doubleClick(f.form.picLine(1)[0]); // earlier line
    QCOMPARE(f.form.state().nGuess, before.nGuess);
    QVERIFY(!f.form.picLine(1)[0]->picture().isNull());
    f.form.cmdHint_Click();
    doubleClick(f.form.picLine(2)[0]); // after the game
    QCOMPARE(f.form.state().guess(2, 0), wrong[0]);
    QVERIFY(!f.form.picLine(2)[0]->picture().isNull());
}

void TstPlay::takeBackAndDropElsewhere()
{
    // A piece taken back can be dropped into another cell of the same line.
    Fixture f;
    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[0], 4));
    doubleClick(f.form.picLine(1)[0]);
    QVERIFY(dropOn(f.form.picLine(1)[2], 4));
    QCOMPARE(f.form.state().guess(1, 2), 4);
    QCOMPARE(f.form.state().guess(1, 0), -1);
    QVERIFY(f.form.picColor[4]->picture().isNull());
}

void TstPlay::pieceNames()
{
    // Names show over palette slots always and over placed cells during a game; only the
    // bare window surface clears them.
    Fixture f;
    hover(f.form.picColor[5]);
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Vai-Sen"));
    hover(f.form.Label2); // the palette panel's own ground keeps the name
    hover(f.form.Picture1, QPoint(257, 10));
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Vai-Sen"));
    hover(f.form.centralWidget(), QPoint(400, 30));
    QCOMPARE(f.form.Label2->text(), QString());

    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[1], 3));
    hover(f.form.picLine(1)[1]);
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Orlis"));
    hover(f.form.picColor[3]); // an empty slot still names its piece
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Orlis"));
    hover(f.form.picColor[0]);
    hover(f.form.picLine(1)[0]); // an empty cell leaves the label alone
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Bram"));

    f.form.cmdHint_Click();
    hover(f.form.picLine(1)[1]); // after the game, cells show no names
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Bram"));
    hover(f.form.picColor[1]);
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Joro"));
}

void TstPlay::surfaceMovesAndTheName_data()
{
    QTest::addColumn<QString>("over"); // a control of the window, or "" for its bare surface
    QTest::addColumn<QPoint>("at");    // within that control, or on the surface
    QTest::addColumn<bool>("cleared");
    QTest::newRow("the fighter") << "Image3" << QPoint(40, 60) << false;
    QTest::newRow("the title") << "Image2" << QPoint(60, 30) << false;
    QTest::newRow("a peg of line 1") << "imgAns1(0)" << QPoint(4, 4) << false;
    QTest::newRow("a peg of line 8") << "imgAns8(3)" << QPoint(8, 8) << false;
    QTest::newRow("the bare surface right of the pegs") << "" << QPoint(400, 30) << true;
    QTest::newRow("the bare surface between two pegs") << "" << QPoint(362, 398) << true;
}

void TstPlay::surfaceMovesAndTheName()
{
    // Pictures let the pointer through to the window's surface, but they are controls: over
    // them the piece name stays; only the bare surface clears it.
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(bool, cleared);
    Fixture f;
    f.form.show();
    QWidget* surface = f.form.centralWidget();
    QPoint point = at;
    if (!over.isEmpty()) {
        auto* control = surface->findChild<QWidget*>(over);
        QVERIFY(control);
        QVERIFY(control->testAttribute(Qt::WA_TransparentForMouseEvents));
        point = control->mapTo(surface, at);
    } else {
        QVERIFY(!surface->childAt(point));
    }
    hover(f.form.picColor[2]);
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Quenna"));
    hover(surface, point); // where the window system delivers a move over a picture
    QCOMPARE(f.form.Label2->text(), cleared ? QString() : QStringLiteral("Quenna"));
}

void TstPlay::pegs_data()
{
    QTest::addColumn<Pegs>("order"); // the guess, as secret slots (-1: a missing piece)
    QTest::addColumn<Pegs>("pegs");
    QTest::newRow("none") << Pegs{-1, -1, -1, -1} << Pegs{None, None, None, None};
    QTest::newRow("all present, wrong places")
        << Pegs{1, 2, 3, 0} << Pegs{Yellow, Yellow, Yellow, Yellow};
    QTest::newRow("two right, one elsewhere")
        << Pegs{0, 1, -1, 2} << Pegs{Red, Red, Yellow, None};
    QTest::newRow("one elsewhere") << Pegs{-1, 0, -1, -1} << Pegs{Yellow, None, None, None};
}

void TstPlay::pegs()
{
    // Red pegs first, then yellow, left to right; the rest stay empty.
    QFETCH(Pegs, order);
    QFETCH(Pegs, pegs);
    Fixture f;
    f.form.cmdStart_Click();
    const GameState& s = f.form.state();
    const auto spare = missingPieces(s);
    std::array<int, 4> guess{};
    for (int i = 0, m = 0; i < 4; ++i)
        guess[i] = order[i] >= 0 ? s.nSecret[order[i]] : spare[m++];
    playLine(f, guess);
    for (int u = 0; u < 4; ++u) {
        const QPixmap& peg = f.form.imgAns(1)[u]->picture();
        switch (pegs[u]) {
        case None: QVERIFY(peg.isNull()); break;
        case Red: QVERIFY(samePicture(peg, f.form.imgB)); break;
        case Yellow: QVERIFY(samePicture(peg, f.form.imgW)); break;
        }
    }
}

void TstPlay::lineAdvanceRefillsPalette()
{
    // A scored line stays pictured and frozen, the palette is full again, play moves up.
    Fixture f;
    f.form.cmdStart_Click();
    f.log.clear();
    const auto wrong = missingPieces(f.form.state());
    playLine(f, wrong);
    QCOMPARE(f.log.matching("mci:open"), QStringList({"mci:open waveaudio!guess.wav alias sound"}));
    QCOMPARE(f.form.state().nLine, 2);
    QVERIFY(f.form.state().bPlaying);
    for (int i = 0; i < 8; ++i)
        QVERIFY(samePicture(f.form.picColor[i]->picture(), f.form.picColorX[i]));
    for (int i = 0; i < 4; ++i)
        QVERIFY(samePicture(f.form.picLine(1)[i]->picture(), f.form.picColorX[wrong[i]]));
    QVERIFY(!dropOn(f.form.picLine(1)[0], wrong[0]));
    QVERIFY(dropOn(f.form.picLine(2)[0], wrong[0]));
}

void TstPlay::winningLineRunsGameEndInOrder()
{
    // The winning line: guess cue, exit cue, the secret shown, the message, and only then
    // the clock stops; ticks while the message is open do not count.
    Fixture f;
    f.form.cmdStart_Click();
    for (int t = 0; t < 7; ++t)
        f.form.Timer1_Timer();
    const GameState& s = f.form.state();
    bool checked = false;
    f.dialogs.duringMessage = [&] {
        checked = true;
        QVERIFY(f.form.Timer1->isActive());
        QVERIFY(s.bPlaying);
        for (int i = 0; i < 4; ++i)
            QVERIFY(samePicture(f.form.picLine(9)[i]->picture(), f.form.picColorX[s.nSecret[i]]));
        for (int t = 0; t < 5; ++t)
            f.form.Timer1_Timer();
    };
    f.log.clear();
    playLine(f, s.nSecret);
    QVERIFY(checked);
    QCOMPARE(f.log.calls,
             QStringList({"mci:stop sound", "mci:close sound",
                          "mci:open waveaudio!guess.wav alias sound", "mci:play sound",
                          "mci:stop sound", "mci:close sound",
                          "mci:open waveaudio!exit.wav alias sound", "mci:play sound",
                          "msg:Tovrask|info|เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า"}));
    QCOMPARE(s.nSecond, 7);
    QCOMPARE(f.form.mnuTime->text(), QStringLiteral("00:07 [00:07]"));
    QVERIFY(!s.bPlaying);
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(f.form.cmdStart->isEnabled());
    QVERIFY(!f.form.cmdHint->isEnabled());
    for (int u = 0; u < 4; ++u)
        QVERIFY(samePicture(f.form.imgAns(1)[u]->picture(), f.form.imgB));
    for (int i = 0; i < 8; ++i)
        QVERIFY(samePicture(f.form.picColor[i]->picture(), f.form.picColorX[i]));
}

void TstPlay::giveUpRunsGameOverInOrder()
{
    // Giving up on an empty line: exit cue, the secret shown, the message; then the palette
    // comes back and the controls go idle before the clock stops.
    Fixture f;
    f.form.cmdStart_Click();
    QVERIFY(dropOn(f.form.picLine(1)[0], 1));
    bool checked = false;
    f.dialogs.duringMessage = [&] {
        checked = true;
        QVERIFY(f.form.state().bPlaying);
        QVERIFY(f.form.Timer1->isActive());
        QVERIFY(f.form.picColor[1]->picture().isNull()); // not yet restored
        for (int i = 0; i < 4; ++i)
            QVERIFY(samePicture(f.form.picLine(9)[i]->picture(),
                                f.form.picColorX[f.form.state().nSecret[i]]));
        f.form.Timer1_Timer();
    };
    f.log.clear();
    f.form.cmdHint->click();
    QVERIFY(checked);
    QCOMPARE(f.log.calls,
             QStringList({"mci:stop sound", "mci:close sound",
                          "mci:open waveaudio!exit.wav alias sound", "mci:play sound",
                          "msg:Tovrask|info|ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน"}));
    QCOMPARE(f.form.state().nSecond, 0);
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(!f.form.picColor[1]->picture().isNull());
    QVERIFY(!f.form.picLine(1)[0]->picture().isNull()); // the board stays as it was
    QVERIFY(f.form.cmdStart->isEnabled());
    QVERIFY(!f.form.cmdHint->isEnabled());
}

void TstPlay::lateLine7WithLine8CoveredLoses()
{
    // Line 7 completed late while line 8 is covered ends the game with the loss message.
    Fixture f;
    f.form.mnuOptionItem_Click(0); // sound off: only messages in the log
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    for (int line = 1; line <= 6; ++line)
        playLine(f, wrong);
    for (int t = 0; t < 45; ++t)
        f.form.Timer1_Timer();
    QVERIFY(f.form.picMax->isVisible() || !f.form.picMax->isHidden());
    QCOMPARE(f.form.state().nMaxLine, 7);
    playLine(f, wrong);
    QCOMPARE(f.log.calls,
             QStringList({"msg:Tovrask|info|ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน"}));
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY(!f.form.picMax->isHidden());
}

void TstPlay::line8EndsTheGame()
{
    // Eight lines without a win lose; the last line keeps nLine at 8.
    Fixture f;
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    for (int line = 1; line <= 8; ++line) {
        QCOMPARE(f.form.state().nLine, line);
        playLine(f, wrong);
    }
    QCOMPARE(f.form.state().nLine, 8);
    QVERIFY(!f.form.state().bPlaying);
    QCOMPARE(f.log.matching("msg:").size(), 1);
}

void TstPlay::timeOutCoversLine8AndPlaysTimeUp()
{
    // The 45th second covers line 8 with its cue; the next line in time uncovers it.
    Fixture f;
    f.form.cmdStart_Click();
    f.log.clear();
    for (int t = 0; t < 44; ++t)
        f.form.Timer1_Timer();
    QVERIFY(f.form.picMax->isHidden());
    QVERIFY(f.log.calls.isEmpty());
    f.form.Timer1_Timer();
    QVERIFY(!f.form.picMax->isHidden());
    QCOMPARE(f.log.matching("mci:open"), QStringList({"mci:open waveaudio!timeup.wav alias sound"}));
    QCOMPARE(f.form.lblTime->text(), QStringLiteral("00:45 [00:45]"));
    QCOMPARE(f.form.mnuTime->text(), f.form.lblTime->text());
    f.form.Timer1_Timer();
    QCOMPARE(f.log.matching("mci:open").size(), 1);
    const auto wrong = missingPieces(f.form.state());
    playLine(f, wrong); // late: stays covered
    QVERIFY(!f.form.picMax->isHidden());
    playLine(f, wrong); // in time: uncovered
    QVERIFY(f.form.picMax->isHidden());
    QCOMPARE(f.form.state().nMaxLine, 8);
}

void TstPlay::tickWhoseMessageSeesTheGameEnd_data()
{
    QTest::addColumn<QString>("inside"); // what happens while the time-up cue's message is open
    QTest::addColumn<QString>("ending");
    QTest::newRow("the player gives up") << "give up" << kLoss;
    QTest::newRow("the pending line wins") << "win" << kWin;
    QTest::newRow("the pending line 8 loses") << "lose" << kLoss;
}

void TstPlay::tickWhoseMessageSeesTheGameEnd()
{
    // The 45th second's cue fails and its message lets other events run; when the game has
    // ended meanwhile, the rest of the tick leaves the board and the clock text as the ending
    // left them: no cover over line 8, no time rewritten.
    QFETCH(QString, inside);
    QFETCH(QString, ending);
    Fixture f;
    f.mci.failing = QStringList{QStringLiteral("open waveaudio!timeup.wav alias sound")};
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    if (inside == u"lose") {
        // Line 8 has no time limit, so the time-up comes on line 7, whose pending line wins
        // nothing: with line 8 covered, it ends the game.
        for (int line = 1; line <= 6; ++line)
            playLine(f, wrong);
    }
    for (int t = 0; t < 44; ++t)
        f.form.Timer1_Timer();
    const QString before = f.form.lblTime->text();
    if (inside == u"win")
        placeLine(f, f.form.state().nSecret);
    else if (inside == u"lose")
        placeLine(f, wrong);
    f.log.clear();
    f.dialogs.duringMessage = [&] {
        f.dialogs.duringMessage = nullptr; // the ending's own message just closes
        if (inside == u"give up")
            f.form.cmdHint_Click();
        else
            QCoreApplication::processEvents(); // the pending line is scored
        QVERIFY(!f.form.state().bPlaying);
    };
    f.form.Timer1_Timer();
    QCOMPARE(f.log.matching("msg:"), QStringList({kPlayWaveError, ending}));
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY(!f.form.Timer1->isActive());
    QVERIFY(f.form.picMax->isHidden());
    QCOMPARE(f.form.lblTime->text(), before);
    QVERIFY(f.form.cmdStart->isEnabled());
}

void TstPlay::lineWhoseCueMessageSeesTheGameEnd()
{
    // The guess cue of a completed line fails; the player gives up while its message is open.
    // The line is not scored after the ending, and the game ends only once.
    Fixture f;
    f.mci.failing = QStringList{QStringLiteral("open waveaudio!guess.wav alias sound")};
    f.form.cmdStart_Click();
    f.dialogs.duringMessage = [&] {
        f.dialogs.duringMessage = nullptr;
        f.form.cmdHint_Click();
    };
    f.log.clear();
    playLine(f, f.form.state().nSecret); // would win, had the player not given up
    QCOMPARE(f.log.matching("msg:"), QStringList({kPlayWaveError, kLoss}));
    for (int u = 0; u < 4; ++u)
        QVERIFY(f.form.imgAns(1)[u]->picture().isNull());
    QVERIFY(!f.form.state().bPlaying);
    QCOMPARE(f.form.state().nLine, 1);
    QVERIFY(f.form.cmdStart->isEnabled());
}

void TstPlay::pendingLineStaysWhileItsCueMessageIsOpen()
{
    // While a completed line's cue message is open, its pieces cannot be taken back: the line
    // is scored as it was completed.
    Fixture f;
    f.mci.failing = QStringList{QStringLiteral("open waveaudio!guess.wav alias sound")};
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    bool tried = false;
    f.dialogs.duringMessage = [&] {
        f.dialogs.duringMessage = nullptr;
        tried = true;
        doubleClick(f.form.picLine(1)[2]);
        QCOMPARE(f.form.state().guess(1, 2), wrong[2]);
    };
    playLine(f, wrong);
    QVERIFY(tried);
    QCOMPARE(f.form.state().nLine, 2);
    for (int i = 0; i < 4; ++i)
        QVERIFY(samePicture(f.form.picLine(1)[i]->picture(), f.form.picColorX[wrong[i]]));
    for (int i = 0; i < 8; ++i)
        QVERIFY(!f.form.picColor[i]->picture().isNull());
}

void TstPlay::oneEndingAtATime()
{
    // An ending reached while another one's message is open does not end the game a second
    // time: one message, one exit cue.
    Fixture f;
    f.form.cmdStart_Click();
    f.dialogs.duringMessage = [&] {
        f.dialogs.duringMessage = nullptr;
        f.form.GameOver();
    };
    f.log.clear();
    playLine(f, f.form.state().nSecret);
    QCOMPARE(f.log.matching("msg:"), QStringList{kWin});
    QCOMPARE(f.log.matching("mci:open waveaudio!exit.wav").size(), 1);
    QVERIFY(!f.form.state().bPlaying);
}

void TstPlay::queuedLineBelongsToItsGame()
{
    // A completed line still waiting to be scored when its game is given up and a new one
    // starts scores nothing in the new game: no cue, no pegs, line 1 stays current.
    Fixture f;
    f.form.cmdStart_Click();
    placeLine(f, missingPieces(f.form.state()));
    f.form.cmdHint_Click();
    f.form.cmdStart_Click();
    f.log.clear();
    QCoreApplication::processEvents(); // the old game's completion runs now
    QVERIFY(f.log.calls.isEmpty());
    QCOMPARE(f.form.state().nLine, 1);
    QCOMPARE(f.form.state().scoredLines, 0);
    QVERIFY(f.form.imgAns(1)[0]->picture().isNull());
    QVERIFY(f.form.imgAns(1)[0]->accessibleName().isEmpty());
    QVERIFY(f.form.state().bPlaying);
}

void TstPlay::boardTakesNothingDuringAnEnding_data()
{
    QTest::addColumn<QString>("ending"); // whose message is open
    QTest::addColumn<QString>("action"); // what the player tries meanwhile
    for (const char* ending : {"win", "give up"})
        for (const char* action : {"digit", "drop", "Backspace", "double-click"})
            QTest::addRow("%s, %s", ending, action) << ending << action;
}

void TstPlay::boardTakesNothingDuringAnEnding()
{
    // While an ending's message is open, a key, a drop or a double-click changes nothing: not
    // the next line after a win, not the unfinished line of a game given up.
    QFETCH(QString, ending);
    QFETCH(QString, action);
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.show();
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    QVERIFY(f.form.picLine_DragDrop(1, 0, wrong[0]));
    GameState during;
    bool tried = false;
    f.dialogs.duringMessage = [&] {
        f.dialogs.duringMessage = nullptr;
        tried = true;
        during = f.form.state();
        const int line = during.nLine;
        const int piece = wrong[1];
        QWidget* target = f.form.focusWidget() ? f.form.focusWidget() : &f.form;
        if (action == u"digit")
            QTest::keyClick(target, Qt::Key(Qt::Key_1 + piece));
        else if (action == u"drop")
            QVERIFY(!dropOn(f.form.picLine(line)[1], piece));
        else if (action == u"Backspace")
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::mouseDClick(f.form.picLine(line)[0], Qt::LeftButton, Qt::NoModifier,
                               QPoint(5, 5));
    };
    if (ending == u"win") {
        f.form.picLine_DblClick(1, 0);
        playLine(f, f.form.state().nSecret);
    } else {
        f.form.cmdHint_Click();
    }
    QVERIFY(tried);
    QCOMPARE(f.form.state().nGuess, during.nGuess);
}

void TstPlay::focusAfterAnEnding_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("a loss on line 7 with line 8 covered") << "late line 7";
    QTest::newRow("a win on line 3") << "win";
    QTest::newRow("a loss on line 8") << "line 8";
    QTest::newRow("giving up on an unfinished line") << "give up";
    QTest::newRow("giving up before any line") << "give up at once";
}

void TstPlay::focusAfterAnEnding()
{
    // After any ending the keyboard focus is on the one board box that Tab reaches, a box the
    // player can see, and no cell of a line that was never scored carries a spoken name.
    QFETCH(QString, ending);
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    const int lines = ending == u"late line 7" ? 6 : ending == u"win" ? 2
        : ending == u"line 8" ? 8 : ending == u"give up" ? 3 : 0;
    for (int line = 1; line <= lines; ++line)
        playLine(f, wrong);
    if (ending == u"late line 7") {
        for (int t = 0; t < 45; ++t)
            f.form.Timer1_Timer();
        playLine(f, wrong);
    } else if (ending == u"win") {
        playLine(f, f.form.state().nSecret);
    } else if (ending.startsWith(u"give up")) {
        QVERIFY(f.form.picLine_DragDrop(f.form.state().nLine, 2, wrong[0]));
        f.form.cmdHint_Click();
    }
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY(f.form.cmdStart->isEnabled());

    QWidget* focus = f.form.focusWidget();
    QVERIFY(focus);
    QVERIFY(focus->focusPolicy() & Qt::TabFocus);
    const int scored = f.form.state().scoredLines;
    std::vector<QWidget*> tabbed;
    for (int line = 1; line <= 9; ++line) {
        for (int i = 0; i < 4; ++i) {
            PictureBox* cell = f.form.picLine(line)[i];
            const bool readable = line <= scored || line == 9;
            if (cell->focusPolicy() & Qt::TabFocus)
                tabbed.push_back(cell);
            if (!readable)
                QVERIFY2(!cell->accessibleName().startsWith(QStringLiteral("แถว")),
                         qPrintable(cell->objectName() + QStringLiteral(": ") + cell->accessibleName()));
            if (!readable)
                QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
        }
    }
    for (PictureBox* slot : f.form.picColor)
        if (slot->focusPolicy() & Qt::TabFocus)
            tabbed.push_back(slot);
    QCOMPARE(tabbed.size(), size_t(1));
    QCOMPARE(focus, tabbed.front());
    // Covered or not, line 8 is never reached: Tab goes round the visible controls only.
    QWidget* w = focus;
    for (int step = 0; step < 40; ++step) {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            for (PictureBox* cell : f.form.picLine(8))
                QVERIFY2(w != cell || scored == 8, qPrintable(w->objectName()));
        }
    }
}

QTEST_MAIN(TstPlay)
#include "tst_play.moc"
