// The headless Wayland desktop, the game on it, and the helpers that drive and read it.
#include "wayland_desktop.h"

#include "../e2e/desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wayland {

namespace {

// Builds a throwaway desktop under one temporary folder: it copies the programs in, starts sway
// with an environment cut off from the test's session, and then runs the game, swaymsg, grim and
// the input tool as its clients. Each program goes through launch(), which drops root and ties the
// child's life to the test; run() adds waiting and collects the output. start() must succeed
// first, since it finds the sockets that clientEnvironment() hands to the clients. stop() ends the
// game before the compositor and then carries the sanitizer reports out of the folder.
const QString kUser = QStringLiteral("nobody");

// What the desktop's programs must not inherit from the test's own session.
const char* const kSessionVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                         "XDG_RUNTIME_DIR", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS",
                                         "QT_QPA_PLATFORM"};

// The window the compositor shows for the process, in the tree swaymsg prints.
bool findWindow(const QJsonObject& node, qint64 pid, bool floating, Window* window)
{
    // Both conditions are needed: other nodes of the tree lack an app_id, and other clients have
    // another pid.
    if (node.value(QStringLiteral("pid")).toInteger() == pid
        && node.contains(QStringLiteral("app_id"))) {
        const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
        auto at = [&r](const char* key) { return r.value(QLatin1String(key)).toInt(); };
        window->appId = node.value(QStringLiteral("app_id")).toString();
        window->title = node.value(QStringLiteral("name")).toString();
        window->rect = QRect(at("x"), at("y"), at("width"), at("height"));
        window->floating = floating;
        return true;
    }
    for (const char* key : {"nodes", "floating_nodes"}) {
        // Floating is inherited downwards, so a window nested in a floating container counts as
        // floating too.
        const bool inFloating = floating || qstrcmp(key, "floating_nodes") == 0;
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            if (findWindow(child.toObject(), pid, inFloating, window))
                return true;
    }
    return false;
}

} // namespace

Desktop::Desktop()
{
    // sway will not run as root: the desktop then runs as the unprivileged user.
    switchUser_ = ::geteuid() == 0;
    // Without root these ids stay, and the desktop runs as the test's own user. With root and no
    // such user, uid_ stays 0, which start() refuses.
    uid_ = ::geteuid();
    gid_ = ::getegid();
    if (switchUser_) {
        if (const passwd* user = ::getpwnam(kUser.toLocal8Bit().constData())) {
            uid_ = user->pw_uid;
            gid_ = user->pw_gid;
        }
    }
}

Desktop::~Desktop()
{
    // Members are destroyed after this body, so the processes are stopped before root_ removes the
    // folder they work in.
    stop();
}

bool Desktop::makeDir(const QString& path) const
{
    const QByteArray native = QFile::encodeName(path);
    // The chmod sets the mode whatever the umask left. For a test without root the chown names its
    // own ids.
    return QDir().mkpath(path) && ::chmod(native.constData(), 0700) == 0
        && ::chown(native.constData(), uid_, gid_) == 0;
}

std::unique_ptr<QProcess> Desktop::launch(const QString& program, const QStringList& args,
                                          const QProcessEnvironment& env,
                                          const QString& workingDir,
                                          QProcess::ProcessChannelMode channels) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(channels);
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
    process->setProgram(program);
    process->setArguments(args);
    process->setProcessEnvironment(env);
    // Copied to locals so that the lambda below captures plain values and not `this`.
    const bool switchUser = switchUser_;
    const uid_t uid = uid_;
    const gid_t gid = gid_;
    // The compositor, asked to end when the test program dies, takes its clients with it.
    const int signal = program.endsWith(QStringLiteral("sway")) ? SIGTERM : SIGKILL;
    // Runs in the child before exec. Groups go first, then gid, then uid, because once the uid is
    // dropped the process may no longer change the others. If a step fails the child exits with
    // 126, so the program is not run as root.
    process->setChildProcessModifier([=] {
        if (switchUser
            && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0
                || ::setresuid(uid, uid, uid) != 0))
            ::_exit(126);
        // After the change of user, which clears it.
        ::prctl(PR_SET_PDEATHSIG, signal);
    });
    // Does not wait: a program that cannot be started shows up in the caller's waitForStarted() or
    // waitForFinished().
    process->start();
    return process;
}

QByteArray Desktop::run(const QString& program, const QStringList& args, bool* ok,
                        int timeoutMs) const
{
    auto process = launch(program, args, clientEnvironment());
    // False on a timeout and also when the program never started. QProcess keeps reading the pipes
    // while it waits, so a large output such as a screenshot does not block the program.
    const bool finished = process->waitForFinished(timeoutMs);
    const QByteArray out = process->readAllStandardOutput();
    const QByteArray err = process->readAllStandardError();
    *ok = finished && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!*ok)
        qWarning("%s failed: %s", qPrintable(program), err.constData());
    e2e::stopProcess(process);
    return out;
}

