// The hall-of-fame window: its look, which the review window shares, its controls at their
// designed places, its load and its close button.
#include "hiscore/form2.h"

#include "runtime/colours.h"
#include "runtime/dialogs.h"
#include "runtime/fixedborder.h"
#include "runtime/label.h"
#include "runtime/resources.h"
#include "runtime/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Rows of the table stand 270 twips apart from 540 down, within the frame.
constexpr int kRowY = 540;
constexpr int kRowStep = 270;
constexpr int kRowHeight = 225;

} // namespace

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
    }

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(930, 3450, 975, 375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &Form2::cmdClose_Click);

    retranslate();
    Form_Load();
}

void Form2::retranslate()
{
    setWindowTitle(tr("ประวัติคนเก่ง"));
    Frame1->setTitle(tr("คนเก่งของเรา"));
    Label1[0]->setText(tr("อันดับ"));
    Label1[3]->setText(tr("ชื่อ") + QString(14, u' '));
    Label1[1]->setText(tr("เวลา"));
    cmdClose->setText(tr("ปิด"));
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
}

void Form2::cmdClose_Click()
{
    close();
}

void ShowHallOfFame(Dialogs& dialogs, QWidget* parent)
{
    // Created for each show and gone when it closes: the next show loads the table again.
    Form2 window(parent);
    dialogs.showModal(window);
}
