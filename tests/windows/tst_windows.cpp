// The Windows build of the game as a player on Windows meets it, run under Wine on an X display
// of its own: the window's layout and border, a whole game won by keys with the name saved in the
// same bytes as the Linux build saves it, a Thai table on a system not set to Thai, the cues
// heard on a sound server, and the installer's install, upgrade and uninstall.
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include "../support/monitor_samples.h"
#include "../support/null_sink_server.h"

#include "hiscore/hiscore_file.h"
#include "runtime/wavefile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace e2e;

namespace {

const QString kDist = QStringLiteral(TOVRASK_WIN_DIST);
const QString kSetup = QStringLiteral(TOVRASK_WIN_SETUP);
const QString kFormTitle = QStringLiteral("ประวัติคนเก่ง");
// The table both systems start from: Thai names (tone marks, sara am, a vowel below), one Latin
// name and one in typographic quotes, in code page 874, 10:00 to 19:00.
const QString kThaiTable = QStringLiteral(TOVRASK_WIN_FIXTURES "/thai_table.txt");
// Where "ปิด" stands in the hall of fame, in pixels of its client area.
constexpr QPoint kCloseButton(62 + 32, 230 + 12);
// Window styles of winuser.h.
constexpr quint32 kThickFrame = 0x00040000;
constexpr quint32 kMaximizeBox = 0x00010000;
constexpr quint32 kMinimizeBox = 0x00020000;
constexpr quint32 kSysMenu = 0x00080000;
constexpr quint32 kCaption = 0x00C00000;

// Wine takes the system's ANSI code page from the locale it starts in: 1252 for C (as for
// English), as on a Windows set to a Western language. C.UTF-8 is there on every Debian, and
// its UTF-8 carries a Thai argument into Wine unharmed.
QProcessEnvironment westernLocale()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

// Copies the portable folder `from` (the program, its DLLs and plug-in folders, the cues and,
// `withTable`, its starter HISCORE.TXT) into the folder `to`.
bool copyPortableFolder(const QString& from, const QString& to, bool withTable)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(from).relativeFilePath(file);
        if (!withTable && relative.compare(QStringLiteral("HISCORE.TXT"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = to + u'/' + relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())
            || (!QFile::exists(target) && !QFile::copy(file, target)))
            return false;
    }
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

HiScoreTable tableOf(const QString& path)
{
    return parseHiScore(readAll(path)).table;
}

QString describe(const HiScoreTable& table)
{
    QStringList rows;
    for (const HiScoreEntry& e : table)
        rows << e.Name + u'|' + e.Time;
    return rows.join(QStringLiteral("; "));
}

// A win's entry as the game makes it: in the tenth's place, then sorted by time.
HiScoreTable entered(HiScoreTable table, const QString& name, const QString& time)
{
    table[kHiScoreEntries - 1] = {cleanHiScoreName(name), time};
    std::stable_sort(table.begin(), table.end(),
                     [](const HiScoreEntry& a, const HiScoreEntry& b) { return a.Time < b.Time; });
    return table;
}

// Whether a pixel of a block of text is ink: far in brightness from the ground, which the
// block's top-left pixel shows.
bool isInk(const QImage& block, QPoint p)
{
    return block.rect().contains(p)
        && std::abs(qGray(block.pixel(p)) - qGray(block.pixel(0, 0))) > 64;
}

QRect inkBounds(const QImage& block)
{
    QRect bounds;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            if (isInk(block, {x, y}))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// How much of `a`'s ink lies within a pixel of `b`'s, the two laid over each other by the
// top-left corners of their ink (font engines place a line of text a few pixels apart): two
// renderings of the same text agree nearly everywhere; other letters (another code page, another
// typeface) agree only here and there.
double inkAgreement(const QImage& a, const QImage& b)
{
    const QRect boundsA = inkBounds(a);
    const QRect boundsB = inkBounds(b);
    if (boundsA.isEmpty() || boundsB.isEmpty())
        return 0;
    const QPoint shift = boundsB.topLeft() - boundsA.topLeft();
    int inkA = 0;
    int near = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!isInk(a, {x, y}))
                continue;
            ++inkA;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = isInk(b, QPoint(x + dx, y + dy) + shift);
            near += found ? 1 : 0;
        }
    }
    return double(near) / double(inkA);
}

} // namespace

class TestWindows : public Session {
    Q_OBJECT

private:
    // The Windows program `exe` under Wine as the next game, its run directory filled with the
    // staged folder's cues, in a Western locale.
    void useWindowsGame(const QString& exe);
    // The portable game started on the Thai table in its run directory, on a system whose ANSI
    // code page is 1252; the table's path.
    QString startOnThaiTable();
    // Runs the probe under Wine on the desktop; its standard output.
    QString probe(const QStringList& args, bool* ok);
    // The window's style bits as Windows holds them, and its client size.
    bool windowStyle(const QString& title, quint32* style, QSize* client);
    // Menu bar height of the game on screen: the rows above the black play area.
    int menuBarOnScreen(const Shot& shot) const;
    // Plays a game with the digit keys to its win, reading every line's pegs off the screen;
    // the win message is left open. The milliseconds from F2 to the message.
    QString winByKeys(qint64* elapsedMs);
    // Closes the win message, types `name` into the prompt that follows and returns the hall
    // of fame's window id.
    QString enterName(const QString& winMessage, const QString& name);
    void closeHallOfFame(const QString& id);
    // A visible window of that title, by its UTF-8 name: Wine writes a title it cannot put in
    // the ANSI code page as question marks into the X window's plain name, which xdotool reads.
    QString waitForTitle(const QString& title, int timeoutMs);
    bool waitForNoTitle(const QString& title, int timeoutMs);
    // The win's time in the saved table: the entry of that name.
    QString savedTime(const HiScoreTable& table, const QString& name, qint64 elapsedMs);
    // Runs a Windows program under Wine and waits for it to end.
    bool runWine(const QStringList& args, int timeoutMs, QString* output = nullptr);
    // Records the sink's monitor while `act` runs and for `afterMs` after it.
    std::vector<qint16> record(const QString& socket, const std::function<void()>& act,
                               int afterMs);
    // The cue as heard: one sound as long as the file's, matching it where `fromMs` says.
    void expectHeard(const std::vector<qint16>& heard, const QString& wave, int fromMs);
    // A sound server with a null sink in `dir`, up and answering; the game's variables for it.
    QProcessEnvironment startSoundServer(QProcess& server, const QTemporaryDir& dir);
    // F2's cue heard, then a completed line's, and no message box opens.
    void expectCuesWithoutError(const QString& socket);
    // The ANSI code page the game runs under is 1252.
    void expectCodePage1252();

