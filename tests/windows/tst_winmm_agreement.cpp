// winmm under Wine and our interpreter answer the sound module's commands alike, where it matters.
#include "cue_table.h"

#include "runtime/mci.h"

#include "../support/null_sink_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The outcome the game acts on is whether the answer is zero: a command's success, or no wave
// device at all. Each implementation numbers its errors its own way.
bool isZero(const CueAnswer& a)
{
    return a.result == 0;
}

// Both tables side by side; the rows where the two disagree.
QStringList printSideBySide(const char* title, const std::vector<CueAnswer>& wine,
                            const std::vector<CueAnswer>& ours)
{
    size_t operationWidth = 9, commandWidth = 7;
    for (const auto* answers : {&wine, &ours}) {
        for (const CueAnswer& a : *answers) {
            operationWidth = std::max(operationWidth, a.operation.size());
            commandWidth = std::max(commandWidth, a.command.size());
        }
    }
    const int ow = int(operationWidth), cw = int(commandWidth);
    std::printf("\n%s\n%-*s  %-*s  %6s  %11s  %s\n", title, ow, "operation", cw, "command", "Wine",
                "interpreter", "agree");
    QStringList differences;
    for (size_t i = 0; i < std::max(wine.size(), ours.size()); ++i) {
        const CueAnswer* w = i < wine.size() ? &wine[i] : nullptr;
        const CueAnswer* o = i < ours.size() ? &ours[i] : nullptr;
        const CueAnswer& row = w ? *w : *o;
        const bool agree = w && o && w->operation == o->operation && w->command == o->command
                           && isZero(*w) == isZero(*o);
        std::printf("%-*s  %-*s  %6s  %11s  %s\n", ow, row.operation.c_str(), cw,
                    row.command.c_str(), w ? std::to_string(w->result).c_str() : "-",
                    o ? std::to_string(o->result).c_str() : "-", agree ? "yes" : "NO");
        if (!agree)
            differences << QString::fromStdString(row.operation + ": " + row.command);
    }
    std::fflush(stdout);
    return differences;
}

} // namespace

class TestWinmmAgreement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noServerNoDevice();
    void cueTable();

private:
    // Runs a cue program in the work folder, talking to the sound server at `pulseServer`; its
    // answers, or a failure with what it printed.
    std::vector<CueAnswer> run(const QString& program, const QStringList& arguments,
                               const QString& pulseServer);
    // The same table from winmm under Wine and from our interpreter in a process of its own.
    void runBoth(const char* argument, const QString& pulseServer,
                 std::vector<CueAnswer>& wine, std::vector<CueAnswer>& ours);

    QTemporaryDir dir_;
    QString wine_;
    QString program_;
    QString socket_;
    std::unique_ptr<QProcess> server_;
};

void TestWinmmAgreement::initTestCase()
{
    // Given by the test's registration, which also runs it in Wine's own sandbox.
    wine_ = qEnvironmentVariable("TOVRASK_WINE64");
    program_ = qEnvironmentVariable("TOVRASK_WINMM_CUES");
    const QString cues = qEnvironmentVariable("TOVRASK_CUES_DIR");
    QVERIFY2(!wine_.isEmpty() && !program_.isEmpty() && !cues.isEmpty()
                 && qEnvironmentVariableIsSet("WINEPREFIX"),
             "run through ctest, which starts this in tests/windows/wine_sandbox.sh");
    QVERIFY2(QFile::exists(program_), qPrintable(program_ + QStringLiteral(" was not built")));
    QVERIFY(dir_.isValid());

    // The game's own cues, and one file of each kind that cannot be played.
    for (const char* cue : kCueFiles)
        QVERIFY2(QFile::copy(QDir(cues).filePath(QString::fromLatin1(cue)),
                             dir_.filePath(QString::fromLatin1(cue))),
                 cue);
    QFile text(dir_.filePath(QString::fromLatin1(kTextFile)));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a wave\n");
    text.close();
    QVERIFY(QDir(dir_.path()).mkdir(QString::fromLatin1(kDirectoryFile)));
    QVERIFY(!QFile::exists(dir_.filePath(QString::fromLatin1(kMissingFile))));

    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    QVERIFY2(!pulseaudio.isEmpty() && !pactl.isEmpty(), "pulseaudio or pactl is not installed");
    socket_ = dir_.filePath(QStringLiteral("pulse/pulse.sock"));
    server_ = std::make_unique<QProcess>();
    QVERIFY2(startNullSinkServer(*server_, pulseaudio, dir_.filePath(QStringLiteral("pulse")),
                                 socket_),
             qPrintable(server_->errorString()));
    const auto serverAnswers = [&] {
        QProcess info;
        info.start(pactl, {QStringLiteral("--server=unix:") + socket_, QStringLiteral("info")});
        return info.waitForFinished(5000) && info.exitCode() == 0;
    };
    bool up = false;
    for (int i = 0; i < 100 && !up && server_->state() == QProcess::Running; ++i) {
        up = QFile::exists(socket_) && serverAnswers();
        if (!up)
            QTest::qWait(100);
    }
    QVERIFY2(up, "the null-sink sound server did not come up");
}

