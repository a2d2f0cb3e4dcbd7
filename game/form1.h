// The main window: the board, the palette, the pegs, the control panel and the menus, and the
// handlers of every event of a game.
#pragma once

#include "rules/gamestate.h"
#include "rules/selection.h"
#include "runtime/randomdraw.h"
#include "sound/sound.h"

#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class Dialogs;
class Mci;
class PictureBox;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The services that block or reach outside the process come from the caller, so that
    // tests can hand in fakes.
    Form1(Dialogs& dialogs, Mci& mci, Clock& clock, QWidget* parent = nullptr);
    ~Form1() override;

    // The event handlers, named after the control and the event they serve.
    void mnuGameItem_Click(int index);
    void cmdStart_Click();
    void cmdHint_Click();
    void mnuOptionItem_Click(int index);
    // "หมุดมีรูปทรง" checked or cleared: the pegs take their shapes, or their plain pictures.
    void mnuOptionShapes_Click(bool checked);
    // "English": the whole game in English, or back in Thai, now and in the runs after.
    void mnuOptionEnglish_Click();
    // The review of the game that ended last.
    void mnuGameReview_Click();
    // The window "เกี่ยวกับ Tovrask".
    void mnuOptionAbout_Click();
    // The player's record of every game that ended.
    void mnuGameRecord_Click();
    // A piece dropped on cell `index` of line N (1..8); true when the drop was taken.
    bool picLine_DragDrop(int line, int index, int piece);
    void picLine_DblClick(int line, int index);
    void picLine_MouseMove(int line, int index);
    void picColor_MouseMove(int index);
    void Form_MouseMove();
    void Timer1_Timer();

    // Keyboard play: a key of the board, handled or not (see the README for the keys).
    bool boardKey(QKeyEvent* event);
    // The cell of the current line that the board's keys act on, 0..3.
    int selectedCell() const { return selection_.currentCell; }
    // Where the keyboard's selection stands: a line, the palette or the revealed code.
    const Selection& selection() const { return selection_; }

    // The two endings: the code was found; the player gave up or ran out of lines.
    void GameEnd();
    void GameOver();
    void RevealSecret();
    void RestorePalette();

    const GameState& state() const { return state_; }
    // For tests that stage a position: the state a handler then works on.
    GameState& mutableState() { return state_; }
    const QStringList& pieceNames() const { return vColorName; }

    // The controls, by the names of the game. Lines are indexed from 1 (line 9 is the secret
    // line); arrays of controls from 0.
    std::array<PictureBox*, kCells>& picLine(int line) { return picLines_[line - 1]; }
    std::array<PictureBox*, kCells>& imgAns(int line) { return imgAnswers_[line - 1]; }
    std::array<PictureBox*, kPieces> picColor{};
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    PictureBox* Picture3 = nullptr;
    PictureBox* picMax = nullptr;
    // Over the clock, unseen: what the game tells a screen reader unasked (the clock, line 8).
    PictureBox* picNotice = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblRule = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdHint = nullptr;
    QMenu* mnuGame = nullptr;
    QMenu* mnuOption = nullptr;
    std::array<QAction*, 5> mnuGameItem{};
    // "ทบทวนเกม...", under "เริ่มเล่น" and outside the items above: enabled once a game has
    // ended, until the next one starts.
    QAction* mnuGameReview = nullptr;
    // "ยอมแพ้" (F4), right under "เริ่มเล่น" and outside the items above: gives up as `cmdHint`
    // does, enabled while a game runs.
    QAction* mnuGameGiveUp = nullptr;
    // "สถิติ...", above "ทบทวนเกม..." and outside the items above: always enabled.
    QAction* mnuGameRecord = nullptr;
    std::array<QAction*, 1> mnuOptionItem{};
    // "หมุดมีรูปทรง", under "มีเสียง" and outside the items above: the red peg a disc, the yellow
    // one a ring. Its check mark is the player's choice, kept in the play folder.
    QAction* mnuOptionShapes = nullptr;
    // "เกี่ยวกับ Tovrask...", last in ตัวเลือก after a separator, outside the items above.
    QAction* mnuOptionAbout = nullptr;
    // "English", checked while the game speaks English; its name is English in every language.
    QAction* mnuOptionEnglish = nullptr;
    QAction* mnuTime = nullptr;
    QTimer* Timer1 = nullptr;

    // The picture stores: the eight pieces, the hidden-code emblem and the two pegs (their
    // shaped pictures while "หมุดมีรูปทรง" is checked).
    std::array<QPixmap, kPieces> picColorX;
    QPixmap picQ;
    QPixmap imgB;
    QPixmap imgW;

    // The rules text, built from its literals.
    static QString ruleText();
    // The window's title, which the game's messages carry too.
    static QString title() { return QStringLiteral("Tovrask"); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // Sets every text of the window again in the language now chosen.
    void retranslate();
    void retranslateMenus();
    // Loads the two pegs, shaped or plain, and gives the pegs on the board the new pictures.
    void loadPegs(bool shapes);
    void Form_Load();
    void Form_Unload();
    void newGame();
    // Scores line N of game `game`, queued when the line was completed.
    void completeLine(int line, int game);
    // The game `game` still runs and is not ending: a handler that may have opened a message
    // checks this before it goes on.
    bool stillPlaying(int game) const;
    // What both endings do, in the order a player meets it: the cue, the revealed code, the
    // ending's message, the idle board; a win offers its entry to the hall of fame.
    void endGame(const QString& message, bool won);
    // Plays a cue of the game when sound is on.
    void playCue(const QString& file);
    void setPlayingControls(bool playing);
    void setCell(PictureBox* cell, int piece);
    void clearCell(PictureBox* cell);
    // Shows the selection as it now stands: its frame once keys are in use and while a game
    // runs, its spoken name, and Tab's way to it; the focus follows it from the place it left.
    // From the keys, the name of its piece too. The name is the place's own: news is told apart.
    void showSelection(bool fromKeys);
    // The picture box a selection stands on.
    PictureBox* selectionBox(const Selection& at) const;
    // Reads a piece of news out to a screen reader, unasked.
    void announce(const QString& news);
    // Tells news that a move has just made, then, when the focus is on the selection, where it
    // stands: a screen reader cuts off what it is saying for the latest news, so the news that
    // follows a focus change says the focus's place again, last.
    void tell(const QString& news, bool withFocus);
    // Tells how the game ended and what the code was, once the window is the player's again
    // after the ending's messages (see changeEvent).
    void tellEnding();

    Dialogs& dialogs_;
    Sound sound_;
    RandomDraw draw_;
    GameState state_;
    QStringList vColorName;
    std::array<std::array<PictureBox*, kCells>, kLines + 1> picLines_{};
    std::array<std::array<PictureBox*, kCells>, kLines> imgAnswers_{};
    // Counts the games started: a handler that opened a message knows whether its game is
    // still the one on the board.
    int gamesStarted_ = 0;
    // Keyboard play: where the selection stands, and whether the player has used the board's
    // keys in this game (until then nothing of the selection shows).
    Selection selection_;
    bool keysUsed_ = false;
    // The selection as last shown: its box carries the spoken name and Tab's way in (none yet).
    std::optional<Selection> shownSelection_;
    // The piece that completed the line waiting to be scored, as its cell reads it
    // ("แถว 1 ช่อง 4: Pock"), to be read out with the line's result.
    QString lineCompletedBy_;
    // The window's screen is watched once it has one: shaped pegs are drawn for its pixel ratio.
    bool screenWatched_ = false;
    // At the last change of language, for the notice: the name it was given then, and the name it
    // had before, in the language left.
    std::pair<QString, QString> noticeShelved_;
    // A key, not the mouse, is placing a piece: the key tells of it once the selection has moved.
    bool placingByKey_ = false;
    // The line scored last, when it ended the game: told with the ending, after its messages.
    QString lastLineNews_;
    // Why the game that is ending ended, set by the line that lost it (a give-up otherwise).
    std::optional<Ending> lossReason_;
    // How the game ended, waiting to be told until the window is active again; empty when told.
    QString endingNotice_;
};
