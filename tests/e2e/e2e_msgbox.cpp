// Draws the message box the game should show, with the game's own code, toolkit, fonts and style
// on the test display, and prints it as PNG: the end-to-end tests compare it with the box on
// screen to check the text a player reads.
#include "runtime/dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(nullptr, args[2], MsgIcon::Information, args[1]);
    // Laid out as when shown, but never mapped: it takes neither focus nor a place on screen.
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->show();
    QApplication::processEvents();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    box->grab().toImage().save(&png, "PNG");
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(png.data());
    return 0;
}