    QTemporaryDir cues_;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void keyboardWin();
    void thaiTable();
    void english();
    void cues();
    void installer();
    void cuesFromAThaiFolder();
    void portableFromAnotherDirectory();
    void installedUnderAThaiAccount();
};

void TestWindows::initTestCase()
{
    requireTools({"parec", "pactl", "pulseaudio"});
    QVERIFY2(!kDist.isEmpty() && QFileInfo::exists(kDist + QStringLiteral("/tovrask.exe")),
             qPrintable(QStringLiteral("no staged Windows folder with tovrask.exe (\"%1\"): run "
                                       "scripts/windows.sh and configure with -DTOVRASK_WIN_DIST")
                            .arg(kDist)));
    QVERIFY2(!kSetup.isEmpty() && QFileInfo::exists(kSetup),
             qPrintable(QStringLiteral("no Windows installer (\"%1\"): run scripts/windows.sh and "
                                       "configure with -DTOVRASK_WIN_SETUP")
                            .arg(kSetup)));
    QVERIFY2(!qEnvironmentVariableIsEmpty("WINEPREFIX"), "no WINEPREFIX: run under wine_sandbox.sh");
    QVERIFY(cues_.isValid());
    for (const QFileInfo& wave : QDir(kDist).entryInfoList({QStringLiteral("*.wav")}, QDir::Files))
        QVERIFY(QFile::copy(wave.filePath(), cues_.filePath(wave.fileName())));
}

void TestWindows::init()
{
    openDesktop();
}

void TestWindows::cleanup()
{
    closeDesktop();
}

void TestWindows::useWindowsGame(const QString& exe)
{
    // A portable copy plays in its own folder: a copy of the staged one in the run directory,
    // which starts without a table, as the run directory always has.
    const QString copy = game_->runDir() + QStringLiteral("/tovrask.exe");
    if (!QFileInfo::exists(copy)
        && !copyPortableFolder(QFileInfo(exe).absolutePath(), game_->runDir(), false))
        QTest::qFail("cannot copy the portable folder into the run directory", __FILE__, __LINE__);
    game_->setProgram(QStringLiteral(TOVRASK_WINE64), {copy}, cues_.path());
    game_->addEnvironment(westernLocale());
}

QString TestWindows::startOnThaiTable()
{
    const QString file = game_->runDir() + QStringLiteral("/HISCORE.TXT");
    if (!QFile::copy(kThaiTable, file)
        || !QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        QTest::qFail("cannot put the table into the run directory", __FILE__, __LINE__);
        return file;
    }
    useWindowsGame(kDist + QStringLiteral("/tovrask.exe"));
    bool ok = false;
    const QString codePage = probe({QStringLiteral("acp")}, &ok);
    if (codePage != QLatin1String("1252")) {
        QTest::qFail(qPrintable(QStringLiteral("the ANSI code page is \"%1\", not 1252").arg(codePage)),
                     __FILE__, __LINE__);
        return file;
    }
    launchGame(QStringLiteral("window-up"));
    return file;
}

