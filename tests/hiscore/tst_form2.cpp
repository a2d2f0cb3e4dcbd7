// The hall-of-fame window and the entry of a winning time: its look, its labels after a load,
// the name prompt, the rule that lets a win in, a save that fails, its show during a game, and
// its rows by keys and by ear.
#include "game/form1.h"
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "runtime/dialogs.h"

#include "../support/fake_translator.h"
#include "../support/fakes.h"
#include "../support/ink.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

QRect tw(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(TOVRASK_HISCORE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

QByteArray readFile()
{
    QFile f(QStringLiteral("HISCORE.TXT"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList texts(const std::array<QLabel*, kHiScoreEntries>& labels)
{
    QStringList out;
    for (const QLabel* l : labels)
        out << l->text();
    return out;
}

QStringList names()
{
    QStringList out;
    for (const HiScoreEntry& e : HiScore)
        out << e.Name;
    return out;
}

// A full table as the game writes it, best first, whose tenth time is `tenth`.
void writeTable(const QString& tenth)
{
    const QStringList t{"00:30", "00:45", "01:00", "01:00", "01:00",
                        "01:00", "01:00", "01:00", "01:00"};
    for (int i = 0; i < 9; ++i)
        HiScore[i] = {QStringLiteral("P%1").arg(i), t[i]};
    HiScore[9] = {QStringLiteral("P9"), tenth};
    QVERIFY(SaveHiScore());
    HiScore = {};
    LoadHiScore();
}

// One record as the file holds it: two quoted fields, a comma between, CR LF after; the name in
// the file's bytes (code page 874 for Thai).
QByteArray record(const QByteArray& name, const QByteArray& time)
{
    return '"' + name + "\",\"" + time + "\"\r\n";
}
// The bytes of a table whose names are all ASCII.
QByteArray asciiFile(const HiScoreTable& table)
{
    QByteArray out;
    for (const HiScoreEntry& e : table)
        out += record(e.Name.toLatin1(), e.Time.toLatin1());
    return out;
}
// "ผู้ชนะ" in code page 874.
const QByteArray kWinner874("\xBC\xD9\xE9\xAA\xB9\xD0");

const QString kPromptStart = QStringLiteral("input:Tovrask|คุณใช้เวลาไป ");
const QString kNoLongerEnters = QStringLiteral("msg:Tovrask|info|เสียดายจัง มีคนทำเวลาดีกว่าคุณครบสิบคนไปก่อนแล้ว");
const QString kSaveFailed = QStringLiteral("msg:Tovrask|info|บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้\n"
                                           "ประวัติเดิมยังอยู่ครบเหมือนเดิม");

} // namespace

class TstForm2 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void look();
    void labelsAfterLoad_data();
    void labelsAfterLoad();
    void textThatLooksLikeMarkupShowsAsTyped_data();
    void textThatLooksLikeMarkupShowsAsTyped();
    void closeEndsTheModalShow();
    void entryRule_data();
    void entryRule();
    void winGoesIntoTheTableAsTheFileHoldsItNow_data();
    void winGoesIntoTheTableAsTheFileHoldsItNow();
    void cancelStoresAnEmptyName();
    void typedNameIsSavedAndShown();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void menuShowsItDuringAGame();
    void winEntersThroughGameEnd();
    void rowsReadOneAtATime_data();
    void rowsReadOneAtATime();
    void keysGoFromRowToRow();
    void looksAsItAlwaysDid_data();
    void looksAsItAlwaysDid();
    void frameShowsOnceKeysMoveTheFocus();
    void rowsFollowALanguageChange();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
    CallLog log_;
};

void TstForm2::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    HiScore = {};
    LoadHiScore();
    log_.clear();
}

void TstForm2::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstForm2::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Frame1") << "Frame1" << tw(60, 0, 2655, 3315);
    QTest::newRow("Label1(0)") << "Label1_0" << tw(210, 270, 525, 225);
    QTest::newRow("Label1(3)") << "Label1_3" << tw(750, 270, 885, 225);
    QTest::newRow("Label1(1)") << "Label1_1" << tw(1710, 270, 765, 225);
    QTest::newRow("Label2(0)") << "Label2_0" << tw(210, 540, 285, 225);
    QTest::newRow("Label2(9)") << "Label2_9" << tw(210, 2970, 285, 225);
    QTest::newRow("Label3(0)") << "Label3_0" << tw(750, 540, 825, 225);
    QTest::newRow("Label3(4)") << "Label3_4" << tw(750, 1620, 825, 225);
    QTest::newRow("Label4(0)") << "Label4_0" << tw(1710, 540, 735, 225);
    QTest::newRow("Label4(9)") << "Label4_9" << tw(1710, 2970, 735, 225);
    QTest::newRow("cmdClose") << "cmdClose" << tw(930, 3450, 975, 375);
}

void TstForm2::layout()
{
    // Every control stands at its designed place in twips, labels within the frame.
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Form2 form;
    auto* w = form.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(w->parentWidget(), name.startsWith(u'L') ? form.Frame1 : static_cast<QWidget*>(&form));
}

void TstForm2::look()
{
    // The window: its caption, fixed size, no minimize or maximize, icon, grey with black
    // labels in a type that fits them, the headings and the rank captions 1 to 10 right-aligned.
    Form2 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form2"));
    QCOMPARE(form.windowTitle(), QStringLiteral("ประวัติคนเก่ง"));
    QCOMPARE(form.minimumSize(), QSize(186, 262));
    QCOMPARE(form.maximumSize(), QSize(186, 262));
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(form.Label3[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(form.Frame1->title(), QStringLiteral("คนเก่งของเรา"));
    QCOMPARE(form.Label1[0]->text(), QStringLiteral("อันดับ"));
    QCOMPARE(form.Label1[3]->text(), QStringLiteral("ชื่อ              "));
    QCOMPARE(form.Label1[1]->text(), QStringLiteral("เวลา"));
    QVERIFY(!form.Label1[2]);
    QCOMPARE(form.cmdClose->text(), QStringLiteral("ปิด"));
    // A name in Thai fits its label: drawn in a label three times as tall, no ink falls below
    // the designed height, so no mark under a letter is cut off.
    QLabel probe(QStringLiteral("ฎฏ ปู่ ญฐ ชูใจ"));
    probe.setFont(form.Label3[0]->font());
    probe.setAlignment(form.Label3[0]->alignment());
    probe.resize(form.Label3[0]->width(), 3 * form.Label3[0]->height());
    const QImage ink = probe.grab().toImage();
    int lastInkRow = -1;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qGray(ink.pixel(x, y)) < 128)
                lastInkRow = y;
    QVERIFY(lastInkRow > 0);
    QVERIFY2(lastInkRow < form.Label3[0]->height(), qPrintable(QString::number(lastInkRow)));
    for (int i = 0; i < kHiScoreEntries; ++i) {
        QCOMPARE(form.Label2[i]->text(), QString::number(i + 1));
        QVERIFY(form.Label2[i]->alignment() & Qt::AlignRight);
    }
}

void TstForm2::labelsAfterLoad_data()
{
    QTest::addColumn<QString>("file"); // empty: no file
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("times");
    const QStringList none(kHiScoreEntries, QString());
    QTest::newRow("no file") << "" << none << none;
    QTest::newRow("ten") << "ten.txt"
                         << QStringList{"Nok", "", "Pim", "Lek", "", "Som", "Noi", "Ton", "Ann", ""}
                         << QStringList{"01:53", "02:10", "", "03:00", "03:30",
                                        "04:00", "05:15", "07:45", "09:09", ""};
    QTest::newRow("fewer than ten") << "three.txt"
                                    << QStringList{"Nok", "", "Pim", "", "", "", "", "", "", ""}
                                    << QStringList{"01:53", "02:10", "", "", "", "", "", "", "", ""};
    QTest::newRow("more than ten") << "eleven.txt" << none << none;
    QTest::newRow("cut in the middle") << "cut.txt" << none << none;
    QTest::newRow("Thai in code page 874") << "thai874.txt"
                                           << QStringList{QStringLiteral("สมชาย"), "", "", "", "",
                                                          "", "", "", "", ""}
                                           << QStringList{"01:53", "", "", "", "", "", "", "", "", ""};
}

void TstForm2::labelsAfterLoad()
{
    // The open window loads the file afresh and shows the table, or only the rank captions
    // when the load gave up.
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, times);
    if (!file.isEmpty()) {
        QFile f(QStringLiteral("HISCORE.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture(file));
    }
    FakeDialogs dialogs(log_);
    QStringList shownNames, shownTimes, ranks;
    dialogs.duringModal = [&](QDialog& window) {
        auto& form = static_cast<Form2&>(window);
        shownNames = texts(form.Label3);
        shownTimes = texts(form.Label4);
        ranks = texts(form.Label2);
    };
    ShowHallOfFame(dialogs, nullptr);
    QCOMPARE(log_.calls, QStringList{"modal:Form2"});
    QCOMPARE(shownNames, names);
    QCOMPARE(shownTimes, times);
    QCOMPARE(ranks, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

void TstForm2::textThatLooksLikeMarkupShowsAsTyped_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("time"); // the time label, else the name label
    QTest::addColumn<QString>("text");
    QTest::newRow("bold tag") << 0 << false << "<b>Bold</b>";
    QTest::newRow("colour and size tag") << 1 << false << "<font color=#ff0000 size=6>Red</font>";
    QTest::newRow("entity") << 2 << false << "Tom &lt;b&gt; Jerry";
    QTest::newRow("image of a local file") << 3 << false << "<img src=red.png>";
    QTest::newRow("unclosed tag") << 4 << false << "<u>Nok";
    QTest::newRow("tag in a time") << 4 << true << "<i>01:04";
}

void TstForm2::textThatLooksLikeMarkupShowsAsTyped()
{
    // Names and times from a hall-of-fame file are drawn character for character: a tag shows
    // its brackets, an entity its ampersand, and no colour, size or picture of the file's choice
    // reaches the window.
    QFETCH(int, entry);
    QFETCH(bool, time);
    QFETCH(QString, text);
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(QStringLiteral("red.png")));
    {
        QFile f(QStringLiteral("HISCORE.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture(QStringLiteral("markup.txt")));
    }
    Form2 form;
    form.show(); // laid out and polished as the player sees it
    QLabel* label = time ? form.Label4[entry] : form.Label3[entry];
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);

    // Drawn as the same characters in a plain label of the same look would be.
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    // The label's colours, the window's grey it shows through among them.
    QPalette colours;
    colours.setColor(QPalette::Window, label->palette().color(QPalette::Window));
    colours.setColor(QPalette::WindowText, label->palette().color(QPalette::WindowText));
    plain.setPalette(colours);
    plain.setAutoFillBackground(true);
    plain.setAlignment(label->alignment());
    plain.resize(label->size());
    plain.setText(text);
    const QImage shown = label->grab().toImage();
    QCOMPARE(ink(shown), ink(plain.grab().toImage()));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            QVERIFY2(!(c.red() > 150 && c.green() < 100), "red ink from the file's markup");
        }
}

void TstForm2::closeEndsTheModalShow()
{
    // "ปิด" closes the window and the modal show returns.
    QtDialogs dialogs;
    bool clicked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (auto* form = qobject_cast<Form2*>(QApplication::activeModalWidget())) {
            clicked = true;
            form->cmdClose->click();
        }
    });
    poll.start(10);
    ShowHallOfFame(dialogs, nullptr);
    QVERIFY(clicked);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstForm2::entryRule_data()
{
    QTest::addColumn<QString>("tenth");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<int>("rank"); // where the new time stands after the sort; -1: no entry
    QTest::newRow("equal to the tenth") << "01:00" << "01:00 [00:12]" << -1;
    QTest::newRow("one second slower") << "01:00" << "01:01 [00:01]" << -1;
    QTest::newRow("00:59 against 01:00") << "01:00" << "00:59 [00:59]" << 2;
    QTest::newRow("fastest of all") << "01:00" << "00:05 [00:05]" << 0;
    QTest::newRow("empty tenth") << "" << "00:00 [00:00]" << -1;
    QTest::newRow("99:58 against 99:59") << "99:59" << "99:58 [00:44]" << 9;
    // As text "100:0" is less than "19:00", but a 100-minute game is slower than any time
    // of the table.
    QTest::newRow("100 minutes") << "19:00" << "100:05 [00:12]" << -1;
}

void TstForm2::entryRule()
{
    // A win enters only when its game time is strictly less than the tenth, as text; it then
    // asks for the name with the exact prompt, replaces the tenth, sorts, saves and shows.
    QFETCH(QString, tenth);
    QFETCH(QString, timeText);
    QFETCH(int, rank);
    writeTable(tenth);
    const QByteArray before = readFile();
    FakeDialogs dialogs(log_);
    dialogs.answers = {QStringLiteral("Winner")};
    bool onRankRow = false;
    QString openedOn;
    dialogs.duringModal = [&](QDialog& window) {
        auto& form = static_cast<Form2&>(window);
        if (rank < 0 || !form.focusWidget())
            return;
        onRankRow = form.focusWidget() == form.rows[rank];
        openedOn = form.focusWidget()->accessibleName();
    };
    HiScoreNewEntry(timeText, dialogs, nullptr);
    if (rank < 0) {
        QCOMPARE(log_.calls, QStringList{});
        QCOMPARE(readFile(), before);
        QCOMPARE(HiScore[9].Name, QStringLiteral("P9"));
        return;
    }
    const QString t = timeText.left(5);
    QCOMPARE(log_.calls, (QStringList{kPromptStart + t + QStringLiteral("\nขอชื่อของคุณ:"),
                                      "modal:Form2"}));
    QCOMPARE(HiScore[rank].Name, QStringLiteral("Winner"));
    QCOMPARE(HiScore[rank].Time, t);
    // The window opens on the row of the new entry, which reads it.
    QVERIFY(onRankRow);
    QCOMPARE(openedOn, QStringLiteral("อันดับ %1: Winner %2").arg(rank + 1).arg(t));
    QVERIFY(!names().contains(QStringLiteral("P9")));
    for (int i = rank + 1; i < kHiScoreEntries; ++i)
        QVERIFY(HiScore[i].Time > t);
    QCOMPARE(readFile(), asciiFile(HiScore));
}

void TstForm2::winGoesIntoTheTableAsTheFileHoldsItNow_data()
{
    QTest::addColumn<QString>("meanwhile"); // what became of the file after the game loaded it
    QTest::addColumn<QStringList>("saved");   // the file's names afterwards, best first
    const QStringList none;
    // Another copy of the game entered A in 00:40 over P9; the win still beats the tenth (01:00).
    QTest::newRow("another copy saved a win")
        << "other win" << QStringList{"P0", "A", "P1", "ผู้ชนะ", "*", "*", "*", "*", "*", "*"};
    // Other copies filled the table with ten times of 00:40 or less: the win no longer enters,
    // and the player is told so.
    QTest::newRow("ten faster times now") << "faster" << none;
    // Gone or cut: the table the game loaded takes the win, and the file is whole again.
    QTest::newRow("file removed")
        << "removed" << QStringList{"P0", "P1", "ผู้ชนะ", "*", "*", "*", "*", "*", "*", "*"};
    QTest::newRow("file cut in a record")
        << "cut" << QStringList{"P0", "P1", "ผู้ชนะ", "*", "*", "*", "*", "*", "*", "*"};
}

void TstForm2::winGoesIntoTheTableAsTheFileHoldsItNow()
{
    // A win goes into the table as the file holds it when the name has been typed, not as it was
    // loaded: what another copy of the game saved meanwhile stays; a time that no longer beats
    // the tenth is not stored, though the name was asked, and the player reads why; the window
    // shows the file's table.
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, saved);
    writeTable(QStringLiteral("05:00")); // loaded: P0 00:30, P1 00:45, P2..P8 01:00, P9 05:00
    const HiScoreTable loaded = HiScore;
    HiScoreTable now = loaded;
    if (meanwhile == u"other win") {
        now[9] = {QStringLiteral("A"), QStringLiteral("00:40")};
        std::rotate(now.begin() + 1, now.begin() + 9, now.end());
    } else if (meanwhile == u"faster") {
        for (int i = 0; i < kHiScoreEntries; ++i)
            now[i] = {QStringLiteral("Q%1").arg(i), QStringLiteral("00:%1").arg(31 + i)};
    }
    {
        QFile f(QStringLiteral("HISCORE.TXT"));
        if (meanwhile == u"removed") {
            QVERIFY(f.remove());
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray bytes = asciiFile(now);
            f.write(meanwhile == u"cut" ? bytes.left(bytes.size() - 5) : bytes);
        }
    }
    const QByteArray before = readFile();

    FakeDialogs dialogs(log_);
    dialogs.answers = {QStringLiteral("ผู้ชนะ")};
    QStringList shown;
    QString openedOn;
    dialogs.duringModal = [&](QDialog& window) {
        auto& form = static_cast<Form2&>(window);
        shown = texts(form.Label3);
        openedOn = form.focusWidget() ? form.focusWidget()->objectName() : QString();
    };
    HiScoreNewEntry(QStringLiteral("00:50 [00:50]"), dialogs, nullptr);
    const QString prompt = kPromptStart + QStringLiteral("00:50\nขอชื่อของคุณ:");
    if (saved.isEmpty())
        QCOMPARE(log_.calls, (QStringList{prompt, kNoLongerEnters, "modal:Form2"}));
    else
        QCOMPARE(log_.calls, (QStringList{prompt, "modal:Form2"}));
    const HiScoreRead file = parseHiScore(readFile());
    QVERIFY(file.complete);
    QStringList names;
    for (const HiScoreEntry& e : file.table)
        names << e.Name;
    QCOMPARE(shown, names);
    // On the win's row where it went in, on the close button where it did not.
    QCOMPARE(openedOn, saved.isEmpty() ? QStringLiteral("cmdClose")
                                       : QStringLiteral("row%1").arg(saved.indexOf("ผู้ชนะ") + 1));
    if (saved.isEmpty()) {
        QCOMPARE(readFile(), before);
        QVERIFY(!names.contains(QStringLiteral("ผู้ชนะ")));
        return;
    }
    // "*": one of P2..P8, the 01:00 times, whose order among themselves the sort does not keep;
    // none twice.
    const QHash<QString, QByteArray> times{{"P0", "00:30"}, {"A", "00:40"}, {"P1", "00:45"}};
    QByteArray expected;
    QStringList rest;
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (saved[i] == u"*") {
            QVERIFY2(QRegularExpression(QStringLiteral("^P[2-8]$")).match(names[i]).hasMatch(),
                     qPrintable(names[i]));
            rest << names[i];
            expected += record(names[i].toLatin1(), "01:00");
        } else if (saved[i] == u"ผู้ชนะ") {
            expected += record(kWinner874, "00:50");
        } else {
            expected += record(saved[i].toLatin1(), times.value(saved[i]));
        }
    }
    QCOMPARE(rest.removeDuplicates(), 0);
    QCOMPARE(readFile(), expected);
}

