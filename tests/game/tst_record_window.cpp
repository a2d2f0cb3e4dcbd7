// The record as a player makes it and reads it: games of every ending played in the main window,
// each counted once when it ends, a game left by closing the window not at all; the window
// "สถิติ" opened from its menu item, its figures against a count made here, par against the
// saved strategy as this test reads it, its keys, its accessible names, its reset and its word
// on an unreadable record.
#include "game/form1.h"
#include "hiscore/record_file.h"
#include "hiscore/record_window.h"
#include "runtime/picturebox.h"
#include "runtime/twips.h"

#include "../support/form_fixture.h"
#include "../support/par_reader.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

enum class Play { Win, LoseByLines, LoseCovered, GiveUp };

// What the test itself counts of the games it plays.
struct Tally {
    int played = 0;
    int won = 0;
    int streak = 0;
    int bestStreak = 0;
    std::array<int, 8> onLine{};
    int lines = 0;
    int par = 0;
    std::vector<int> times;
};

QString clock(int s)
{
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString codeText(const std::array<int, 4>& code)
{
    return QStringLiteral("%1%2%3%4").arg(code[0]).arg(code[1]).arg(code[2]).arg(code[3]);
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

const QString kOptimumFile = QStringLiteral(TOVRASK_OPTIMUM_FILE);

QByteArray recordBytes()
{
    QFile f(QString::fromLatin1(kRecordFileName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The figures, in the order the window shows them and its keys reach them.
QList<RecordItem*> itemsOf(RecordWindow& w)
{
    QList<RecordItem*> out{w.lblPlayed, w.lblWon, w.lblShare, w.lblStreak, w.lblBestStreak};
    for (RecordItem* bar : w.barLine)
        out << bar;
    out << w.lblAverage << w.lblBestTime << w.lblMedianTime;
    return out;
}

// The length in pixels of the bar drawn across the middle of a bar's row.
int barPixels(RecordItem* bar)
{
    const QImage image = bar->grab().toImage();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, image.height() / 2) == QColor(0x00, 0x00, 0x80);
    return n;
}

// A translation of two of the window's texts, for a switch of language while it is open.
class FewWords final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int n) const override
    {
        if (qstrcmp(context, "Texts") != 0)
            return {};
        if (qstrcmp(source, "เล่น %n เกม") == 0)
            return n == 1 ? QStringLiteral("%n game played") : QStringLiteral("%n games played");
        if (qstrcmp(source, "ล้างสถิติ") == 0)
            return QStringLiteral("Reset");
        return {};
    }
};

} // namespace

class TstRecordWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gamesOfEveryEndingAreCounted();
    void gameLeftByClosingCountsNothing();
    void menuItemStandsAboveTheReview();
    void figuresReadByKeysAndByName();
    void barsAreDrawnToScale();
    void resetAsksFirst();
    void unreadableRecordIsSaidInOneLine();
    void languageSwitchReachesTheOpenWindow();

private:
    // Plays one game to its ending in the main window, through its own handlers: drops, clock
    // ticks, the give-up button. `line` is the line of the win or of the give-up.
    void play(Play how, int line, int ticks);
    // Opens the record from its menu item and hands the window to `read` while it is open.
    void openRecord(const std::function<void(RecordWindow&)>& read);

    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
    std::unique_ptr<FormFixture> f_;
    Tally tally_;
    std::map<QString, int> par_;
};

void TstRecordWindow::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
    f_ = std::make_unique<FormFixture>();
    tally_ = {};
    if (par_.empty())
        par_ = testsupport::parFromFile(kOptimumFile);
    QCOMPARE(par_.size(), size_t(1680));
}

