// The main window: its layout, its state after start-up, a new game, the commands and closing.
#include "game/form1.h"
#include "runtime/picturebox.h"

#include "../support/form_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

namespace {

// Twips of the window's design, 15 to a pixel.
QRect tw(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

using Fixture = FormFixture;

} // namespace

class TstForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void windowSizeAndLook();
    void menus();
    void startUpState();
    void newGameState();
    void newGameRunsItsStepsInOrder();
    void f2DuringAGameDoesNothing();
    void soundToggleTwice();
    void closingStopsAllSoundAndEndsTheGame();

private:
    QTemporaryDir dir_;
};

void TstForm1::initTestCase()
{
    // The window reads the hall of fame from its current directory: start from an empty one.
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TstForm1::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // within the control's container

    QTest::newRow("Picture3") << "Picture3" << tw(0, 2820, 1995, 4575);
    QTest::newRow("lblTime") << "lblTime" << tw(60, 120, 1875, 525);
    QTest::newRow("cmdStart") << "cmdStart" << tw(120, 630, 1755, 345);
    QTest::newRow("cmdHint") << "cmdHint" << tw(120, 990, 1755, 345);
    QTest::newRow("lblRule") << "lblRule" << tw(90, 1440, 1785, 2955);
    QTest::newRow("Image3") << "Image3" << tw(330, 30, 1275, 1785);
    QTest::newRow("Image2") << "Image2" << tw(60, 1740, 1905, 1080);
    QTest::newRow("Picture2") << "Picture2" << tw(2130, 120, 3105, 6255);
    QTest::newRow("picMax") << "picMax" << tw(30, 780, 3075, 705);
    QTest::newRow("Picture1") << "Picture1" << tw(2130, 6480, 3915, 795);
    // The palette panel has a single border; its controls count from inside it.
    QTest::newRow("Label2") << "Label2" << tw(60, 480, 3735, 225).translated(1, 1);

    const int cellX[] = {540, 1200, 1875, 2550};
    const int lineY[] = {5670, 4995, 4320, 3645, 2970, 2295, 1620, 945, 150};
    for (int line = 1; line <= 9; ++line)
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("picLine%1(%2)").arg(line).arg(i);
            QTest::newRow(qPrintable(name)) << name << tw(cellX[i], lineY[line - 1], 405, 405);
        }
    const int pegX[] = {5280, 5460, 5640, 5820};
    const int pegY[] = {5910, 5220, 4560, 3870, 3210, 2550, 1860, 1200};
    for (int line = 1; line <= 8; ++line)
        for (int u = 0; u < 4; ++u) {
            const QString name = QStringLiteral("imgAns%1(%2)").arg(line).arg(u);
            QTest::newRow(qPrintable(name)) << name << tw(pegX[u], pegY[line - 1], 135, 135);
        }
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("picColor(%1)").arg(i);
        QTest::newRow(qPrintable(name)) << name << tw(30 + 480 * i, 30, 405, 405).translated(1, 1);
    }
}

void TstForm1::layout()
{
    // Every control stands at its designed place and size.
    QFETCH(QString, name);
    Fixture f;
    auto* w = f.form.findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QTEST(w->geometry(), "geometry");
}

