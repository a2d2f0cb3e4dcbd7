// "หมุดมีรูปทรง" in the real game under Xvfb: today's pegs until the player chooses, the item
// picked from the menu with a real click and keys, the pegs on the board turned to a red disc and
// a yellow ring read off the screen, the choice kept in the play folder, and the pegs shaped
// again after a restart.
#include "desktop.h"
#include "screen.h"
#include "session.h"

#include "../support/pegshape.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

using namespace e2e;

namespace {

const QString kSettings = QStringLiteral("TOVRASK.INI");
// The title "ตัวเลือก" stands right of "เกมส์" in the menu bar.
constexpr int kOptionMenuX = 72;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hand-drawn peg, as its XPM source holds it.
QImage sourcePeg(const char* name)
{
    return QImage(QStringLiteral(TOVRASK_PICTURES_SOURCE_DIR "/") + QLatin1String(name), "XPM")
        .convertToFormat(QImage::Format_RGB32);
}

bool lineShown(const Shot& shot, int line)
{
    for (int i = 0; i < 4; ++i)
        if (isBlack(shot.block(layout::cell(line, i))))
            return false;
    return true;
}

} // namespace

class TestE2ePegShapes : public Session {
    Q_OBJECT

private:
    // Plays lines 1 and 2 with every piece once between them, line 1 by real drags and line 2 by
    // keys, so that the two lines show four pegs in all; a code found on line 1 ends there (its
    // message is closed). Returns once the lines are scored and shown.
    void playTwoLines(bool drags);
    // The pegs of lines 1 and 2 as the colours read them, and the shot they were read from.
    std::array<std::array<Peg, 4>, 2> readPegs(const Shot& shot);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shapesChosenAndKeptAfterRestart();
};

void TestE2ePegShapes::initTestCase()
{
    requireTools();
}

void TestE2ePegShapes::init()
{
    openDesktop();
}

void TestE2ePegShapes::cleanup()
{
    closeDesktop();
}

void TestE2ePegShapes::playTwoLines(bool drags)
{
    game_->key(QStringLiteral("F2"));
    const Shot start = waitForScreen(QStringLiteral("started"), [this](const Shot& s) {
        return readPalette(s);
    });
    if (!readPalette(start)) {
        QTest::qFail("the palette was never read", __FILE__, __LINE__);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (drags)
            dragPiece(i, 1, i);
        else
            game_->key(QString::number(i + 1));
    }
    Shot shot = waitForScreen(QStringLiteral("line1"), [this](const Shot& s) {
        return lineShown(s, 1) && paletteFull(s);
    });
    if (!lineShown(shot, 1)) {
        QTest::qFail("line 1 never showed", __FILE__, __LINE__);
        return;
    }
    // A code found at once ends the game: its four red pegs are all there is to read.
    const std::optional<Answer> first = readAnswer(shot, 1);
    if (first && first->exact == 4) {
        closeEndingByReturn(QStringLiteral("win"));
        return;
    }
    for (int i = 4; i < 8; ++i)
        game_->key(QString::number(i + 1));
    shot = waitForScreen(QStringLiteral("line2"), [this](const Shot& s) {
        return lineShown(s, 2) && paletteFull(s);
    });
    if (!lineShown(shot, 2))
        QTest::qFail("line 2 never showed", __FILE__, __LINE__);
    const std::optional<Answer> second = readAnswer(shot, 2);
    if (second && second->exact == 4)
        closeEndingByReturn(QStringLiteral("win"));
}

std::array<std::array<Peg, 4>, 2> TestE2ePegShapes::readPegs(const Shot& shot)
{
    std::array<std::array<Peg, 4>, 2> pegs{};
    for (int line = 1; line <= 2; ++line)
        for (int u = 0; u < 4; ++u)
            pegs[line - 1][u] = e2e::readPeg(shot.block(layout::peg(line, u)));
    return pegs;
}

