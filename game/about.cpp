// The window "เกี่ยวกับ Tovrask": its controls at their places, its texts and its show.
#include "game/about.h"

#include "hiscore/form2.h"
#include "runtime/dialogs.h"
#include "runtime/label.h"
#include "runtime/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#ifndef TOVRASK_VERSION
#error "TOVRASK_VERSION: the build passes the project's version"
#endif

// Builds the dialog's controls once and leaves the texts that depend on the language to
// retranslate(), which the constructor calls first and changeEvent() calls again at each language
// change. ShowAbout() reads the notices from beside the program and passes them in, while the
// constructor fetches the licence from the program's resources. Both are joined in one text view,
// whose content stays as it is when the language changes.
AboutBox::AboutBox(const QString& notices, QWidget* parent) : QDialog(parent), notices_(notices)
{
    setObjectName(QStringLiteral("AboutBox"));
    // The title is empty here because retranslate() sets it.
    setHallOfFameLook(this, QString(), 7800, 6210);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The game's own name, which no translation changes.
    lblName = placeLabel(this, QStringLiteral("lblName"), twips::rect(150, 120, 7500, 300), left,
                         QStringLiteral("Tovrask"));
    QFont bold = lblName->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    lblName->setFont(bold);
    lblVersion = placeLabel(this, QStringLiteral("lblVersion"), twips::rect(150, 450, 7500, 240),
                            left);
    lblLicence = placeLabel(this, QStringLiteral("lblLicence"), twips::rect(150, 690, 7500, 240),
                            left);
    lblNotices = placeLabel(this, QStringLiteral("lblNotices"), twips::rect(150, 1020, 7500, 240),
                            left);

    txtNotices = new QPlainTextEdit(this);
    txtNotices->setObjectName(QStringLiteral("txtNotices"));
    txtNotices->setGeometry(twips::rect(150, 1260, 7500, 4350));
    txtNotices->setReadOnly(true);
    // Read-only, yet the caret moves by the keys, so that the text reads line by line.
    txtNotices->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtNotices->setTabChangesFocus(true);
    txtNotices->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QString text = aboutLicenceText();
    if (!notices.isEmpty())
        text += QStringLiteral("\n\n") + notices;
    txtNotices->setPlainText(text);
    lblNotices->setBuddy(txtNotices);

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Centred in the width of 7800: (7800 - 975) / 2 is 3412.5, cut to 3412.
    cmdClose->setGeometry(twips::rect(3412, 5730, 975, 375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &AboutBox::cmdClose_Click);

    // Has to follow the creation of every control, since it uses their pointers unchecked.
    retranslate();
    txtNotices->setFocus(Qt::OtherFocusReason);
}

QString AboutBox::version()
{
    return QStringLiteral(TOVRASK_VERSION);
}

void AboutBox::retranslate()
{
    setWindowTitle(tr("เกี่ยวกับ Tovrask"));
    lblVersion->setText(tr("รุ่น %1").arg(version()));
    lblLicence->setText(tr("ซอฟต์แวร์เสรี ตามสัญญาอนุญาต MIT"));
    // The notices are kept as a member for this choice: the caption mentions them only when there
    // are some.
    lblNotices->setText(notices_.isEmpty() ? tr("สัญญาอนุญาต:")
                                           : tr("สัญญาอนุญาตและประกาศของส่วนที่มากับเกม:"));
    // Copied from the caption, so it must come after the caption's text is set.
    txtNotices->setAccessibleName(lblNotices->text());
    cmdClose->setText(tr("ปิด"));
}

void AboutBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void AboutBox::cmdClose_Click()
{
    close();
}

QString aboutLicenceText()
{
    QFile file(QStringLiteral(":/about/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString aboutNoticesText()
{
    // Looked up beside the executable, whatever the current directory is; text mode turns CRLF
    // line ends into plain line feeds.
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("NOTICES.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // trimmed() does not count U+FEFF as white space, so a leading byte order mark is removed
    // separately.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.trimmed();
}

void ShowAbout(Dialogs& dialogs, QWidget* parent)
{
    // The notices file is read again at each opening.
    AboutBox window(aboutNoticesText(), parent);
    dialogs.showModal(window);
}
