// English beside Thai: the item under ตัวเลือก, every text of every window in English once it is
// checked (open windows included), exactly the Thai of a game that never switched once it is
// unchecked, the choice kept for the next run, and every text fitting its place in both.
#include "game/form1.h"
#include "game/review.h"
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "runtime/language.h"
#include "runtime/picturebox.h"
#include "runtime/settings.h"

#include "../support/form_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Line = std::array<int, 4>;
// Every text of a window, by where it stands: "Form2/QGroupBox:Frame1/QLabel:Label1_0.text".
using Texts = QMap<QString, QString>;

QString pathOf(const QObject* object, const QObject* top)
{
    QStringList parts;
    for (const QObject* o = object; o; o = o->parent()) {
        QString part = QString::fromLatin1(o->metaObject()->className()) + u':' + o->objectName();
        if (o->objectName().isEmpty() && o->parent())
            part += u'#' + QString::number(o->parent()->children().indexOf(o));
        parts.prepend(part);
        if (o == top)
            break;
    }
    return parts.join(u'/');
}

// What a sighted player reads off the window and what assistive technology reads there: titles,
// captions, labels, menus and their items, and every accessible name and description.
Texts textsOf(QWidget* top)
{
    Texts out;
    const auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            out.insert(pathOf(o, top) + u'.' + QLatin1String(what), text);
    };
    QList<QWidget*> widgets{top};
    widgets += top->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->isWindow())
            add(w, "title", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w))
            add(w, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(w, "text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            add(w, "title", group->title());
        if (auto* menu = qobject_cast<QMenu*>(w))
            add(w, "title", menu->title());
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
            add(w, "name", a->text(QAccessible::Name));
            add(w, "description", a->text(QAccessible::Description));
        }
    }
    for (const QAction* action : top->findChildren<QAction*>())
        add(action, "text", action->text());
    return out;
}

// The texts that hold a Thai letter, but for player data: hall-of-fame names (Label3_*), also
// where a row of the table reads one out.
QStringList thaiIn(const Texts& texts)
{
    static const QRegularExpression thai(QStringLiteral("[\\x{0E00}-\\x{0E7F}]"));
    QStringList names;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (it.key().contains(QLatin1String("QLabel:Label3_")))
            names << it.value();
    QStringList out;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (it.key().contains(QLatin1String("QLabel:Label3_")))
            continue;
        QString text = it.value();
        if (it.key().contains(QLatin1String("HallOfFameRow:"))) {
            for (const QString& name : names)
                text.replace(name, QString());
        }
        if (text.contains(thai))
            out << it.key() + QStringLiteral(" = ") + it.value();
    }
    return out;
}

bool hasThai(const QString& text)
{
    return thaiIn(Texts{{QStringLiteral("x"), text}}).size() == 1;
}

// The language changes for every window as its posted events arrive.
void switchTo(bool english)
{
    language::setEnglish(english);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

void key(FormFixture& f, int k)
{
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QVERIFY(f.form.boardKey(&event));
    QCoreApplication::processEvents();
}

void playLine(FormFixture& f, const Line& pieces)
{
    const int line = f.form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.form.picLine_DragDrop(line, i, pieces[i]));
    QCoreApplication::processEvents();
}

const Line kSecret{6, 7, 0, 1};

// A game staged the same way every time: two lines scored (one by keys), a piece placed and
// taken back by keys, line 8 covered, the clock read out; the clock itself stands still.
void stageGame(FormFixture& f)
{
    f.form.cmdStart_Click();
    f.form.Timer1->stop();
    f.form.mutableState().nSecret = kSecret;
    playLine(f, {0, 1, 2, 3});
    for (int k : {Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8})
        key(f, k);
    f.form.mutableState().nLineSecond = 44;
    f.form.Timer1_Timer(); // line 8 goes
    key(f, Qt::Key_1);
    key(f, Qt::Key_Backspace);
    key(f, Qt::Key_F3);
}

// The hall of fame holds a Thai name: player data, never translated.
const QString kThaiName = QStringLiteral("ผู้ชนะ");

void writeTable()
{
    HiScore = {};
    HiScore[0] = {kThaiName, QStringLiteral("00:30")};
    for (int i = 1; i < kHiScoreEntries; ++i)
        HiScore[i] = {QStringLiteral("Nok %1").arg(i), QStringLiteral("0%1:00").arg(i)};
    QVERIFY(SaveHiScore());
}

