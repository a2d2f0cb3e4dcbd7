// The accessible interfaces of the game's own kinds of widget, installed once each.
#include "runtime/accessible.h"

#include <QList>

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}
