// "หมุดมีรูปทรง": where the item stands, the choice kept in the play folder and nothing written
// before it is made, the red disc and the yellow ring read off the window's own pixels on the
// board and in the review at the scale this run is given, and today's pegs when it is off.
#include "game/form1.h"
#include "game/review.h"
#include "runtime/picturebox.h"
#include "runtime/settings.h"

#include "../support/form_fixture.h"
#include "../support/pegshape.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

using namespace pegshape;

namespace {

using Line = std::array<int, 4>;

const QRgb kRed = qRgb(0xFF, 0x00, 0x00);
const QRgb kYellow = qRgb(0xFF, 0xFF, 0x00);

QString settingsFile()
{
    return QString::fromLatin1(settings::kFileName);
}

QByteArray settingsBytes()
{
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The peg pictures as drawn by hand, read from their XPM sources: the pegs of today.
QImage sourcePeg(const char* name)
{
    return QImage(QStringLiteral(TOVRASK_PICTURES_SOURCE_DIR "/") + QLatin1String(name), "XPM")
        .convertToFormat(QImage::Format_RGB32);
}

// Fills the current line through the drop handler and lets it be scored.
void playLine(FormFixture& f, const Line& pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.form.picLine_DragDrop(line, i, pieces[i]));
    QCoreApplication::processEvents();
}

// A line that scores red, yellow, yellow and nothing: the first secret piece in its place, the
// next two swapped, and a piece that is not in the code.
Line redYellowYellow(const GameState& s)
{
    return {s.nSecret[0], s.nSecret[2], s.nSecret[1], missingPieces(s)[0]};
}
// One red peg and one yellow one.
Line redYellow(const GameState& s)
{
    const auto spare = missingPieces(s);
    return {s.nSecret[0], spare[0], s.nSecret[1], spare[1]};
}

// A window as the screen shows it, in device pixels.
QImage grabbed(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The device pixels of `part` in a grab of its window, and one more all round: at a fractional
// scale a box starts and ends within a pixel.
QImage partOf(const QImage& grab, QWidget* window, QWidget* part)
{
    const qreal ratio = grab.devicePixelRatio();
    const QPoint at = part->mapTo(window, QPoint(0, 0));
    const int left = static_cast<int>(std::floor(at.x() * ratio)) - 1;
    const int top = static_cast<int>(std::floor(at.y() * ratio)) - 1;
    const int right = static_cast<int>(std::ceil((at.x() + part->width()) * ratio)) + 1;
    const int bottom = static_cast<int>(std::ceil((at.y() + part->height()) * ratio)) + 1;
    QImage block = grab.copy(left, top, right - left, bottom - top);
    block.setDevicePixelRatio(1);
    return block;
}

// The exact pixels of `part` in a grab at a scale of 1.
QImage exactPartOf(const QImage& grab, QWidget* window, QWidget* part)
{
    return grab.copy(QRect(part->mapTo(window, QPoint(0, 0)), part->size()));
}

// The peg in `block` reads as `shape` in `colour`; `where` names it in a failure.
void expectPeg(const QImage& block, qreal ratio, Shape shape, QRgb colour, const QString& where)
{
    const Seen seen = readPeg(block, ratio);
    QVERIFY2(seen.shape == shape, qPrintable(where + QStringLiteral(": ") + seen.why));
    if (shape != Shape::Nothing)
        QVERIFY2(seen.colour == colour, qPrintable(where + QStringLiteral(": colour")));
}

// The review of the game that ended last, opened from the menu; `check` runs while it is open.
void openReview(FormFixture& f, const std::function<void(ReviewWindow&)>& check)
{
    bool opened = false;
    f.dialogs.duringModal = [&](QDialog& window) {
        opened = true;
        auto* review = qobject_cast<ReviewWindow*>(&window);
        QVERIFY(review);
        check(*review);
    };
    f.form.mnuGameReview->trigger();
    f.dialogs.duringModal = nullptr;
    QVERIFY2(opened, "the review did not open");
}

} // namespace

class TstPegShapes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemStandsUnderSoundUnchecked();
    void nothingWrittenUntilChosen();
    void choiceKeptAcrossRestarts();
    void shapesOnTheBoard();
    void pegsOnTheBoardFollowTheChoice();
    void plainPegsAreTodays();
    void shapesDrawnAgainOnAnotherScreen();
    void shapesInTheReview();
    void plainReviewIsTodays();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstPegShapes::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TstPegShapes::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstPegShapes::itemStandsUnderSoundUnchecked()
{
    // "หมุดมีรูปทรง" is the item right under "มีเสียง", checkable and unchecked at first.
    FormFixture f;
    const QList<QAction*> items = f.form.mnuOption->actions();
    QVERIFY(items.size() >= 2);
    QCOMPARE(items[0], f.form.mnuOptionItem[0]);
    QCOMPARE(items[1], f.form.mnuOptionShapes);
    QCOMPARE(f.form.mnuOptionShapes->text(), QStringLiteral("หมุดมีรูปทรง"));
    QVERIFY(f.form.mnuOptionShapes->isCheckable());
    QVERIFY(!f.form.mnuOptionShapes->isChecked());
    QVERIFY(f.form.mnuOptionShapes->isEnabled());
}

void TstPegShapes::nothingWrittenUntilChosen()
{
    // Starting, playing a game, switching sound and reviewing write no choice; the first choice
    // of the item writes the file, and only its own line.
    {
        FormFixture f;
        f.form.cmdStart_Click();
        playLine(f, redYellow(f.form.state()));
        f.form.mnuOptionItem[0]->trigger();
        f.form.cmdHint_Click();
        openReview(f, [](ReviewWindow&) {});
        f.form.close();
    }
    // The record of games is the one file an ended game writes.
    const QStringList record{QStringLiteral("RECORD.TXT")};
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), record);
    FormFixture f;
    f.form.mnuOptionShapes->trigger();
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), record + QStringList{settingsFile()});
    QCOMPARE(settingsBytes(), QByteArray("pegshapes=1\n"));
}