bool TestWindows::runWine(const QStringList& args, int timeoutMs, QString* output)
{
    QProcess p;
    QProcessEnvironment env = desktop_->environment();
    env.insert(westernLocale());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOVRASK_WINE64), args);
    const bool done = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
    if (!done) {
        p.kill();
        p.waitForFinished(2000);
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString TestWindows::probe(const QStringList& args, bool* ok)
{
    QString out;
    *ok = runWine(QStringList{QStringLiteral(TOVRASK_WINPROBE)} + args, 20000, &out);
    return out.trimmed();
}

bool TestWindows::windowStyle(const QString& title, quint32* style, QSize* client)
{
    bool ok = false;
    const QString out = probe({QStringLiteral("window"), title}, &ok);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^style=([0-9a-f]+) exstyle=[0-9a-f]+ client=(\\d+)x(\\d+)$"))
            .match(out);
    if (!ok || !m.hasMatch())
        return false;
    *style = m.captured(1).toUInt(nullptr, 16);
    *client = QSize(m.captured(2).toInt(), m.captured(3).toInt());
    return true;
}

int TestWindows::menuBarOnScreen(const Shot& shot) const
{
    // The game's coordinates start below the menu bar, as the harness reckons it; count back up
    // from the top of the play area while the column is black, then the menu bar's rows.
    const QImage& image = shot.image();
    QPoint origin;
    QSize size;
    if (!game_->geometry(game_->window(), &origin, &size))
        return -1;
    const int x = origin.x() + 300;
    int y = origin.y();
    while (y < origin.y() + size.height() && litPixels(image.copy(x, y, 1, 1)) > 0)
        ++y;
    return y - origin.y();
}

QString TestWindows::winByKeys(qint64* elapsedMs)
{
    if (!readPalette(shoot(QStringLiteral("idle")))) {
        QTest::qFail("the palette does not show eight portraits", __FILE__, __LINE__);
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    game_->key(QStringLiteral("F2"));
    // A few seconds on the clock, so that the saved time is not 00:00.
    QThread::msleep(2000);
    Solver solver;
    for (int line = 1; line <= 8; ++line) {
        const Code guess = solver.next();
        // The digits place the pieces of palette slots 1 to 8, cell after cell.
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")};
        for (int i = 0; i < 4; ++i)
            keys << QString::number(guess[i] + 1);
        game_->focus();
        desktop_->run(QStringLiteral("xdotool"), keys);
        // Scored once the line shows its four pieces and the palette is full again.
        QString box;
        const Shot scored = waitForScreen(QStringLiteral("line%1").arg(line), [&](const Shot& s) {
            box = game_->waitForDialog(0);
            if (!box.isEmpty())
                return true;
            for (int i = 0; i < 4; ++i)
                if (matchPiece(s.block(layout::cell(line, i)), palette_) != guess[i])
                    return false;
            return paletteFull(s);
        }, 5000);
        if (!box.isEmpty()) {
            *elapsedMs = clock.elapsed();
            return box;
        }
        const auto answer = readAnswer(scored, line);
        if (!answer) {
            QTest::qFail(qPrintable(QStringLiteral("unreadable pegs on line %1").arg(line)),
                         __FILE__, __LINE__);
            return {};
        }
        if (answer->exact == 4) {
            QTest::qFail("four red pegs but no win message", __FILE__, __LINE__);
            return {};
        }
        solver.add(guess, *answer);
    }
    QTest::qFail("no win within eight lines", __FILE__, __LINE__);
    return {};
}

QString TestWindows::enterName(const QString& winMessage, const QString& name)
{
    game_->keyToWindow(winMessage, QStringLiteral("Return"));
    if (!game_->waitForWindowGone(winMessage, 5000)) {
        QTest::qFail("Return did not close the win message", __FILE__, __LINE__);
        return {};
    }
    const QString prompt = game_->waitForDialog(5000);
    if (prompt.isEmpty()) {
        QTest::qFail("no name prompt after a win faster than the tenth time", __FILE__, __LINE__);
        return {};
    }
    QThread::msleep(500);
    shoot(QStringLiteral("name-prompt"));
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"), prompt});
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowfocus"), QStringLiteral("--sync"), prompt});
    // Wine hands the focus on to the line edit a moment after the window has it; a key before
    // that is lost.
    QThread::msleep(400);
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), name});
    QThread::msleep(300);
    shoot(QStringLiteral("name-typed"));
    game_->keyToWindow(prompt, QStringLiteral("Return"));
    if (!game_->waitForWindowGone(prompt, 5000)) {
        QTest::qFail("the name prompt stayed open", __FILE__, __LINE__);
        return {};
    }
    const QString form = waitForTitle(kFormTitle, 8000);
    if (form.isEmpty())
        QTest::qFail("no window titled ประวัติคนเก่ง after the name", __FILE__, __LINE__);
    return form;
}

void TestWindows::closeHallOfFame(const QString& id)
{
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(id, &origin, &size));
    game_->click(origin + kCloseButton - game_->central());
    QVERIFY2(waitForNoTitle(kFormTitle, 5000), "ปิด did not close the hall of fame");
}

QString TestWindows::waitForTitle(const QString& title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const QString property = QStringLiteral("_NET_WM_NAME = \"%1\"").arg(title);
    for (;;) {
        const QStringList ids = QString::fromLatin1(desktop_->run(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QStringLiteral(".")})).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& id : ids) {
            const QString name = QString::fromUtf8(desktop_->run(
                QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")}));
            if (name.trimmed() == property)
                return id;
        }
        if (clock.elapsed() >= timeoutMs)
            return {};
        QThread::msleep(100);
    }
}

bool TestWindows::waitForNoTitle(const QString& title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!waitForTitle(title, 0).isEmpty()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

QString TestWindows::savedTime(const HiScoreTable& table, const QString& name, qint64 elapsedMs)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const HiScoreEntry& e) { return e.Name == cleanHiScoreName(name); });
    if (it == table.end()) {
        QTest::qFail(qPrintable(QStringLiteral("no entry for the name in the saved table: ")
                                + describe(table)),
                     __FILE__, __LINE__);
        return {};
    }
    // The clock's whole seconds from F2 to the win, which came a little before the test saw it.
    const int seconds = it->Time.left(2).toInt() * 60 + it->Time.mid(3).toInt();
    if (!(seconds >= 2 && seconds * 1000 <= elapsedMs + 100 && seconds * 1000 > elapsedMs - 3000))
        QTest::qFail(qPrintable(QStringLiteral("saved %1 for a game of %2 ms")
                                    .arg(it->Time).arg(elapsedMs)),
                     __FILE__, __LINE__);
    return it->Time;
}

