// Whatever the player does, in any order: thousands of random drops (the game's own pieces and
// foreign payloads), double-clicks, buttons, menu commands and clock ticks, delivered as real
// events to the main window, with the state of the game checked after each.
#include "game/form1.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "runtime/picturebox.h"

#include "../support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>

namespace {

// A payload another program, or another copy of the game, might drop on a cell.
std::unique_ptr<QMimeData> randomPayload(QRandomGenerator& random)
{
    auto mime = std::make_unique<QMimeData>();
    static const QByteArray odd[] = {"", "-1", "8", "99", "abc", "2147483648", " 3", "3\n",
                                     "0x3", QByteArray(5000, '7')};
    switch (random.bounded(4)) {
    case 0:
    case 1: // the game's own piece, the usual case
        mime->setData(QLatin1String(kPieceMimeType), QByteArray::number(random.bounded(8)));
        break;
    case 2: // the game's type holding something no palette sends
        mime->setData(QLatin1String(kPieceMimeType), odd[random.bounded(int(std::size(odd)))]);
        break;
    default: // text from another program
        mime->setText(QStringLiteral("3"));
        break;
    }
    return mime;
}

// Drags a payload over a cell and drops it, as Qt delivers a drop.
void dropOn(PictureBox* cell, const QMimeData* mime)
{
    const QPointF at(cell->width() / 2.0, cell->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &enter);
    if (!enter.isAccepted())
        return; // a drop without an accepted enter never arrives
    QDragMoveEvent move(at.toPoint(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &move);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &drop);
}

QString randomName(QRandomGenerator& random)
{
    static const QString names[] = {QString(), QStringLiteral("นก"), QStringLiteral("\"Nok\", ,"),
                                    QStringLiteral("Ünal ★"), QString(300, u'ก')};
    return names[random.bounded(int(std::size(names)))];
}

} // namespace

class TstForm1Monkey : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void randomPlay_data();
    void randomPlay();

private:
    // What must hold whenever no completed line is waiting to be scored; empty when it holds.
    // `started`: a game has been started, so there is a secret.
    QString broken(const Form1& form, bool started) const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstForm1Monkey::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    // A full table whose tenth time a quick win beats, so that wins enter it.
    for (int i = 0; i < kHiScoreEntries; ++i)
        HiScore[i] = {QStringLiteral("P%1").arg(i), QStringLiteral("5%1:00").arg(i)};
    QVERIFY(SaveHiScore());
}

void TstForm1Monkey::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

QString TstForm1Monkey::broken(const Form1& form, bool started) const
{
    const GameState& s = form.state();
    std::set<int> secret(s.nSecret.begin(), s.nSecret.end());
    if (started && (secret.size() != 4 || *secret.begin() < 0 || *secret.rbegin() > 7))
        return QStringLiteral("the secret is not four different pieces");
    if (s.nLine < 1 || s.nLine > kLines || (s.nMaxLine != 7 && s.nMaxLine != 8))
        return QStringLiteral("line %1 of %2").arg(s.nLine).arg(s.nMaxLine);
    if (s.nSecond < 0 || s.nSecond > 59 || s.nMinute < 0 || s.nLineSecond < 0
        || s.nLineSecond > s.nLineLimit)
        return QStringLiteral("clock %1:%2 line %3").arg(s.nMinute).arg(s.nSecond).arg(s.nLineSecond);
    if (form.cmdHint->isEnabled() != s.bPlaying || form.cmdStart->isEnabled() == s.bPlaying)
        return QStringLiteral("the buttons do not match the game");

    std::set<int> inLine;
    for (int line = 1; line <= kLines; ++line) {
        for (int i = 0; i < kCells; ++i) {
            const int p = s.guess(line, i);
            if (p < kEmpty || p >= kPieces)
                return QStringLiteral("cell %1,%2 holds %3").arg(line).arg(i).arg(p);
            if (!s.bPlaying)
                continue;
            if (line < s.nLine && p == kEmpty)
                return QStringLiteral("a line below the current one has a hole");
            if (line > s.nLine && p != kEmpty)
                return QStringLiteral("a line above the current one holds a piece");
            if (line == s.nLine && p != kEmpty && !inLine.insert(p).second)
                return QStringLiteral("a piece stands twice in the current line");
        }
    }
    // A piece on the current line has left its palette slot; every other piece is there.
    for (int p = 0; p < kPieces; ++p) {
        const bool away = form.picColor[p]->picture().isNull();
        if (away != (inLine.count(p) > 0))
            return QStringLiteral("palette slot %1 is %2").arg(p).arg(away ? "empty" : "full");
    }
    return {};
}

