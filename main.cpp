// Tovrask: the application, its main window and the event loop.
#include "game/form1.h"
#include "runtime/dialogs.h"
#include "runtime/mci.h"
#include "runtime/randomdraw.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrask"));
#ifdef TOVRASK_APP_ID
    // The desktop entry the window belongs to, by the name it is installed under.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVRASK_APP_ID));
#endif
    QtDialogs dialogs;
    const auto mci = createSystemMci();
    SystemClock clock;
    Form1 form(dialogs, *mci, clock);
    form.show();
    return app.exec();
}
