// The play folder on Windows: a portable copy's own, or the installed copy's of the player's own.
#include "runtime/playfolder.h"

#ifdef _WIN32

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {

// What the installer puts beside the program of an installed copy.
const QString kInstalledMarker = QStringLiteral("tovrask.installed");

// The files every player's folder starts from.
const QStringList kPlayerFiles = {QStringLiteral("start.wav"), QStringLiteral("guess.wav"),
                                  QStringLiteral("timeup.wav"), QStringLiteral("exit.wav"),
                                  QStringLiteral("HISCORE.TXT")};

// The result is false on every call, so a caller can show the message and fail in one return
// statement. The box has no owner window and holds the caller until the player closes it.
bool refuse(const QString& thai, const QString& english)
{
    const QString text = thai + QStringLiteral("\n\n") + english;
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Tovrask",
                  MB_OK | MB_ICONERROR);
    return false;
}

// Gives the folder with forward slashes, or an empty string when Windows cannot name it;
// enterPlayFolder tests for the empty one.
QString roamingAppData()
{
    // Starts as null because it is freed whether or not the call succeeds, and CoTaskMemFree
    // accepts null.
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return folder;
}

// A file that cannot be opened counts as different, so needsCopy then asks for a fresh copy.
bool sameContents(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    // Sizes go first: files of different length are told apart without reading either.
    return first.size() == second.size() && first.readAll() == second.readAll();
}

// Whether the player's copy of a file is to be made from the installed one.
bool needsCopy(const QString& name, const QString& installed, const QString& player)
{
    if (!QFileInfo::exists(player))
        return true;
    // Only cues are refreshed. HISCORE.TXT fails the suffix test, so once it exists it is left
    // alone.
    return name.endsWith(QStringLiteral(".wav")) && !sameContents(installed, player);
}

// Copies beside, then renames over: a half-copied file never stands under the real name.
bool copyInto(const QString& installed, const QString& player, const QString& folder,
              const QString& name)
{
    // The part file lies in the target's own folder, so the move is a rename within one volume.
    // The process id keeps two games starting together apart: start.wav in process 1234 becomes
    // ".start.wav.part.1234".
    const QString part = folder + QStringLiteral("/.") + name + QStringLiteral(".part.")
                         + QString::number(::GetCurrentProcessId());
    // QFile::copy does not overwrite, so a leftover of the same name would make the copy fail.
    QFile::remove(part);
    // The copy takes over the installed file's permissions, so write permission is added before
    // the rename; a read-only table could not be saved to later.
    if (QFile::copy(installed, part)
        && QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner | QFile::WriteUser)
        && ::MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(part).utf16()),
                         reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(player).utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    QFile::remove(part);
    return false;
}

} // namespace

// The current directory changes only as the last step, once every file is in place, so a refusal
// leaves it as it was. Needs the QCoreApplication object to exist, for applicationDirPath.
bool enterPlayFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    if (!QFileInfo::exists(program + u'/' + kInstalledMarker)) {
        if (QDir::setCurrent(program))
            return true;
        const QString shown = QDir::toNativeSeparators(program);
        return refuse(QStringLiteral("เข้าโฟลเดอร์ ") + shown + QStringLiteral(" ไม่ได้"),
                      QStringLiteral("Cannot change to the folder ") + shown + u'.');
    }

    const QString base = roamingAppData();
    if (base.isEmpty())
        return refuse(QStringLiteral("หาโฟลเดอร์ข้อมูลของผู้เล่น (AppData) ไม่พบ"),
                      QStringLiteral("Cannot find the player's application data folder (AppData)."));
    const QString folder = base + QStringLiteral("/Tovrask");
    const QString shown = QDir::toNativeSeparators(folder);
    // mkpath also succeeds when the folder is already there, as on every later start.
    if (!QDir().mkpath(folder))
        return refuse(QStringLiteral("สร้างโฟลเดอร์ ") + shown + QStringLiteral(" ไม่ได้"),
                      QStringLiteral("Cannot make the folder ") + shown + u'.');

    // Stops at the first failure and keeps the files already copied; the next start skips those
    // that still match.
    for (const QString& name : kPlayerFiles) {
        const QString installed = program + u'/' + name;
        const QString player = folder + u'/' + name;
        if (!QFileInfo::exists(installed))
            return refuse(QStringLiteral("ไม่พบแฟ้ม ") + QDir::toNativeSeparators(installed)
                              + QStringLiteral(" กรุณาติดตั้งเกมใหม่"),
                          QStringLiteral("The installed file ") + QDir::toNativeSeparators(installed)
                              + QStringLiteral(" is missing; install the game again."));
        if (needsCopy(name, installed, player) && !copyInto(installed, player, folder, name))
            return refuse(QStringLiteral("คัดลอก ") + name + QStringLiteral(" ลงใน ") + shown
                              + QStringLiteral(" ไม่ได้"),
                          QStringLiteral("Cannot copy ") + name + QStringLiteral(" into ") + shown
                              + u'.');
    }
    if (!QDir::setCurrent(folder))
        return refuse(QStringLiteral("เข้าโฟลเดอร์ ") + shown + QStringLiteral(" ไม่ได้"),
                      QStringLiteral("Cannot change to the folder ") + shown + u'.');
    return true;
}

#else

bool enterPlayFolder()
{
    return true;
}

#endif
