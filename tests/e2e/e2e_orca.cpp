// The real game under a real screen reader: Debian's Orca on the test's own buses, its speech
// output off, a short game played by keys alone, and what Orca would have said read from its
// debug log ("SPEECH OUTPUT:" lines), in the order it would have said it.
#include "a11y.h"
#include "desktop.h"
#include "session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using namespace e2e;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kOrcaRun = QStringLiteral(TOVRASK_ORCA_RUN);
const QString kFirstName = QStringLiteral("น้ำฝน");
const QString kSecondName = QStringLiteral("Somchai");
const QString kLossText = QStringLiteral("ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน");

// Orca's settings for the test: no speech (with no sound server Orca would wait for
// speech-dispatcher), everything else as Orca ships it. Orca still logs every line it would say.
const char kOrcaSettings[] = R"({
  "general": {"enableSpeech": false, "activeProfile": ["Default", "default"],
              "startingProfile": ["Default", "default"]},
  "pronunciations": {}, "keybindings": {},
  "profiles": {"default": {"profile": ["Default", "default"], "enableSpeech": false}}
})";

// What Orca would have said, line by line, read from its debug file as it grows.
class SpeechLog {
public:
    explicit SpeechLog(QString path) : path_(std::move(path)) {}

    // Everything said so far, without Orca's closing full stop.
    QStringList said() const
    {
        QFile file(path_);
        QStringList out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        static const QRegularExpression line(QStringLiteral("SPEECH OUTPUT: '(.*?)' ?\\{"));
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            QString text = m.captured(1);
            if (text.endsWith(u'.'))
                text.chop(1);
            out << text.trimmed();
        }
        return out;
    }
    bool contains(const QString& text) const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8());
    }
    // Waits for a line said after the first `from` that `match` accepts; its index, or -1.
    int waitFor(int from, const std::function<bool(const QString&)>& match, int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        do {
            const QStringList lines = said();
            for (int i = from; i < lines.size(); ++i)
                if (match(lines[i]))
                    return i;
            QThread::msleep(50);
        } while (clock.elapsed() < timeoutMs);
        return -1;
    }
    int waitFor(int from, const QString& text, int timeoutMs = 5000) const
    {
        return waitFor(from, [&](const QString& l) { return l == text; }, timeoutMs);
    }

private:
    QString path_;
};

} // namespace

class TestE2eOrca : public AccessibleSession {
    Q_OBJECT

private:
    // Starts Orca on the test's buses and waits until it listens to them.
    void startOrca();
    void stopOrca();
    // Types a key and waits for the line Orca says for it; the index of that line.
    int keyAndHear(const QString& key, const QString& expected);
    // The lines said since `from`, for a failure message.
    QString saidSince(int from) const;
    // The hall of fame from the menu, its rows read one at a time by keys ("อันดับ 1: ...").
    void hallOfFameRowsHeard();

    QTemporaryDir orcaDir_;
    std::unique_ptr<QProcess> orca_;
    std::unique_ptr<SpeechLog> log_;
    int seen_ = 0; // the lines already checked

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardGameUnderOrca();
};

void TestE2eOrca::initTestCase()
{
    requireTools({"dbus-daemon"});
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/orca")),
             "Orca is not installed (scripts/deps.sh --test installs it)");
}

void TestE2eOrca::init()
{
    pieceNames_.clear();
    seen_ = 0;
    openDesktop();
    if (QTest::currentTestFailed())
        return;
    bus_ = std::make_unique<AccessibilityBus>(*desktop_);
    QString error;
    QVERIFY2(bus_->start(&error), qPrintable(error));
    startOrca();
    if (QTest::currentTestFailed())
        return;
    // The game comes after Orca: Qt sends only the events that a listener has asked for by then.
    game_->addEnvironment(bus_->clientEnvironment());
    // A hall of fame with names to hear, in UTF-8 behind its byte-order mark.
    {
        QFile table(QDir(game_->runDir()).filePath(QStringLiteral("HISCORE.TXT")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        QByteArray bytes("\xEF\xBB\xBF");
        for (int i = 0; i < 10; ++i)
            bytes += QStringLiteral("\"%1\",\"%2:00\"\r\n")
                         .arg(i == 0 ? kFirstName : i == 1 ? kSecondName : QString())
                         .arg(20 + i)
                         .toUtf8();
        QVERIFY(table.write(bytes) == bytes.size());
    }
    launchGame(QStringLiteral("window-up"));
    if (QTest::currentTestFailed())
        return;
    const AccessibleTree tree = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return !t.isEmpty();
    }, 5000);
    for (int i = 0; i < 8; ++i)
        pieceNames_ << nameAt(tree, layout::slot(i), QStringLiteral("list item"));
    QVERIFY2(!pieceNames_.contains(QString()), qPrintable(tree.dump()));
}