void TstForm2::cancelStoresAnEmptyName()
{
    // Cancel at the prompt stores the time with an empty name, and the window shows it so.
    writeTable(QStringLiteral("05:00"));
    FakeDialogs dialogs(log_);
    QStringList shownNames, shownTimes;
    dialogs.duringModal = [&](QDialog& window) {
        shownNames = texts(static_cast<Form2&>(window).Label3);
        shownTimes = texts(static_cast<Form2&>(window).Label4);
    };
    HiScoreNewEntry(QStringLiteral("03:07 [00:12]"), dialogs, nullptr);
    QCOMPARE(log_.matching("input:").size(), 1);
    QCOMPARE(HiScore[9].Time, QStringLiteral("03:07"));
    QCOMPARE(HiScore[9].Name, QString());
    QCOMPARE(shownTimes[9], QStringLiteral("03:07"));
    QCOMPARE(shownNames[9], QString());
    QVERIFY(readFile().endsWith("\"\",\"03:07\"\r\n"));
}

void TstForm2::typedNameIsSavedAndShown()
{
    // A Thai name with quotes and a comma is saved, loads back and shows as stored.
    writeTable(QStringLiteral("05:00"));
    FakeDialogs dialogs(log_);
    dialogs.answers = {QStringLiteral("\"น้ำฝน\", ป.6")};
    QString shown;
    dialogs.duringModal = [&](QDialog& window) { shown = static_cast<Form2&>(window).Label3[2]->text(); };
    HiScoreNewEntry(QStringLiteral("00:50 [00:50]"), dialogs, nullptr);
    const QString stored = QStringLiteral("”น้ำฝน”, ป.6");
    QCOMPARE(shown, stored);
    HiScore = {};
    LoadHiScore();
    QCOMPARE(HiScore[2].Name, stored);
    QCOMPARE(hiScoreLabelTexts().Label3[2], stored);
}