void TestWindows::window()
{
    // The Windows window has the Linux build's client size, menu bar, palette pictures and
    // board at the same places, and Windows knows it as a window of fixed size: no sizing
    // border and no maximize box, so Wine gives its X window fixed size limits.
    launchGame(QStringLiteral("linux"));
    if (QTest::currentTestFailed())
        return;
    const Shot linux = shoot(QStringLiteral("linux-shot"));
    const QSize linuxClient = game_->clientSize();
    const int linuxMenu = menuBarOnScreen(linux);
    QVERIFY2(readPalette(linux), "the Linux build's palette does not show eight portraits");
    const std::array<QImage, 8> linuxPalette = palette_;
    game_->stop();
    QVERIFY(game_->waitForNoWindow(QStringLiteral("^Tovrask$"), 5000));

    useWindowsGame(kDist + QStringLiteral("/tovrask.exe"));
    launchGame(QStringLiteral("windows"));
    if (QTest::currentTestFailed())
        return;
    const Shot windows = shoot(QStringLiteral("windows-shot"));

    // The play area is 408 x 485 under a menu bar of the system's own height, on both systems.
    const int menu = menuBarOnScreen(windows);
    qInfo("client %dx%d, menu bar %d px (Linux: %dx%d, %d px)", game_->clientSize().width(),
          game_->clientSize().height(), menu, linuxClient.width(), linuxClient.height(), linuxMenu);
    QCOMPARE(linuxClient, QSize(408, 485 + linuxMenu));
    QCOMPARE(game_->clientSize(), QSize(408, 485 + menu));
    QVERIFY2(menu >= 15 && menu <= 40, qPrintable(QStringLiteral("a menu bar of %1 px").arg(menu)));
    // The menu bar is lit (its titles on a light ground), not the black of the play area.
    QVERIFY(litPixels(windows.block(QRect(0, -menu, 408, menu))) > 408 * menu / 2);

    // Pictures and boxes at the same pixels: the palette's portraits, the empty board, the
    // hidden code's emblem row, the blue panel.
    for (int i = 0; i < 8; ++i)
        QVERIFY2(sameImage(windows.block(layout::slot(i)), linuxPalette[i]),
                 qPrintable(QStringLiteral("palette slot %1 differs from the Linux build's").arg(i)));
    QVERIFY2(sameImage(windows.block(layout::kBoard), linux.block(layout::kBoard)),
             "the board differs from the Linux build's");
    for (int line = 1; line <= 9; ++line)
        for (int i = 0; i < 4; ++i)
            QVERIFY2(sameImage(windows.block(layout::cell(line, i)), linux.block(layout::cell(line, i))),
                     qPrintable(QStringLiteral("line %1 cell %2 differs").arg(line).arg(i)));
    QCOMPARE(windows.pixel(QPoint(1, 300)), kPanelBlue);
    // The clock asks for Arial: the system's font for it is Arial's metric twin, as on Linux, so
    // that the clock and the piece name look as there, not set in a serif face standing in.
    bool faceOk = false;
    QCOMPARE(probe({QStringLiteral("face"), QStringLiteral("Arial")}, &faceOk),
             QStringLiteral("Liberation Sans"));
    saveShot(windows.block(layout::kLblTime), QStringLiteral("window-windows-clock"));
    saveShot(linux.block(layout::kLblTime), QStringLiteral("window-linux-clock"));
    saveShot(windows.block(QRect(0, 0, 408, 485)), QStringLiteral("window-windows-play-area"));
    saveShot(linux.block(QRect(0, 0, 408, 485)), QStringLiteral("window-linux-play-area"));

    // No sizing border and no maximize box; a caption with the system menu and a minimize box.
    quint32 style = 0;
    QSize client;
    QVERIFY2(windowStyle(QStringLiteral("Tovrask"), &style, &client),
             "the probe found no window titled Tovrask");
    qInfo("style %08x", style);
    QCOMPARE(client, game_->clientSize());
    QVERIFY2(!(style & kThickFrame), "the window has a sizing border (WS_THICKFRAME)");
    QVERIFY2(!(style & kMaximizeBox), "the window has a maximize box (WS_MAXIMIZEBOX)");
    QVERIFY((style & kCaption) == kCaption);
    QVERIFY(style & kSysMenu);
    QVERIFY(style & kMinimizeBox);

    // The window manager is told the same: the smallest and the largest size are the window's.
    bool ok = false;
    const QString hints = QString::fromLatin1(desktop_->run(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), game_->window(), QStringLiteral("WM_NORMAL_HINTS")}, &ok));
    QVERIFY2(ok, "xprop could not read the window's size hints");
    const QString size = QStringLiteral("%1 by %2").arg(client.width()).arg(client.height());
    QVERIFY2(hints.contains(QStringLiteral("minimum size: ") + size)
                 && hints.contains(QStringLiteral("maximum size: ") + size),
             qPrintable(QStringLiteral("size hints: ") + hints));
}

