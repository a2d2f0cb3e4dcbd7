// The private accessibility bus of a test display and what the probe reads off it.
#include "a11y.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace e2e {

namespace {

// Debian's interpreter, for Debian's python3-pyatspi: the python3 first on the PATH may be
// another build that has no pyatspi.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kProbe = QStringLiteral(TOVRASK_ATSPI_PROBE);

void pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

// Undoes the probe's escapes in one field: a backslash and n become a newline, a backslash and t a
// tab, and a backslash before another character gives that character. The second character is
// consumed with the backslash, so two backslashes and an n come out as one backslash and a plain
// n. A lone backslash at the end stays. It must run after the line is split, or a tab inside a
// name would look like a field's end.
QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
    }
    return out;
}

// A process that has ended, reaped or not, counts as gone.
bool gone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means that the process has ended and been reaped.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (command) state ...": the command may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // The state letter stands two places past the last parenthesis: in "12 (a) b) Z 1" that
    // parenthesis is at 8 and the Z at 10. A line without one, such as an empty read from a
    // process that ended after the open, counts as gone too.
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Polls until the processes have ended. The test comes before the clock, so an empty list, or
// processes already gone, gives true even with a timeout of 0.
bool allGone(const QList<qint64>& pids, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (std::all_of(pids.begin(), pids.end(), gone))
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
}

} // namespace

// The deepest node in the focused state, as a container may report the state along with the child
// inside it. Among equally deep ones the first wins; null when there is none. The pointer leads
// into nodes_, so it must not outlive the tree.
const AccessibleNode* AccessibleTree::focused() const
{
    const AccessibleNode* found = nullptr;
    for (const AccessibleNode& node : nodes_)
        if (node.has(QStringLiteral("focused")) && (!found || node.depth > found->depth))
            found = &node;
    return found;
}

// The deepest node of the role whose extents hold the point. Unlike focused(), a tie goes to the
// later node: of two at depth 4 that overlap there, the second is returned.
const AccessibleNode* AccessibleTree::at(QPoint screen, const QString& role) const
{
    const AccessibleNode* found = nullptr;
    for (const AccessibleNode& node : nodes_)
        if (node.role == role && node.extents.contains(screen)
            && (!found || node.depth >= found->depth))
            found = &node;
    return found;
}

QList<const AccessibleNode*> AccessibleTree::withRole(const QString& role) const
{
    QList<const AccessibleNode*> found;
    for (const AccessibleNode& node : nodes_)
        if (node.role == role)
            found << &node;
    return found;
}

// Relies on the nodes standing in depth-first order, where a node's descendants follow it directly
// with greater depths. With depths 0, 1, 2, 2, 1 and the node at index 1, it gathers indexes 2 and
// 3 and stops at 4.
QList<const AccessibleNode*> AccessibleTree::inside(const AccessibleNode* node) const
{
    QList<const AccessibleNode*> found;
    // The index comes from pointer arithmetic, so the node must belong to this very tree and not
    // to another reading of it.
    const qsizetype first = node - nodes_.constData() + 1;
    for (qsizetype i = first; i < nodes_.size() && nodes_[i].depth > node->depth; ++i)
        found << &nodes_[i];
    return found;
}

QString AccessibleTree::dump() const
{
    QStringList lines;
    for (const AccessibleNode& node : nodes_)
        lines << QString(node.depth * 2, u' ') + QStringLiteral("%1 \"%2\" [%3]")
                                                     .arg(node.role, node.name,
                                                          node.states.join(u','));
    return lines.join(u'\n');
}

AccessibilityBus::AccessibilityBus(const Desktop& desktop) : desktop_(desktop)
{
}

AccessibilityBus::~AccessibilityBus()
{
    stop();
}

// Just the additions for a program under test, not a whole environment. The address is empty until
// start() has read it and again after stop().
QProcessEnvironment AccessibilityBus::clientEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    // Qt otherwise waits for a desktop setting that says a screen reader is running.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return env;
}

// The whole desktop environment, pointed at this bus. The launcher, the probe and the listener run
// with it, and the address it carries is also what processesOnBus() recognises them by.
QProcessEnvironment AccessibilityBus::probeEnvironment() const
{
    QProcessEnvironment env = desktop_.environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    // The bus is found through the session bus and the display, never a bus of the caller's.
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    // Settings for another interpreter would mislead Debian's.
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    return env;
}

