// The private X display, the game on it, and the helpers that drive and read it.
#include "desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace e2e {

namespace {

// Blocks the calling thread, and no Qt events are handled meanwhile; the polling loops below use
// it between two looks.
void pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

// Gives the two coordinates as two words, since the callers split their whole command line at
// spaces: QPoint(120, 45) becomes "120 45" and reaches xdotool as two arguments.
QString pointArgs(QPoint p)
{
    return QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y());
}

} // namespace

// Takes the owning pointer itself and leaves it null, so a second call does nothing. A process
// that ignores the request to end is killed after 3 s, and the call can last about 6 s.
void stopProcess(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

Desktop::Desktop() = default;

// The claim on the display is a bare file descriptor that no member's destructor would close, and
// openbox has to go before its server, so stop() is called here.
Desktop::~Desktop()
{
    stop();
}

// Returns as soon as the start is asked for; the caller owns the process and has to call
// waitForStarted to learn whether it runs. An empty `workingDir` leaves the child in the test's
// own directory.
std::unique_ptr<QProcess> Desktop::launch(const QString& program, const QStringList& args,
                                          const QProcessEnvironment& env,
                                          const QString& workingDir, OnTestDeath onDeath) const
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(args);
    process->setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
#ifdef Q_OS_LINUX
    // A test program that crashes or is killed by CTest's timeout takes its children with it.
    const int signal = onDeath == OnTestDeath::Terminate ? SIGTERM : SIGKILL;
    // Runs in the child between fork and exec, so the setting is in place before the program
    // begins. The kernel ties it to the thread that started the child: a launch from a thread that
    // ends early would end the child too.
    process->setChildProcessModifier([signal] { ::prctl(PR_SET_PDEATHSIG, signal); });
#endif
    process->start();
    return process;
}

// Brings up the server, then openbox, and returns true once openbox manages the screen. The two
// minutes are checked between attempts only, so the last attempt can run past them.
bool Desktop::start(QString* error)
{
    if (!home_.isValid()) {
        *error = QStringLiteral("no temporary directory for HOME");
        return false;
    }
    // The same directory serves as XDG_RUNTIME_DIR, which has to be open to its owner alone.
    QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    QString why;
    // A display that no other run has claimed; a start that fails (a server of someone else's on
    // that number) is tried again for a while, on the next number free.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 120000) {
        if (startServer(&why)) {
            // Comes after startServer because environment() puts `display_` into DISPLAY, and that
            // is set only once the server has answered.
            openbox_ = launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                              environment());
            // An openbox that cannot be run at all ends the whole start, unlike a server that
            // fails or a slow takeover, which are tried again.
            if (!openbox_->waitForStarted(5000)) {
                *error = QStringLiteral("openbox did not start: ") + openbox_->errorString();
                stop();
                return false;
            }
            if (waitForWindowManager(20000))
                return true;
            // A machine loaded with other suites may keep openbox from the screen for long: the
            // desktop is made again.
            why = QStringLiteral("openbox did not take over display ") + display_;
            stop();
            continue;
        }
        pause(500);
    }
    *error = QStringLiteral("no X server started (%1)").arg(why);
    return false;
}

namespace {

// The displays the tests' desktops claim among themselves, above those a session of a person
// takes, and above those a plain "Xvfb -displayfd" picks, which starts from the lowest free.
constexpr int kFirstDisplay = 100;
// With the first number at 100, the range is 100 to 499.
constexpr int kDisplays = 400;

// Claims a display number for this process: a lock on /tmp/tovrask-display-N.lock, which the
// system drops however the process ends. The X server alone cannot keep two runs apart: a test
// that runs Wine in a network namespace of its own has abstract sockets of its own, so there a
// server asked to pick a free display (-displayfd) takes one that a server outside holds.
int claimDisplay(int* number)
{
    // Takes the first number that passes both tests below and returns the descriptor that holds
    // its lock. The caller has to keep it open for as long as the display is in use.
    for (int n = kFirstDisplay; n < kFirstDisplay + kDisplays; ++n) {
        // The lock file an X server keeps for its own display; such a number is passed over
        // without making a claim file for it.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QByteArray path = QStringLiteral("/tmp/tovrask-display-%1.lock").arg(n).toLocal8Bit();
        // O_CLOEXEC keeps the descriptor out of the programs launched later. A child that
        // inherited it would hold the lock after the test itself had ended.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        // Does not wait for a lock held elsewhere: when another test holds 100 and 101 is free,
        // the loop goes on and returns with 101.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            *number = n;
            return fd;
        }
        ::close(fd);
    }
    // All the numbers are taken or could not be opened; `number` is left as it was.
    return -1;
}

} // namespace