// Runs `during` with the modal window that `open` shows, while it is "open".
void whileOpen(FormFixture& f, const std::function<void()>& open,
               const std::function<void(QDialog&)>& during)
{
    bool opened = false;
    f.dialogs.duringModal = [&](QDialog& window) {
        opened = true;
        during(window);
    };
    open();
    f.dialogs.duringModal = nullptr;
    QVERIFY2(opened, "no window opened");
}

} // namespace

class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemStandsBelowSoundInEnglish();
    void playAreaKeepsItsSizeUnderTheMenuBar();
    void everyTextInEnglish();
    void openWindowsSwitchAtOnce_data();
    void openWindowsSwitchAtOnce();
    void backToThaiIsTheThaiOfAGameThatNeverSwitched();
    void choiceSurvivesARestart();
    void translationsKeepTheirPlaceholders();
    void textsFitTheirPlaces_data();
    void textsFitTheirPlaces();

private:
    std::optional<QTemporaryDir> dir_;
};

void TstLanguage::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    writeTable();
}

void TstLanguage::cleanup()
{
    switchTo(false);
    QDir::setCurrent(QDir::tempPath());
    dir_.reset();
}

void TstLanguage::itemStandsBelowSoundInEnglish()
{
    // "English" under ตัวเลือก, below มีเสียง, checkable, in English in both languages, checked
    // in English.
    FormFixture f;
    const QList<QAction*> items = f.form.mnuOption->actions();
    QVERIFY(items.contains(f.form.mnuOptionEnglish));
    QVERIFY(items.indexOf(f.form.mnuOptionItem[0]) < items.indexOf(f.form.mnuOptionEnglish));
    QCOMPARE(f.form.mnuOptionEnglish->text(), QStringLiteral("English"));
    QVERIFY(f.form.mnuOptionEnglish->isCheckable());
    QVERIFY(!f.form.mnuOptionEnglish->isChecked());
    f.form.mnuOptionEnglish->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(language::isEnglish());
    QVERIFY(f.form.mnuOptionEnglish->isChecked());
    QCOMPARE(f.form.mnuOptionEnglish->text(), QStringLiteral("English"));
    QCOMPARE(f.form.mnuOption->title(), QStringLiteral("Options"));
    // The sound item's own check mark is left as it was.
    QVERIFY(f.form.mnuOptionItem[0]->isChecked());
    f.form.mnuOptionEnglish->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(!language::isEnglish());
    QVERIFY(!f.form.mnuOptionEnglish->isChecked());
    QCOMPARE(f.form.mnuOption->title(), QStringLiteral("ตัวเลือก"));
}

void TstLanguage::playAreaKeepsItsSizeUnderTheMenuBar()
{
    // The menu bar's height follows its titles' type; the play area under it stays 408 x 485 and
    // the window grows or shrinks with the menu bar, in either language and after each switch.
    FormFixture f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    for (bool english : {false, true, false}) {
        switchTo(english);
        const int menu = f.form.menuBar()->heightForWidth(408);
        QCOMPARE(f.form.size(), QSize(408, 485 + menu));
        QCOMPARE(f.form.centralWidget()->geometry(), QRect(0, menu, 408, 485));
    }
}