void TstForm1::windowSizeAndLook()
{
    // A fixed window titled "Tovrask", black, with a 408 x 485 client area under the menu bar.
    Fixture f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Tovrask"));
    QCOMPARE(f.form.centralWidget()->size(), QSize(408, 485));
    QCOMPARE(f.form.minimumSize(), f.form.maximumSize());
    QVERIFY(!(f.form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!f.form.windowIcon().isNull());
    QCOMPARE(f.form.centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(f.form.Picture3->palette().color(QPalette::Window), QColor(0x00, 0x00, 0x40));
    QCOMPARE(f.form.lblTime->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(f.form.lblTime->font().family(), QStringLiteral("Arial"));
    QCOMPARE(f.form.lblTime->font().pointSizeF(), 14.25);
    QCOMPARE(f.form.lblRule->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(f.form.Label2->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    // The cover of line 8 lies above the line's cells.
    const auto siblings = f.form.Picture2->children();
    QVERIFY(siblings.indexOf(f.form.picMax) > siblings.indexOf(f.form.picLine(8)[3]));
}

void TstForm1::menus()
{
    // The game menu, the options menu and the never-shown store of the time text.
    Fixture f;
    QCOMPARE(f.form.mnuGame->title(), QStringLiteral("เกมส์"));
    // The five items by their indexes; the give-up's, the record's and the review's items stand
    // among them in the menu, outside the indexes (tst_review holds their places).
    const QList<QAction*> items(f.form.mnuGameItem.begin(), f.form.mnuGameItem.end());
    QCOMPARE(f.form.mnuGame->actions().size(), 8);
    QCOMPARE(items[0]->text(), QStringLiteral("เริ่มเล่น"));
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QStringLiteral("ประวัติคนเก่ง..."));
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4]->text(), QStringLiteral("จบ"));
    QCOMPARE(f.form.mnuOption->title(), QStringLiteral("ตัวเลือก"));
    // "มีเสียง" first; the items below it are held in their places by tst_language and tst_about.
    QCOMPARE(f.form.mnuOption->actions().first(), f.form.mnuOptionItem[0]);
    QCOMPARE(f.form.mnuOptionItem[0]->text(), QStringLiteral("มีเสียง"));
    QVERIFY(f.form.mnuOptionItem[0]->isCheckable());
    QVERIFY(!f.form.mnuTime->isVisible());
    QCOMPARE(f.form.mnuTime->text(), QStringLiteral("00:00 [00:00]"));
}

void TstForm1::startUpState()
{
    // After start-up no game runs: idle controls, empty board, sound on, the rules written.
    Fixture f;
    const GameState& s = f.form.state();
    QVERIFY(!s.bPlaying);
    QVERIFY(s.bSound);
    QVERIFY(f.form.mnuOptionItem[0]->isChecked());
    QVERIFY(f.form.cmdStart->isEnabled());
    QVERIFY(f.form.mnuGameItem[0]->isEnabled());
    QVERIFY(!f.form.cmdHint->isEnabled());
    QVERIFY(!f.form.Timer1->isActive());
    QCOMPARE(f.form.Timer1->interval(), 1000);
    QCOMPARE(f.form.Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(f.form.picMax->isHidden());
    QCOMPARE(f.form.lblTime->text(), QStringLiteral("00:00 [00:00]"));
    QCOMPARE(f.form.Label2->text(), QString());
    QCOMPARE(f.form.cmdStart->text(), QStringLiteral("เริ่มเล่น"));
    QCOMPARE(f.form.cmdHint->text(), QStringLiteral("ยอมแพ้"));
    for (int line = 1; line <= 9; ++line)
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.form.picLine(line)[i]->picture().isNull());
    for (int i = 0; i < 8; ++i)
        QCOMPARE(f.form.picColor[i]->picture().toImage(), f.form.picColorX[i].toImage());
    QCOMPARE(f.form.pieceNames(),
             QStringList({"Bram", "Joro", "Quenna", "Orlis", "Mivette", "Vai-Sen", "Hestral", "Pock"}));
    QCOMPARE(f.form.lblRule->text(),
             QStringLiteral("กติกาการเล่น:\n"
                            "คุณมีจำนวนแถวให้ทาย ทั้งหมด 8 แถว ในแต่ละ แถวจะมีเวลาให้ 45 วินาที "
                            "ถ้าภายใน 45 วินาที่ยัง ทายไม่หมด แถวที่ 8 จะ หายไป แต่จะยังสามารถ เล่นต่อไปได้ "
                            "และถ้าแถว ต่อไปวางได้ภายใน 45 วินาที แถวที่ 8 จะปรากฎ ขึ้นมา\n\n"
                            "สีแดง=ถูกตัว,ถูกตำแหน่ง สีเหลือง=ถูกตัวอย่างเดียว"));
    // Nothing is sent to the sound system at start-up.
    QVERIFY(f.log.matching("mci:").isEmpty());
}

void TstForm1::newGameState()
{
    // A new game: the secret hidden in all four cells, four different pieces, playing controls.
    Fixture f;
    f.form.cmdStart_Click();
    const GameState& s = f.form.state();
    QVERIFY(s.bPlaying);
    QCOMPARE(s.nLine, 1);
    QCOMPARE(s.nMaxLine, 8);
    QCOMPARE(s.nMinute, 0);
    QCOMPARE(s.nSecond, 0);
    QCOMPARE(s.nLineSecond, 0);
    QCOMPARE(s.nLineLimit, 45);
    for (const auto& cell : s.nGuess)
        for (int v : cell)
            QCOMPARE(v, -1);
    const std::set<int> secret(s.nSecret.begin(), s.nSecret.end());
    QCOMPARE(secret.size(), size_t{4});
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.form.picLine(9)[i]->picture().toImage(), f.form.picQ.toImage());
    QVERIFY(!f.form.cmdStart->isEnabled());
    QVERIFY(!f.form.mnuGameItem[0]->isEnabled());
    QVERIFY(f.form.cmdHint->isEnabled());
    QVERIFY(f.form.Timer1->isActive());
    QVERIFY(f.form.picMax->isHidden());
    QCOMPARE(f.form.mnuTime->text(), QStringLiteral("00:00 [00:00]"));
    // The start cue goes through the sound module: stop and close first, then open and play.
    QCOMPARE(f.log.matching("mci:"),
             QStringList({"mci:stop sound", "mci:close sound",
                          "mci:open waveaudio!start.wav alias sound", "mci:play sound"}));
}

void TstForm1::newGameRunsItsStepsInOrder()
{
    // The start cue comes before the board is cleared; the clocks and the timer come last,
    // and the label keeps the old game's time until the first tick.
    Fixture f;
    f.form.cmdStart_Click();
    f.form.picLine_DragDrop(1, 0, 5);
    for (int t = 0; t < 75; ++t)
        f.form.Timer1_Timer();
    f.form.cmdHint_Click();
    QCOMPARE(f.form.lblTime->text(), QStringLiteral("01:15 [00:45]"));
    QVERIFY(!f.form.picMax->isHidden()); // an ending leaves the cover as it was

    // A failing start cue opens a message: at that moment nothing else has happened yet.
    f.mci.failing << QStringLiteral("open waveaudio!start.wav alias sound");
    bool checked = false;
    f.dialogs.duringMessage = [&] {
        checked = true;
        QVERIFY(!f.form.state().bPlaying);
        QVERIFY(!f.form.picLine(1)[0]->picture().isNull()); // the old board still stands
        QVERIFY(!f.form.Timer1->isActive());
        QVERIFY(f.form.cmdStart->isEnabled());
    };
    f.log.clear();
    f.form.cmdStart_Click();
    QVERIFY(checked);
    QCOMPARE(f.log.matching("msg:"), QStringList({"msg:|none|PlayWave Error!"}));
    QVERIFY(f.form.state().bPlaying);
    QVERIFY(f.form.picLine(1)[0]->picture().isNull());
    QVERIFY(f.form.picMax->isHidden());
    QCOMPARE(f.form.mnuTime->text(), QStringLiteral("00:00 [00:00]"));
    QCOMPARE(f.form.lblTime->text(), QStringLiteral("01:15 [00:45]"));
    f.form.Timer1_Timer();
    QCOMPARE(f.form.lblTime->text(), QStringLiteral("00:01 [00:01]"));
}

void TstForm1::f2DuringAGameDoesNothing()
{
    // A new game asked for while one runs changes nothing: not the secret, not the clock.
    Fixture f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QTest::keyClick(&f.form, Qt::Key_F2);
    QVERIFY(f.form.state().bPlaying);
    f.form.picLine_DragDrop(1, 2, 4);
    f.form.Timer1_Timer();
    const GameState before = f.form.state();
    f.log.clear();
    QTest::keyClick(&f.form, Qt::Key_F2);
    f.form.mnuGameItem_Click(0);
    f.form.cmdStart_Click();
    const GameState& after = f.form.state();
    QCOMPARE(after.nSecret, before.nSecret);
    QCOMPARE(after.nGuess, before.nGuess);
    QCOMPARE(after.nSecond, 1);
    QVERIFY(f.log.calls.isEmpty());
}

void TstForm1::soundToggleTwice()
{
    // "มีเสียง" inverts the flag and the check mark; twice brings both back.
    Fixture f;
    f.form.mnuOptionItem[0]->trigger();
    QVERIFY(!f.form.state().bSound);
    QVERIFY(!f.form.mnuOptionItem[0]->isChecked());
    f.form.mnuOptionItem[0]->trigger();
    QVERIFY(f.form.state().bSound);
    QVERIFY(f.form.mnuOptionItem[0]->isChecked());
}

void TstForm1::closingStopsAllSoundAndEndsTheGame()
{
    // "จบ" during a game sends the four stop and close commands and closes the window.
    Fixture f;
    f.form.show();
    f.form.cmdStart_Click();
    f.log.clear();
    f.form.mnuGameItem[4]->trigger();
    QVERIFY(!f.form.isVisible());
    QVERIFY(!f.form.Timer1->isActive());
    QCOMPARE(f.log.calls, QStringList({"mci:stop sound", "mci:stop midi", "mci:close sound",
                                       "mci:close midi"}));
}

QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