void TestWindows::keyboardWin()
{
    // A game won with the digit keys alone, on a system whose ANSI code page is 1252: the win
    // asks for a name, the name (with double quotes) is entered, the hall of fame opens, and the
    // file holds the same bytes as the Linux build writes for that table: code page 874, CR LF,
    // the quotes turned typographic, every Thai name kept.
    const QString file = startOnThaiTable();
    if (QTest::currentTestFailed())
        return;
    const HiScoreTable before = tableOf(kThaiTable);

    qint64 elapsedMs = 0;
    const QString box = winByKeys(&elapsedMs);
    if (QTest::currentTestFailed())
        return;
    shoot(QStringLiteral("win-message"));
    const QString name = QStringLiteral("Ace \"Nok\"");
    const QString form = enterName(box, name);
    if (QTest::currentTestFailed())
        return;
    QThread::msleep(500);
    shoot(QStringLiteral("hall-of-fame"));

    const QByteArray saved = readAll(file);
    const QString time = savedTime(parseHiScore(saved).table, name, elapsedMs);
    if (QTest::currentTestFailed())
        return;
    const HiScoreTable expected = entered(before, name, time);
    const QByteArray linuxBytes = serializeHiScore(expected);
    QVERIFY2(!linuxBytes.startsWith("\xEF\xBB\xBF"), "the Linux build wrote this table as UTF-8");
    if (saved != linuxBytes) {
        qInfo("Windows: %s", saved.toHex(' ').constData());
        qInfo("Linux:   %s", linuxBytes.toHex(' ').constData());
    }
    QVERIFY2(saved == linuxBytes, "the Windows build's file differs from the Linux build's");
    // Spelled out once: the typed quotes are stored as code page 874's closing quote.
    QVERIFY(saved.contains("\"Ace \x94Nok\x94\",\"" + time.toLatin1() + "\"\r\n"));

    closeHallOfFame(form);
    QVERIFY(game_->running());
}

void TestWindows::thaiTable()
{
    // On a system whose ANSI code page is 1252, a table of Thai names in code page 874 shows
    // every name as the Linux build shows it, and looking at it leaves the file as it was.
    const QString file = startOnThaiTable();
    if (QTest::currentTestFailed())
        return;
    const QByteArray bytes = readAll(file);
    bool ok = false;

    // "ประวัติคนเก่ง..." is the fifth item of the menu เกมส์: on Windows the arrow keys stop on
    // the greyed-out give-up and review items too, as Windows' own menus do.
    pickGameMenuItem(5);
    const QString form = waitForTitle(kFormTitle, 8000);
    QVERIFY2(!form.isEmpty(), "the menu did not open ประวัติคนเก่ง");
    QThread::msleep(800);
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(form, &origin, &size));
    const Shot shot = shoot(QStringLiteral("hall-of-fame"));

    // The Linux build's own drawing of the window with these names.
    QStringList args{QStringLiteral("form2")};
    for (const HiScoreEntry& e : tableOf(kThaiTable))
        args << e.Name << e.Time;
    const QByteArray out = desktop_->run(QStringLiteral(TOVRASK_HISCORE_REF), args, &ok);
    const qsizetype lf = out.indexOf('\n');
    QVERIFY2(ok && lf > 0, "the Linux build's hall of fame could not be drawn");
    const QList<QByteArray> n = out.left(lf).split(' ');
    QCOMPARE(n.size(), 4);
    const QRect part(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    const QImage linux = pngImage(out.mid(lf + 1));
    const QImage windows = shot.image().copy(part.translated(origin));
    saveShot(linux, QStringLiteral("thaiTable-linux"));
    saveShot(windows, QStringLiteral("thaiTable-windows"));
    QCOMPARE(windows.size(), linux.size());
    // The hall of fame keeps its size too: a dialog frame, neither sizing border nor maximize box.
    quint32 style = 0;
    QSize client;
    QVERIFY2(windowStyle(kFormTitle, &style, &client), "the probe found no window ประวัติคนเก่ง");
    QCOMPARE(client, size);
    QVERIFY2(!(style & (kThickFrame | kMaximizeBox | kMinimizeBox)),
             qPrintable(QStringLiteral("the hall of fame's style is %1").arg(style, 8, 16)));
    // The names' column, under its heading (750 twips in, 825 wide, from 495 twips down).
    const QRect names(50, 33, 55, linux.height() - 33);
    // Two font engines draw the same letters a pixel apart here and there; other letters
    // (a name read in another code page) leave much of either's ink where the other has none.
    const double there = inkAgreement(windows.copy(names), linux.copy(names));
    const double back = inkAgreement(linux.copy(names), windows.copy(names));
    qInfo("ink agreement %.3f and %.3f", there, back);
    QVERIFY2(there > 0.9 && back > 0.9,
             qPrintable(QStringLiteral("the names are not drawn as on Linux: %1, %2").arg(there).arg(back)));

    closeHallOfFame(form);
    game_->stop();
    QCOMPARE(readAll(file), bytes);
}

void TestWindows::english()
{
    // The Windows game reads the player's choice of English from its play folder at start, as
    // the Linux build does: its menus and the hall of fame's title are English.
    {
        QFile ini(game_->runDir() + QStringLiteral("/TOVRASK.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        QVERIFY(ini.write("english=1\r\n") > 0);
    }
    useWindowsGame(kDist + QStringLiteral("/tovrask.exe"));
    launchGame(QStringLiteral("english"));
    if (QTest::currentTestFailed())
        return;
    pickGameMenuItem(5);
    const QString form = waitForTitle(QStringLiteral("Best Times"), 8000);
    shoot(QStringLiteral("best-times"));
    QVERIFY2(!form.isEmpty(), "the menu did not open the hall of fame titled Best Times");
    game_->keyToWindow(form, QStringLiteral("Escape"));
    QVERIFY2(waitForNoTitle(QStringLiteral("Best Times"), 5000), "Escape did not close it");
}

std::vector<qint16> TestWindows::record(const QString& socket, const std::function<void()>& act,
                                        int afterMs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("monitor.raw"));
    QProcess parec;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    parec.setProcessEnvironment(env);
    parec.setChildProcessModifier(dieWithParent);
    parec.setStandardOutputFile(file);
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), QStringLiteral("test_null.monitor"), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    for (int i = 0; i < 100 && QFileInfo(file).size() == 0; ++i)
        QThread::msleep(50);
    act();
    QThread::msleep(static_cast<unsigned long>(afterMs));
    parec.terminate();
    parec.waitForFinished(3000);
    return toSamples(readAll(file));
}