QProcessEnvironment Desktop::clientEnvironment() const
{
    QProcessEnvironment env = baseEnvironment_;
    env.insert(QStringLiteral("HOME"), root_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_.filePath(QStringLiteral("client-run")));
    // An absolute path here is used as it stands, so clients reach the socket in sway-run although
    // their XDG_RUNTIME_DIR is client-run.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    env.insert(QStringLiteral("SWAYSOCK"), ipc_);
    return env;
}

void Desktop::makeBaseEnvironment()
{
    baseEnvironment_ = QProcessEnvironment::systemEnvironment();
    for (const char* name : kSessionVariables)
        baseEnvironment_.remove(QLatin1String(name));
    // Under the sanitizers, every program of the desktop writes its reports where its user
    // may, and reads its suppressions from there; stop() hands the reports on.
    reports_ = root_.filePath(QStringLiteral("reports"));
    // For example, ASAN_OPTIONS of "log_path=/tmp/out/asan:halt_on_error=1" becomes
    // "log_path=<reports>/asan:halt_on_error=1", and reportDirs_ maps "asan" to "/tmp/out".
    // Options with other keys pass through unchanged.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        QStringList options =
            baseEnvironment_.value(QLatin1String(name)).split(u':', Qt::SkipEmptyParts);
        for (QString& option : options) {
            const int eq = option.indexOf(u'=');
            const QString key = option.left(eq);
            const QFileInfo path(option.mid(eq + 1));
            if (key == u"log_path") {
                reportDirs_.insert(path.fileName(), path.absolutePath());
                option = key + u'=' + reports_ + u'/' + path.fileName();
            } else if (key == u"suppressions") {
                const QString copy = reports_ + QStringLiteral("/suppressions-") + path.fileName();
                QFile::copy(path.filePath(), copy);
                ::chown(QFile::encodeName(copy).constData(), uid_, gid_);
                option = key + u'=' + copy;
            }
        }
        // A variable that was unset or empty stays as it was.
        if (!options.isEmpty())
            baseEnvironment_.insert(QLatin1String(name), options.join(u':'));
    }
}

bool Desktop::start(QString* error)
{
    // uid_ is 0 here when the test runs as root and the lookup in the constructor found no user.
    if (!root_.isValid() || uid_ == 0) {
        *error = QStringLiteral("no temporary directory, or no user %1 to run sway as").arg(kUser);
        return false;
    }
    const QByteArray root = QFile::encodeName(root_.path());
    // Only the desktop's user reaches into it, and the test.
    if (::chown(root.constData(), uid_, gid_) != 0) {
        *error = QStringLiteral("the desktop's folder cannot be given to ") + kUser;
        return false;
    }
    for (const char* dir : {"home", "sway-run", "client-run", "bin", "play", "reports"}) {
        if (!makeDir(root_.filePath(QLatin1String(dir)))) {
            *error = QStringLiteral("cannot make %1 for %2").arg(QLatin1String(dir), kUser);
            return false;
        }
    }
    // The programs and the game's files, where the user can reach them whatever the build
    // tree's permissions.
    QStringList copies{QStringLiteral(TOVRASK_BINARY), QStringLiteral(TOVRASK_WL_INPUT)};
    // The high score file is left out, so scores in the run directory do not reach the game under
    // test.
    for (const QFileInfo& file : QDir(QStringLiteral(TOVRASK_RUN_DIR)).entryInfoList(QDir::Files))
        if (file.fileName().compare(QStringLiteral("HISCORE.TXT"), Qt::CaseInsensitive) != 0)
            copies << file.filePath();
    for (const QString& from : copies) {
        const QFileInfo source(from);
        // Executables land in bin/ and the rest in play/, which is the game's working directory.
        const QString to = root_.filePath(
            (source.isExecutable() ? QStringLiteral("bin/") : QStringLiteral("play/"))
            + source.fileName());
        // QFile::copy does not overwrite, so a second start() on the same Desktop fails here.
        if (!QFile::copy(from, to) || ::chown(QFile::encodeName(to).constData(), uid_, gid_) != 0) {
            *error = QStringLiteral("cannot copy ") + from;
            return false;
        }
    }
    // Comes after the folders are made, because the suppressions are copied into reports/.
    makeBaseEnvironment();
    const QString config = root_.filePath(QStringLiteral("sway.conf"));
    // The output's resolution has to equal kWidth by kHeight, which drag() passes to the input
    // tool along with its points.
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write("output HEADLESS-1 resolution 1024x768\n"
                      "xwayland disable\n"
                      "default_border none\n"
                      "default_floating_border none\n")
            < 0) {
        *error = QStringLiteral("cannot write sway's configuration");
        return false;
    }
    // Flushes the text to disk before sway reads it.
    file.close();

    // Set before clientEnvironment() is called, so that SWAYSOCK tells sway where to create its
    // control socket.
    ipc_ = root_.filePath(QStringLiteral("sway-run/ipc.sock"));
    QProcessEnvironment env = clientEnvironment();
    // socket_ is still empty at this point: sway has yet to create the socket.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_.filePath(QStringLiteral("sway-run")));
    // Virtual output, no input devices required and software rendering, so that sway starts on a
    // machine without a screen or GPU.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    sway_ = launch(QStringLiteral("sway"), {QStringLiteral("-c"), config}, env, QString(),
                   QProcess::ForwardedChannels);
    if (!sway_->waitForStarted(5000)) {
        *error = QStringLiteral("sway did not start: ") + sway_->errorString();
        return false;
    }
    // Its Wayland socket and its control socket appear once it takes clients.
    const QDir run(root_.filePath(QStringLiteral("sway-run")));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // Sockets are listed under QDir::System. The pattern keeps "wayland-1" and drops its lock
        // file "wayland-1.lock", which the wildcard alone would match.
        const QStringList sockets =
            run.entryList({QStringLiteral("wayland-*")}, QDir::System).filter(
                QRegularExpression(QStringLiteral("^wayland-\\d+$")));
        if (!sockets.isEmpty() && QFileInfo::exists(ipc_)) {
            socket_ = run.filePath(sockets.first());
            return true;
        }
        // Ends the wait early when sway has exited, rather than sitting out the 10 seconds.
        if (sway_->state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    *error = QStringLiteral("sway never offered its sockets");
    return false;
}

