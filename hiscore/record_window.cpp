// The record window: its figures and bars at their places, their keys and accessible texts,
// and the reset behind its question.
#include "hiscore/record_window.h"

#include "hiscore/form2.h"
#include "rules/texts.h"
#include "runtime/accessible.h"
#include "runtime/colours.h"
#include "runtime/dialogs.h"
#include "runtime/label.h"
#include "runtime/listrow.h"
#include "runtime/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The game's messages carry the game's name, as the main window's title.
const QString kMessageTitle = QStringLiteral("Tovrask");

// In twips, as the hall of fame: rows 270 apart within the frame, each 225 high.
constexpr int kWidth = 5400;
constexpr int kItemX = 150;
constexpr int kItemWidth = 4980;
constexpr int kRowHeight = 225;
constexpr int kRowStep = 270;
constexpr int kFiguresY = 270;
constexpr int kHeadingY = kFiguresY + 5 * kRowStep + 60;
constexpr int kBarsY = kHeadingY + kRowStep;
constexpr int kAfterBarsY = kBarsY + kLines * kRowStep + 60;
constexpr int kFrameHeight = kAfterBarsY + 4 * kRowStep + 60;
constexpr int kButtonY = kFrameHeight + 120;
constexpr int kHeight = kButtonY + 375 + 120;
// Within a bar's row: its line number, the bar, its count.
constexpr int kBarNumberWidth = 285;
constexpr int kBarX = 420;
constexpr int kBarRoom = 3900;
constexpr int kBarCountX = kBarX + kBarRoom + 90;

const QColor kBarBlue(0x00, 0x00, 0x80);

// A row is one item of a list to assistive technology, named with all it shows, and read once.
QAccessibleInterface* recordItemAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("RecordItem") && object && object->isWidgetType())
        return listRowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

RecordItem::RecordItem(const QString& name, QWidget* parent) : QFrame(parent)
{
    installAccessibleFactory(recordItemAccessible);
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    lblText = placeLabel(this, QStringLiteral("lblText"), QRect(), Qt::AlignLeft | Qt::AlignVCenter);
}

void RecordItem::setFigure(const QString& text)
{
    lblText->setGeometry(twips::rect(60, 0, kItemWidth - 120, kRowHeight));
    lblText->setText(text);
    setAccessibleName(text);
}

void RecordItem::setBar(int line, int games, int most, const QString& text)
{
    if (!lblLine)
        lblLine = placeLabel(this, QStringLiteral("lblLine"),
                             twips::rect(0, 0, kBarNumberWidth, kRowHeight),
                             Qt::AlignRight | Qt::AlignVCenter);
    lblLine->setText(QString::number(line));
    lblText->setGeometry(twips::rect(kBarCountX, 0, kItemWidth - kBarCountX, kRowHeight));
    lblText->setText(QString::number(games));
    share_ = most > 0 ? double(games) / most : 0;
    setAccessibleName(text);
    update();
}

void RecordItem::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (lblLine && share_ > 0) {
        // At least a pixel for a line with a win, so that one win never reads as none.
        const QRect room = twips::rect(kBarX, 45, kBarRoom, kRowHeight - 90);
        const int length = std::max(1, int(room.width() * share_ + 0.5));
        QPainter(this).fillRect(QRect(room.topLeft(), QSize(length, room.height())), kBarBlue);
    }
    // The row that has the keyboard focus wears a dotted frame, as the review's rows do.
    if (hasFocus())
        drawRowFocusFrame(this);
}

void RecordItem::keyPressEvent(QKeyEvent* event)
{
    // Up and Down go from row to row and stop at the first and the last shown; Tab goes on to
    // the buttons.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        const bool down = event->key() == Qt::Key_Down;
        if (QWidget* next = rowBeside(this, down))
            next->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    QFrame::keyPressEvent(event);
}

