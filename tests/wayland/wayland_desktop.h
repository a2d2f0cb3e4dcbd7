// A headless Wayland desktop of its own for an end-to-end test: sway on a virtual screen, run
// as an unprivileged user (sway refuses root), the game on it, real input through the test's
// own virtual keyboard and pointer, screenshots through grim.
#pragma once

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <sys/types.h>

namespace wayland {

// A window as the compositor sees it.
struct Window {
    QString appId;
    QString title;
    QRect rect; // on the screen
    bool floating = false;
};

class Desktop {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The compositor, then the game in a run directory of its own.
    bool start(QString* error);
    bool startGame(QString* error);
    // Stops the game and the compositor, each by its process id; false when one outlived it.
    bool stop();

    // The game's window, once the compositor shows it.
    bool gameWindow(Window* window, int timeoutMs, QString* error) const;
    QImage screenshot() const;
    // Keys by their place, on an xkb layout ("th"): xkb key names, "+" before one for Shift.
    // Returns what each key typed, one "KEY TEXT" line each.
    QStringList keys(const QString& layout, const QStringList& keys, bool* ok) const;
    // A drag with the left button, in screen coordinates.
    bool drag(QPoint from, QPoint to) const;

private:
    QByteArray run(const QString& program, const QStringList& args, bool* ok,
                   int timeoutMs = 10000) const;
    // Runs as the desktop's user, and dies with the test program.
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args,
                                     const QProcessEnvironment& env,
                                     const QString& workingDir = QString(),
                                     QProcess::ProcessChannelMode channels =
                                         QProcess::SeparateChannels) const;
    void makeBaseEnvironment();
    QProcessEnvironment clientEnvironment() const;
    bool makeDir(const QString& path) const;

    QTemporaryDir root_;
    QProcessEnvironment baseEnvironment_; // the test's own, without its session
    uid_t uid_ = 0; // whom every process of the desktop runs as
    gid_t gid_ = 0;
    bool switchUser_ = false;
    QString socket_;   // the compositor's Wayland socket, an absolute path
    QString ipc_;      // its control socket, for swaymsg
    QString reports_;  // where the game's sanitizer reports go, if it has any
    QHash<QString, QString> reportDirs_; // a report's name prefix -> where the run collects it
    std::unique_ptr<QProcess> sway_;
    std::unique_ptr<QProcess> game_;
};

} // namespace wayland
