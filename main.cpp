// Tovrask: the application, its main window and the event loop.
#include "game/form1.h"
#include "runtime/dialogs.h"
#include "runtime/language.h"
#include "runtime/mci.h"
#include "runtime/playfolder.h"
#include "runtime/randomdraw.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
#ifdef Q_OS_WIN
    // The installer and the uninstaller find a running game by this name, and ask the player to
    // close it before they replace or remove its files; Windows drops it when the game ends.
    CreateMutexW(nullptr, FALSE, L"Tovrask");
#endif
    // On X11 the application's name is the class of the window's WM_CLASS, by which docks match
    // the window to its desktop entry: the entry's StartupWMClass says the same.
    QApplication::setApplicationName(QStringLiteral("Tovrask"));
#ifdef TOVRASK_APP_ID
    // The desktop entry the window belongs to, by the name it is installed under: on Wayland it is
    // the window's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVRASK_APP_ID));
#endif
    if (!enterPlayFolder())
        return 1;
    // The player's folder holds the language chosen last; the first window opens in it.
    language::applySaved();
    QtDialogs dialogs;
    const auto mci = createSystemMci();
    SystemClock clock;
    Form1 form(dialogs, *mci, clock);
    form.show();
    return app.exec();
}