void TestWinmmAgreement::cleanupTestCase()
{
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(5000)) {
            server_->kill();
            server_->waitForFinished(2000);
        }
    }
}

std::vector<CueAnswer> TestWinmmAgreement::run(const QString& program,
                                               const QStringList& arguments,
                                               const QString& pulseServer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + pulseServer);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.path());
#ifdef __linux__
    p.setChildProcessModifier(dieWithParent);
#endif
    p.start(program, arguments);
    const bool finished = p.waitForFinished(60000);
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QByteArray out = p.readAllStandardOutput();
    std::vector<CueAnswer> answers;
    const bool ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                    && parseCueAnswers(out.toStdString(), answers) && !answers.empty();
    if (!ok) {
        QTest::qFail(qPrintable(QStringLiteral("%1 %2 gave no table (%3, exit %4):\n%5\n%6")
                                    .arg(program, arguments.join(QLatin1Char(' ')),
                                         finished ? QStringLiteral("finished")
                                                  : QStringLiteral("timed out"))
                                    .arg(p.exitCode())
                                    .arg(QString::fromLocal8Bit(out),
                                         QString::fromLocal8Bit(p.readAllStandardError()))),
                     __FILE__, __LINE__);
        answers.clear();
    }
    return answers;
}

void TestWinmmAgreement::runBoth(const char* argument, const QString& pulseServer,
                                 std::vector<CueAnswer>& wine, std::vector<CueAnswer>& ours)
{
    const QString arg = QString::fromLatin1(argument);
    wine = run(wine_, {program_, arg}, pulseServer);
    ours = run(QCoreApplication::applicationFilePath(), {arg}, pulseServer);
}

void TestWinmmAgreement::noServerNoDevice()
{
    // Without a sound server neither counts a wave device, so PlayWave sends nothing at all.
    std::vector<CueAnswer> wine, ours;
    runBoth("--device-count", dir_.filePath(QStringLiteral("absent.sock")), wine, ours);
    if (QTest::currentTestFailed())
        return;
    const QStringList differences = printSideBySide("No sound server:", wine, ours);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    QCOMPARE(ours.at(0).result, 0ul);
}

void TestWinmmAgreement::cueTable()
{
    // With a null-sink sound server, every command of every cue operation succeeds or fails
    // alike under winmm and under our interpreter; the device count is not zero on either.
    std::vector<CueAnswer> wine, ours;
    runBoth("--cue-table", socket_, wine, ours);
    if (QTest::currentTestFailed())
        return;
    const QStringList differences = printSideBySide("A null-sink sound server:", wine, ours);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    QVERIFY(ours.at(0).result > 0);
}

// The same program, given a cue program's argument, runs the table on our interpreter itself.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (isCueProgramCall(argc, argv)) {
        const std::unique_ptr<Mci> mci = createSystemMci();
        return runCueProgram(*mci, argc, argv);
    }
    TestWinmmAgreement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_winmm_agreement.moc"
