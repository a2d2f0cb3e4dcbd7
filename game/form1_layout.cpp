// The main window's layout: its controls at their designed places, its menus, and what it loads.
#include "game/form1.h"

#include "hiscore/hiscore.h"
#include "rules/rules.h"
#include "rules/texts.h"
#include "runtime/accessible.h"
#include "runtime/colours.h"
#include "runtime/fixedborder.h"
#include "runtime/label.h"
#include "runtime/language.h"
#include "runtime/picturebox.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/twips.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

const QColor kPanelBlue(0x00, 0x00, 0x40);
const QColor kLightYellow(0xFF, 0xFF, 0x80);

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

QString Form1::ruleText()
{
    const QString lf = QStringLiteral("\n");
    // The three sentences of the time rule read as one paragraph, and are translated as one.
    return tr("กติกาการเล่น:") + lf
        + tr("คุณมีจำนวนแถวให้ทาย ทั้งหมด 8 แถว ในแต่ละ แถวจะมีเวลาให้ 45 วินาที "
             "ถ้าภายใน 45 วินาที่ยัง ทายไม่หมด แถวที่ 8 จะ หายไป แต่จะยังสามารถ เล่นต่อไปได้ "
             "และถ้าแถว ต่อไปวางได้ภายใน 45 วินาที แถวที่ 8 จะปรากฎ ขึ้นมา")
        + lf + lf + tr("สีแดง=ถูกตัว,ถูกตำแหน่ง สีเหลือง=ถูกตัวอย่างเดียว");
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

    // Orca 43 speaks a notification inside a status bar without the word "notification".
    auto* noticeBar = new PictureBox(Picture3);
    noticeBar->setObjectName(QStringLiteral("picNoticeBar"));
    noticeBar->setGeometry(lblTime->geometry());
    noticeBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    noticeBar->setAccessibleRole(QAccessible::StatusBar);
    picNotice = new PictureBox(noticeBar);
    picNotice->setObjectName(QStringLiteral("picNotice"));
    picNotice->setGeometry(noticeBar->rect());
    picNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    picNotice->setAccessibleRole(QAccessible::Notification);

    cmdStart = new QPushButton(tr("เริ่มเล่น"), Picture3);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(tw(120, 630, 1755, 345));
    connect(cmdStart, &QPushButton::clicked, this, &Form1::cmdStart_Click);

    cmdHint = new QPushButton(tr("ยอมแพ้"), Picture3);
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
            // A cell is one of the places the keys go through, read by its name alone: as a
            // picture a screen reader would end each one in "image", whatever it holds.
            cell->setAccessibleRole(QAccessible::ListItem);
            cell->setFocusPolicy(Qt::NoFocus);
            picLine(line)[i] = cell;
            if (line > kLines)
                continue; // the secret line takes no pieces
            cell->setDropFilter(
                [this, line, i](int piece) { return state_.mayPlace(line, i, piece); });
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
        slot->setAccessibleRole(QAccessible::ListItem); // read as the board's cells are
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
    mnuGame = menuBar()->addMenu(QString());
    mnuGame->setObjectName(QStringLiteral("mnuGame"));
    mnuGameItem[0] = mnuGame->addAction(QString());
    mnuGameItem[0]->setShortcut(QKeySequence(Qt::Key_F2));
    mnuGameItem[1] = mnuGame->addSeparator();
    mnuGameItem[2] = mnuGame->addAction(QString());
    mnuGameItem[3] = mnuGame->addSeparator();
    mnuGameItem[4] = mnuGame->addAction(QString());
    for (int i = 0; i < static_cast<int>(mnuGameItem.size()); ++i) {
        mnuGameItem[i]->setObjectName(QStringLiteral("mnuGameItem(%1)").arg(i));
        connect(mnuGameItem[i], &QAction::triggered, this, [this, i] { mnuGameItem_Click(i); });
    }
    mnuGameGiveUp = new QAction(this);
    mnuGameGiveUp->setObjectName(QStringLiteral("mnuGameGiveUp"));
    mnuGameGiveUp->setShortcut(QKeySequence(Qt::Key_F4));
    mnuGameGiveUp->setEnabled(false);
    mnuGame->insertAction(mnuGameItem[1], mnuGameGiveUp);
    connect(mnuGameGiveUp, &QAction::triggered, this, &Form1::cmdHint_Click);
    mnuGameReview = new QAction(this);
    mnuGameReview->setObjectName(QStringLiteral("mnuGameReview"));
    mnuGameReview->setEnabled(false);
    mnuGame->insertAction(mnuGameItem[1], mnuGameReview);
    connect(mnuGameReview, &QAction::triggered, this, &Form1::mnuGameReview_Click);
    mnuGameRecord = new QAction(recordMenuText(), this);
    mnuGameRecord->setObjectName(QStringLiteral("mnuGameRecord"));
    mnuGame->insertAction(mnuGameReview, mnuGameRecord);
    connect(mnuGameRecord, &QAction::triggered, this, &Form1::mnuGameRecord_Click);

    // Never shown: its caption is the store of the time text. It stays out of the menu bar,
    // which would otherwise lay itself out and repaint at every tick.
    mnuTime = new QAction(QStringLiteral("00:00 [00:00]"), this);
    mnuTime->setObjectName(QStringLiteral("mnuTime"));
    mnuTime->setVisible(false);

    mnuOption = menuBar()->addMenu(QString());
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    mnuOptionItem[0] = mnuOption->addAction(QString());
    mnuOptionItem[0]->setObjectName(QStringLiteral("mnuOptionItem(0)"));
    mnuOptionItem[0]->setCheckable(true);
    // The handler keeps the check mark itself; a click must not flip it on its own first.
    connect(mnuOptionItem[0], &QAction::triggered, this, [this] {
        mnuOptionItem[0]->setChecked(!mnuOptionItem[0]->isChecked());
        mnuOptionItem_Click(0);
    });
    mnuOptionShapes = new QAction(this);
    mnuOptionShapes->setObjectName(QStringLiteral("mnuOptionShapes"));
    mnuOptionShapes->setCheckable(true);
    mnuOption->addAction(mnuOptionShapes);
    connect(mnuOptionShapes, &QAction::triggered, this, &Form1::mnuOptionShapes_Click);

    // A language's own name, in every language: a player who cannot read the game's finds it.
    mnuOptionEnglish = mnuOption->addAction(QStringLiteral("English"));
    mnuOptionEnglish->setObjectName(QStringLiteral("mnuOptionEnglish"));
    mnuOptionEnglish->setCheckable(true);
    mnuOptionEnglish->setChecked(language::isEnglish());
    connect(mnuOptionEnglish, &QAction::triggered, this, &Form1::mnuOptionEnglish_Click);

    // Last in the menu, after a separator: the version, the licence and the notices.
    mnuOption->addSeparator();
    mnuOptionAbout = mnuOption->addAction(QString());
    mnuOptionAbout->setObjectName(QStringLiteral("mnuOptionAbout"));
    connect(mnuOptionAbout, &QAction::triggered, this, &Form1::mnuOptionAbout_Click);

    retranslateMenus();
}