void TstRecordWindow::cleanup()
{
    f_.reset();
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstRecordWindow::play(Play how, int line, int ticks)
{
    Form1& form = f_->form;
    f_->clock.value += 7919; // another secret each game
    form.cmdStart_Click();
    form.Timer1->stop(); // the test moves the clock itself
    QVERIFY(form.state().bPlaying);
    const std::array<int, 4> secret = form.state().nSecret;
    const std::array<int, 4> miss = missingPieces(form.state());
    const auto placeLine = [&](const std::array<int, 4>& pieces) {
        const int n = form.state().nLine;
        for (int i = 0; i < 4; ++i)
            QVERIFY(form.picLine_DragDrop(n, i, pieces[i]));
        QCoreApplication::processEvents(); // scored once the drop has returned
    };
    int seconds = 0;
    const auto tick = [&](int n) {
        for (int i = 0; i < n; ++i)
            form.Timer1_Timer();
        seconds += n;
    };
    tick(ticks);
    switch (how) {
    case Play::Win:
        for (int n = 1; n < line; ++n)
            placeLine(miss);
        placeLine(secret);
        break;
    case Play::LoseByLines:
        for (int n = 1; n <= 8; ++n)
            placeLine(miss);
        break;
    case Play::LoseCovered:
        for (int n = 1; n < 7; ++n)
            placeLine(miss);
        tick(45); // line 7 runs out of time: line 8 is covered
        QCOMPARE(form.state().nMaxLine, 7);
        placeLine(miss);
        break;
    case Play::GiveUp:
        for (int n = 1; n < line; ++n)
            placeLine(miss);
        form.cmdHint_Click();
        break;
    }
    QVERIFY(!form.state().bPlaying);
    ++tally_.played;
    if (how == Play::Win) {
        ++tally_.won;
        tally_.bestStreak = std::max(tally_.bestStreak, ++tally_.streak);
        ++tally_.onLine[line - 1];
        tally_.lines += line;
        tally_.par += par_.at(codeText(secret));
        tally_.times.push_back(seconds);
    } else {
        tally_.streak = 0;
    }
}

void TstRecordWindow::openRecord(const std::function<void(RecordWindow&)>& read)
{
    bool opened = false;
    f_->dialogs.duringModal = [&](QDialog& window) {
        auto* record = qobject_cast<RecordWindow*>(&window);
        QVERIFY(record);
        opened = true;
        read(*record);
    };
    f_->form.mnuGameRecord_Click();
    f_->dialogs.duringModal = nullptr;
    QVERIFY(opened);
}

void TstRecordWindow::gamesOfEveryEndingAreCounted()
{
    // Wins on several lines, losses by lines and by a covered line 8, give-ups: each counted
    // once as it ends, and the window shows what this test counted, par by its own reading of
    // the saved strategy.
    play(Play::Win, 1, 5);
    play(Play::Win, 4, 30);
    play(Play::GiveUp, 1, 2);
    play(Play::Win, 4, 12);
    play(Play::Win, 6, 0);
    play(Play::Win, 8, 40);
    play(Play::LoseCovered, 7, 3);
    play(Play::LoseByLines, 8, 1);
    play(Play::GiveUp, 3, 9);
    play(Play::Win, 2, 20);
    play(Play::Win, 7, 25);
    // The opening does not count a game.
    openRecord([](RecordWindow&) {});

    const Tally& t = tally_;
    std::vector<int> times = t.times;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const int median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    QStringList expected{
        QStringLiteral("เล่น %1 เกม").arg(t.played),
        QStringLiteral("ชนะ %1 เกม").arg(t.won),
        QStringLiteral("ชนะ %1% ของเกมที่เล่น").arg(qRound(100.0 * t.won / t.played)),
        QStringLiteral("ชนะติดกันตอนนี้ %1 เกม").arg(t.streak),
        QStringLiteral("ชนะติดกันมากที่สุด %1 เกม").arg(t.bestStreak)};
    for (int line = 1; line <= 8; ++line)
        expected << QStringLiteral("ชนะในแถว %1: %2 เกม").arg(line).arg(t.onLine[line - 1]);
    expected << QStringLiteral("เฉลี่ย %1 แถว; วิธีที่ดีที่สุดใช้ %2 แถวกับรหัสชุดเดียวกัน")
                    .arg(QString::number(double(t.lines) / t.won, 'f', 1),
                         QString::number(double(t.par) / t.won, 'f', 1))
             << QStringLiteral("เวลาดีที่สุด %1").arg(clock(times.front()))
             << QStringLiteral("เวลากลาง %1").arg(clock(median));
    QCOMPARE(t.played, 11);
    openRecord([&](RecordWindow& w) {
        QStringList shown;
        for (RecordItem* item : itemsOf(w))
            shown << accessibleName(item);
        QCOMPARE(shown, expected);
        QCOMPARE(w.figures().averagePar, double(t.par) / t.won);
        QVERIFY(!w.lblUnreadable);
    });
    QCOMPARE(f_->log.matching(QStringLiteral("modal:")),
             QStringList(2, QStringLiteral("modal:RecordWindow")));
}

void TstRecordWindow::gameLeftByClosingCountsNothing()
{
    // A game the player leaves by closing the window is not counted; nor is an ending reached
    // with no game running.
    play(Play::Win, 3, 4);
    const QByteArray before = recordBytes();
    f_->form.GameOver();
    QCOMPARE(recordBytes(), before);
    f_->form.cmdStart_Click();
    f_->form.Timer1->stop();
    const std::array<int, 4> miss = missingPieces(f_->form.state());
    for (int i = 0; i < 4; ++i)
        QVERIFY(f_->form.picLine_DragDrop(1, i, miss[i]));
    QCoreApplication::processEvents();
    f_->form.close();
    QCOMPARE(recordBytes(), before);
}

void TstRecordWindow::menuItemStandsAboveTheReview()
{
    // "สถิติ..." stands just above "ทบทวนเกม...", enabled during a game as after it, and the
    // hall of fame and the end stay the menu's last two items.
    const QList<QAction*> actions = f_->form.mnuGame->actions();
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    const qsizetype at = texts.indexOf(QStringLiteral("สถิติ..."));
    QVERIFY2(at >= 0 && texts.value(at + 1) == QStringLiteral("ทบทวนเกม..."), qPrintable(texts.join(u'|')));
    QCOMPARE(texts.mid(texts.size() - 3), (QStringList{QStringLiteral("ประวัติคนเก่ง..."),
                                                       QStringLiteral("-"), QStringLiteral("จบ")}));
    QCOMPARE(texts.first(), QStringLiteral("เริ่มเล่น"));
    QAction* record = actions[at];
    QVERIFY(record->isEnabled());
    f_->form.cmdStart_Click();
    QVERIFY(record->isEnabled());
    record->trigger();
    QCOMPARE(f_->log.matching(QStringLiteral("modal:")), QStringList{QStringLiteral("modal:RecordWindow")});
    QVERIFY(f_->form.state().bPlaying); // the game goes on
}

void TstRecordWindow::figuresReadByKeysAndByName()
{
    // The first figure has the focus; Down reads each figure and bar in turn and stops at the
    // last, Up goes back; each is one list item named with what it shows, and Tab goes on to the
    // buttons.
    play(Play::Win, 2, 3);
    play(Play::GiveUp, 1, 1);
    RecordWindow w(f_->dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QList<RecordItem*> items = itemsOf(w);
    QCOMPARE(QApplication::focusWidget(), items.first());
    QStringList heard;
    for (int i = 0; i < items.size() + 2; ++i) {
        auto* at = qobject_cast<RecordItem*>(QApplication::focusWidget());
        QVERIFY(at);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(at);
        QCOMPARE(a->role(), QAccessible::ListItem);
        QCOMPARE(a->childCount(), 0);
        // A figure is named with what it shows; a bar with its line and its count.
        if (!at->lblLine)
            QCOMPARE(a->text(QAccessible::Name), at->lblText->text());
        else
            QVERIFY(a->text(QAccessible::Name).endsWith(QStringLiteral(": %1 เกม").arg(at->lblText->text())));
        if (heard.isEmpty() || heard.last() != a->text(QAccessible::Name))
            heard << a->text(QAccessible::Name);
        QTest::keyClick(at, Qt::Key_Down);
    }
    QCOMPARE(heard.size(), items.size());
    QCOMPARE(heard.value(6), QStringLiteral("ชนะในแถว 2: 1 เกม"));
    QCOMPARE(QApplication::focusWidget(), items.last());
    QTest::keyClick(items.last(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), items[items.size() - 2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdReset);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdClose);
}

void TstRecordWindow::barsAreDrawnToScale()
{
    // The line won on most often has the longest bar, every other bar is in proportion to it,
    // and a line with no win has none.
    play(Play::Win, 3, 0);
    play(Play::Win, 3, 0);
    play(Play::Win, 3, 0);
    play(Play::Win, 3, 0);
    play(Play::Win, 5, 0);
    play(Play::Win, 1, 0);
    play(Play::Win, 1, 0);
    RecordWindow w(f_->dialogs);
    w.show();
    // The longest bar fills its room, 3900 twips between the line number and the count.
    const int full = barPixels(w.barLine[2]);
    QCOMPARE(full, twips::px(3900));
    QCOMPARE(barPixels(w.barLine[1]), 0);
    QCOMPARE(barPixels(w.barLine[7]), 0);
    QVERIFY(std::abs(barPixels(w.barLine[4]) - full / 4.0) <= 1);
    QVERIFY(std::abs(barPixels(w.barLine[0]) - full / 2.0) <= 1);
    QCOMPARE(w.barLine[2]->lblText->text(), QStringLiteral("4"));
    QCOMPARE(w.barLine[2]->lblLine->text(), QStringLiteral("3"));
}

void TstRecordWindow::resetAsksFirst()
{
    // The reset asks with ตกลง and ยกเลิก: Cancel leaves the record as it is, OK empties it and
    // the window shows a record with no game.
    play(Play::Win, 2, 3);
    play(Play::LoseByLines, 8, 0);
    const QByteArray before = recordBytes();
    RecordWindow w(f_->dialogs);
    f_->dialogs.confirmAnswers = {false};
    w.cmdReset->click();
    const QString asked = QStringLiteral("confirm:Tovrask|ล้างสถิติทั้งหมด แล้วเริ่มนับใหม่หรือไม่?");
    QCOMPARE(f_->log.matching(QStringLiteral("confirm:")), QStringList{asked});
    QCOMPARE(recordBytes(), before);
    QCOMPARE(w.lblPlayed->lblText->text(), QStringLiteral("เล่น 2 เกม"));
    f_->dialogs.confirmAnswers = {true};
    w.cmdReset->click();
    QCOMPARE(f_->log.matching(QStringLiteral("confirm:")).size(), 2);
    QVERIFY(LoadGameRecord().games.empty());
    QCOMPARE(w.lblPlayed->lblText->text(), QStringLiteral("เล่น 0 เกม"));
    QCOMPARE(accessibleName(w.lblAverage), QStringLiteral("ยังไม่มีเกมที่ชนะ"));
    QCOMPARE(accessibleName(w.lblBestTime), QStringLiteral("เวลาดีที่สุด --:--"));
    QVERIFY(f_->log.matching(QStringLiteral("msg:")).size() == 2); // the two endings' only
}

void TstRecordWindow::unreadableRecordIsSaidInOneLine()
{
    // A record that does not read: the window says so in one line, with where it was kept, that
    // line reads by keys as the others do, and the figures start afresh.
    {
        QFile f(QString::fromLatin1(kRecordFileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("W 3 60 0123\n");
    }
    RecordWindow w(f_->dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.lblUnreadable && w.lblUnreadable->isVisible());
    const QString said = QStringLiteral("อ่านสถิติเดิมไม่ได้ เก็บไว้ที่ RECORD.TXT.bad-1 แล้วเริ่มนับใหม่");
    QCOMPARE(w.lblUnreadable->lblText->text(), said);
    QCOMPARE(accessibleName(w.lblUnreadable), said);
    QCOMPARE(accessibleName(w.lblPlayed), QStringLiteral("เล่น 0 เกม"));
    // The line fits the window: nothing of it is cut off.
    QVERIFY(w.lblUnreadable->lblText->sizeHint().width() <= w.lblUnreadable->lblText->width());
    w.lblMedianTime->setFocus();
    QTest::keyClick(w.lblMedianTime, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.lblUnreadable);
    QVERIFY(QFile::exists(QStringLiteral("RECORD.TXT.bad-1")));
}

void TstRecordWindow::languageSwitchReachesTheOpenWindow()
{
    // A translation installed while the window is open reaches its figures, their names for a
    // screen reader and its buttons, counts in their plural forms.
    play(Play::Win, 2, 3);
    play(Play::Win, 3, 3);
    RecordWindow w(f_->dialogs);
    w.show();
    QCOMPARE(accessibleName(w.lblPlayed), QStringLiteral("เล่น 2 เกม"));
    FewWords english;
    QVERIFY(QCoreApplication::installTranslator(&english));
    QTRY_COMPARE(w.lblPlayed->lblText->text(), QStringLiteral("2 games played"));
    QCOMPARE(accessibleName(w.lblPlayed), QStringLiteral("2 games played"));
    QCOMPARE(w.cmdReset->text(), QStringLiteral("Reset"));
    QCOMPARE(accessibleName(w.lblWon), QStringLiteral("ชนะ 2 เกม")); // not translated here
    QVERIFY(QCoreApplication::removeTranslator(&english));
    QTRY_COMPARE(accessibleName(w.lblPlayed), QStringLiteral("เล่น 2 เกม"));
}

QTEST_MAIN(TstRecordWindow)
#include "tst_record_window.moc"