void TstForm2::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("file nobody may write") << "immutable";
    QTest::newRow("disk full") << "full";
}

void TstForm2::failedSaveKeepsTheOldFile()
{
    // A save that fails tells the player, leaves the old file byte for byte, and the window
    // then shows the table the file holds.
    QFETCH(QString, how);
    writeTable(QStringLiteral("05:00"));
    const QByteArray before = readFile();
    QVERIFY(!before.isEmpty());

    struct Undo {
        std::function<void()> run;
        ~Undo() { if (run) run(); }
    } undo;
    if (how == u"immutable") {
        // Root writes anything but a file marked immutable.
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("HISCORE.TXT"));
        if (QProcess::execute(QStringLiteral("chattr"), {"+i", path}) != 0)
            QSKIP("chattr +i is not available here, so no file refuses root");
        undo.run = [path] { QProcess::execute(QStringLiteral("chattr"), {"-i", path}); };
    } else {
        // A file-size limit makes every write past it fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        undo.run = [old] { setrlimit(RLIMIT_FSIZE, &old); };
    }

    FakeDialogs dialogs(log_);
    dialogs.answers = {QStringLiteral("Lost")};
    QStringList shownNames;
    bool onClose = false;
    dialogs.duringModal = [&](QDialog& window) {
        auto& form = static_cast<Form2&>(window);
        shownNames = texts(form.Label3);
        onClose = form.focusWidget() == form.cmdClose;
    };
    HiScoreNewEntry(QStringLiteral("00:01 [00:01]"), dialogs, nullptr);
    undo.run();
    undo.run = nullptr;

    QCOMPARE(log_.calls.size(), 3);
    QCOMPARE(log_.calls[1], kSaveFailed);
    QCOMPARE(log_.calls[2], QStringLiteral("modal:Form2"));
    QCOMPARE(readFile(), before);
    // The table shown holds no new entry: the window opens as it always does.
    QVERIFY(onClose);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"HISCORE.TXT"});
    QCOMPARE(shownNames, (QStringList{"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
    QCOMPARE(HiScore[0].Name, QStringLiteral("P0"));
}

void TstForm2::menuShowsItDuringAGame()
{
    // The menu's "ประวัติคนเก่ง..." opens the window during a game and the game goes on
    // undisturbed: the clock keeps running, the state stays as it was.
    writeTable(QStringLiteral("05:00"));
    FakeDialogs dialogs(log_);
    FakeMci mci(log_);
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.cmdStart_Click();
    QVERIFY(form.state().bPlaying);
    QVERIFY(form.mnuGameItem[2]->isEnabled());
    const auto secret = form.state().nSecret;
    const int line = form.state().nLine;
    log_.clear();
    bool runningInside = false;
    QString shown;
    dialogs.duringModal = [&](QDialog& window) {
        runningInside = form.Timer1->isActive() && form.state().bPlaying;
        shown = static_cast<Form2&>(window).Label3[0]->text();
    };
    form.mnuGameItem_Click(2);
    QCOMPARE(log_.calls, QStringList{"modal:Form2"});
    QVERIFY(runningInside);
    QCOMPARE(shown, QStringLiteral("P0"));
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.state().bPlaying);
    QCOMPARE(form.state().nSecret, secret);
    QCOMPARE(form.state().nLine, line);
    QVERIFY(!form.cmdStart->isEnabled());
}

void TstForm2::winEntersThroughGameEnd()
{
    // A win faster than the tenth: the win message, the name prompt with the game time of
    // the stored time text, then the window, with the clock already stopped.
    writeTable(QStringLiteral("01:00"));
    FakeDialogs dialogs(log_);
    FakeMci mci(log_);
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.cmdStart_Click();
    form.mnuTime->setText(QStringLiteral("00:59 [00:12]"));
    log_.clear();
    dialogs.answers = {QStringLiteral("นก")};
    bool stoppedAtPrompt = false;
    dialogs.duringModal = [&](QDialog&) { stoppedAtPrompt = !form.Timer1->isActive(); };
    form.GameEnd();
    const QStringList shown = log_.calls.filter(QRegularExpression("^(msg|input|modal):"));
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown[0].startsWith(QStringLiteral("msg:Tovrask|info|เก่งจริง")));
    QCOMPARE(shown[1], kPromptStart + QStringLiteral("00:59\nขอชื่อของคุณ:"));
    QCOMPARE(shown[2], QStringLiteral("modal:Form2"));
    QVERIFY(stoppedAtPrompt);
    QCOMPARE(HiScore[2].Name, QStringLiteral("นก"));
    QCOMPARE(HiScore[2].Time, QStringLiteral("00:59"));
}