void TestE2ePegShapes::shapesChosenAndKeptAfterRestart()
{
    // Until the player chooses, nothing is written and the pegs on the screen are the hand-drawn
    // pictures. "หมุดมีรูปทรง", picked from the menu ตัวเลือก, writes the choice and turns the
    // pegs already shown into shapes: each red one a disc, each yellow one a ring, in the same
    // places. Started again over the same folder, the game shapes its pegs from the first line.
    launchGame(QStringLiteral("launched"));
    const QString settings = QDir(game_->runDir()).filePath(kSettings);
    QVERIFY(!QFile::exists(settings));
    playTwoLines(true);
    if (QTest::currentTestFailed())
        return;
    const Shot plain = shoot(QStringLiteral("plain"));
    const auto pegs = readPegs(plain);
    const QImage red = sourcePeg("22.xpm");
    const QImage yellow = sourcePeg("23.xpm");
    int shown = 0;
    for (int line = 1; line <= 2; ++line) {
        for (int u = 0; u < 4; ++u) {
            const QImage block = plain.block(layout::peg(line, u));
            const QString where = QStringLiteral("line %1 peg %2").arg(line).arg(u);
            switch (pegs[line - 1][u]) {
            case Peg::Red: QVERIFY2(sameImage(block, red), qPrintable(where)); break;
            case Peg::Yellow: QVERIFY2(sameImage(block, yellow), qPrintable(where)); break;
            case Peg::None: break;
            case Peg::Unclear: QFAIL(qPrintable(where + QStringLiteral(" is unclear")));
            }
            shown += pegs[line - 1][u] != Peg::None;
        }
    }
    // Every piece was played once: the two lines hold each secret piece's peg.
    QCOMPARE(shown, 4);
    QVERIFY(!QFile::exists(settings));

    // The menu by a real click on its title; the item is the second.
    game_->focus();
    game_->click(QPoint(kOptionMenuX, -game_->menuBarHeight() / 2));
    QThread::msleep(300);
    desktop_->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                              QStringLiteral("120"), QStringLiteral("Down"),
                                              QStringLiteral("Down"), QStringLiteral("Return")});
    const auto isShaped = [&](const Shot& s) {
        const QRect first = layout::peg(1, 0).adjusted(-1, -1, 1, 1);
        const QRect second = layout::peg(2, 0).adjusted(-1, -1, 1, 1);
        return pegshape::readPeg(s.block(pegs[0][0] != Peg::None ? first : second), 1).shape
               != pegshape::Shape::Other;
    };
    const Shot shaped = waitForScreen(QStringLiteral("shaped"), isShaped);
    QCOMPARE(fileBytes(settings), QByteArray("pegshapes=1\n"));
    for (int line = 1; line <= 2; ++line) {
        for (int u = 0; u < 4; ++u) {
            const QImage block = shaped.block(layout::peg(line, u).adjusted(-1, -1, 1, 1));
            const pegshape::Seen seen = pegshape::readPeg(block, 1);
            const QString where = QStringLiteral("line %1 peg %2: ").arg(line).arg(u) + seen.why;
            switch (pegs[line - 1][u]) {
            case Peg::Red:
                QVERIFY2(seen.shape == pegshape::Shape::Disc, qPrintable(where));
                QCOMPARE(seen.colour, qRgb(0xFF, 0, 0));
                break;
            case Peg::Yellow:
                QVERIFY2(seen.shape == pegshape::Shape::Ring, qPrintable(where));
                QCOMPARE(seen.colour, qRgb(0xFF, 0xFF, 0));
                break;
            default: QVERIFY2(seen.shape == pegshape::Shape::Nothing, qPrintable(where)); break;
            }
        }
    }
    // Read by their colours, the pegs are where they were.
    QVERIFY(readPegs(shaped) == pegs);

    // A new run over the same folder: the item is still chosen, and nothing more is written.
    game_->stop();
    launchGame(QStringLiteral("restarted"));
    playTwoLines(false);
    if (QTest::currentTestFailed())
        return;
    const Shot again = shoot(QStringLiteral("again"));
    int discs = 0;
    int rings = 0;
    for (int line = 1; line <= 2; ++line) {
        // Red pegs stand first, then yellow ones, then the empty places.
        int rank = 0;
        for (int u = 0; u < 4; ++u) {
            const QImage block = again.block(layout::peg(line, u).adjusted(-1, -1, 1, 1));
            const pegshape::Seen seen = pegshape::readPeg(block, 1);
            const QString where = QStringLiteral("line %1 peg %2: ").arg(line).arg(u) + seen.why;
            const int r = seen.shape == pegshape::Shape::Disc   ? 0
                          : seen.shape == pegshape::Shape::Ring ? 1
                          : seen.shape == pegshape::Shape::Nothing ? 2
                                                                   : 3;
            QVERIFY2(r < 3, qPrintable(where));
            QVERIFY2(r >= rank, qPrintable(where + QStringLiteral(" out of order")));
            rank = r;
            discs += r == 0;
            rings += r == 1;
            if (r == 0)
                QCOMPARE(seen.colour, qRgb(0xFF, 0, 0));
            if (r == 1)
                QCOMPARE(seen.colour, qRgb(0xFF, 0xFF, 0));
        }
    }
    // A code found on line 1 shows its four discs there alone; otherwise each secret piece has
    // its peg on one of the two lines.
    QCOMPARE(discs + rings, 4);
    QCOMPARE(fileBytes(settings), QByteArray("pegshapes=1\n"));
}

QTEST_GUILESS_MAIN(TestE2ePegShapes)
#include "e2e_pegshapes.moc"