void TstForm1Monkey::randomPlay_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 20; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TstForm1Monkey::randomPlay()
{
    // Any sequence of what a player can do keeps the game whole: no crash, the board, palette,
    // clocks and buttons consistent after every step, and the hall-of-fame file a whole table.
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.show();
    // While a message is open the clock runs on, as in the real nested event loop.
    dialogs.duringMessage = [&] {
        for (int t = int(random.bounded(3)); t > 0; --t)
            form.Timer1_Timer();
    };

    bool started = false;
    for (int step = 0; step < 3000; ++step) {
        clock.value += 1 + random.bounded(1000);
        dialogs.answers = {randomName(random)};
        const int line = 1 + int(random.bounded(kLines));
        const int cell = int(random.bounded(kCells));
        switch (random.bounded(12)) {
        case 0:
            form.cmdStart->click(); // does nothing while disabled, as on screen
            break;
        case 1:
            form.mnuGameItem[0]->trigger();
            break;
        case 2:
            if (random.bounded(20) == 0)
                form.cmdHint->click();
            break;
        case 3:
            form.mnuGameItem[2]->trigger(); // the hall of fame, during a game or not
            break;
        case 4:
            if (random.bounded(10) == 0)
                form.mnuOptionItem[0]->trigger();
            break;
        case 5: { // a run of clock ticks, enough now and then to run a line out of time
            const int ticks = random.bounded(4) == 0 ? 50 : 1;
            for (int t = 0; t < ticks; ++t)
                form.Timer1_Timer();
            break;
        }
        case 6:
            QTest::mouseDClick(form.picLine(line)[cell], Qt::LeftButton);
            break;
        case 7:
            QTest::mouseMove(form.picLine(line)[cell]);
            break;
        default: {
            // Mostly onto the current line, where drops count.
            const int target = random.bounded(3) ? form.state().nLine : line;
            std::unique_ptr<QMimeData> mime = randomPayload(random);
            // Now and then the player who knows the code, so that games are won too.
            if (random.bounded(3) == 0) {
                mime = std::make_unique<QMimeData>();
                mime->setData(QLatin1String(kPieceMimeType),
                              QByteArray::number(form.state().nSecret[cell]));
            }
            dropOn(form.picLine(target)[cell], mime.get());
            break;
        }
        }
        // A completed line is scored once the drop has returned; now and then the next action
        // comes before that, as another queued event may.
        if (random.bounded(3) == 0)
            continue;
        QCoreApplication::processEvents();
        started = started || form.state().bPlaying;
        const QString fault = broken(form, started);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));
    }

    const int wins = int(log.matching(QStringLiteral("input:")).size());
    qInfo("seed %u: %lld messages, %d names asked", seed,
          qint64(log.matching(QStringLiteral("msg:")).size()), wins);
    QFile file(QStringLiteral("HISCORE.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const HiScoreRead table = parseHiScore(file.readAll());
    QVERIFY(table.complete);
    QCOMPARE(table.records, kHiScoreEntries);
    form.mnuGameItem[4]->trigger(); // "จบ"
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TstForm1Monkey)
#include "tst_form1_monkey.moc"