void TstForm2::rowsReadOneAtATime_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("name and time") << "ten.txt" << 0 << "อันดับ 1: Nok 01:53";
    QTest::newRow("time without a name") << "ten.txt" << 1 << "อันดับ 2: ไม่มีชื่อ 02:10";
    QTest::newRow("name without a time") << "ten.txt" << 2 << "อันดับ 3: Pim";
    QTest::newRow("tenth, empty") << "ten.txt" << 9 << "อันดับ 10: ว่าง";
    QTest::newRow("Thai name") << "thai874.txt" << 0 << "อันดับ 1: สมชาย 01:53";
    QTest::newRow("after the last record") << "three.txt" << 5 << "อันดับ 6: ว่าง";
    QTest::newRow("load gave up") << "cut.txt" << 0 << "อันดับ 1: ว่าง";
    QTest::newRow("markup in a name") << "markup.txt" << 0 << "อันดับ 1: <b>Bold</b> 01:00";
}

void TstForm2::rowsReadOneAtATime()
{
    // Each row of the table is one list item to a screen reader, read alone: its rank, then the
    // name and the time as the labels show them.
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, text);
    {
        QFile f(QStringLiteral("HISCORE.TXT"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture(file));
    }
    Form2 form;
    form.show();
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(form.rows[row]);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), text);
    QVERIFY(item->state().focusable);
    QCOMPARE(item->childCount(), 0);
    // The row lies over its rank, its name and its time, and over no other row's.
    const QRect over = form.rows[row]->geometry();
    for (const QLabel* label : {form.Label2[row], form.Label3[row], form.Label4[row]})
        QVERIFY(over.contains(label->geometry()));
    for (int other = 0; other < kHiScoreEntries; ++other)
        if (other != row)
            QVERIFY(!over.intersects(form.rows[other]->geometry()));
}

