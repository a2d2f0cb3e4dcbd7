// What a player who cannot see the board hears beside the game's own messages: how each game
// ended and what the code was, the last line while line 8 is covered, and giving up from the menu.
#include "game/form1.h"
#include "runtime/picturebox.h"

#include "../support/form_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

using Fixture = FormFixture;

const QString kLoss = QStringLiteral("msg:Tovrask|info|ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน");
const QString kWin = QStringLiteral("msg:Tovrask|info|เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า");

// Every notice the game tells goes into the fixture's log, in turn with the messages.
void logNotices(Fixture& f)
{
    QObject::connect(f.form.picNotice, &PictureBox::announced, &f.form, [&f] {
        f.log.calls << QStringLiteral("notice:") + f.form.picNotice->accessibleName();
    });
}

// A game with sound off and the code Bram, Joro, Quenna, Orlis.
void start(Fixture& f)
{
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    f.form.mutableState().nSecret = {0, 1, 2, 3};
}

// Drops a line's four pieces and lets it be scored.
void play(Fixture& f, const std::array<int, 4>& pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.form.picLine_DragDrop(line, i, pieces[i]));
    QCoreApplication::processEvents();
}

void tick(Fixture& f, int n)
{
    for (int t = 0; t < n; ++t)
        f.form.Timer1_Timer();
}

} // namespace

class TstHeard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void endings_data();
    void endings();
    void lastLineWhileLine8IsCovered();
    void keysAfterTheEnd();
    void giveUpFromTheMenu();
    void giveUpKeyIsTheWindowsOnly();
    void giveUpItemFollowsTheLanguage();

private:
    QTemporaryDir dir_;
};

void TstHeard::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TstHeard::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message"); // the game's own message, first
    QTest::addColumn<QString>("notice");  // then the one notice
    const QString code = QStringLiteral("รหัสลับ: Bram, Joro, Quenna, Orlis. รหัสลับ ช่อง 1: Bram");
    const QString lost = QStringLiteral(": Pock. แถว %1: แดง 0 เหลือง 0. ");
    QTest::newRow("a give-up") << "button" << kLoss << "ยอมแพ้. " + code;
    QTest::newRow("a give-up from the menu") << "menu" << kLoss << "ยอมแพ้. " + code;
    QTest::newRow("eight lines used")
        << "eight" << kLoss << "แถว 8 ช่อง 4" + lost.arg(8) + "ใช้ครบ 8 แถว. " + code;
    QTest::newRow("line 7 while line 8 is covered")
        << "covered" << kLoss
        << "แถว 7 ช่อง 4" + lost.arg(7) + "แถว 8 หายไป ใช้ครบ 7 แถว. " + code;
    QTest::newRow("a win, with its time")
        << "win" << kWin
        << "แถว 2 ช่อง 4: Orlis. แถว 2: แดง 4 เหลือง 0. พบรหัสใน 2 แถว เวลา 01:05. " + code;
}

void TstHeard::endings()
{
    // Once an ending's message is closed, the focus is on the revealed code and one notice tells
    // why the game ended (the last line's result first, when a line ended it) and what the code
    // was; the message itself is the game's own.
    QFETCH(QString, how);
    Fixture f;
    start(f);
    logNotices(f);
    const std::array<int, 4> nothing{4, 5, 6, 7};
    if (how == u"eight") {
        for (int line = 1; line <= 7; ++line)
            play(f, nothing);
        f.log.clear();
        play(f, nothing);
    } else if (how == u"covered") {
        for (int line = 1; line <= 6; ++line)
            play(f, nothing);
        tick(f, 45);
        f.log.clear();
        play(f, nothing);
    } else if (how == u"win") {
        play(f, nothing);
        tick(f, 65);
        f.log.clear();
        play(f, {0, 1, 2, 3});
    }
    if (how == u"button")
        f.form.cmdHint_Click();
    else if (how == u"menu")
        f.form.mnuGameGiveUp->trigger();
    QVERIFY(!f.form.state().bPlaying);
    QFETCH(QString, message);
    QFETCH(QString, notice);
    // The message, then the notice: nothing is told while the message is open, nor of the last
    // line's result before it (the drops of the last line's first pieces come before both).
    QStringList told = f.log.calls.filter(QRegularExpression(QStringLiteral("^(msg|notice):")));
    while (!told.isEmpty() && !told.first().startsWith(u"msg:")) {
        QVERIFY2(!told.first().contains(u"แดง"), qPrintable(told.first()));
        told.removeFirst();
    }
    QCOMPARE(told.value(0), message);
    QCOMPARE(told.mid(1), QStringList{"notice:" + notice});
    QCOMPARE(f.form.focusWidget(), f.form.picLine(9)[0]);
    // The code's cell reads itself: how the game ended is news, not kept in it.
    QCOMPARE(f.form.picLine(9)[0]->accessibleName(),
             QStringLiteral("รหัสลับ: Bram, Joro, Quenna, Orlis. รหัสลับ ช่อง 1: Bram"));
}

