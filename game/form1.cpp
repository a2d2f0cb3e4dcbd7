// The main window of the game and the handlers of its events.
#include "game/form1.h"

#include "game/rules.h"
#include "game/selection.h"
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "runtime/dialogs.h"
#include "runtime/keys.h"
#include "runtime/label.h"
#include "runtime/picturebox.h"
#include "runtime/resources.h"
#include "runtime/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

QRect tw(int x, int y, int w, int h) { return twips::rect(x, y, w, h); }

// The x of the four cells of every line, and the y of each line from 1 to 9, in twips within
// the board.
constexpr std::array<int, kCells> kCellX{540, 1200, 1875, 2550};
constexpr std::array<int, kLines + 1> kLineY{5670, 4995, 4320, 3645, 2970, 2295, 1620, 945, 150};
constexpr int kCellSize = 405;
// The pegs stand right of the board, in the window.
constexpr std::array<int, kCells> kPegX{5280, 5460, 5640, 5820};
constexpr std::array<int, kLines> kPegY{5910, 5220, 4560, 3870, 3210, 2550, 1860, 1200};
constexpr int kPegSize = 135;

const QColor kBlack(0, 0, 0);
const QColor kPanelBlue(0x00, 0x00, 0x40);
const QColor kLightYellow(0xFF, 0xFF, 0x80);
const QColor kGrey(0xC0, 0xC0, 0xC0);

const QString kTitle = QStringLiteral("Tovrask");

// The window's own surface: pointer movement over it, and not over any control, clears the
// piece name.
class FormSurface : public QWidget {
public:
    explicit FormSurface(Form1* form) : QWidget(form), form_(form) { setMouseTracking(true); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!controlAt(event->position().toPoint()))
            form_->Form_MouseMove();
    }

private:
    // The pictures (the fighter, the title, the pegs) let pointer movement through to the surface,
    // so Qt's childAt() does not see them; they are controls all the same, and the name stays
    // over them.
    bool controlAt(const QPoint& pos) const
    {
        for (const QObject* child : children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            if (control && !control->isHidden() && control->geometry().contains(pos))
                return true;
        }
        return false;
    }