void TestWindows::expectHeard(const std::vector<qint16>& heard, const QString& wave, int fromMs)
{
    const WaveReadResult read = readWaveFile(cues_.filePath(wave));
    QCOMPARE(read.error, WaveError::None);
    const std::vector<qint16> original = toSamples(read.wave.samples);
    const Span want = soundSpan(original);
    const Span got = soundSpan(heard);
    QVERIFY2(got.length() > 0, qPrintable(wave + QStringLiteral(": the sink's monitor heard nothing")));
    QVERIFY2(std::abs(got.length() - want.length()) < 22050 / 20,
             qPrintable(QStringLiteral("%1: heard %2 samples of sound, the file has %3")
                            .arg(wave).arg(got.length()).arg(want.length())));
    // The file's sound 50 ms at a time, each part at the delay the one before it was heard at,
    // give or take 20 ms: a loaded machine's short underrun shifts what follows it, which is still
    // the cue; another sound, or none, matches no part.
    constexpr qint64 kPart = 22050 / 20;
    const qint64 first = std::min<qint64>(want.first + 22050 * fromMs / 1000, want.last - kPart);
    qint64 delay = got.first - want.first;
    int parts = 0;
    int matched = 0;
    double worst = 1;
    for (qint64 from = first; from + kPart / 2 <= want.last; from += kPart) {
        const Match m = bestMatch(original, from, from + kPart, heard, delay,
                                  parts == 0 ? 22050 / 10 : 22050 / 50);
        ++parts;
        worst = std::min(worst, m.correlation);
        if (m.correlation > 0.9) {
            ++matched;
            delay = m.delay;
        }
    }
    qInfo("%s: heard %lld samples of sound (the file has %lld); %d of %d parts match, the worst "
          "at %.3f",
          qPrintable(wave), got.length(), want.length(), matched, parts, worst);
    QVERIFY2(parts > 0 && matched * 10 >= parts * 9,
             qPrintable(QStringLiteral("%1: %2 of %3 parts heard as they are in the file")
                            .arg(wave).arg(matched).arg(parts)));
}