// Brings up the session bus, then the accessibility launcher on it, and returns once the probe
// finds the latter ready. A failure leaves what was already launched running, for stop() or the
// destructor to end. The error pointer must not be null here.
bool AccessibilityBus::start(QString* error)
{
    for (const QString& file : {kPython, kLauncher, kProbe}) {
        if (!QFileInfo(file).isFile()) {
            *error = file + QStringLiteral(" is missing: run scripts/deps.sh --test");
            return false;
        }
    }
    const QString home = desktop_.environment().value(QStringLiteral("HOME"));
    socket_ = home + QStringLiteral("/bus");
    eventsFile_ = home + QStringLiteral("/atspi-events.txt");
    QProcessEnvironment env = desktop_.environment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS",
                             "DBUS_STARTER_BUS_TYPE", "AT_SPI_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    // A socket in the desktop's HOME: no other bus is ever taken for this one, and every
    // process that joins it has this path in its environment.
    sessionBus_ = desktop_.launch(QStringLiteral("dbus-daemon"),
                                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                   QStringLiteral("--address=unix:path=") + socket_,
                                   QStringLiteral("--print-address=1")},
                                  env);
    if (!sessionBus_->waitForStarted(5000)) {
        *error = QStringLiteral("dbus-daemon did not start: ") + sessionBus_->errorString();
        return false;
    }
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // The daemon prints its address as one line, which may arrive in pieces. Short waits let the
    // loop notice the deadline or the daemon's exit.
    while (!out.contains('\n') && clock.elapsed() < 10000
           && sessionBus_->state() == QProcess::Running)
        if (sessionBus_->waitForReadyRead(100))
            out += sessionBus_->readAllStandardOutput();
    address_ = QString::fromLocal8Bit(out).trimmed();
    // A prefix is compared because the daemon adds its guid after the path. Empty output, from a
    // timeout or an early exit, fails here as well.
    if (!address_.startsWith(QStringLiteral("unix:path=") + socket_)) {
        *error = QStringLiteral("the session bus gave no address: ")
            + QString::fromLocal8Bit(sessionBus_->readAllStandardError()).trimmed();
        return false;
    }

    // Killed outright, the launcher would leave its AT-SPI bus running.
    launcher_ = desktop_.launch(kLauncher, {QStringLiteral("--launch-immediately")},
                                probeEnvironment(), QString(), OnTestDeath::Terminate);
    if (!launcher_->waitForStarted(5000)) {
        *error = QStringLiteral("at-spi-bus-launcher did not start: ") + launcher_->errorString();
        return false;
    }
    clock.restart();
    for (;;) {
        int code = -1;
        QString why;
        probe({QStringLiteral("ready")}, &code, &why);
        if (code == 0)
            return true;
        // The deadline is looked at between probes, so a slow probe can carry the wait past ten
        // seconds. A launcher that has ended stops the wait early.
        if (clock.elapsed() > 10000 || launcher_->state() != QProcess::Running) {
            *error = QStringLiteral("the AT-SPI bus launcher never took its name on the session "
                                    "bus: ") + why;
            return false;
        }
        pause(100);
    }
}

