// The hall of fame as a player meets it, on the real game under Xvfb: the menu shows the table,
// a won game asks for a name, a Thai name typed on the keyboard is saved in the file in code page
// 874 at its rank, and the window shows it; everything read from the screen and the file.
#include "desktop.h"
#include "screen.h"
#include "solver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using namespace e2e;

namespace {

const QString kFormTitle = QStringLiteral("^ประวัติคนเก่ง$");
// Typed key by key: a tone mark, a vowel above and below, a silent letter, a blank.
const QString kThaiName = QStringLiteral("น้ำทิพย์ ใจดีสุข");
// Where "ปิด" stands in the window, in pixels of its client area (930, 3450 in twips).
constexpr QPoint kCloseButton(62 + 32, 230 + 12);

struct Reference {
    QRect part;
    QImage image;
};

} // namespace

class TestE2eHiScore : public QObject {
    Q_OBJECT

private:
    Shot shoot(const QString& name);
    Shot waitForScreen(const QString& name, const std::function<bool(const Shot&)>& done,
                       int timeoutMs = 3000);
    bool readPalette(const Shot& shot);
    bool paletteFull(const Shot& shot) const;
    // The game's current directory, where it keeps "HISCORE.TXT".
    QString gameDir() const;
    QString waitForWindow(const QString& titlePattern, int timeoutMs) const;
    // What the reference drawer prints for these arguments.
    Reference reference(const QStringList& args) const;
    // The window `id` on screen shows `ref` at its place; the shot it was seen in is saved.
    bool windowShows(const QString& id, const Reference& ref, const QString& name, int timeoutMs);
    void clickInWindow(const QString& id, QPoint at);
    // Plays a game to its win with mouse drags and closes the win message.
    void win();

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<Game> game_;
    std::array<QImage, 8> palette_;
    int shots_ = 0;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void thaiNameAfterAWin();
};

void TestE2eHiScore::initTestCase()
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/deps.sh --test")
                                 .arg(QLatin1String(tool))));
    QVERIFY2(QFileInfo::exists(QStringLiteral(TOVRASK_STARTER_HISCORE)),
             "the starter hall of fame was not built");
}

void TestE2eHiScore::init()
{
    shots_ = 0;
    palette_ = {};
    removeShots(QLatin1String(QTest::currentTestFunction()));
    desktop_ = std::make_unique<Desktop>();
    QString error;
    QVERIFY2(desktop_->start(&error), qPrintable(error));
    game_ = std::make_unique<Game>(*desktop_);
    QVERIFY2(game_->start(&error), qPrintable(error));
    const QColor panelBlue(0x00, 0x00, 0x40);
    const Shot shot = waitForScreen(QStringLiteral("window-up"), [&](const Shot& s) {
        return s.pixel(QPoint(1, 300)) == panelBlue;
    }, 10000);
    QVERIFY2(shot.pixel(QPoint(1, 300)) == panelBlue, "the game's window was never painted");
}

void TestE2eHiScore::cleanup()
{
    game_.reset();
    desktop_.reset();
}

Shot TestE2eHiScore::shoot(const QString& name)
{
    Shot shot(desktop_->screenshot(), game_->central());
    if (!name.isEmpty() && !shot.isNull())
        saveShot(shot.image(), QStringLiteral("%1-%2-%3")
                                   .arg(QLatin1String(QTest::currentTestFunction()))
                                   .arg(++shots_, 2, 10, QLatin1Char('0'))
                                   .arg(name));
    return shot;
}

Shot TestE2eHiScore::waitForScreen(const QString& name,
                                   const std::function<bool(const Shot&)>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        Shot shot(desktop_->screenshot(), game_->central());
        if ((!shot.isNull() && done(shot)) || clock.elapsed() > timeoutMs) {
            if (!name.isEmpty())
                saveShot(shot.image(), QStringLiteral("%1-%2-%3")
                                           .arg(QLatin1String(QTest::currentTestFunction()))
                                           .arg(++shots_, 2, 10, QLatin1Char('0'))
                                           .arg(name));
            return shot;
        }
        QThread::msleep(50);
    }
}