RecordWindow::RecordWindow(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("RecordWindow"));
    // Another table of the game: it looks like the hall of fame.
    setHallOfFameLook(this, QString(), kWidth, kHeight);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips::rect(60, 0, kWidth - 120, kFrameHeight));

    // In reading order, which is also the order of Tab and the arrows.
    const auto item = [this](const char* name, int y) {
        auto* it = new RecordItem(QString::fromLatin1(name), Frame1);
        it->setGeometry(twips::rect(kItemX, y, kItemWidth, kRowHeight));
        return it;
    };
    lblPlayed = item("lblPlayed", kFiguresY);
    lblWon = item("lblWon", kFiguresY + kRowStep);
    lblShare = item("lblShare", kFiguresY + 2 * kRowStep);
    lblStreak = item("lblStreak", kFiguresY + 3 * kRowStep);
    lblBestStreak = item("lblBestStreak", kFiguresY + 4 * kRowStep);
    lblBarHeading = placeLabel(Frame1, QStringLiteral("lblBarHeading"),
                               twips::rect(kItemX + 60, kHeadingY, kItemWidth, kRowHeight),
                               Qt::AlignLeft | Qt::AlignVCenter);
    for (int n = 0; n < kLines; ++n)
        barLine[n] = item(QStringLiteral("barLine%1").arg(n + 1).toLatin1().constData(),
                          kBarsY + n * kRowStep);
    lblAverage = item("lblAverage", kAfterBarsY);
    lblBestTime = item("lblBestTime", kAfterBarsY + kRowStep);
    lblMedianTime = item("lblMedianTime", kAfterBarsY + 2 * kRowStep);

    cmdReset = new QPushButton(this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setGeometry(twips::rect(kWidth / 2 - 1500 - 60, kButtonY, 1500, 375));
    connect(cmdReset, &QPushButton::clicked, this, &RecordWindow::cmdReset_Click);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(kWidth / 2 + 60, kButtonY, 975, 375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &RecordWindow::cmdClose_Click);

    Form_Load();
    lblPlayed->setFocus(Qt::OtherFocusReason);
}

void RecordWindow::Form_Load()
{
    loaded_ = LoadGameRecord();
    figures_ = recordFigures(loaded_.games);
    retranslate();
}

void RecordWindow::retranslate()
{
    setWindowTitle(recordTitleText());
    Frame1->setTitle(recordFrameText());
    const RecordFigures& f = figures_;
    lblPlayed->setFigure(playedText(f.played));
    lblWon->setFigure(wonText(f.won));
    lblShare->setFigure(wonShareText(wonPercent(f)));
    lblStreak->setFigure(currentStreakText(f.currentStreak));
    lblBestStreak->setFigure(bestStreakText(f.bestStreak));
    lblBarHeading->setText(wonOnLineHeadingText());
    const int most = *std::max_element(f.wonOnLine.begin(), f.wonOnLine.end());
    for (int n = 0; n < kLines; ++n)
        barLine[n]->setBar(n + 1, f.wonOnLine[n], most, wonOnLineText(n + 1, f.wonOnLine[n]));
    lblAverage->setFigure(averageAgainstParText(f));
    lblBestTime->setFigure(bestTimeText(f.bestSeconds));
    lblMedianTime->setFigure(medianTimeText(f.medianSeconds));
    if (loaded_.unreadable && !lblUnreadable) {
        lblUnreadable = new RecordItem(QStringLiteral("lblUnreadable"), Frame1);
        lblUnreadable->setGeometry(
            twips::rect(kItemX, kAfterBarsY + 3 * kRowStep, kItemWidth, kRowHeight));
        // Next after the last figure in the order of Tab and of the arrows, before the buttons.
        setTabOrder(lblMedianTime, lblUnreadable);
        lblUnreadable->show();
    } else if (!loaded_.unreadable && lblUnreadable) {
        delete lblUnreadable;
        lblUnreadable = nullptr;
    }
    if (lblUnreadable)
        lblUnreadable->setFigure(recordUnreadableText(loaded_.keptAs));
    cmdReset->setText(recordResetText());
    cmdClose->setText(recordCloseText());
}

void RecordWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void RecordWindow::cmdReset_Click()
{
    if (!dialogs_.confirm(this, recordResetQuestionText(), kMessageTitle))
        return;
    if (!ResetGameRecord())
        dialogs_.msgBox(this, recordNotResetText(), MsgIcon::Information, kMessageTitle);
    Form_Load();
}

void RecordWindow::cmdClose_Click()
{
    close();
}

void ShowRecord(Dialogs& dialogs, QWidget* parent)
{
    // Created for each show: the next one reads the record again.
    RecordWindow window(dialogs, parent);
    dialogs.showModal(window);
}