bool AccessibilityBus::stop(QString* error)
{
    if (!sessionBus_)
        return true;
    // The registry is started by the AT-SPI bus and left to init, and the session bus starts
    // services of its own: all of them carry this bus's address, and are stopped by their ids.
    QList<qint64> pids = processesOnBus();
    // The session bus was launched with the address variables removed, so the scan cannot find it
    // and its id is added here. A process that is not running has id 0, which must stay out:
    // kill() with 0 signals the test's own process group.
    for (const std::unique_ptr<QProcess>* process : {&listener_, &launcher_, &sessionBus_})
        if (*process && (*process)->processId() > 0 && !pids.contains((*process)->processId()))
            pids << (*process)->processId();
    for (qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    stopProcess(listener_);
    stopProcess(launcher_);
    stopProcess(sessionBus_);
    if (!allGone(pids, 3000)) {
        for (qint64 pid : pids)
            if (!gone(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // SIGKILL takes a moment to show in /proc, hence a second wait; it returns at once when the
    // first one already saw them gone.
    const bool ended = allGone(pids, 2000);
    if (!ended && error) {
        QStringList left;
        for (qint64 pid : pids)
            if (!gone(pid))
                left << QString::number(pid);
        *error = QStringLiteral("still running after SIGKILL: ") + left.join(u' ');
    }
    address_.clear();
    return ended;
}

QList<qint64> AccessibilityBus::processesOnBus() const
{
    QList<qint64> pids;
    // Before start() the mark would be a bare "unix:path=", a prefix of other buses' addresses
    // too, and stop() signals what this returns.
    if (socket_.isEmpty())
        return pids;
    // The match must end at the path's end or at a comma: with a socket /t/bus,
    // "unix:path=/t/bus,guid=1" matches and "unix:path=/t/bus2" does not.
    const QByteArray mark = (QStringLiteral("unix:path=") + socket_).toLocal8Bit();
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid == self || gone(pid))
            continue;
        QFile variables(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!variables.open(QIODevice::ReadOnly))
            continue; // not ours to read, so not started by this test
        for (const QByteArray& variable : variables.readAll().split('\0')) {
            const qsizetype eq = variable.indexOf('=');
            const QByteArray name = variable.left(eq);
            const QByteArray value = variable.mid(eq + 1);
            // The address goes on with ",guid=..." or ends there.
            if ((name == "DBUS_SESSION_BUS_ADDRESS" || name == "DBUS_STARTER_ADDRESS")
                && value.startsWith(mark)
                && (value.size() == mark.size() || value[mark.size()] == ',')) {
                pids << pid;
                // A process may carry both variables; leaving here lists it once.
                break;
            }
        }
    }
    return pids;
}

// Runs the probe to its end, blocking, and returns what it printed. The exit code is -1 when it
// did not start, timed out or crashed. The error text is filled with its warnings even on success,
// so callers judge by the code.
QByteArray AccessibilityBus::probe(const QStringList& args, int* exitCode, QString* error) const
{
    QProcess process;
    process.setProcessEnvironment(probeEnvironment());
    process.start(kPython, QStringList{kProbe} + args);
    const bool finished = process.waitForStarted(5000) && process.waitForFinished(15000);
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (error)
        *error = finished ? QString::fromUtf8(process.readAllStandardError()).trimmed()
                          : QStringLiteral("the probe did not finish: ") + args.join(u' ');
    return process.readAllStandardOutput();
}

// Reads one node a line, tab-separated: depth, role, states, box, name and, optionally,
// description. A box of "10,20,80,24" is x, y, width and height. Malformed lines are skipped, and
// a failed probe gives an empty tree.
AccessibleTree AccessibilityBus::tree(const QString& app, QString* error) const
{
    int code = -1;
    QString why;
    const QByteArray out = probe({QStringLiteral("tree"), app}, &code, &why);
    if (code != 0) {
        if (error)
            *error = code == 3 ? app + QStringLiteral(" is not on the accessibility bus") : why;
        return AccessibleTree();
    }
    QList<AccessibleNode> nodes;
    for (const QString& line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        // value() gives an empty string when the field is missing, so a short line reaches the
        // size check below instead of indexing past the end.
        const QStringList box = f.value(3).split(u',');
        if (f.size() < 5 || box.size() != 4)
            continue;
        AccessibleNode node;
        node.depth = f[0].toInt();
        node.role = f[1];
        node.states = f[2].split(u',', Qt::SkipEmptyParts);
        node.extents = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        node.name = unescape(f[4]);
        node.description = unescape(f.value(5));
        nodes << node;
    }
    return AccessibleTree(std::move(nodes));
}

// Returns the last tree read even when the condition never held, so the caller must check it
// again. The condition is never asked about an empty tree.
AccessibleTree AccessibilityBus::waitForTree(const QString& app,
                                             const std::function<bool(const AccessibleTree&)>& done,
                                             int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        AccessibleTree now = tree(app);
        if ((!now.isEmpty() && done(now)) || clock.elapsed() > timeoutMs)
            return now;
        pause(100);
    }
}

bool AccessibilityBus::listen(QString* error)
{
    // A file left by an earlier listener would already begin with "ready" and pass for the new
    // one.
    QFile::remove(eventsFile_);
    listener_ = desktop_.launch(kPython, {kProbe, QStringLiteral("events"), eventsFile_},
                                probeEnvironment());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && listener_->state() != QProcess::NotRunning) {
        QFile file(eventsFile_);
        if (file.open(QIODevice::ReadOnly) && file.readAll().startsWith("ready\n"))
            return true;
        pause(50);
        // Without an event loop, QProcess learns of the listener's exit only in a wait call; this
        // one does not block, and keeps state() current for the loop.
        listener_->waitForFinished(0);
    }
    QFile warnings(eventsFile_ + QStringLiteral(".err"));
    *error = QStringLiteral("the event listener did not start: ")
        + QString::fromUtf8(listener_->readAllStandardError()).trimmed();
    if (warnings.open(QIODevice::ReadOnly))
        *error += u' ' + QString::fromUtf8(warnings.readAll()).trimmed();
    return false;
}

QList<AccessibleEvent> AccessibilityBus::events() const
{
    QList<AccessibleEvent> heard;
    QFile file(eventsFile_);
    if (!file.open(QIODevice::ReadOnly))
        return heard;
    QByteArray bytes = file.readAll();
    // A line still being written is read next time.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        // The opening "ready" line has a single field and drops out here.
        if (f.size() == 4)
            heard.append({f[0], f[1].toInt(), f[2], unescape(f[3])});
    }
    return heard;
}

// Searches everything heard since listen(), so an event from before this call matches as well.
bool AccessibilityBus::waitForEvent(const std::function<bool(const AccessibleEvent&)>& match,
                                    int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QList<AccessibleEvent> heard = events();
        if (std::any_of(heard.begin(), heard.end(), match))
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
}

} // namespace e2e