// On success both `display_` and the claim are held until stop(). On failure the claim is given
// back and `xvfb_` is null, so start can simply call this again.
bool Desktop::startServer(QString* error)
{
    // Not environment(), which would name a display that does not exist yet.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    int number = 0;
    displayClaim_ = claimDisplay(&number);
    if (displayClaim_ < 0) {
        *error = QStringLiteral("no display number free to claim");
        return false;
    }
    // -displayfd 1: the server writes its display's number to standard output once it accepts
    // clients.
    xvfb_ = launch(QStringLiteral("Xvfb"),
                   {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-dpi"),
                    QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-displayfd"), QStringLiteral("1")},
                   env);
    // Gives the claim back. Each path that has launched a server drops `xvfb_` first, so the
    // number is not offered to others while this server still runs.
    const auto fail = [this] {
        ::close(displayClaim_);
        displayClaim_ = -1;
        return false;
    };
    if (!xvfb_->waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb did not start: ") + xvfb_->errorString();
        xvfb_.reset();
        return fail();
    }
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 100 ms, so a server that exits early is noticed long before the 10 s are
    // over.
    while (clock.elapsed() < 10000) {
        if (xvfb_->waitForReadyRead(100))
            out += xvfb_->readAllStandardOutput();
        // The output can arrive in pieces, and only the newline tells that the number is whole:
        // "10" followed by "1\n" is display 101, not 10.
        if (out.contains('\n')) {
            bool ok = false;
            const int shown = out.trimmed().toInt(&ok);
            // The server was given its number on the command line, so a different one is as much a
            // failure as text that is no number.
            if (!ok || shown != number) {
                *error = QStringLiteral("Xvfb wrote no display number: ")
                         + QString::fromLocal8Bit(out.trimmed());
                stopProcess(xvfb_);
                return fail();
            }
            display_ = QStringLiteral(":%1").arg(number);
            return true;
        }
        // Looked at after the output, so a number already written counts first. The end of the
        // error output, at most 200 characters, becomes the reason start reports.
        if (xvfb_->state() == QProcess::NotRunning) {
            *error = QString::fromLocal8Bit(xvfb_->readAllStandardError()).trimmed().right(200);
            xvfb_.reset();
            return fail();
        }
    }
    *error = QStringLiteral("Xvfb did not become ready");
    stopProcess(xvfb_);
    return fail();
}

// A window manager sets this property on the root window when it takes over. A started openbox is
// not enough, as Game::focus needs a manager that answers activation requests.
bool Desktop::waitForWindowManager(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        bool ok = false;
        const QByteArray out = run(QStringLiteral("xprop"),
                                   {QStringLiteral("-root"),
                                    QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                   &ok);
        // Looks at the text as well as the exit status, because xprop can end normally when the
        // property is not there.
        if (ok && out.contains("window id"))
            return true;
        pause(50);
    }
    return false;
}

// Ends openbox before the server it is a client of, and the claim goes last. Works on a desktop
// that is half started or already stopped, which start relies on between attempts.
void Desktop::stop()
{
    stopProcess(openbox_);
    stopProcess(xvfb_);
    display_.clear();
    // The number is free again once its server has gone.
    if (displayClaim_ >= 0)
        ::close(displayClaim_);
    displayClaim_ = -1;
}

// Starts from the test's own environment and replaces what would tie a program to the person's
// session. Before start() has succeeded, DISPLAY is empty here.
QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
    // A server that does not exist: no sound device, so no cue is played and none fails.
    env.insert(QStringLiteral("PULSE_SERVER"),
               QStringLiteral("unix:") + home_.path() + QStringLiteral("/no-sound-server"));
    // Scaling taken over from the session would change the window's size, and Game::start counts
    // on a play area of exactly 485 pixels.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
    // A Qt program could otherwise choose another platform from the session's variables, and the X
    // tools would not find its window.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// Blocks until the program ends or the time is up. Whatever it wrote is returned even after a
// failure, so a caller that must tell the two apart passes `ok`; null is allowed.
QByteArray Desktop::run(const QString& program, const QStringList& args, bool* ok,
                        int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, args);
    // When the program cannot be started, the second wait is skipped and `timeoutMs` is not spent.
    const bool finished = process.waitForStarted(5000) && process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// Has ImageMagick's import write the root window, thus the whole screen, to standard output; a
// null image when that fails.
QImage Desktop::screenshot() const
{
    bool ok = false;
    const QByteArray png = run(QStringLiteral("import"),
                               {QStringLiteral("-window"), QStringLiteral("root"),
                                QStringLiteral("png:-")},
                               &ok);
    return ok ? pngImage(png) : QImage();
}

// Keeps a reference to the desktop, which has to outlive the game.
Game::Game(const Desktop& desktop)
    : desktop_(desktop), program_(QStringLiteral(TOVRASK_BINARY)),
      filesDir_(QStringLiteral(TOVRASK_RUN_DIR))
{
}

// A second game in the first one's run directory. Only the path is taken over, so that directory
// has to last as long as this game needs it.
Game::Game(const Desktop& desktop, const Game& first)
    : desktop_(desktop), program_(first.program_), args_(first.args_),
      filesDir_(first.filesDir_), sharedRunDir_(first.runDir())
{
}

void Game::setProgram(const QString& program, const QStringList& args, const QString& filesDir)
{
    program_ = program;
    args_ = args;
    filesDir_ = filesDir;
}

Game::~Game()
{
    stop();
}

bool Game::start(QString* error)
{
    // A game that shares a directory does not use its own temporary one, so that one is not
    // checked.
    if (sharedRunDir_.isEmpty() && !runDir_.isValid()) {
        *error = QStringLiteral("no temporary run directory");
        return false;
    }
    // The staged run directory, all but the hall-of-fame file.
    const QDir staged(filesDir_);
    for (const QFileInfo& file : staged.entryInfoList(QDir::Files)) {
        if (file.fileName().compare(QStringLiteral("HISCORE.TXT"), Qt::CaseInsensitive) == 0)
            continue;
        // QFile::copy does not overwrite. A second start, or a game in a shared directory,
        // therefore keeps the files an earlier run left there.
        QFile::copy(file.filePath(), QDir(runDir()).filePath(file.fileName()));
    }
    QProcessEnvironment env = desktop_.environment();
    // Inserted last, so a value set for this game wins over the desktop's.
    env.insert(extraEnvironment_);
    process_ = desktop_.launch(program_, args_, env, runDir());
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    if (!process_->waitForStarted(5000)) {
        *error = QStringLiteral("the game did not start: ") + process_->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        // The pattern is anchored at both ends, so a longer title that merely contains the word
        // does not match.
        const QStringList ids = visibleWindows(QStringLiteral("^Tovrask$"));
        if (!ids.isEmpty()) {
            // Taken as the main window from here on; waitForDialog treats every other window of
            // the same title as a dialog.
            window_ = ids.first();
            QPoint origin;
            // A window that has gone or has no size yet is not an error; the loop looks again.
            if (geometry(window_, &origin, &clientSize_)) {
                // The window is the menu bar over the 485-pixel-high play area.
                menuBarHeight_ = clientSize_.height() - 485;
                // The screen position of the play area's top left corner. With the window at (10,
                // 30) and a height of 510, the menu bar is 25 high and this is (10, 55).
                central_ = origin + QPoint(0, menuBarHeight_);
                return true;
            }
        }
        // Reports a game that has ended at once instead of waiting out the 15 s.
        if (process_->state() == QProcess::NotRunning) {
            *error = QStringLiteral("the game ended before showing its window");
            return false;
        }
        pause(50);
    }
    *error = QStringLiteral("no visible window titled Tovrask within 15 s");
    return false;
}

void Game::stop()
{
    stopProcess(process_);
}

bool Game::running() const
{
    return process_ && process_->state() == QProcess::Running;
}

// xdotool prints one window id per line. The exit status is not looked at, so a search without a
// match simply gives an empty list.
QStringList Game::visibleWindows(const QString& namePattern) const
{
    const QByteArray out = desktop_.run(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), namePattern});
    return QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Reads the numbers out of xwininfo's text. False when the tool fails, as for a window that is
