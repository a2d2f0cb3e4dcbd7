// The real modal boxes of the game.
#include "runtime/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Qt has no Thai translation of its own buttons; a Thai desktop says these. They are read as a
// box is made, in the language then chosen.
QString okText()
{
    return QCoreApplication::translate("Dialogs", "ตกลง");
}

QString cancelText()
{
    return QCoreApplication::translate("Dialogs", "ยกเลิก");
}

QString titleOrAppName(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& prompt, MsgIcon icon,
                                            const QString& title)
{
    auto box = std::make_unique<QMessageBox>(
        icon == MsgIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        titleOrAppName(title), QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(prompt);
    box->button(QMessageBox::Ok)->setText(okText());
    return box;
}

std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const QString& prompt,
                                             const QString& title)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, titleOrAppName(title),
                                             QString(), QMessageBox::Ok | QMessageBox::Cancel,
                                             parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(prompt);
    box->button(QMessageBox::Ok)->setText(okText());
    box->button(QMessageBox::Cancel)->setText(cancelText());
    // What it asks cannot be undone: Return alone does not do it.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QInputDialog> makeInputBox(QWidget* parent, const QString& prompt,
                                           const QString& title)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(titleOrAppName(title));
    box->setInputMode(QInputDialog::TextInput);
    box->setOkButtonText(okText());
    box->setCancelButtonText(cancelText());
    box->setLabelText(QString());
    // The dialog makes its prompt label on the first setLabelText; it shows the time the
    // player took, and is told to show it as it is before it gets the text.
    if (auto* label = box->findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box->setLabelText(prompt);
    box->setTextValue(QString());
    return box;
}

void QtDialogs::msgBox(QWidget* parent, const QString& prompt, MsgIcon icon, const QString& title)
{
    makeMessageBox(parent, prompt, icon, title)->exec();
}

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title)
{
    const std::unique_ptr<QInputDialog> box = makeInputBox(parent, prompt, title);
    if (box->exec() != QDialog::Accepted)
        return QString();
    return box->textValue();
}

void QtDialogs::showModal(QDialog& window)
{
    window.exec();
}

bool QtDialogs::confirm(QWidget* parent, const QString& prompt, const QString& title)
{
    return makeQuestionBox(parent, prompt, title)->exec() == QMessageBox::Ok;
}
