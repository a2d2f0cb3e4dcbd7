// Draws, with the game's own code and toolkit on the test display, what the hall-of-fame steps
// should show: the window Form2 holding the ten names and times it is given, or the name prompt
// for a time. Prints "x y w h" of the part to compare (the frame of the table, the prompt's
// text), a line feed, then that part as PNG.
#include "hiscore/form2.h"
#include "runtime/dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

int print(QWidget& window, const QRect& part)
{
    // Laid out as when shown, but never mapped: it takes neither focus nor a place on screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QApplication::processEvents();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    window.grab(part).toImage().save(&png, "PNG");
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(QStringLiteral("%1 %2 %3 %4\n").arg(part.x()).arg(part.y()).arg(part.width())
                  .arg(part.height()).toLatin1());
    out.write(png.data());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrask"));
    const QStringList args = QApplication::arguments();
    if (args.size() == 2 + 2 * kHiScoreEntries && args[1] == u"form2") {
        // Created where there is no table, so its load leaves every label empty; then the labels
        // get the texts the test expects, not what the game's own reading would make of a file.
        QTemporaryDir empty;
        if (!empty.isValid() || !QDir::setCurrent(empty.path()))
            return 1;
        Form2 window;
        for (int i = 0; i < kHiScoreEntries; ++i) {
            window.Label3[i]->setText(args[2 + 2 * i]);
            window.Label4[i]->setText(args[3 + 2 * i]);
        }
        return print(window, window.Frame1->geometry());
    }
    if (args.size() == 3 && args[1] == u"input") {
        // As the game's input box: the title, the prompt, an empty answer.
        const std::unique_ptr<QInputDialog> box =
            makeInputBox(nullptr, args[2], QStringLiteral("Tovrask"));
        box->adjustSize();
        auto* label = box->findChild<QLabel*>();
        if (!label)
            return 1;
        box->setAttribute(Qt::WA_DontShowOnScreen);
        box->show();
        QApplication::processEvents();
        return print(*box, label->geometry());
    }
    return 2;
}