// gone, or when the size is not positive.
bool Game::geometry(const QString& id, QPoint* origin, QSize* size) const
{
    bool ok = false;
    const QString out = QString::fromLocal8Bit(
        desktop_.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &ok));
    if (!ok)
        return false;
    // Takes the first match, with case respected, so "Width" is not found in "Border width". A
    // field that is missing gives -1, which the size test at the end rejects.
    auto field = [&out](const char* name) {
        const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const auto m = re.match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    *origin = QPoint(field("Absolute upper-left X"), field("Absolute upper-left Y"));
    *size = QSize(field("Width"), field("Height"));
    return size->width() > 0 && size->height() > 0;
}

// With --sync, xdotool returns only once the window is active, so a key sent next goes to it.
void Game::focus() const
{
    desktop_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window_});
}

// The key goes to whichever window has the focus, hence the activation first; --clearmodifiers
// lifts modifiers that are held down, so they do not mix with `keys`.
void Game::key(const QString& keys) const
{
    focus();
    desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    pause(100);
}

// Like key(), for a window other than the main one, such as an id from waitForDialog.
void Game::keyToWindow(const QString& id, const QString& keys) const
{
    desktop_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    pause(100);
}

// For the screen point (120, 45) the arguments are mousemove, 120, 45, click and 1. The window is
// not activated first.
void Game::click(QPoint at) const
{
    const QPoint p = screen(at);
    desktop_.run(QStringLiteral("xdotool"),
                 QStringLiteral("mousemove %1 click 1").arg(pointArgs(p)).split(QLatin1Char(' ')));
    pause(100);
}