void TstPegShapes::choiceKeptAcrossRestarts()
{
    // Checked in one run, the item starts checked in the next over the same folder, and the
    // pegs are shaped there from the first line; cleared, it starts cleared with today's pegs.
    {
        FormFixture f;
        f.form.mnuOptionShapes->trigger();
        QVERIFY(f.form.mnuOptionShapes->isChecked());
    }
    const qreal ratio = qApp->devicePixelRatio();
    {
        FormFixture f;
        QVERIFY(f.form.mnuOptionShapes->isChecked());
        f.form.cmdStart_Click();
        playLine(f, redYellow(f.form.state()));
        const QImage grab = grabbed(&f.form);
        expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[0]), ratio, Shape::Disc, kRed, "red");
        expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[1]), ratio, Shape::Ring, kYellow,
                  "yellow");
        f.form.mnuOptionShapes->trigger();
        QVERIFY(!f.form.mnuOptionShapes->isChecked());
    }
    QCOMPARE(settingsBytes(), QByteArray("pegshapes=0\n"));
    FormFixture f;
    QVERIFY(!f.form.mnuOptionShapes->isChecked());
    QCOMPARE(f.form.imgB.toImage().convertToFormat(QImage::Format_RGB32), sourcePeg("22.xpm"));
    QCOMPARE(f.form.imgW.toImage().convertToFormat(QImage::Format_RGB32), sourcePeg("23.xpm"));
}