private:
    Form1* form_;
};

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// Every change of a name is told to assistive technology, and a screen reader speaks the focus's
// new name: an unchanged name is not set again.
void setAccessibleNameOnce(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

QLabel* makeImage(QWidget* parent, const QRect& geometry)
{
    auto* image = makeLabel(parent);
    image->setGeometry(geometry);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Images are part of the surface under them: pointer movement passes through.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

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

QString Form1::ruleText()
{
    const QString lf = QStringLiteral("\n");
    return QStringLiteral("กติกาการเล่น:") + lf
        + QStringLiteral("คุณมีจำนวนแถวให้ทาย ทั้งหมด 8 แถว ในแต่ละ แถวจะมีเวลาให้ 45 วินาที ")
        + QStringLiteral("ถ้าภายใน 45 วินาที่ยัง ทายไม่หมด แถวที่ 8 จะ หายไป แต่จะยังสามารถ เล่นต่อไปได้ ")
        + QStringLiteral("และถ้าแถว ต่อไปวางได้ภายใน 45 วินาที แถวที่ 8 จะปรากฎ ขึ้นมา") + lf + lf
        + QStringLiteral("สีแดง=ถูกตัว,ถูกตำแหน่ง สีเหลือง=ถูกตัวอย่างเดียว");
}

void Form1::buildControls()
{
    auto* surface = new FormSurface(this);
    surface->setObjectName(QStringLiteral("Form1"));
    QPalette pal = surface->palette();
    pal.setColor(QPalette::Window, kBlack);
    surface->setPalette(pal);
    surface->setAutoFillBackground(true);
    setCentralWidget(surface);

    Picture3 = new PictureBox(surface);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(tw(0, 2820, 1995, 4575));
    Picture3->setBackground(kPanelBlue);

    lblTime = makeLabel(Picture3);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setGeometry(tw(60, 120, 1875, 525));
    lblTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont timeFont(QStringLiteral("Arial"));
    timeFont.setPointSizeF(14.25);
    timeFont.setWeight(QFont::Normal);
    lblTime->setFont(timeFont);
    setTextColour(lblTime, kLightYellow);

    cmdStart = new QPushButton(QStringLiteral("เริ่มเล่น"), Picture3);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(tw(120, 630, 1755, 345));
    connect(cmdStart, &QPushButton::clicked, this, &Form1::cmdStart_Click);

    cmdHint = new QPushButton(QStringLiteral("ยอมแพ้"), Picture3);
    cmdHint->setObjectName(QStringLiteral("cmdHint"));
    cmdHint->setGeometry(tw(120, 990, 1755, 345));
    cmdHint->setEnabled(false);
    connect(cmdHint, &QPushButton::clicked, this, &Form1::cmdHint_Click);

    lblRule = makeLabel(Picture3);
    lblRule->setObjectName(QStringLiteral("lblRule"));
    lblRule->setGeometry(tw(90, 1440, 1785, 2955));
    lblRule->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRule->setWordWrap(true);
    // Small Thai type, so that the whole of the rules fits the panel.
    QFont ruleFont(QStringLiteral("Loma"));
    ruleFont.setPixelSize(9);
    lblRule->setFont(ruleFont);
    setTextColour(lblRule, kGrey);

    Image3 = makeImage(surface, tw(330, 30, 1275, 1785));
    Image3->setObjectName(QStringLiteral("Image3"));
    Image2 = makeImage(surface, tw(60, 1740, 1905, 1080));
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setLineWidth(1);
    setTextColour(Image2, kGrey); // the colour of its single-line border

    Picture2 = new PictureBox(surface);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(tw(2130, 120, 3105, 6255));
    Picture2->setBackground(kBlack);

    for (int line = 1; line <= kLines + 1; ++line) {
        for (int i = 0; i < kCells; ++i) {
            auto* cell = new PictureBox(Picture2);
            cell->setObjectName(QStringLiteral("picLine%1(%2)").arg(line).arg(i));
            cell->setGeometry(tw(kCellX[i], kLineY[line - 1], kCellSize, kCellSize));
            cell->setBackground(kBlack);
            cell->setAccessibleRole(QAccessible::Graphic);
            cell->setFocusPolicy(Qt::NoFocus);
            picLine(line)[i] = cell;
            if (line > kLines)
                continue; // the secret line takes no pieces
            cell->setDropFilter([this, line, i](int) {
                return pendingLine_ == 0 && state_.bPlaying && state_.nLine == line
                    && state_.guess(line, i) == kEmpty;
            });
            connect(cell, &PictureBox::pieceDropped, this,
                    [this, line, i](int piece) { picLine_DragDrop(line, i, piece); });
            connect(cell, &PictureBox::doubleClicked, this,
                    [this, line, i] { picLine_DblClick(line, i); });
            connect(cell, &PictureBox::mouseMoved, this,
                    [this, line, i] { picLine_MouseMove(line, i); });
        }
    }

    // The cover over line 8 is drawn above the cells it hides.
    picMax = new PictureBox(Picture2);
    picMax->setObjectName(QStringLiteral("picMax"));
    picMax->setGeometry(tw(30, 780, 3075, 705));
    picMax->setBackground(kBlack);
    picMax->raise();
    picMax->hide();

    for (int line = 1; line <= kLines; ++line) {
        for (int u = 0; u < kCells; ++u) {
            auto* peg = new PictureBox(surface);
            peg->setObjectName(QStringLiteral("imgAns%1(%2)").arg(line).arg(u));
            peg->setGeometry(tw(kPegX[u], kPegY[line - 1], kPegSize, kPegSize));
            peg->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The first peg of a line also reads out the line's result when it is scored.
            peg->setAccessibleRole(u == 0 ? QAccessible::Notification : QAccessible::Graphic);
            imgAns(line)[u] = peg;
        }
    }

    Picture1 = new PictureBox(surface);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(tw(2130, 6480, 3915, 795));
    Picture1->setBackground(kBlack);
    Picture1->setSingleBorder(true);
    // Positions inside a bordered panel count from inside its border.
    const QPoint inside = Picture1->contentsRect().topLeft();

    for (int i = 0; i < kPieces; ++i) {
        auto* slot = new PictureBox(Picture1);
        slot->setObjectName(QStringLiteral("picColor(%1)").arg(i));
        slot->setGeometry(tw(30 + 480 * i, 30, kCellSize, kCellSize).translated(inside));
        slot->setBackground(kBlack);
        slot->setDragPiece(i);
        slot->setAccessibleRole(QAccessible::Graphic);
        slot->setCursor(Qt::OpenHandCursor);
        connect(slot, &PictureBox::mouseMoved, this, [this, i] { picColor_MouseMove(i); });
        picColor[i] = slot;
    }

    Label2 = makeLabel(Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(tw(60, 480, 3735, 225).translated(inside));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(Label2, kGrey);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The game clock is the player's score: a coarse timer drifts by whole seconds an hour.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::buildMenus()
{
    mnuGame = menuBar()->addMenu(QStringLiteral("เกมส์"));
    mnuGame->setObjectName(QStringLiteral("mnuGame"));
    mnuGameItem[0] = mnuGame->addAction(QStringLiteral("เริ่มเล่น"));
    mnuGameItem[0]->setShortcut(QKeySequence(Qt::Key_F2));
    mnuGameItem[1] = mnuGame->addSeparator();
    mnuGameItem[2] = mnuGame->addAction(QStringLiteral("ประวัติคนเก่ง..."));
    mnuGameItem[3] = mnuGame->addSeparator();
    mnuGameItem[4] = mnuGame->addAction(QStringLiteral("จบ"));
    for (int i = 0; i < static_cast<int>(mnuGameItem.size()); ++i) {
        mnuGameItem[i]->setObjectName(QStringLiteral("mnuGameItem(%1)").arg(i));
        connect(mnuGameItem[i], &QAction::triggered, this, [this, i] { mnuGameItem_Click(i); });
    }

    // Never shown: its caption is the store of the time text. It stays out of the menu bar,
    // which would otherwise lay itself out and repaint at every tick.
    mnuTime = new QAction(QStringLiteral("00:00 [00:00]"), this);
    mnuTime->setObjectName(QStringLiteral("mnuTime"));
    mnuTime->setVisible(false);

    mnuOption = menuBar()->addMenu(QStringLiteral("ตัวเลือก"));
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    mnuOptionItem[0] = mnuOption->addAction(QStringLiteral("มีเสียง"));
    mnuOptionItem[0]->setObjectName(QStringLiteral("mnuOptionItem(0)"));
    mnuOptionItem[0]->setCheckable(true);
    // The handler keeps the check mark itself; a click must not flip it on its own first.
    connect(mnuOptionItem[0], &QAction::triggered, this, [this] {
        mnuOptionItem[0]->setChecked(!mnuOptionItem[0]->isChecked());
        mnuOptionItem_Click(0);
    });
}

void Form1::Form_Load()
{
    setWindowTitle(kTitle);
    setWindowIcon(LoadAppIcon());
    // Fixed single border: no resizing and no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twips::px(6120), twips::px(7275) + menuBar()->sizeHint().height());
    state_.bPlaying = false;

    LoadHiScore();

    // From here on a step that fails (a picture that cannot be read) is skipped.
    vColorName = {QStringLiteral("Bram"),    QStringLiteral("Joro"),    QStringLiteral("Quenna"),
                  QStringLiteral("Orlis"),   QStringLiteral("Mivette"), QStringLiteral("Vai-Sen"),
                  QStringLiteral("Hestral"), QStringLiteral("Pock")};
    for (int i = 0; i < kPieces; ++i)
        picColor[i]->setPicture(LoadResPicture(res::kPortraitFirst + i));
    for (int i = 0; i < kPieces; ++i) {
        picColorX[i] = picColor[i]->picture();
        picColor[i]->setAccessibleName(vColorName[i]);
    }
    picQ = LoadResPicture(res::kHiddenCode);
    imgB = LoadResPicture(res::kRedPeg);
    imgW = LoadResPicture(res::kYellowPeg);
    Picture2->setPicture(LoadResPicture(res::kBoard));
    Image3->setPixmap(LoadFighterPicture());
    Image2->setPixmap(LoadTitlePicture());
    Image2->setAccessibleName(kTitle);

    mnuOptionItem[0]->setChecked(true);
    state_.bSound = true;
    lblTime->setText(QStringLiteral("00:00 [00:00]"));
    lblRule->setText(ruleText());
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

void Form1::newGame()
{
    if (state_.bPlaying)
        return;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("start.wav"));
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
        picLine(9)[s]->setAccessibleName(QString());
    }
    resetForNewGame(state_, drawSecret(draw_));
    ++game_;
    pendingLine_ = 0;
    setPlayingControls(true);
    mnuTime->setText(QStringLiteral("00:00 [00:00]"));
    picMax->hide();
    Timer1->start();
    // The board takes the keyboard focus at its leftmost cell; nothing of it shows until the
    // player uses the board's keys.
    selected_ = 0;
    keysUsed_ = false;
    showSelection(false);
    picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
}

void Form1::setPlayingControls(bool playing)
{
    mnuGameItem[0]->setEnabled(!playing);
    cmdStart->setEnabled(!playing);
    cmdHint->setEnabled(playing);
}

void Form1::setCell(PictureBox* cell, int piece)
{
    cell->setPicture(picColorX[piece]);
    cell->setAccessibleName(vColorName.value(piece));
}

void Form1::clearCell(PictureBox* cell)
{
    cell->clearPicture();
    cell->setAccessibleName(QString());
}

bool Form1::picLine_DragDrop(int line, int index, int piece)
{
    if (pendingLine_ != 0 || state_.nLine != line || state_.guess(line, index) != kEmpty
        || !state_.bPlaying)
        return false;
    if (piece < 0 || piece >= kPieces || picColor[piece]->picture().isNull())
        return false; // only a piece that is in its palette slot can be placed
    setCell(picLine(line)[index], piece);
    clearCell(picColor[piece]);
    state_.guess(line, index) = piece;
    showSelection(false);
    for (int i = 0; i < kCells; ++i)
        if (state_.guess(line, i) == kEmpty)
            return true;
    // The line is complete. Scoring it may open a message, which must not happen inside the
    // drop: it runs as soon as the drop has returned.
    pendingLine_ = line;
    QMetaObject::invokeMethod(
        this, [this, line] { completeLine(line); }, Qt::QueuedConnection);
    return true;
}

bool Form1::stillPlaying(int game) const
{
    return state_.bPlaying && !ending_ && game_ == game;
}

void Form1::completeLine(int line)
{
    const int game = game_;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("guess.wav"));
    // The cue's error message lets other events run while it is open; the line stays pending,
    // so no piece of it moves, and a game that has ended meanwhile scores nothing more.
    if (!stillPlaying(game))
        return;
    pendingLine_ = 0;
    const LineScore score = scoreLine(state_, line);
    for (int u = 0; u < score.common; ++u) {
        PictureBox* peg = imgAns(line)[u];
        const bool red = u < score.exact;
        peg->setPicture(red ? imgB : imgW);
        peg->setAccessibleName(red ? QStringLiteral("ถูกตัว ถูกตำแหน่ง") : QStringLiteral("ถูกตัว"));
    }
    // What a sighted player reads off the pegs.
    imgAns(line)[0]->setAccessibleName(lineResultText(line, score));
    RestorePalette();
    const bool boardHadFocus = focusWidget() == picLine(line)[selected_];
    const LineOutcome outcome = advanceLine(state_, line, score);
    if (line < kLines && state_.nMaxLine == kLines)
        picMax->hide();
    if (outcome == LineOutcome::Continue) {
        selected_ = 0;
        showSelection(false);
        if (boardHadFocus)
            picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
    }
    // Read out once the focus has moved on: a screen reader cuts off what it was saying for
    // the latest news, and the result is what the player waits for.
    imgAns(line)[0]->announce();
    if (outcome == LineOutcome::Win)
        GameEnd();
    else if (outcome == LineOutcome::Lose)
        GameOver();
}

void Form1::picLine_DblClick(int line, int index)
{
    if (pendingLine_ != 0 || state_.nLine != line || state_.guess(line, index) == kEmpty
        || !state_.bPlaying)
        return;
    clearCell(picLine(line)[index]);
    const int p = state_.guess(line, index);
    setCell(picColor[p], p); // the piece returns to its slot
    state_.guess(line, index) = kEmpty;
    showSelection(false);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (!boardKey(event))
        QMainWindow::keyPressEvent(event);
}

bool Form1::boardKey(QKeyEvent* event)
{
    const int slot = paletteSlotForKey(*event);
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool takeBack = plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete);
    const bool move = plain && (key == Qt::Key_Left || key == Qt::Key_Right);
    if ((slot < 0 && !takeBack && !move) || !state_.bPlaying)
        return false;
    event->accept();
    keysUsed_ = true;
    const int line = state_.nLine;
    // A completed line waiting to be scored takes nothing more, as a drop would not.
    if (pendingLine_ == 0) {
        // The same ways in as the mouse's: a drop of the piece, a double-click on the cell.
        if (slot >= 0) {
            if (picLine_DragDrop(line, selected_, slot) && pendingLine_ == 0)
                selected_ = cellAfterPlacing(state_, line, selected_);
        } else if (takeBack) {
            const int cell = cellToTakeBack(state_, line, selected_);
            if (cell >= 0) {
                selected_ = cell;
                picLine_DblClick(line, cell);
            }
        } else {
            selected_ = std::clamp(selected_ + (key == Qt::Key_Left ? -1 : 1), 0, kCells - 1);
        }
    }
    showSelection(true);
    picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
    return true;
}

QString Form1::cellName(int line, int cell) const
{
    const int piece = state_.guess(line, cell);
    return piece == kEmpty ? QString() : vColorName.value(piece);
}

void Form1::showSelection(bool fromKeys)
{
    const int line = state_.nLine;
    if (namedLine_ != 0 && (namedLine_ != line || namedCell_ != selected_)) {
        PictureBox* old = picLine(namedLine_)[namedCell_];
        old->setSelected(false);
        old->setFocusPolicy(Qt::NoFocus);
        setAccessibleNameOnce(old, cellName(namedLine_, namedCell_));
    }
    namedLine_ = line;
    namedCell_ = selected_;
    PictureBox* cell = picLine(line)[selected_];
    cell->setSelected(keysUsed_ && state_.bPlaying);
    // Tab reaches the board at its selected cell, and a click does not move the focus there.
    cell->setFocusPolicy(Qt::TabFocus);
    setAccessibleNameOnce(cell, selectedCellText(state_, vColorName, line, selected_));
    if (fromKeys && state_.guess(line, selected_) != kEmpty)
        Label2->setText(vColorName.value(state_.guess(line, selected_)));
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
}

void Form1::RevealSecret()
{
    for (int s = 0; s < kCells; ++s)
        setCell(picLine(9)[s], state_.nSecret[s]);
}

void Form1::Timer1_Timer()
{
    if (ending_)
        return;
    const int game = game_;
    if (tickClock(state_)) {
        if (state_.bSound)
            sound_.PlayWave(QStringLiteral("timeup.wav"));
        // While the cue's error message was open, the game may have been given up or ended by
        // its pending line: the rest of this tick belongs to a game that is over.
        if (!stillPlaying(game))
            return;
        picMax->show();
    }
    const QString text = MakeTimeText(state_);
    mnuTime->setText(text);
    lblTime->setText(text);
}

void Form1::GameEnd()
{
    // One ending at a time: another one reached while this one's messages are open is the
    // same game ending twice.
    if (ending_)
        return;
    ending_ = true;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("exit.wav"));
    RevealSecret();
    dialogs_.msgBox(this, QStringLiteral("เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า"),
                    MsgIcon::Information, kTitle);
    ending_ = false;
    state_.bPlaying = false;
    showSelection(false);
    Timer1->stop();
    HiScoreNewEntry(mnuTime->text(), dialogs_, this);
    RestorePalette();
    setPlayingControls(false);
}

void Form1::GameOver()
{
    // One ending at a time: another one reached while this one's messages are open is the
    // same game ending twice.
    if (ending_)
        return;
    ending_ = true;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("exit.wav"));
    RevealSecret();
    dialogs_.msgBox(this, QStringLiteral("ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน"),
                    MsgIcon::Information, kTitle);
    ending_ = false;
    state_.bPlaying = false;
    showSelection(false);
    RestorePalette();
    setPlayingControls(false);
    Timer1->stop();
}
