// The private X display an end-to-end test plays on (Xvfb and openbox), the game running on it,
// real input through xdotool and screenshots through ImageMagick.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace e2e {

// What a launched program gets when the test program dies: killed outright, or asked to end,
// for a program that must first stop the programs it started itself.
enum class OnTestDeath { Kill, Terminate };

// A display of its own: Xvfb on the first free number of a small range, and a window manager so
// that focus and the window's size hints behave as on a desktop. Everything it started stops
// with it, also when the test program dies.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool start(QString* error);
    void stop();

    QString display() const { return display_; }
    // DISPLAY, a private HOME and XDG_RUNTIME_DIR, and no sound server.
    QProcessEnvironment environment() const;
    // Runs a helper program on this display and returns its standard output.
    QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr,
                   int timeoutMs = 10000) const;
    // The whole screen.
    QImage screenshot() const;

    // Starts a program on this display that stops with the desktop.
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args,
                                     const QProcessEnvironment& env,
                                     const QString& workingDir = QString(),
                                     OnTestDeath onDeath = OnTestDeath::Kill) const;

private:
    bool startServer(QString* error);
    bool waitForWindowManager(int timeoutMs);

    QTemporaryDir home_;
    QString display_;
    // The display's claim, a lock held on a file of /tmp for as long as the server runs (-1: none).
    int displayClaim_ = -1;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> openbox_;
};

// The game, started in a run directory of its own without the staged "HISCORE.TXT" (so a win
// asks for no name), on a display without a sound device (so a missing wave file shows no error).
class Game {
public:
    explicit Game(const Desktop& desktop);
    // A second copy of the game, on `desktop`, that runs in the run directory of `first`.
    Game(const Desktop& desktop, const Game& first);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Variables the game gets on top of the desktop's, from its next start on.
    void addEnvironment(const QProcessEnvironment& extra) { extraEnvironment_.insert(extra); }
    // Another build of the game, from its next start on: `program` with `args` (the Windows
    // build under Wine, say), its run directory filled from `filesDir` instead of the build's.
    void setProgram(const QString& program, const QStringList& args, const QString& filesDir);
    bool start(QString* error);
    void stop();
    bool running() const;

    // The game's current directory. It exists before start(), so a test may put a table of its
    // own in it, and it outlives stop(), so start() again runs the game anew on the same files.
    QString runDir() const { return sharedRunDir_.isEmpty() ? runDir_.path() : sharedRunDir_; }

    QString window() const { return window_; }
    QSize clientSize() const { return clientSize_; }
    // Screen position of the top-left corner of the area below the menu bar.
    QPoint central() const { return central_; }
    int menuBarHeight() const { return menuBarHeight_; }

    // Input, in coordinates of the area below the menu bar.
    void focus() const;
    void key(const QString& keys) const;
    void click(QPoint at) const;
    void doubleClick(QPoint at) const;
    void drag(QPoint from, QPoint to) const;
    void hover(QPoint at) const;

    // Another visible window titled like the main one (a message box): its id, or empty.
    QString waitForDialog(int timeoutMs) const;
    bool waitForWindowGone(const QString& id, int timeoutMs) const;
    // A visible window whose title matches the pattern (one of the game's own windows): its id,
    // or empty; and whether every such window has gone.
    QString waitForWindow(const QString& titlePattern, int timeoutMs) const;
    bool waitForNoWindow(const QString& titlePattern, int timeoutMs) const;
    // Window geometry on screen, from xwininfo.
    bool geometry(const QString& id, QPoint* origin, QSize* size) const;
    // Sends keys to a dialog after giving it the focus.
    void keyToWindow(const QString& id, const QString& keys) const;

private:
    QStringList visibleWindows(const QString& namePattern) const;
    QPoint screen(QPoint at) const { return central_ + at; }

    const Desktop& desktop_;
    QProcessEnvironment extraEnvironment_;
    QString program_;
    QStringList args_;
    QString filesDir_;
    QTemporaryDir runDir_;
    QString sharedRunDir_; // the first copy's, for a second copy of the game
    std::unique_ptr<QProcess> process_;
    QString window_;
    QSize clientSize_;
    QPoint central_;
    int menuBarHeight_ = 0;
};

// Ends a process started by Desktop::launch(): asked first, killed when it does not listen.
void stopProcess(std::unique_ptr<QProcess>& process);

// The picture in PNG bytes a helper program printed, in the format screenshots are compared in;
// null when the bytes are no PNG.
QImage pngImage(const QByteArray& png);
// Saves a screenshot for a person to look at, under the build tree; returns its path.
QString saveShot(const QImage& image, const QString& name);
// Removes the screenshots an earlier run of a test left, so that the folder shows one run.
void removeShots(const QString& prefix);

} // namespace e2e