void TstPegShapes::shapesOnTheBoard()
{
    // Checked, a line's pegs read red disc, yellow ring, yellow ring, nothing, in the order of
    // today's pegs, whatever the scale.
    FormFixture f;
    f.form.mnuOptionShapes->trigger();
    f.form.show();
    f.form.cmdStart_Click();
    playLine(f, redYellowYellow(f.form.state()));
    const qreal ratio = f.form.devicePixelRatioF();
    const QImage grab = grabbed(&f.form);
    QCOMPARE(grab.devicePixelRatio(), ratio);
    const std::array<std::pair<Shape, QRgb>, 4> expected{
        {{Shape::Disc, kRed}, {Shape::Ring, kYellow}, {Shape::Ring, kYellow}, {Shape::Nothing, 0}}};
    for (int u = 0; u < 4; ++u)
        expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[u]), ratio, expected[u].first,
                  expected[u].second, QStringLiteral("peg %1").arg(u));
}

void TstPegShapes::pegsOnTheBoardFollowTheChoice()
{
    // Pegs already on the board take the shapes when the item is checked and give them up when
    // it is cleared: then the board is, pixel for pixel, the board of a run that never used it.
    FormFixture plain;
    plain.form.show();
    plain.form.cmdStart_Click();
    playLine(plain, redYellowYellow(plain.form.state()));
    playLine(plain, redYellow(plain.form.state()));
    const QImage untouched = grabbed(&plain.form);

    FormFixture f;
    f.form.show();
    f.form.cmdStart_Click();
    playLine(f, redYellowYellow(f.form.state()));
    f.form.mnuOptionShapes->trigger();
    const qreal ratio = f.form.devicePixelRatioF();
    playLine(f, redYellow(f.form.state()));
    QImage grab = grabbed(&f.form);
    expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[0]), ratio, Shape::Disc, kRed, "line 1 red");
    expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[2]), ratio, Shape::Ring, kYellow,
              "line 1 yellow");
    expectPeg(partOf(grab, &f.form, f.form.imgAns(2)[1]), ratio, Shape::Ring, kYellow,
              "line 2 yellow");
    f.form.mnuOptionShapes->trigger();
    grab = grabbed(&f.form);
    for (int line = 1; line <= 2; ++line) {
        for (int u = 0; u < 4; ++u) {
            QWidget* peg = f.form.imgAns(line)[u];
            QWidget* plainPeg = plain.form.imgAns(line)[u];
            QVERIFY2(partOf(grab, &f.form, peg) == partOf(untouched, &plain.form, plainPeg),
                     qPrintable(QStringLiteral("line %1 peg %2").arg(line).arg(u)));
            // A screen reader hears the pegs as it always did, shaped or not.
            QCOMPARE(peg->accessibleName(), plainPeg->accessibleName());
        }
    }
}

void TstPegShapes::plainPegsAreTodays()
{
    // Never checked, the pegs on the screen are the hand-drawn pictures, pixel for pixel.
    if (qApp->devicePixelRatio() != 1)
        QSKIP("the hand-drawn pegs are whole pixels at a scale of 1 only");
    FormFixture f;
    f.form.show();
    f.form.cmdStart_Click();
    playLine(f, redYellowYellow(f.form.state()));
    const QImage grab = grabbed(&f.form);
    QCOMPARE(exactPartOf(grab, &f.form, f.form.imgAns(1)[0]), sourcePeg("22.xpm"));
    QCOMPARE(exactPartOf(grab, &f.form, f.form.imgAns(1)[1]), sourcePeg("23.xpm"));
    QCOMPARE(exactPartOf(grab, &f.form, f.form.imgAns(1)[2]), sourcePeg("23.xpm"));
}