bool TestE2eHiScore::readPalette(const Shot& shot)
{
    for (int i = 0; i < 8; ++i) {
        palette_[i] = shot.block(layout::slot(i));
        if (litPixels(palette_[i]) < 50)
            return false;
        for (int j = 0; j < i; ++j)
            if (sameImage(palette_[i], palette_[j]))
                return false;
    }
    return true;
}

bool TestE2eHiScore::paletteFull(const Shot& shot) const
{
    for (int i = 0; i < 8; ++i)
        if (!sameImage(shot.block(layout::slot(i)), palette_[i]))
            return false;
    return true;
}

QString TestE2eHiScore::gameDir() const
{
    const QByteArray pid = desktop_->run(QStringLiteral("xdotool"),
                                         {QStringLiteral("getwindowpid"), game_->window()})
                               .trimmed();
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(QString::fromLatin1(pid))).symLinkTarget();
}

QString TestE2eHiScore::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QByteArray out = desktop_->run(QStringLiteral("xdotool"),
                                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), titlePattern});
        const QStringList ids = QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            return ids.first();
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return QString();
}

Reference TestE2eHiScore::reference(const QStringList& args) const
{
    bool ok = false;
    const QByteArray out = desktop_->run(QStringLiteral(TOVRASK_HISCORE_REF), args, &ok);
    Reference ref;
    const qsizetype lf = out.indexOf('\n');
    if (!ok || lf < 0)
        return ref;
    const QList<QByteArray> n = out.left(lf).split(' ');
    if (n.size() != 4)
        return ref;
    ref.part = QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    ref.image.loadFromData(out.mid(lf + 1), "PNG");
    ref.image = ref.image.convertToFormat(QImage::Format_RGB32);
    return ref;
}

bool TestE2eHiScore::windowShows(const QString& id, const Reference& ref, const QString& name,
                                 int timeoutMs)
{
    QPoint origin;
    QSize size;
    if (ref.image.isNull() || !game_->geometry(id, &origin, &size))
        return false;
    const QRect part = ref.part.translated(origin);
    const Shot shot = waitForScreen(name, [&](const Shot& s) {
        return sameImage(s.image().copy(part), ref.image);
    }, timeoutMs);
    const QString test = QLatin1String(QTest::currentTestFunction());
    saveShot(shot.image().copy(part), test + u'-' + name + QStringLiteral("-on-screen"));
    saveShot(ref.image, test + u'-' + name + QStringLiteral("-expected"));
    return sameImage(shot.image().copy(part), ref.image);
}

void TestE2eHiScore::clickInWindow(const QString& id, QPoint at)
{
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(id, &origin, &size));
    game_->click(origin + at - game_->central());
}

void TestE2eHiScore::win()
{
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    game_->key(QStringLiteral("F2"));
    Solver solver;
    for (int line = 1;; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        const Code guess = solver.next();
        for (int i = 0; i < 4; ++i)
            game_->drag(layout::centre(layout::slot(guess[i])),
                        layout::centre(layout::cell(line, i)));
        const Shot scored = waitForScreen(QString(), [&](const Shot& s) {
            return paletteFull(s) || !game_->waitForDialog(0).isEmpty();
        });
        if (!game_->waitForDialog(0).isEmpty())
            break;
        const auto answer = readAnswer(scored, line);
        QVERIFY2(answer, qPrintable(QStringLiteral("unreadable pegs on line %1").arg(line)));
        QVERIFY2(answer->exact < 4, "four red pegs but no win message");
        solver.add(guess, *answer);
    }
    const QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no win message");
    shoot(QStringLiteral("win-message"));
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(box, 3000), "the win message stayed open");
}