bool Desktop::startGame(QString* error)
{
    QProcessEnvironment env = clientEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    game_ = launch(root_.filePath(QStringLiteral("bin/tovrask")), {}, env,
                   root_.filePath(QStringLiteral("play")), QProcess::ForwardedChannels);
    if (!game_->waitForStarted(5000)) {
        *error = QStringLiteral("the game did not start: ") + game_->errorString();
        return false;
    }
    return true;
}

bool Desktop::gameWindow(Window* window, int timeoutMs, QString* error) const
{
    QElapsedTimer clock;
    clock.start();
    // Also covers a game_ that was never started, which is reported as a game that ended.
    while (game_ && game_->state() == QProcess::Running) {
        bool ok = false;
        const QByteArray tree = run(QStringLiteral("swaymsg"),
                                    {QStringLiteral("-s"), ipc_, QStringLiteral("-r"),
                                     QStringLiteral("-t"), QStringLiteral("get_tree")},
                                    &ok);
        // A window can be in the tree before it has a size, so an empty rectangle means look
        // again.
        if (ok && findWindow(QJsonDocument::fromJson(tree).object(), game_->processId(), false,
                             window)
            && !window->rect.isEmpty())
            return true;
        // Checked after the look, so even a timeout of 0 gets one. A slow swaymsg can stretch the
        // wait beyond timeoutMs.
        if (clock.elapsed() > timeoutMs) {
            *error = QStringLiteral("the compositor shows no window of the game");
            return false;
        }
        game_->waitForFinished(50); // the pause between two looks, ended early by an exit
    }
    *error = QStringLiteral("the game ended before showing its window");
    return false;
}

QImage Desktop::screenshot() const
{
    bool ok = false;
    const QByteArray png = run(QStringLiteral("grim"), {QStringLiteral("-")}, &ok);
    // A failed grim gives a null image, which callers must check for.
    return ok ? e2e::pngImage(png) : QImage();
}

QStringList Desktop::keys(const QString& layout, const QStringList& keys, bool* ok) const
{
    const QByteArray out = run(root_.filePath(QStringLiteral("bin/tovrask-wl-input")),
                               QStringList{QStringLiteral("keys"), layout} + keys, ok);
    // Drops the empty piece after the last newline. A key that typed nothing still has its line,
    // such as "NMLK ".
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

bool Desktop::drag(QPoint from, QPoint to) const
{
    bool ok = false;
    run(root_.filePath(QStringLiteral("bin/tovrask-wl-input")),
        {QStringLiteral("drag"), QString::number(kWidth), QString::number(kHeight),
         QString::number(from.x()), QString::number(from.y()), QString::number(to.x()),
         QString::number(to.y())},
        &ok);
    return ok;
}

bool Desktop::stop()
{
    // The game first, while its compositor still runs, then the compositor.
    bool stopped = true;
    for (std::unique_ptr<QProcess>* process : {&game_, &sway_}) {
        if (!*process)
            continue;
        // Read before the process is stopped, because QProcess reports 0 once it has ended. A
        // process already gone by now therefore counts as stopped.
        const pid_t pid = static_cast<pid_t>((*process)->processId());
        e2e::stopProcess(*process);
        // Signal 0 delivers nothing and just tests for existence; ESRCH means that no such process
        // is left.
        stopped = stopped && (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH));
    }
    // The game's sanitizer reports, where the sanitized test run looks for them.
    if (!reports_.isEmpty()) {
        // Read after both processes are stopped, since a sanitizer may write its report as the
        // program exits.
        const QDir reports(reports_);
        // With the prefix "asan" mapped to "/tmp/out", the report "asan.1234" is copied to
        // "/tmp/out/wayland-asan.1234".
        for (auto it = reportDirs_.cbegin(); it != reportDirs_.cend(); ++it)
            for (const QString& name : reports.entryList({it.key() + QStringLiteral(".*")},
                                                         QDir::Files))
                QFile::copy(reports.filePath(name),
                            it.value() + QStringLiteral("/wayland-") + name);
        // Makes a second call, such as the destructor's after an explicit stop(), skip the
        // copying.
        reports_.clear();
    }
    return stopped;
}

} // namespace wayland