void TestE2eOrca::cleanup()
{
    // What Orca would have said, kept for a person to read, passed or failed.
    if (log_) {
        QDir().mkpath(QStringLiteral(TOVRASK_E2E_SHOTS));
        QFile kept(QStringLiteral(TOVRASK_E2E_SHOTS "/%1-speech.txt")
                       .arg(QLatin1String(QTest::currentTestFunction())));
        if (kept.open(QIODevice::WriteOnly | QIODevice::Truncate))
            kept.write(log_->said().join(u'\n').toUtf8() + '\n');
    }
    stopOrca();
    closeDesktopOnBus();
}

void TestE2eOrca::startOrca()
{
    QVERIFY(orcaDir_.isValid());
    const QString prefs = orcaDir_.filePath(QStringLiteral("prefs"));
    QVERIFY(QDir().mkpath(prefs));
    QFile settings(prefs + QStringLiteral("/user-settings.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(kOrcaSettings);
    settings.close();
    const QString debugFile = orcaDir_.filePath(QStringLiteral("orca-debug.txt"));
    QFile::remove(debugFile);
    log_ = std::make_unique<SpeechLog>(debugFile);
    QProcessEnvironment env = desktop_->environment();
    env.insert(bus_->clientEnvironment());
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    orca_ = desktop_->launch(kPython,
                             {kOrcaRun, QStringLiteral("--debug-file=") + debugFile,
                              QStringLiteral("-u"), prefs},
                             env, orcaDir_.path(), OnTestDeath::Terminate);
    QVERIFY2(orca_->waitForStarted(5000), "Orca did not start");
    QElapsedTimer clock;
    clock.start();
    while (!log_->contains(QStringLiteral("ORCA: Starting registry"))) {
        QVERIFY2(orca_->state() == QProcess::Running,
                 qPrintable(QStringLiteral("Orca ended: ")
                            + QString::fromUtf8(orca_->readAllStandardOutput())));
        QVERIFY2(clock.elapsed() < 20000, "Orca did not get ready");
        QThread::msleep(100);
    }
}

void TestE2eOrca::stopOrca()
{
    if (!orca_)
        return;
    const qint64 pid = orca_->processId();
    stopProcess(orca_);
    orca_.reset();
    // Ended for sure: no process of that id is left.
    QVERIFY2(pid == 0 || !QFile::exists(QStringLiteral("/proc/%1").arg(pid)),
             "Orca outlived the test");
}

QString TestE2eOrca::saidSince(int from) const
{
    return log_->said().mid(from).join(QStringLiteral("\n  "));
}

int TestE2eOrca::keyAndHear(const QString& key, const QString& expected)
{
    game_->key(key);
    const int at = log_->waitFor(seen_, expected);
    if (at < 0) {
        QTest::qFail(qPrintable(QStringLiteral("after %1, Orca did not say \"%2\"; it said:\n  %3")
                                    .arg(key, expected, saidSince(seen_))),
                     __FILE__, __LINE__);
        return -1;
    }
    seen_ = at + 1;
    return at;
}

void TestE2eOrca::keyboardGameUnderOrca()
{
    // A game lost on line 8 by keys alone, as Orca would say it: each placed piece with its cell,
    // then the next cell, and the cell read again later as itself alone; a refused key with its
    // reason; each line's result after its last piece
    // and before the next line's cell, said once; and after the loss's message, why the game
    // ended and the code. No news starts with "notification".
    game_->focus();
    auto empty = [](int line, int cell) {
        return QStringLiteral("แถว %1 ช่อง %2: ว่าง").arg(line).arg(cell);
    };
    const int started = log_->waitFor(0, QStringLiteral("Tovrask frame"), 10000);
    QVERIFY2(started >= 0, qPrintable(saidSince(0)));
    seen_ = started + 1;
    game_->key(QStringLiteral("F2"));
    const int first = log_->waitFor(seen_, empty(1, 1));
    QVERIFY2(first >= 0, qPrintable(saidSince(seen_)));
    seen_ = first + 1;

    // A placed piece: where it went, then where the selection now stands.
    const QString& bram = pieceNames_[0];
    QVERIFY(keyAndHear(QStringLiteral("1"),
                       QStringLiteral("แถว 1 ช่อง 1: %1. %2").arg(bram, empty(1, 2))) >= 0);
    // Read again, by Tab away and back, the cell reads as itself alone: the news was told once.
    QVERIFY(keyAndHear(QStringLiteral("Tab"), QStringLiteral("ยอมแพ้ push button")) >= 0);
    QVERIFY(keyAndHear(QStringLiteral("shift+Tab"), empty(1, 2)) >= 0);
    // A refusal: the piece is already in the line.
    QVERIFY(keyAndHear(QStringLiteral("1"), bram + QStringLiteral(" อยู่ในแถวนี้แล้ว")) >= 0);
    // F2 while the game runs.
    QVERIFY(keyAndHear(QStringLiteral("F2"), QStringLiteral("เกมยังเล่นอยู่ ยอมแพ้ได้ด้วย F4"))
            >= 0);

    // Line 1's last pieces, then its result before line 2's first cell, in one line.
    const QRegularExpression result(QStringLiteral("^แถว (\\d): แดง (\\d) เหลือง (\\d)$"));
    QVERIFY(keyAndHear(QStringLiteral("2"),
                       QStringLiteral("แถว 1 ช่อง 2: %1. %2").arg(pieceNames_[1], empty(1, 3)))
            >= 0);
    QVERIFY(keyAndHear(QStringLiteral("3"),
                       QStringLiteral("แถว 1 ช่อง 3: %1. %2").arg(pieceNames_[2], empty(1, 4)))
            >= 0);
    game_->key(QStringLiteral("4"));
    const QString lastPiece = QStringLiteral("แถว 1 ช่อง 4: ") + pieceNames_[3];
    const int scored = log_->waitFor(seen_, [&](const QString& l) {
        return l.startsWith(lastPiece + QStringLiteral(". แถว 1: "));
    }, 5000);
    QVERIFY2(scored >= 0, qPrintable(saidSince(seen_)));
    const QStringList parts = log_->said()[scored].split(QStringLiteral(". "));
    QCOMPARE(parts.size(), 3);
    const QRegularExpressionMatch m = result.match(parts[1]);
    QVERIFY2(m.hasMatch(), qPrintable(parts[1]));
    QCOMPARE(parts[2], empty(2, 1));
    if (m.captured(2) == u"4")
        QSKIP("the first line found the code (once in 1680 games)");
    seen_ = scored + 1;

    // The same line again on lines 2 to 8 cannot win: eight lines are used.
    for (int line = 2; line <= 8; ++line) {
        for (int cell = 1; cell <= 3; ++cell)
            QVERIFY(keyAndHear(QString::number(cell),
                               QStringLiteral("แถว %1 ช่อง %2: %3. %4")
                                   .arg(line).arg(cell).arg(pieceNames_[cell - 1],
                                                            empty(line, cell + 1))) >= 0);
        if (line < 8) {
            QVERIFY(keyAndHear(QStringLiteral("4"),
                               QStringLiteral("แถว %1 ช่อง 4: %2. แถว %1: %3. %4")
                                   .arg(line).arg(pieceNames_[3], parts[1].section(QStringLiteral(": "), 1),
                                                  empty(line + 1, 1))) >= 0);
        } else {
            game_->key(QStringLiteral("4"));
        }
    }
    // The loss's own message, then, once it is closed, why the game ended and the code.
    const int message = log_->waitFor(seen_, kLossText, 10000);
    QVERIFY2(message >= 0, qPrintable(saidSince(seen_)));
    seen_ = message + 1;
    closeEndingByReturn(QStringLiteral("loss"));
    const QString ending = QStringLiteral("แถว 8 ช่อง 4: %1. แถว 8: %2. ใช้ครบ 8 แถว. รหัสลับ: ")
                               .arg(pieceNames_[3], parts[1].section(QStringLiteral(": "), 1));
    const int told = log_->waitFor(seen_, [&](const QString& l) { return l.startsWith(ending); },
                                   5000);
    QVERIFY2(told >= 0, qPrintable(saidSince(seen_)));
    const QRegularExpression code(
        QStringLiteral("รหัสลับ: ([^,]+), ([^,]+), ([^,]+), ([^.]+)\\. รหัสลับ ช่อง (\\d): (.+)$"));
    const QRegularExpressionMatch c = code.match(log_->said()[told]);
    QVERIFY2(c.hasMatch(), qPrintable(log_->said()[told]));
    QStringList secret;
    for (int i = 1; i <= 4; ++i) {
        QVERIFY2(pieceNames_.contains(c.captured(i)), qPrintable(c.captured(i)));
        secret << c.captured(i);
    }
    QCOMPARE(QSet<QString>(secret.begin(), secret.end()).size(), 4);
    // The focus is on the code: its cell is the one the notice ended on.
    QCOMPARE(c.captured(6), secret[c.captured(5).toInt() - 1]);
    seen_ = told + 1;
    // Digits after the end say so.
    QVERIFY(keyAndHear(QStringLiteral("1"), QStringLiteral("เกมจบแล้ว กด F2 เพื่อเริ่มเล่นใหม่"))
            >= 0);
    hallOfFameRowsHeard();
    if (QTest::currentTestFailed())
        return;

    // Said once: the ending, the code and each line's result are never said again, and no
    // news is heard behind the word "notification".
    const QStringList all = log_->said();
    for (const QString& line : all)
        QVERIFY2(!line.contains(u"notification"), qPrintable(line));
    QCOMPARE(all.filter(QStringLiteral("ใช้ครบ 8 แถว")).size(), 1);
    for (int line = 1; line <= 8; ++line)
        QCOMPARE(all.filter(QStringLiteral("แถว %1: แดง").arg(line)).size(), 1);
}

void TestE2eOrca::hallOfFameRowsHeard()
{
    // After a game the menu's enabled items are เริ่มเล่น, สถิติ..., ทบทวนเกม... and then
    // ประวัติคนเก่ง...; the window opens on ปิด, Tab goes to the first row, Down to the next,
    // each row read alone with its rank, name and time.
    pickGameMenuItem(4);
    const QString window = game_->waitForWindow(QStringLiteral("^ประวัติคนเก่ง$"), 5000);
    QVERIFY2(!window.isEmpty(), "no hall of fame");
    // The keys go to the window once Orca has taken it in and the focus stands on ปิด: a key
    // sent sooner may reach the window before its focus does.
    const int opened = log_->waitFor(seen_, QStringLiteral("ประวัติคนเก่ง dialog"), 10000);
    QVERIFY2(opened >= 0, qPrintable(saidSince(seen_)));
    seen_ = opened + 1;
    const AccessibleTree shown = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return t.focused() && t.focused()->name == u"ปิด";
    }, 5000);
    QVERIFY2(shown.focused() && shown.focused()->name == u"ปิด", qPrintable(shown.dump()));
    QThread::msleep(300);
    const QStringList rows{QStringLiteral("อันดับ 1: %1 20:00").arg(kFirstName),
                           QStringLiteral("อันดับ 2: %1 21:00").arg(kSecondName)};
    const QStringList keys{QStringLiteral("Tab"), QStringLiteral("Down")};
    for (int i = 0; i < rows.size(); ++i) {
        game_->keyToWindow(window, keys[i]);
        const int heard = log_->waitFor(seen_, rows[i]);
        QVERIFY2(heard >= 0, qPrintable(QStringLiteral("\"%1\" not heard:\n  %2")
                                            .arg(rows[i], saidSince(seen_))));
        seen_ = heard + 1;
    }
    game_->keyToWindow(window, QStringLiteral("Escape"));
    QVERIFY(game_->waitForWindowGone(window, 3000));
}

QTEST_GUILESS_MAIN(TestE2eOrca)
#include "e2e_orca.moc"