void TstLanguage::everyTextInEnglish()
{
    // A whole game in English, started so: the board, the messages, the name prompt, the review
    // and the hall of fame show and speak no Thai but the player's own.
    switchTo(true);
    FormFixture f;
    {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    stageGame(f);
    {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
    f.form.cmdHint_Click();
    {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }

    whileOpen(f, [&] { f.form.mnuGameReview->trigger(); },
              [](QDialog& review) { {
        const QStringList thai = thaiIn(textsOf(&review));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    } });
    whileOpen(f, [&] { f.form.mnuGameItem_Click(2); }, [](QDialog& fame) {
        {
        const QStringList thai = thaiIn(textsOf(&fame));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
        QCOMPARE(fame.findChild<QLabel*>(QStringLiteral("Label3_0"))->text(), kThaiName);
    });

    // A win that enters the table: its message, the prompt and the table after it.
    f.dialogs.answers = {QStringLiteral("Ploy")};
    f.form.cmdStart_Click();
    f.form.Timer1->stop();
    f.form.mutableState().nSecret = kSecret;
    playLine(f, kSecret);
    QVERIFY(!f.form.state().bPlaying);
    const QStringList asked = f.log.matching(QStringLiteral("msg:")) + f.log.matching("input:");
    QCOMPARE(asked.size(), 3); // the loss, the win, the prompt
    for (const QString& call : asked)
        QVERIFY2(!hasThai(call), qPrintable(call));
    QVERIFY(asked.contains(QStringLiteral("input:Tovrask|Your time: 00:00\nPlease enter your name:")));
    {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
}

void TstLanguage::openWindowsSwitchAtOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("review") << "ReviewWindow";
    QTest::newRow("hall of fame") << "Form2";
}

void TstLanguage::openWindowsSwitchAtOnce()
{
    // A window open while the language changes sets all its texts in the new one, and back.
    QFETCH(QString, window);
    FormFixture f;
    stageGame(f);
    f.form.cmdHint_Click();
    const auto open = [&] {
        if (window == QLatin1String("Form2"))
            f.form.mnuGameItem_Click(2);
        else
            f.form.mnuGameReview->trigger();
    };
    whileOpen(f, open, [&](QDialog& shown) {
        QCOMPARE(shown.objectName(), window);
        const Texts thai = textsOf(&shown);
        QVERIFY(!thaiIn(thai).isEmpty());
        switchTo(true);
        {
        const QStringList thai = thaiIn(textsOf(&shown));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
        {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
        switchTo(false);
        QCOMPARE(textsOf(&shown), thai);
    });
}

namespace {

// The texts of the main window at each step of the staged game, and of the review and the hall of
// fame open after it; with `switching`, the game goes to English and back before each reading
// (the windows while they are open).
QList<Texts> readThroughAGame(bool switching)
{
    const auto thereAndBack = [switching] {
        if (switching) {
            switchTo(true);
            switchTo(false);
        }
    };
    QList<Texts> out;
    FormFixture f;
    thereAndBack();
    out << textsOf(&f.form);
    stageGame(f);
    thereAndBack();
    out << textsOf(&f.form);
    f.form.cmdHint_Click();
    thereAndBack();
    out << textsOf(&f.form);
    for (const auto& open : std::initializer_list<std::function<void()>>{
             [&] { f.form.mnuGameReview->trigger(); }, [&] { f.form.mnuGameItem_Click(2); }}) {
        whileOpen(f, open, [&](QDialog& w) {
            thereAndBack();
            out << textsOf(&w);
        });
    }
    return out;
}

} // namespace

void TstLanguage::backToThaiIsTheThaiOfAGameThatNeverSwitched()
{
    // Switched to English and back at each step of a game, the windows read exactly as those of
    // the same game played in Thai only: menus, labels, the board's names, the news of the moment.
    const QList<Texts> never = readThroughAGame(false);
    const QList<Texts> switched = readThroughAGame(true);
    QCOMPARE(switched.size(), 5);
    QCOMPARE(never.size(), switched.size());
    for (qsizetype step = 0; step < never.size(); ++step) {
        const Texts& a = never[step];
        const Texts& b = switched[step];
        for (auto it = a.begin(); it != a.end(); ++it)
            QVERIFY2(b.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("step %1: %2 = \"%3\", after switching \"%4\"")
                                    .arg(step)
                                    .arg(it.key(), it.value(), b.value(it.key()))));
        QCOMPARE(b.size(), a.size());
    }
}

void TstLanguage::choiceSurvivesARestart()
{
    // Nothing is written until the player chooses; the choice is read at the next start, and
    // unchecking it is kept too.
    {
        language::applySaved();
        FormFixture f;
        QVERIFY(!language::isEnglish());
        QVERIFY(!QFile::exists(QString::fromLatin1(settings::kFileName)));
        f.form.mnuOptionEnglish_Click();
        QVERIFY(language::isEnglish());
    }
    QVERIFY(QFile::exists(QString::fromLatin1(settings::kFileName)));
    language::setEnglish(false); // the program ends: its translator goes with it
    language::applySaved();
    QVERIFY(language::isEnglish());
    {
        FormFixture f;
        QVERIFY(f.form.mnuOptionEnglish->isChecked());
        QCOMPARE(f.form.cmdStart->text(), QStringLiteral("New Game"));
        {
        const QStringList thai = thaiIn(textsOf(&f.form));
        QVERIFY2(thai.isEmpty(), qPrintable(thai.join(u'\n')));
    }
        f.form.mnuOptionEnglish_Click();
    }
    language::applySaved();
    QVERIFY(!language::isEnglish());
    FormFixture f;
    QVERIFY(!f.form.mnuOptionEnglish->isChecked());
    QCOMPARE(f.form.cmdStart->text(), QStringLiteral("เริ่มเล่น"));
}

void TstLanguage::translationsKeepTheirPlaceholders()
{
    // Every translation of the file holds the same %1, %2 ... and %n as its Thai source, and
    // English has its two plural forms.
    QFile file(QStringLiteral(TOVRASK_TS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    static const QRegularExpression marker(QStringLiteral("%(n|\\d)"));
    const auto markers = [](const QString& text) {
        QStringList out;
        for (auto it = marker.globalMatch(text); it.hasNext();)
            out << it.next().captured();
        out.sort();
        return out;
    };
    QString source;
    QStringList forms;
    int messages = 0;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            forms.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")
                   && !numerus) {
            forms << xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            forms << xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            ++messages;
            QCOMPARE(forms.size(), numerus ? 2 : 1);
            for (const QString& form : forms) {
                QVERIFY2(!form.isEmpty(), qPrintable(source));
                QVERIFY2(!hasThai(form), qPrintable(form));
                QVERIFY2(markers(form) == markers(source), qPrintable(source + " -> " + form));
            }
        }
    }
    QVERIFY(!xml.hasError());
    QVERIFY(messages > 0);
}

void TstLanguage::textsFitTheirPlaces_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Thai") << false;
    QTest::newRow("English") << true;
}

void TstLanguage::textsFitTheirPlaces()
{
    // Every caption, label and heading of the main window, the review and the hall of fame fits
    // its place at the game's fonts: nothing is cut off on either side or below.
    QFETCH(bool, english);
    switchTo(english);
    QStringList clipped;
    const auto check = [&](QWidget* top) {
        for (QWidget* w : top->findChildren<QWidget*>()) {
            QString text;
            int flags = Qt::TextShowMnemonic;
            QRect room = w->contentsRect();
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                if (label->wordWrap())
                    flags |= Qt::TextWordWrap;
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                text = button->text();
                room = room.adjusted(6, 0, -6, 0); // the button's own frame and margins
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                text = group->title();
                room = room.adjusted(8, 0, -8, 0);
            }
            // Blanks at the end are no ink: the name heading is padded with them.
            while (text.endsWith(u' '))
                text.chop(1);
            if (text.isEmpty() || !w->isVisibleTo(top))
                continue;
            // A single line is as tall in either language (the type is Thai's, with its marks);
            // wrapped text must not run out below.
            const QRect needed =
                QFontMetrics(w->font()).boundingRect(QRect(0, 0, room.width(), 10000), flags, text);
            const bool wraps = flags & Qt::TextWordWrap;
            if (needed.width() > room.width() || (wraps && needed.height() > room.height()))
                clipped << QStringLiteral("%1: \"%2\" needs %3x%4 in %5x%6")
                               .arg(pathOf(w, top), text)
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(room.width())
                               .arg(room.height());
        }
    };
    // Every line of the board scored, the longest words of the review (a line ruled out, a
    // guess as good as the best), and a full hall of fame.
    FormFixture f;
    f.form.show();
    stageGame(f);
    for (const Line& line : {Line{3, 0, 5, 4}, Line{0, 1, 2, 3}, Line{6, 7, 1, 0}})
        playLine(f, line);
    playLine(f, kSecret);
    check(&f.form);
    whileOpen(f, [&] { f.form.mnuGameReview->trigger(); }, [&](QDialog& review) {
        review.show();
        const QList<QLabel*> ruledOut = review.findChildren<QLabel*>(QStringLiteral("lblRuledOut"));
        QVERIFY(std::any_of(ruledOut.begin(), ruledOut.end(),
                            [&](QLabel* l) { return l->isVisibleTo(&review); }));
        QVERIFY(review.findChild<QLabel*>(QStringLiteral("lblAsGood")));
        check(&review);
    });
    whileOpen(f, [&] { f.form.mnuGameItem_Click(2); }, [&](QDialog& fame) {
        fame.show();
        check(&fame);
    });
    for (const QString& line : clipped)
        qWarning().noquote() << line;
    QVERIFY2(clipped.isEmpty(), "texts cut off (above)");
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