void TestWindows::cues()
{
    // Wine's winmm plays the game's cues into the sound server: F2's start cue, a completed
    // line's cue and the cue of giving up arrive whole on the null sink's monitor.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("pulse.sock"));
    QProcess server;
    QVERIFY2(startNullSinkServer(server, QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                                 dir.path(), socket),
             "pulseaudio did not start");
    QProcessEnvironment pulse;
    pulse.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(pulse);
        pactl.setProcessEnvironment(env);
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        up = pactl.waitForFinished(3000) && pactl.exitCode() == 0;
        if (!up)
            QThread::msleep(100);
    }
    QVERIFY2(up, "the sound server did not come up");

    useWindowsGame(kDist + QStringLiteral("/tovrask.exe"));
    game_->addEnvironment(pulse);
    launchGame(QStringLiteral("window-up"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(readPalette(shoot(QStringLiteral("idle"))));

    expectHeard(record(socket, [&] { game_->key(QStringLiteral("F2")); }, 1500),
                QStringLiteral("start.wav"), 50);
    if (QTest::currentTestFailed())
        return;
    // The fourth piece of a line; its cue is short, so it is matched from its start.
    expectHeard(record(socket, [&] {
        game_->focus();
        desktop_->run(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                       QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4")});
    }, 1500), QStringLiteral("guess.wav"), 0);
    if (QTest::currentTestFailed())
        return;
    // Giving up: ยอมแพ้ clicked.
    expectHeard(record(socket, [&] { game_->click(layout::centre(layout::kCmdHint)); }, 1800),
                QStringLiteral("exit.wav"), 50);
    game_->stop();
    server.terminate();
    server.waitForFinished(3000);
}

void TestWindows::installer()
{
    // The installer, run silently into a system nothing has touched, installs the game with its
    // shortcut; the game started as the shortcut starts it saves a win in the player's own
    // folder; installing again (an upgrade) keeps that table, and so does uninstalling.
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    const QString setup = QStringLiteral("Z:") + QString(kSetup).replace(u'/', u'\\');
    QVERIFY2(runWine({setup, QStringLiteral("/S")}, 120000), "the installer failed");
    QString user;
    for (const QString& u : QDir(prefix + QStringLiteral("/drive_c/users"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (u != QLatin1String("Public"))
            user = u;
    const QString home = prefix + QStringLiteral("/drive_c/users/") + user;
    const QString installed = home + QStringLiteral("/AppData/Local/Programs/Tovrask");
    const QString shortcut =
        home + QStringLiteral("/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tovrask.lnk");
    const QString table = home + QStringLiteral("/AppData/Roaming/Tovrask/HISCORE.TXT");
    QVERIFY2(QFileInfo::exists(installed + QStringLiteral("/tovrask.exe")),
             qPrintable(QStringLiteral("nothing installed in ") + installed));
    QVERIFY2(QFileInfo::exists(shortcut), "no shortcut in the start menu");
    QVERIFY2(!QFileInfo::exists(table), "the player's folder is there before the first start");

    // The shortcut, as Windows reads it: the installed game, no arguments, its folder to start in.
    bool ok = false;
    const QString windowsShortcut = QStringLiteral("Z:") + QString(shortcut).replace(u'/', u'\\');
    QStringList link;
    // A Windows console ends its lines in CR LF.
    for (const QString& line : probe({QStringLiteral("shortcut"), windowsShortcut}, &ok).split(u'\n'))
        link << line.trimmed();
    QVERIFY2(ok && link.size() == 3, qPrintable(link.join(u'|')));
    QVERIFY2(link[0].endsWith(QStringLiteral("\\Programs\\Tovrask\\tovrask.exe"), Qt::CaseInsensitive),
             qPrintable(link[0]));
    QVERIFY(link[1].isEmpty());
    QVERIFY2(link[0].startsWith(link[2] + u'\\', Qt::CaseInsensitive), qPrintable(link[2]));

    // Started as a click on the shortcut starts it: its target in its folder. (Wine's start
    // would open the shortcut itself too, but it cannot wait for a program a shortcut started.)
    game_->setProgram(QStringLiteral(TOVRASK_WINE64),
                      {QStringLiteral("start"), QStringLiteral("/wait"), QStringLiteral("/d"),
                       link[2], link[0]},
                      cues_.path());
    game_->addEnvironment(westernLocale());
    launchGame(QStringLiteral("installed-up"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(QFileInfo::exists(table), "the installed game made no table in the player's folder");
    const QByteArray starter = readAll(installed + QStringLiteral("/HISCORE.TXT"));
    QCOMPARE(readAll(table), starter);

    qint64 elapsedMs = 0;
    const QString box = winByKeys(&elapsedMs);
    if (QTest::currentTestFailed())
        return;
    const QString name = QStringLiteral("Installed");
    const QString form = enterName(box, name);
    if (QTest::currentTestFailed())
        return;
    const QByteArray won = readAll(table);
    const QString time = savedTime(parseHiScore(won).table, name, elapsedMs);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(won, serializeHiScore(entered(parseHiScore(starter).table, name, time)));
    QCOMPARE(readAll(installed + QStringLiteral("/HISCORE.TXT")), starter);
    closeHallOfFame(form);
    // The player closes the game; the shell's wait ends with it.
    game_->keyToWindow(game_->window(), QStringLiteral("alt+F4"));
    QTRY_VERIFY2_WITH_TIMEOUT(!game_->running(), "the game did not end on Alt+F4", 10000);

    // An upgrade over the installed copy keeps the player's table.
    QVERIFY2(runWine({setup, QStringLiteral("/S")}, 120000), "the second install failed");
    QVERIFY(QFileInfo::exists(installed + QStringLiteral("/tovrask.exe")));
    QCOMPARE(readAll(table), won);
    launchGame(QStringLiteral("upgraded-up"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(table), won);
    game_->keyToWindow(game_->window(), QStringLiteral("alt+F4"));
    QTRY_VERIFY2_WITH_TIMEOUT(!game_->running(), "the game did not end on Alt+F4", 10000);

    // The uninstaller goes on from a copy of itself: the program's folder goes a moment later.
    const QString uninstaller =
        QStringLiteral("Z:") + QString(installed + QStringLiteral("/uninstall.exe")).replace(u'/', u'\\');
    QVERIFY2(runWine({uninstaller, QStringLiteral("/S")}, 60000), "the uninstaller failed");
    // Done once every Windows process of the prefix has ended (the game has, the copy goes on).
    QProcess wait;
    wait.start(QStringLiteral(TOVRASK_WINESERVER), {QStringLiteral("-w")});
    QVERIFY2(wait.waitForFinished(60000), "the uninstaller did not end within a minute");
    QVERIFY2(!QFileInfo::exists(installed + QStringLiteral("/tovrask.exe")), "the uninstaller left the game");
    QVERIFY(!QFileInfo::exists(shortcut));
    QCOMPARE(readAll(table), won);
}

QProcessEnvironment TestWindows::startSoundServer(QProcess& server, const QTemporaryDir& dir)
{
    const QString socket = dir.filePath(QStringLiteral("pulse.sock"));
    QProcessEnvironment pulse;
    pulse.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    if (!startNullSinkServer(server, QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                             dir.path(), socket)) {
        QTest::qFail("pulseaudio did not start", __FILE__, __LINE__);
        return pulse;
    }
    for (int i = 0; i < 100; ++i) {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(pulse);
        pactl.setProcessEnvironment(env);
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (pactl.waitForFinished(3000) && pactl.exitCode() == 0)
            return pulse;
        QThread::msleep(100);
    }
    QTest::qFail("the sound server did not come up", __FILE__, __LINE__);
    return pulse;
}

void TestWindows::expectCuesWithoutError(const QString& socket)
{
    expectHeard(record(socket, [&] { game_->key(QStringLiteral("F2")); }, 1500),
                QStringLiteral("start.wav"), 50);
    const QString box = game_->waitForDialog(0);
    if (!box.isEmpty())
        shoot(QStringLiteral("message-after-F2"));
    QVERIFY2(box.isEmpty(), "a message box opened on F2");
    if (QTest::currentTestFailed())
        return;
    expectHeard(record(socket, [&] {
        game_->focus();
        desktop_->run(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                       QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4")});
    }, 1500), QStringLiteral("guess.wav"), 0);
    QVERIFY2(game_->waitForDialog(0).isEmpty(), "a message box opened on a completed line");
}

void TestWindows::expectCodePage1252()
{
    bool ok = false;
    const QString codePage = probe({QStringLiteral("acp")}, &ok);
    QVERIFY2(ok && codePage == QLatin1String("1252"),
             qPrintable(QStringLiteral("the ANSI code page is \"%1\", not 1252").arg(codePage)));
}

void TestWindows::cuesFromAThaiFolder()
{
    // A portable copy unpacked into a folder named in Thai, on a Windows whose ANSI code page
    // (1252) cannot spell that name: F2's cue and a completed line's cue are heard whole, and no
    // "PlayWave Error!" box opens.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess server;
    const QProcessEnvironment pulse = startSoundServer(server, dir);
    if (QTest::currentTestFailed())
        return;
    const QString folder = game_->runDir() + QStringLiteral("/เกม ทดสอบ");
    QVERIFY(copyPortableFolder(kDist, folder, true));
    game_->setProgram(QStringLiteral(TOVRASK_WINE64), {folder + QStringLiteral("/tovrask.exe")},
                      cues_.path());
    game_->addEnvironment(westernLocale());
    game_->addEnvironment(pulse);
    expectCodePage1252();
    if (QTest::currentTestFailed())
        return;
    launchGame(QStringLiteral("thai-folder-up"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(readPalette(shoot(QStringLiteral("idle"))));
    expectCuesWithoutError(dir.filePath(QStringLiteral("pulse.sock")));
    game_->stop();
    server.terminate();
    server.waitForFinished(3000);
}

void TestWindows::portableFromAnotherDirectory()
{
    // A portable copy started from another working directory (a shortcut with no "Start in", a
    // command prompt in another folder) reads the hall of fame beside its program and saves a
    // win there; the table of the directory it was started in is left as it was. That table
    // holds ten times of one second, which no win beats: read in its place, no name is asked.
    const QString folder = game_->runDir() + QStringLiteral("/portable");
    QVERIFY(copyPortableFolder(kDist, folder, false));
    const QString own = folder + QStringLiteral("/HISCORE.TXT");
    QVERIFY(QFile::copy(kThaiTable, own));
    QVERIFY(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    HiScoreTable fast;
    for (HiScoreEntry& e : fast)
        e = {QStringLiteral("Elsewhere"), QStringLiteral("00:01")};
    const QString elsewhere = game_->runDir() + QStringLiteral("/HISCORE.TXT");
    const QByteArray fastBytes = serializeHiScore(fast);
    {
        QFile f(elsewhere);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(fastBytes) == fastBytes.size());
    }
    const QByteArray before = readAll(own);
    game_->setProgram(QStringLiteral(TOVRASK_WINE64), {folder + QStringLiteral("/tovrask.exe")},
                      cues_.path());
    game_->addEnvironment(westernLocale());
    launchGame(QStringLiteral("portable-up"));
    if (QTest::currentTestFailed())
        return;

    qint64 elapsedMs = 0;
    const QString box = winByKeys(&elapsedMs);
    if (QTest::currentTestFailed())
        return;
    const QString name = QStringLiteral("Portable");
    const QString form = enterName(box, name);
    if (QTest::currentTestFailed())
        return;
    const QByteArray won = readAll(own);
    const QString time = savedTime(parseHiScore(won).table, name, elapsedMs);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(won, serializeHiScore(entered(parseHiScore(before).table, name, time)));
    QCOMPARE(readAll(elsewhere), fastBytes);
    closeHallOfFame(form);
    game_->stop();
}

void TestWindows::installedUnderAThaiAccount()
{
    // The installed copy under a Windows account whose folder is named in Thai, so that
    // %APPDATA% holds Thai letters, on a system whose ANSI code page is 1252: it plays in
    // %APPDATA%\Tovrask, made from the installed files, and its cues are heard with no
    // "PlayWave Error!" box.
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    const QString setup = QStringLiteral("Z:") + QString(kSetup).replace(u'/', u'\\');
    QString user;
    for (const QString& u : QDir(prefix + QStringLiteral("/drive_c/users"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (u != QLatin1String("Public"))
            user = u;
    QVERIFY2(std::any_of(user.begin(), user.end(), [](QChar c) { return c.script() == QChar::Script_Thai; }),
             qPrintable(QStringLiteral("the account's folder is \"%1\", not named in Thai").arg(user)));
    expectCodePage1252();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(runWine({setup, QStringLiteral("/S")}, 120000), "the installer failed");
    const QString home = prefix + QStringLiteral("/drive_c/users/") + user;
    const QString installed = home + QStringLiteral("/AppData/Local/Programs/Tovrask");
    const QString table = home + QStringLiteral("/AppData/Roaming/Tovrask/HISCORE.TXT");
    QVERIFY2(QFileInfo::exists(installed + QStringLiteral("/tovrask.exe")),
             qPrintable(QStringLiteral("nothing installed in ") + installed));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess server;
    const QProcessEnvironment pulse = startSoundServer(server, dir);
    if (QTest::currentTestFailed())
        return;
    game_->setProgram(QStringLiteral(TOVRASK_WINE64), {installed + QStringLiteral("/tovrask.exe")},
                      cues_.path());
    game_->addEnvironment(westernLocale());
    game_->addEnvironment(pulse);
    launchGame(QStringLiteral("installed-up"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(table), readAll(installed + QStringLiteral("/HISCORE.TXT")));
    for (const char* cue : {"start.wav", "guess.wav", "timeup.wav", "exit.wav"})
        QVERIFY2(QFileInfo::exists(QFileInfo(table).absolutePath() + u'/' + QLatin1String(cue)), cue);
    QVERIFY(readPalette(shoot(QStringLiteral("idle"))));
    expectCuesWithoutError(dir.filePath(QStringLiteral("pulse.sock")));
    game_->stop();
    server.terminate();
    server.waitForFinished(3000);
}

QTEST_GUILESS_MAIN(TestWindows)
#include "tst_windows.moc"
