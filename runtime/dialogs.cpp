// The real modal boxes of the game.
#include "runtime/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

void QtDialogs::msgBox(QWidget* parent, const QString& prompt, MsgIcon icon, const QString& title)
{
    QMessageBox box(icon == MsgIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                    title.isEmpty() ? QApplication::applicationName() : title, prompt,
                    QMessageBox::Ok, parent);
    box.exec();
}

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title)
{
    QInputDialog box(parent);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setLabelText(prompt);
    box.setTextValue(QString());
    box.setInputMode(QInputDialog::TextInput);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

void QtDialogs::showModal(QDialog& window)
{
    window.exec();
}
