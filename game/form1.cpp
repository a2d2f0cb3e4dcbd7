// The main window's event handlers: a game from its start to its ending.
#include "game/form1.h"

#include "game/about.h"
#include "game/review.h"
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "hiscore/record_file.h"
#include "hiscore/record_window.h"
#include "rules/analysis.h"
#include "rules/rules.h"
#include "rules/selection.h"
#include "rules/texts.h"
#include "runtime/dialogs.h"
#include "runtime/language.h"
#include "runtime/picturebox.h"
#include "runtime/resources.h"
#include "runtime/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// How long a screen reader is given to read the window that has just become active again, and
// its focus, before the ending is told.
constexpr int kSettleMs = 300;

} // namespace

Form1::Form1(Dialogs& dialogs, Mci& mci, Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), sound_(mci, dialogs), draw_(clock)
{
    sound_.setParentWindow(this);
    buildControls();
    buildMenus();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The ending is told once the window is the player's again: a screen reader first reads the
    // window and its focus as it comes back, and would cut off anything told before.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !endingNotice_.isEmpty())
        QTimer::singleShot(kSettleMs, this, &Form1::tellEnding);
    QMainWindow::changeEvent(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Form1::Form_Unload()
{
    // Nothing cancels the close: a running game is not scored and nothing is written.
    sound_.StopAllSound();
    Timer1->stop();
    QCoreApplication::quit();
}

void Form1::mnuGameItem_Click(int index)
{
    switch (index) {
    case 0:
        newGame();
        break;
    case 2:
        ShowHallOfFame(dialogs_, this);
        break;
    case 4:
        close();
        break;
    default:
        break;
    }
}

void Form1::cmdStart_Click()
{
    mnuGameItem_Click(0);
}

void Form1::cmdHint_Click()
{
    lossReason_ = Ending::GaveUp;
    GameOver();
}

void Form1::mnuOptionItem_Click(int index)
{
    if (index != 0)
        return;
    // The flag and the check mark are each inverted on their own.
    state_.bSound = !state_.bSound;
    mnuOptionItem[0]->setChecked(!mnuOptionItem[0]->isChecked());
}

void Form1::mnuOptionShapes_Click(bool checked)
{
    // The choice is kept from now on; a folder that takes no file still has it for this run.
    settings::setFlag(settings::kPegShapes, checked);
    loadPegs(checked);
}

void Form1::loadPegs(bool shapes)
{
    const auto picture = [this, shapes](int id) {
        return shapes ? LoadShapedPeg(id, devicePixelRatioF()) : LoadResPicture(id);
    };
    const QPixmap oldRed = std::exchange(imgB, picture(res::kRedPeg));
    const QPixmap oldYellow = std::exchange(imgW, picture(res::kYellowPeg));
    // The pegs already on the board change with them, each keeping its colour and its place.
    for (const auto& line : imgAnswers_) {
        for (PictureBox* peg : line) {
            const QPixmap& shown = peg->picture();
            if (shown.isNull())
                continue;
            if (shown.cacheKey() == oldRed.cacheKey())
                peg->setPicture(imgB);
            else if (shown.cacheKey() == oldYellow.cacheKey())
                peg->setPicture(imgW);
        }
    }
}

void Form1::mnuOptionEnglish_Click()
{
    // Each click turns the language over; the check mark shows the one in use. The windows set
    // their texts again as the language changes.
    const bool english = !language::isEnglish();
    settings::setFlag(settings::kEnglish, english);
    language::setEnglish(english);
    mnuOptionEnglish->setChecked(language::isEnglish());
}

void Form1::mnuGameReview_Click()
{
    if (!state_.bPlaying && mnuGameReview->isEnabled())
        ShowReview(dialogs_, this, playedLines(state_), state_.nSecret, vColorName,
                   mnuOptionShapes->isChecked());
}

void Form1::mnuOptionAbout_Click()
{
    ShowAbout(dialogs_, this);
}

void Form1::mnuGameRecord_Click()
{
    ShowRecord(dialogs_, this);
}

void Form1::newGame()
{
    if (state_.bPlaying)
        return;
    playCue(QStringLiteral("start.wav"));
    for (int line = 1; line <= kLines; ++line) {
        for (int i = 0; i < kCells; ++i) {
            clearCell(picLine(line)[i]);
            clearCell(imgAns(line)[i]);
        }
    }
    // The roll through the secret line; it makes no pause.
    for (int round = 0; round < 100; ++round)
        for (int s = 0; s < kCells; ++s)
            picLine(9)[s]->setPicture(picColor[draw_.piece()]->picture());
    for (int s = 0; s < kCells; ++s) {
        picLine(9)[s]->setPicture(picQ);
        picLine(9)[s]->setPictureName(QString());
    }
    resetForNewGame(state_, drawSecret(draw_));
    endingNotice_.clear();
    lastLineNews_.clear();
    lossReason_.reset();
    ++gamesStarted_;
    setPlayingControls(true);
    mnuTime->setText(QStringLiteral("00:00 [00:00]"));
    picMax->hide();
    Timer1->start();
    // The board takes the keyboard focus at its leftmost cell; nothing of it shows until the
    // player uses the board's keys.
    selection_ = Selection{};
    keysUsed_ = false;
    showSelection(false);
    selectionBox(selection_)->setFocus(Qt::OtherFocusReason);
}

void Form1::playCue(const QString& file)
{
    if (state_.bSound)
        sound_.PlayWave(file);
}

void Form1::setPlayingControls(bool playing)
{
    mnuGameItem[0]->setEnabled(!playing);
    cmdStart->setEnabled(!playing);
    cmdHint->setEnabled(playing);
    // The board keeps the game that ended until the next one starts: that is what is reviewed.
    mnuGameReview->setEnabled(!playing);
    mnuGameGiveUp->setEnabled(playing);
}

void Form1::setCell(PictureBox* cell, int piece)
{
    cell->setPicture(picColorX[piece]);
    cell->setPictureName(vColorName.value(piece));
}

void Form1::clearCell(PictureBox* cell)
{
    cell->clearPicture();
    cell->setPictureName(QString());
}

bool Form1::picLine_DragDrop(int line, int index, int piece)
{
    if (!state_.mayPlace(line, index, piece))
        return false;
    setCell(picLine(line)[index], piece);
    clearCell(picColor[piece]);
    state_.guess(line, index) = piece;
    showSelection(false);
    const QString placed = selectedCellText(state_, vColorName, line, index);
    for (int i = 0; i < kCells; ++i) {
        if (state_.guess(line, i) == kEmpty) {
            // A piece dropped with the mouse is heard as a placed digit is.
            if (!placingByKey_)
                tell(placed, false);
            return true;
        }
    }
    // The line is complete. Scoring it may open a message, which must not happen inside the
    // drop: it runs as soon as the drop has returned, and scores this game only.
    lineCompletedBy_ = placed;
    state_.pendingLine = line;
    const int game = gamesStarted_;
    QMetaObject::invokeMethod(
        this, [this, line, game] { completeLine(line, game); }, Qt::QueuedConnection);
    return true;
}

bool Form1::stillPlaying(int game) const
{
    return state_.bPlaying && !state_.ending && gamesStarted_ == game;
}

void Form1::completeLine(int line, int game)
{
    const QString lastPiece = std::exchange(lineCompletedBy_, QString());
    if (!stillPlaying(game))
        return;
    playCue(QStringLiteral("guess.wav"));
    // The cue's error message lets other events run while it is open; the line stays pending,
    // so no piece of it moves, and a game that has ended meanwhile scores nothing more.
    if (!stillPlaying(game))
        return;
    state_.pendingLine = 0;
    const LineScore score = scoreLine(state_, line);
    const std::array<Peg, kCells> pegs = pegsOf(score);
    for (int u = 0; u < kCells && pegs[u] != Peg::None; ++u) {
        PictureBox* peg = imgAns(line)[u];
        peg->setPicture(pegs[u] == Peg::Red ? imgB : imgW);
        peg->setAccessibleName(pegText(pegs[u]));
    }
    // What a sighted player reads off the pegs.
    imgAns(line)[0]->setAccessibleName(lineResultText(line, score));
    RestorePalette();
    const bool wasCovered = state_.nMaxLine < kLines;
    const LineOutcome outcome = advanceLine(state_, line, score);
    const bool line8Back = wasCovered && line < kLines && state_.nMaxLine == kLines;
    if (line < kLines && state_.nMaxLine == kLines)
        picMax->hide();
    const QWidget* focusBefore = focusWidget();
    if (outcome == LineOutcome::Continue) {
        selection_.currentCell = 0;
        selection_ = toCurrentLineCell(state_, selection_);
        showSelection(false);
    }
    // The last piece, then the result the player waits for, then line 8's return; told once the
    // focus has moved on, and ending with where it now stands.
    QString news = lineResultText(line, score);
    if (!lastPiece.isEmpty())
        news = spokenAsOne(lastPiece, news);
    if (line8Back)
        news = spokenAsOne(news, line8Text(false));
    if (outcome == LineOutcome::Continue) {
        tell(news, focusWidget() != focusBefore);
        return;
    }
    // The ending's message comes at once and would cut the result off: it is told with the
    // ending, after the message.
    lastLineNews_ = news;
    if (outcome == LineOutcome::Win) {
        GameEnd();
    } else {
        lossReason_ = lossOnLine(line);
        GameOver();
    }
}

void Form1::picLine_DblClick(int line, int index)
{
    if (!state_.mayTakeBack(line, index))
        return;
    clearCell(picLine(line)[index]);
    const int p = state_.guess(line, index);
    setCell(picColor[p], p); // the piece returns to its slot
    state_.guess(line, index) = kEmpty;
    showSelection(false);
}

void Form1::picLine_MouseMove(int line, int index)
{
    if (state_.guess(line, index) != kEmpty && state_.bPlaying)
        Label2->setText(vColorName.value(state_.guess(line, index)));
}

void Form1::picColor_MouseMove(int index)
{
    Label2->setText(vColorName.value(index));
}

void Form1::Form_MouseMove()
{
    Label2->setText(QString());
}

void Form1::RestorePalette()
{
    for (int i = 0; i < kPieces; ++i)
        setCell(picColor[i], i);
    // A selected slot keeps the name that a screen reader reads there.
    if (shownSelection_ && shownSelection_->place == Selection::Place::Palette)
        showSelection(false);
}

void Form1::RevealSecret()
{
    for (int s = 0; s < kCells; ++s)
        setCell(picLine(9)[s], state_.nSecret[s]);
}

void Form1::Timer1_Timer()
{
    if (state_.ending)
        return;
    const int game = gamesStarted_;
    if (tickClock(state_)) {
        playCue(QStringLiteral("timeup.wav"));
        // While the cue's error message was open, the game may have been given up or ended by
        // its pending line: the rest of this tick belongs to a game that is over.
        if (!stillPlaying(game))
            return;
        picMax->show();
        // The current line's cells now say when it is the last one.
        showSelection(false);
        QString news = line8Text(true);
        if (onLastLine(state_))
            news = spokenAsOne(news, lastLineText(state_.nLine));
        announce(news);
    } else if (tenSecondsLeft(state_)) {
        announce(tenSecondsLeftText());
    }
    const QString text = MakeTimeText(state_);
    mnuTime->setText(text);
    lblTime->setText(text);
}

void Form1::GameEnd()
{
    endGame(tr("เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า"), true);
}

void Form1::GameOver()
{
    endGame(tr("ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน"), false);
}

void Form1::endGame(const QString& message, bool won)
{
    // One ending at a time: another one reached while this one's messages are open is the
    // same game ending twice.
    if (state_.ending)
        return;
    state_.ending = true;
    const Ending ending = won ? Ending::Won : lossReason_.value_or(Ending::GaveUp);
    lossReason_.reset();
    // Counted once it has ended, before anything the player may close the window over.
    if (state_.bPlaying)
        SaveGameRecord(recordOf(state_, won));
    playCue(QStringLiteral("exit.wav"));
    RevealSecret();
    dialogs_.msgBox(this, message, MsgIcon::Information, title());
    state_.ending = false;
    state_.bPlaying = false;
    // A line completed just before the game was given up is never scored: the board of the
    // game that ended is read back as it stands.
    state_.pendingLine = 0;
    // The focus lands on the revealed code, whatever the player last used.
    selection_ = afterEnding(state_, selection_);
    showSelection(false);
    selectionBox(selection_)->setFocus(Qt::OtherFocusReason);
    if (won) {
        // The time of a win is the time the code was found, and it stands still while the
        // hall of fame asks for a name.
        Timer1->stop();
        HiScoreNewEntry(mnuTime->text(), dialogs_, this);
    }
    RestorePalette();
    setPlayingControls(false);
    // A loss's clock stops once the board is idle; a win's has stopped before its entry.
    Timer1->stop();
    // The time as the hall of fame reads it: minutes and seconds, before the line's bracket.
    const QString time = mnuTime->text().section(u' ', 0, 0);
    QString notice = spokenAsOne(endingText(ending, state_.scoredLines, time),
                                 codeText(state_, vColorName));
    if (!lastLineNews_.isEmpty())
        notice = spokenAsOne(std::exchange(lastLineNews_, QString()), notice);
    endingNotice_ = notice;
    if (!isVisible())
        tellEnding();
    else if (isActiveWindow())
        QTimer::singleShot(kSettleMs, this, &Form1::tellEnding);
    // Otherwise once the window is active again (changeEvent).
}

void Form1::tellEnding()
{
    if (endingNotice_.isEmpty() || state_.bPlaying)
        return;
    QString notice = std::exchange(endingNotice_, QString());
    // The code cell the focus is on, after the whole code.
    if (selection_.place == Selection::Place::Code && focusWidget() == selectionBox(selection_))
        notice = spokenAsOne(notice, codeCellText(state_, vColorName, selection_.cell));
    announce(notice);
}
