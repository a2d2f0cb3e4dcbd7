// The one table from picture ids to the game's resource files.
#include "runtime/resources.h"

#include <QString>

namespace {
QPixmap load(const QString& name)
{
    return QPixmap(QStringLiteral(":/pictures/") + name);
}
} // namespace

QPixmap LoadResPicture(int id)
{
    switch (id) {
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 21: case 22: case 23: case 24:
        return load(QString::number(id) + QStringLiteral(".xpm"));
    default:
        return QPixmap();
    }
}

QPixmap LoadFighterPicture() { return load(QStringLiteral("fighter.xpm")); }
QPixmap LoadTitlePicture() { return load(QStringLiteral("title.xpm")); }

QIcon LoadAppIcon()
{
    QIcon icon;
    icon.addPixmap(load(QStringLiteral("icon48.xpm")));
    return icon;
}