void Form1::retranslateMenus()
{
    mnuGame->setTitle(tr("เกมส์"));
    mnuGameItem[0]->setText(tr("เริ่มเล่น"));
    mnuGameGiveUp->setText(giveUpMenuText());
    mnuGameItem[2]->setText(tr("ประวัติคนเก่ง..."));
    mnuGameItem[4]->setText(tr("จบ"));
    mnuGameRecord->setText(recordMenuText());
    mnuGameReview->setText(reviewMenuText());
    mnuOption->setTitle(tr("ตัวเลือก"));
    mnuOptionItem[0]->setText(tr("มีเสียง"));
    mnuOptionShapes->setText(pegShapesMenuText());
    mnuOptionAbout->setText(tr("เกี่ยวกับ Tovrask..."));
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown on a screen of another scale than the one the pegs were drawn for, or moved to one,
    // the shaped pegs are drawn again at its pixel ratio; plain pegs are the same pictures on
    // every screen.
    const auto redraw = [this] {
        if (mnuOptionShapes->isChecked() && imgB.devicePixelRatio() != devicePixelRatioF())
            loadPegs(true);
    };
    if (!screenWatched_ && windowHandle()) {
        screenWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, redraw);
    }
    redraw();
}

void Form1::Form_Load()
{
    setWindowTitle(Form1::title());
    setWindowIcon(LoadAppIcon());
    // Fixed single border: no resizing and no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | fixedBorderFlags());
    // The menu bar takes the height the window's layout gives it at this width, which on Windows
    // is a pixel more than its size hint: with the hint the play area lost its bottom row there.
    const int width = twips::px(6120);
    setFixedSize(width, twips::px(7275) + menuBar()->heightForWidth(width));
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
        picColor[i]->setPictureName(vColorName[i]);
    }
    picQ = LoadResPicture(res::kHiddenCode);
    // The player's choice of shaped pegs, if one was ever made; plain pegs otherwise.
    const bool shapes = settings::flag(settings::kPegShapes);
    mnuOptionShapes->setChecked(shapes);
    loadPegs(shapes);
    Picture2->setPicture(LoadResPicture(res::kBoard));
    Image3->setPixmap(LoadFighterPicture());
    Image2->setPixmap(LoadTitlePicture());
    Image2->setAccessibleName(Form1::title());

    mnuOptionItem[0]->setChecked(true);
    state_.bSound = true;
    lblTime->setText(QStringLiteral("00:00 [00:00]"));
    lblRule->setText(ruleText());
    // What a screen reader says of the window as it first appears: how to begin, and where the
    // keys are listed. Back from a message or a window over it, the player hears the board again,
    // not the window.
    describeForScreenReaders(this, startHelpText);
    readFocusBackAfterDialogs(this);
}

void Form1::retranslate()
{
    retranslateMenus();
    // The menu bar is as tall as its titles' type, and Thai's marks make it taller than English:
    // the window follows it, so that the play area keeps its size and place under it, as in a run
    // started in this language.
    const int width = twips::px(6120);
    setFixedSize(width, twips::px(7275) + menuBar()->heightForWidth(width));
    cmdStart->setText(tr("เริ่มเล่น"));
    cmdHint->setText(tr("ยอมแพ้"));
    lblRule->setText(ruleText());
    // What a screen reader reads off the board: the scored lines' pegs and the selection.
    for (int line = 1; line <= kLines; ++line) {
        if (imgAns(line)[0]->accessibleName().isEmpty())
            continue;
        const std::array<Peg, kCells> pegs = pegsOf(scoreLine(state_, line));
        for (int u = 1; u < kCells; ++u)
            imgAns(line)[u]->setAccessibleName(pegText(pegs[u]));
        imgAns(line)[0]->setAccessibleName(lineResultText(line, scoreLine(state_, line)));
    }
    // The selection's name follows the language.
    if (shownSelection_)
        showSelection(false);
    // The notice's name is the news told last ("เอาคืน: Bram"), which cannot be made again: the
    // other language goes without it, and coming back to the language it was told in brings it
    // back as it was, while nothing has been told since.
    const QString noticeBefore = picNotice->accessibleName();
    const QString noticeNow =
        noticeBefore == noticeShelved_.first ? noticeShelved_.second : QString();
    if (noticeNow != noticeBefore)
        picNotice->setAccessibleName(noticeNow);
    noticeShelved_ = {noticeNow, noticeBefore};
}


