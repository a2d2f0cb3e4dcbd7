// A PulseAudio server of the test's own with a null sink.
#include "null_sink_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

// Starts a private PulseAudio daemon in the foreground as a child of the test, with its home,
// runtime folder and log under one directory. The folders must exist before the environment names
// them, and the environment, log file and child hook must be set before start(), which reads them.
void dieWithParent()
{
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

bool startNullSinkServer(QProcess& server, const QString& pulseaudio, const QString& dir,
                         const QString& socket)
{
    const QString home = dir + QStringLiteral("/home");
    const QString runtime = dir + QStringLiteral("/run");
    if (!QDir().mkpath(home) || !QDir().mkpath(runtime))
        return false;
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // An inherited PULSE_SERVER would name the session's server.
    env.remove(QStringLiteral("PULSE_SERVER"));
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.setStandardOutputFile(dir + QStringLiteral("/server.log"), QIODevice::Append);
#ifdef __linux__
    // Runs between fork and exec; the death signal survives the exec.
    server.setChildProcessModifier(dieWithParent);
#endif
    // With -n the default script is skipped, so the modules loaded here are the ones named below.
    server.start(pulseaudio,
                 {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                  QStringLiteral("--use-pid-file=false"), QStringLiteral("-n"),
                  QStringLiteral("--load=module-null-sink sink_name=test_null"),
                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=")
                      + socket});
    return server.waitForStarted(5000);
}
