// The hall-of-fame window: its look, which the review window shares, its controls at their
// designed places, its load, its close button and its rows for the keys and screen readers.
#include "hiscore/form2.h"

#include "rules/texts.h"
#include "runtime/accessible.h"
#include "runtime/colours.h"
#include "runtime/dialogs.h"
#include "runtime/fixedborder.h"
#include "runtime/label.h"
#include "runtime/listrow.h"
#include "runtime/resources.h"
#include "runtime/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Rows of the table stand 270 twips apart from 540 down, within the frame.
constexpr int kRowY = 540;
constexpr int kRowStep = 270;
constexpr int kRowHeight = 225;
// A row for the keys spans the rank, the name and the time, with a pixel to spare on each side
// for its frame, which so falls on none of their ink.
constexpr int kKeyRowX = 150;
constexpr int kKeyRowWidth = 2355;
constexpr int kKeyRowMargin = 15;

// A row is one item of a list to assistive technology, named with its rank, name and time.
QAccessibleInterface* hallOfFameRowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("HallOfFameRow") && object && object->isWidgetType())
        return listRowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

HallOfFameRow::HallOfFameRow(QWidget* parent) : QWidget(parent)
{
    installAccessibleFactory(hallOfFameRowAccessible);
    // The mouse goes on meeting the labels under it, and a click leaves the focus where it is.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

void HallOfFameRow::paintEvent(QPaintEvent*)
{
    // The frame shows only once keys have moved the focus, as the style shows a focused button's:
    // a window opened on a row looks as it always did.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        drawRowFocusFrame(this);
}

void HallOfFameRow::keyPressEvent(QKeyEvent* event)
{
    // Up and Down go from row to row and stop at the first and the last, as the review's rows
    // do; Tab goes on to the close button.
    if (event->key() != Qt::Key_Down && event->key() != Qt::Key_Up) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool down = event->key() == Qt::Key_Down;
    if (QWidget* next = rowBeside(this, down)) {
        // A move by the arrows is a move by keys, as one by Tab is.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        next->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

void setHallOfFameLook(QDialog* window, const QString& title, int widthTwips, int heightTwips)
{
    window->setWindowTitle(title);
    window->setWindowIcon(LoadAppIcon());
    // Fixed dialog border: a close box, no minimize or maximize button.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | fixedBorderFlags());
    window->setFixedSize(twips::px(widthTwips), twips::px(heightTwips));

    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kGrey);
    pal.setColor(QPalette::WindowText, kBlack);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    // At this size a line of Thai, with its marks above and below, fits the designed label
    // height of 225 twips; at the default size the marks below are cut off.
    QFont font(QStringLiteral("Loma"));
    font.setPixelSize(10);
    window->setFont(font);
}

Form2::Form2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setHallOfFameLook(this, QString(), 2790, 3930);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips::rect(60, 0, 2655, 3315));

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    Label1[0] = placeLabel(Frame1, QStringLiteral("Label1_0"), twips::rect(210, 270, 525, 225),
                           left);
    Label1[3] = placeLabel(Frame1, QStringLiteral("Label1_3"), twips::rect(750, 270, 885, 225),
                           left);
    Label1[1] = placeLabel(Frame1, QStringLiteral("Label1_1"), twips::rect(1710, 270, 765, 225),
                           left);
    for (int i = 0; i < kHiScoreEntries; ++i) {
        const int y = kRowY + kRowStep * i;
        const QString n = QString::number(i);
        Label2[i] = placeLabel(Frame1, QStringLiteral("Label2_") + n,
                               twips::rect(210, y, 285, kRowHeight), Qt::AlignRight | Qt::AlignTop,
                               QString::number(i + 1));
        // The names and times come from the file: like every label of the game, these show them
        // as typed.
        Label3[i] = placeLabel(Frame1, QStringLiteral("Label3_") + n,
                               twips::rect(750, y, 825, kRowHeight), left);
        Label4[i] = placeLabel(Frame1, QStringLiteral("Label4_") + n,
                               twips::rect(1710, y, 735, kRowHeight), left);
        rows[i] = new HallOfFameRow(Frame1);
        rows[i]->setObjectName(QStringLiteral("row%1").arg(i + 1));
        rows[i]->setGeometry(twips::rect(kKeyRowX, y - kKeyRowMargin, kKeyRowWidth,
                                         kRowHeight + 2 * kKeyRowMargin));
    }

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(930, 3450, 975, 375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &Form2::cmdClose_Click);
    // The window opens on its close button, as it always has; the rows come before it in Tab's
    // round.
    cmdClose->setFocus(Qt::OtherFocusReason);

    retranslate();
    Form_Load();
}

void Form2::openOnRow(int i)
{
    if (i >= 0 && i < kHiScoreEntries)
        rows[i]->setFocus(Qt::OtherFocusReason);
}

void Form2::retranslate()
{
    setWindowTitle(tr("ประวัติคนเก่ง"));
    Frame1->setTitle(tr("คนเก่งของเรา"));
    Label1[0]->setText(tr("อันดับ"));
    Label1[3]->setText(tr("ชื่อ") + QString(14, u' '));
    Label1[1]->setText(tr("เวลา"));
    cmdClose->setText(tr("ปิด"));
    for (int i = 0; i < kHiScoreEntries; ++i)
        rows[i]->setAccessibleName(
            hallOfFameRowText(i + 1, Label3[i]->text(), Label4[i]->text()));
}

void Form2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void Form2::Form_Load()
{
    LoadHiScore();
    const HiScoreLabelTexts& texts = hiScoreLabelTexts();
    for (int i = 0; i < kHiScoreEntries; ++i) {
        Label3[i]->setText(texts.Label3[i]);
        Label4[i]->setText(texts.Label4[i]);
    }
    retranslate();
}

void Form2::cmdClose_Click()
{
    close();
}

void ShowHallOfFame(Dialogs& dialogs, QWidget* parent, int newEntry)
{
    // Created for each show and gone when it closes: the next show loads the table again.
    Form2 window(parent);
    window.openOnRow(newEntry);
    dialogs.showModal(window);
}