void Game::doubleClick(QPoint at) const
{
    const QPoint p = screen(at);
    desktop_.run(QStringLiteral("xdotool"),
                 QStringLiteral("mousemove %1 click --repeat 2 --delay 100 1")
                     .arg(pointArgs(p))
                     .split(QLatin1Char(' ')));
    // Past the double-click interval, so the next press starts afresh.
    pause(450);
}

void Game::drag(QPoint from, QPoint to) const
{
    const QPoint a = screen(from);
    const QPoint b = screen(to);
    // A stop on the way, so the pointer moves with the button down before it reaches the target:
    // from (100, 100) to (200, 140) it passes (150, 120).
    const QPoint mid = (a + b) / 2;
    desktop_.run(QStringLiteral("xdotool"),
                 QStringLiteral("mousemove %1 mousedown 1 mousemove %2 mousemove %3 mouseup 1")
                     .arg(pointArgs(a), pointArgs(mid), pointArgs(b))
                     .split(QLatin1Char(' ')));
    // The next press is lost when it follows a drop too closely.
    pause(60);
}

void Game::hover(QPoint at) const
{
    desktop_.run(QStringLiteral("xdotool"),
                 QStringLiteral("mousemove %1").arg(pointArgs(screen(at))).split(QLatin1Char(' ')));
    pause(100);
}

// Dialogs carry the main window's title, so they are told apart by id alone, which needs a start()
// that succeeded. Looks at least once, even with a timeout of 0; empty when none came.
QString Game::waitForDialog(int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const QString& id : visibleWindows(QStringLiteral("^Tovrask$")))
            if (id != window_)
                return id;
        pause(50);
    } while (clock.elapsed() < timeoutMs);
    return QString();
}

// Searches among windows titled Tovrask only; an id with another title counts as gone at once.
bool Game::waitForWindowGone(const QString& id, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (!visibleWindows(QStringLiteral("^Tovrask$")).contains(id))
            return true;
        pause(50);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

QString Game::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QStringList ids = visibleWindows(titlePattern);
        if (!ids.isEmpty())
            return ids.first();
        // Tested after the search, so one more look is always made after the last pause.
        if (clock.elapsed() >= timeoutMs)
            return QString();
        pause(50);
    }
}

// Only visible windows are searched, so one that is hidden but not closed counts as gone.
bool Game::waitForNoWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (visibleWindows(titlePattern).isEmpty())
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        pause(50);
    }
}

// One pixel format for all images, so they can be compared directly. Data that is not a PNG gives
// a null image.
QImage pngImage(const QByteArray& png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// `name` comes without its extension; an earlier shot of that name is replaced.
QString saveShot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(TOVRASK_E2E_SHOTS));
    const QString path = QStringLiteral(TOVRASK_E2E_SHOTS) + QLatin1Char('/') + name
        + QStringLiteral(".png");
    image.save(path, "PNG");
    return path;
}

// The hyphen is part of the pattern: "menu" removes menu-1.png but leaves menu.png and
// menus-1.png.
void removeShots(const QString& prefix)
{
    QDir dir(QStringLiteral(TOVRASK_E2E_SHOTS));
    for (const QString& name : dir.entryList({prefix + QStringLiteral("-*.png")}, QDir::Files))
        dir.remove(name);
}

} // namespace e2e