void TestE2eHiScore::thaiNameAfterAWin()
{
    // With a full table on disk the menu shows it; a win faster than the tenth time asks for a
    // name, the Thai name typed is saved in code page 874 at the top, and the window shows it.
    const QString dir = gameDir();
    QVERIFY2(QFileInfo(dir).isDir(), qPrintable(QStringLiteral("no game directory: ") + dir));
    const QString file = dir + QStringLiteral("/HISCORE.TXT");
    QVERIFY(QFile::copy(QStringLiteral(TOVRASK_STARTER_HISCORE), file));
    QFile starterFile(file);
    QVERIFY(starterFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> starter = starterFile.readAll().split('\n');
    starterFile.close();
    QCOMPARE(starter.size(), 11);

    // The menu's item opens the window, which loads the table from the file.
    game_->click(QPoint(24, -game_->menuBarHeight() / 2));
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
                   QStringLiteral("Return")});
    QString form = waitForWindow(kFormTitle, 5000);
    QVERIFY2(!form.isEmpty(), "the menu did not open the hall of fame");
    QVERIFY2(windowShows(form, reference({QStringLiteral("form2"), dir}), QStringLiteral("starter"), 3000),
             "the hall of fame does not show the starter table");
    clickInWindow(form, kCloseButton);
    QVERIFY2(game_->waitForWindowGone(form, 3000) || waitForWindow(kFormTitle, 0).isEmpty(),
             "ปิด did not close the hall of fame");

    win();
    if (QTest::currentTestFailed())
        return;

    // The name prompt, titled like the game.
    const QString prompt = game_->waitForDialog(5000);
    QVERIFY2(!prompt.isEmpty(), "no name prompt after a win faster than 19:00");
    QPoint promptOrigin;
    QSize promptSize;
    QVERIFY(game_->geometry(prompt, &promptOrigin, &promptSize));
    // Painted once two shots in a row show the same prompt.
    QImage previous;
    const Shot asked = waitForScreen(QStringLiteral("name-prompt"), [&](const Shot& s) {
        const QImage now = s.image().copy(QRect(promptOrigin, promptSize));
        const bool same = !previous.isNull() && sameImage(now, previous);
        previous = now;
        return same;
    });
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"), prompt});
    // xdotool types a Thai letter by remapping a spare key for it; with 60 ms between keys the
    // game now and then read a key under the previous letter's mapping.
    desktop_->run(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("150"), kThaiName});
    shoot(QStringLiteral("name-typed"));
    game_->keyToWindow(prompt, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(prompt, 3000), "the name prompt stayed open");

    form = waitForWindow(kFormTitle, 5000);
    QVERIFY2(!form.isEmpty(), "the hall of fame did not open after the name");

    // The file: the new record first, in code page 874, then the first nine of the old table.
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "a Thai name was not written in code page 874");
    const QList<QByteArray> records = bytes.split('\n');
    QCOMPARE(records.size(), 11);
    QStringDecoder cp874("windows-874");
    const QString first = cp874.decode(records[0]);
    const QRegularExpression record(QStringLiteral("^\"(.*)\",\"(\\d\\d:\\d\\d)\"\r$"));
    const QRegularExpressionMatch m = record.match(first);
    QVERIFY2(m.hasMatch(), qPrintable(first));
    QCOMPARE(m.captured(1), kThaiName);
    QVERIFY(m.captured(2) < QStringLiteral("10:00"));
    for (int i = 1; i < 10; ++i)
        QCOMPARE(records[i], starter[i - 1]);

    // The prompt read "คุณใช้เวลาไป " and that time, then the request for the name.
    const Reference askedRef = reference(
        {QStringLiteral("input"),
         QStringLiteral("คุณใช้เวลาไป ") + m.captured(2) + QStringLiteral("\nขอชื่อของคุณ:")});
    QVERIFY2(!askedRef.image.isNull(), "the reference prompt could not be drawn");
    const QImage askedOnScreen = asked.image().copy(askedRef.part.translated(promptOrigin));
    saveShot(askedOnScreen, QStringLiteral("thaiNameAfterAWin-prompt-on-screen"));
    saveShot(askedRef.image, QStringLiteral("thaiNameAfterAWin-prompt-expected"));
    QVERIFY2(sameImage(askedOnScreen, askedRef.image), "the name prompt does not read as it should");

    // The window shows the new table, the Thai name in full at rank 1.
    QVERIFY2(windowShows(form, reference({QStringLiteral("form2"), dir}), QStringLiteral("entered"), 3000),
             "the hall of fame does not show the new table");
    clickInWindow(form, kCloseButton);
    QVERIFY(waitForWindow(kFormTitle, 3000).isEmpty() || game_->waitForWindowGone(form, 3000));
    QVERIFY(game_->running());
}

QTEST_GUILESS_MAIN(TestE2eHiScore)
#include "e2e_hiscore.moc"