void TstPegShapes::shapesDrawnAgainOnAnotherScreen()
{
    // Shown on a screen of another scale than the first, or moved to one, the shaped pegs on the
    // board are drawn for that screen's pixels, not stretched from another's.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        QSKIP("needs two screens of different scales (fixtures/two_screens.json)");
    const qreal ratio = screens[1]->devicePixelRatio();
    QVERIFY(settings::setFlag(settings::kPegShapes, true));
    {
        FormFixture f;
        f.form.setScreen(screens[1]);
        f.form.move(screens[1]->geometry().topLeft() + QPoint(20, 20));
        f.form.show();
        f.form.cmdStart_Click();
        playLine(f, redYellow(f.form.state()));
        QCOMPARE(f.form.devicePixelRatioF(), ratio);
        const QImage grab = grabbed(&f.form);
        expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[1]), ratio, Shape::Ring, kYellow,
                  "shown there");
    }
    QVERIFY(settings::setFlag(settings::kPegShapes, false));
    FormFixture f;
    f.form.mnuOptionShapes->trigger();
    f.form.show();
    f.form.windowHandle()->setScreen(screens[0]);
    f.form.cmdStart_Click();
    playLine(f, redYellow(f.form.state()));
    f.form.windowHandle()->setScreen(screens[1]);
    QCoreApplication::processEvents();
    QCOMPARE(f.form.devicePixelRatioF(), ratio);
    const QImage grab = grabbed(&f.form);
    expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[0]), ratio, Shape::Disc, kRed, "red");
    expectPeg(partOf(grab, &f.form, f.form.imgAns(1)[1]), ratio, Shape::Ring, kYellow, "yellow");
    // The next line's pegs too.
    playLine(f, redYellow(f.form.state()));
    const QImage next = grabbed(&f.form);
    expectPeg(partOf(next, &f.form, f.form.imgAns(2)[1]), ratio, Shape::Ring, kYellow, "line 2");
}

void TstPegShapes::shapesInTheReview()
{
    // Checked, the review's pegs are the board's shapes: red disc, yellow rings, nothing.
    FormFixture f;
    f.form.mnuOptionShapes->trigger();
    f.form.cmdStart_Click();
    playLine(f, redYellowYellow(f.form.state()));
    f.form.cmdHint_Click();
    openReview(f, [&](ReviewWindow& w) {
        w.show();
        const qreal ratio = w.devicePixelRatioF();
        const QImage grab = grabbed(&w);
        ReviewRow* row = w.rows.at(0);
        const std::array<std::pair<Shape, QRgb>, 4> expected{{{Shape::Disc, kRed},
                                                              {Shape::Ring, kYellow},
                                                              {Shape::Ring, kYellow},
                                                              {Shape::Nothing, 0}}};
        for (int u = 0; u < 4; ++u)
            expectPeg(partOf(grab, &w, row->imgAns[u]), ratio, expected[u].first,
                      expected[u].second, QStringLiteral("review peg %1").arg(u));
    });
}

void TstPegShapes::plainReviewIsTodays()
{
    // Checked for the game and cleared before the review, the review is, pixel for pixel, that of
    // a run that never used the item; at a scale of 1 its pegs are the hand-drawn pictures.
    const Line secret{6, 7, 0, 1};
    const Line guess{6, 0, 7, 2}; // red, yellow, yellow, nothing
    QImage untouched;
    FormFixture plain;
    plain.form.cmdStart_Click();
    plain.form.mutableState().nSecret = secret;
    playLine(plain, guess);
    plain.form.cmdHint_Click();
    openReview(plain, [&](ReviewWindow& w) {
        w.show();
        untouched = grabbed(&w);
        if (qApp->devicePixelRatio() == 1) {
            ReviewRow* row = w.rows.at(0);
            QCOMPARE(exactPartOf(untouched, &w, row->imgAns[0]), sourcePeg("22.xpm"));
            QCOMPARE(exactPartOf(untouched, &w, row->imgAns[1]), sourcePeg("23.xpm"));
            QCOMPARE(exactPartOf(untouched, &w, row->imgAns[2]), sourcePeg("23.xpm"));
        }
    });
    FormFixture f;
    f.form.mnuOptionShapes->trigger();
    f.form.cmdStart_Click();
    f.form.mutableState().nSecret = secret;
    playLine(f, guess);
    f.form.cmdHint_Click();
    f.form.mnuOptionShapes->trigger();
    openReview(f, [&](ReviewWindow& w) {
        w.show();
        QVERIFY(grabbed(&w) == untouched);
    });
}

QTEST_MAIN(TstPegShapes)
#include "tst_pegshapes.moc"