void TstForm2::keysGoFromRowToRow()
{
    // The window opens on "ปิด"; Tab goes round the rows, in order, and back to it; Up and Down
    // go from row to row and stop at the first and the last; a click on a row leaves the focus
    // where it was; Return on a row presses "ปิด", as Escape closes.
    QFile f(QStringLiteral("HISCORE.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture(QStringLiteral("ten.txt")));
    f.close();
    for (const Qt::Key closer : {Qt::Key_Return, Qt::Key_Escape}) {
        Form2 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers with = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, with);
        };
        QCOMPARE(QApplication::focusWidget(), form.cmdClose);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.rows[0]);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.rows[0]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.rows[1]);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.rows[2]);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.rows[1]);
        QTest::mouseClick(form.Label3[5], Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.rows[1]);
        for (int i = 2; i < kHiScoreEntries; ++i)
            press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.rows[9]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.rows[9]);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.cmdClose);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form.rows[9]);
        press(closer);
        QVERIFY(!form.isVisible());
    }
}

void TstForm2::looksAsItAlwaysDid_data()
{
    QTest::addColumn<int>("openOn"); // the row a win opens it on, -1 from the menu
    QTest::addColumn<QString>("clickOn"); // a label clicked once it is open, or none
    QTest::newRow("from the menu") << -1 << "";
    QTest::newRow("after a win, on row 3") << 2 << "";
    QTest::newRow("after a win, on row 10") << 9 << "";
    QTest::newRow("a name clicked") << -1 << "Label3_4";
    QTest::newRow("a time clicked after a win") << 0 << "Label4_0";
}