void TstHeard::lastLineWhileLine8IsCovered()
{
    // While line 8 is covered, the cells of line 7 say that it is the last line: from the moment
    // it is covered while on line 7, and on arriving on line 7 while it is covered. Line 8's
    // return, or a line that is not the last, says nothing of it.
    Fixture f;
    start(f);
    logNotices(f);
    const std::array<int, 4> nothing{4, 5, 6, 7};
    for (int line = 1; line <= 6; ++line)
        play(f, nothing);
    QCOMPARE(f.form.state().nLine, 7);
    QCOMPARE(f.form.picLine(7)[0]->accessibleName(), QStringLiteral("แถว 7 ช่อง 1: ว่าง"));
    f.log.clear();
    tick(f, 45);
    QCOMPARE(f.log.matching(QStringLiteral("notice:")).value(1),
             QStringLiteral("notice:แถว 8 หายไป. แถว 7 เป็นแถวสุดท้าย"));
    QCOMPARE(f.form.picLine(7)[0]->accessibleName(),
             QStringLiteral("แถว 7 ช่อง 1: ว่าง. แถว 7 เป็นแถวสุดท้าย"));
    QTest::keyClick(f.form.focusWidget(), Qt::Key_Right);
    QCOMPARE(f.form.picLine(7)[1]->accessibleName(),
             QStringLiteral("แถว 7 ช่อง 2: ว่าง. แถว 7 เป็นแถวสุดท้าย"));

    // Covered on line 6, and line 6 late too: line 7 is the last on arrival.
    Fixture g;
    start(g);
    for (int line = 1; line <= 5; ++line)
        play(g, nothing);
    tick(g, 45);
    QCOMPARE(g.form.picLine(6)[0]->accessibleName(), QStringLiteral("แถว 6 ช่อง 1: ว่าง"));
    play(g, nothing);
    QCOMPARE(g.form.state().nMaxLine, 7);
    QCOMPARE(g.form.focusWidget(), g.form.picLine(7)[0]);
    QCOMPARE(g.form.picLine(7)[0]->accessibleName(),
             QStringLiteral("แถว 7 ช่อง 1: ว่าง. แถว 7 เป็นแถวสุดท้าย"));
}

void TstHeard::keysAfterTheEnd()
{
    // After the game a digit, Backspace or Delete says the game is over and how to start
    // another; the board stays as it ended.
    Fixture f;
    start(f);
    f.form.cmdHint_Click();
    logNotices(f);
    const GameState before = f.form.state();
    for (Qt::Key key : {Qt::Key_1, Qt::Key_Backspace, Qt::Key_Delete}) {
        f.log.clear();
        QTest::keyClick(f.form.focusWidget(), key);
        QCOMPARE(f.log.matching(QStringLiteral("notice:")),
                 QStringList{"notice:เกมจบแล้ว กด F2 เพื่อเริ่มเล่นใหม่"});
    }
    QCOMPARE(f.form.state().nGuess, before.nGuess);
    QCOMPARE(f.form.focusWidget(), f.form.picLine(9)[0]);
}

void TstHeard::giveUpFromTheMenu()
{
    // "ยอมแพ้" stands right under "เริ่มเล่น", on F4, enabled exactly while a game runs, and
    // gives up as the button does; "ประวัติคนเก่ง..." and "จบ" stay the menu's last items.
    Fixture f;
    const QList<QAction*> actions = f.form.mnuGame->actions();
    QCOMPARE(actions.value(0), f.form.mnuGameItem[0]);
    QCOMPARE(actions.value(1), f.form.mnuGameGiveUp);
    QCOMPARE(actions.mid(actions.size() - 3),
             QList<QAction*>({f.form.mnuGameItem[2], f.form.mnuGameItem[3], f.form.mnuGameItem[4]}));
    QCOMPARE(f.form.mnuGameGiveUp->text(), QStringLiteral("ยอมแพ้"));
    QCOMPARE(f.form.mnuGameGiveUp->shortcut(), QKeySequence(Qt::Key_F4));
    QVERIFY(!f.form.mnuGameGiveUp->isEnabled());
    start(f);
    QVERIFY(f.form.mnuGameGiveUp->isEnabled());
    QCOMPARE(f.form.mnuGameGiveUp->isEnabled(), f.form.cmdHint->isEnabled());
    f.log.clear();
    f.form.mnuGameGiveUp->trigger();
    QCOMPARE(f.log.matching(QStringLiteral("msg:")), QStringList{kLoss});
    QVERIFY(!f.form.state().bPlaying);
    QVERIFY(!f.form.mnuGameGiveUp->isEnabled());
    QVERIFY(!f.form.cmdHint->isEnabled());
    QVERIFY(f.form.mnuGameItem[0]->isEnabled());
}

void TstHeard::giveUpKeyIsTheWindowsOnly()
{
    // No other action of the window answers F4.
    Fixture f;
    int onF4 = 0;
    for (QAction* action : f.form.findChildren<QAction*>())
        onF4 += action->shortcuts().contains(QKeySequence(Qt::Key_F4)) ? 1 : 0;
    QCOMPARE(onF4, 1);
}

namespace {

// A language with one text: the menu item's.
class GiveUpInEnglish : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int) const override
    {
        if (QLatin1String(context) == u"Texts" && QString::fromUtf8(source) == u"ยอมแพ้"
            && QLatin1String(disambiguation) == u"menu item")
            return QStringLiteral("Give up");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void TstHeard::giveUpItemFollowsTheLanguage()
{
    // A language chosen while the window is open reaches the menu item at once, and going back
    // brings the Thai text back.
    Fixture f;
    GiveUpInEnglish english;
    QVERIFY(QCoreApplication::installTranslator(&english));
    QCoreApplication::processEvents();
    QCOMPARE(f.form.mnuGameGiveUp->text(), QStringLiteral("Give up"));
    QVERIFY(QCoreApplication::removeTranslator(&english));
    QCoreApplication::processEvents();
    QCOMPARE(f.form.mnuGameGiveUp->text(), QStringLiteral("ยอมแพ้"));
}

QTEST_MAIN(TstHeard)
#include "tst_heard.moc"