void TstForm2::looksAsItAlwaysDid()
{
    // A player who does not use the keys sees the window pixel for pixel as it was before its
    // rows took the keys (the picture beside the fixtures was taken of the window then), however
    // it opened and wherever it is clicked.
    QFETCH(int, openOn);
    QFETCH(QString, clickOn);
    QFile f(QStringLiteral("HISCORE.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture(QStringLiteral("ten.txt")));
    f.close();
    const QImage before(QStringLiteral(TOVRASK_HISCORE_FIXTURES "/form2_ten.png"));
    QVERIFY(!before.isNull());
    Form2 form;
    form.openOnRow(openOn);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (!clickOn.isEmpty()) {
        auto* label = form.findChild<QLabel*>(clickOn);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    const QImage now = form.grab().toImage().convertToFormat(before.format());
    QCOMPARE(now.size(), before.size());
    QVERIFY(now == before);
}

void TstForm2::frameShowsOnceKeysMoveTheFocus()
{
    // Once Tab or an arrow has moved the focus onto a row, a dotted frame marks it, around the
    // row's labels and on none of their pixels; the rest of the window stays as it was.
    QFile f(QStringLiteral("HISCORE.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture(QStringLiteral("ten.txt")));
    f.close();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down}) {
        Form2 form;
        form.openOnRow(key == Qt::Key_Tab ? -1 : 0);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QImage before = form.grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), key);
        const int row = key == Qt::Key_Tab ? 0 : 1;
        QCOMPARE(QApplication::focusWidget(), form.rows[row]);
        const QImage after = form.grab().toImage();
        const QRect frame = form.rows[row]->geometry().translated(form.Frame1->pos());
        QRect labels;
        for (const QLabel* label : {form.Label2[row], form.Label3[row], form.Label4[row]})
            labels |= label->geometry().translated(form.Frame1->pos());
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                const QPoint p(x, y);
                // The button loses the focus it opened with, and may show it lost.
                if (form.cmdClose->geometry().contains(p))
                    continue;
                QVERIFY2(frame.contains(p) && !labels.contains(p),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++changed;
            }
        // A dotted line, a dot in every three pixels, all round.
        QVERIFY2(changed > frame.width() / 2, qPrintable(QString::number(changed)));
    }
}

void TstForm2::rowsFollowALanguageChange()
{
    // A language switched while the window is open reaches its rows; the names and times, the
    // players' own, stay as they are.
    QFile f(QStringLiteral("HISCORE.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture(QStringLiteral("thai874.txt")));
    f.close();
    Form2 form;
    form.show();
    QCOMPARE(form.rows[0]->accessibleName(), QStringLiteral("อันดับ 1: สมชาย 01:53"));
    FakeTranslator english({{QStringLiteral("อันดับ %1: %2 %3"), QStringLiteral("No. %1: %2 %3")},
                            {QStringLiteral("อันดับ %1: ว่าง"), QStringLiteral("No. %1: empty")}});
    QVERIFY(QCoreApplication::installTranslator(&english));
    QTRY_COMPARE(form.rows[0]->accessibleName(), QStringLiteral("No. 1: สมชาย 01:53"));
    QCOMPARE(form.rows[9]->accessibleName(), QStringLiteral("No. 10: empty"));
    QVERIFY(QCoreApplication::removeTranslator(&english));
    QTRY_COMPARE(form.rows[0]->accessibleName(), QStringLiteral("อันดับ 1: สมชาย 01:53"));
}

QTEST_MAIN(TstForm2)
#include "tst_form2.moc"
