// The window "เกี่ยวกับ Tovrask" and its menu item: where the item stands, what the window shows
// (the version, the game's licence, the notices beside the program), and its keys.
#include "game/about.h"
#include "game/form1.h"

#include "../support/form_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

QByteArray readSource(const QString& relative)
{
    QFile file(QStringLiteral(TOVRASK_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The version the project declares, read from its top CMakeLists.txt.
QString declaredVersion()
{
    const QRegularExpression project(QStringLiteral(R"(project\(Tovrask VERSION ([0-9.]+))"));
    return project.match(QString::fromUtf8(readSource(QStringLiteral("CMakeLists.txt")))).captured(1);
}

// Opens the window from the menu and runs `check` on it while it is "open".
void openAbout(FormFixture& f, const std::function<void(AboutBox&)>& check)
{
    bool opened = false;
    f.dialogs.duringModal = [&](QDialog& window) {
        opened = true;
        auto* about = qobject_cast<AboutBox*>(&window);
        QVERIFY(about);
        check(*about);
    };
    f.form.mnuOptionAbout->trigger();
    QVERIFY2(opened, "the window did not open");
    QCOMPARE(f.log.matching("modal:"), QStringList{"modal:AboutBox"});
}

const QString kNoticesFile = QStringLiteral("NOTICES.txt");

QString noticesPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(kNoticesFile);
}

} // namespace

class TstAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void itemStandsLastAfterASeparator();
    void showsTheVersionAndTheLicence();
    void showsTheNoticesBesideTheProgram_data();
    void showsTheNoticesBesideTheProgram();
    void readsByKeysAndEscapeCloses();
};

void TstAbout::cleanup()
{
    QFile::remove(noticesPath());
}

void TstAbout::itemStandsLastAfterASeparator()
{
    // "เกี่ยวกับ Tovrask..." is the last item of ตัวเลือก, after a separator, with no shortcut;
    // มีเสียง stays first, and the game's own menu is as it was.
    FormFixture f;
    const QList<QAction*> actions = f.form.mnuOption->actions();
    QVERIFY(actions.size() >= 3);
    QCOMPARE(actions.first(), f.form.mnuOptionItem[0]);
    QCOMPARE(actions.last(), f.form.mnuOptionAbout);
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QCOMPARE(f.form.mnuOptionAbout->text(), QStringLiteral("เกี่ยวกับ Tovrask..."));
    QVERIFY(f.form.mnuOptionAbout->shortcut().isEmpty());
    QVERIFY(f.form.mnuOptionAbout->isEnabled());
    QCOMPARE(f.form.mnuGame->actions().size(), 8);
}

void TstAbout::showsTheVersionAndTheLicence()
{
    // The window shows the version the project declares and the game's whole licence; with no
    // notices beside the program it shows the licence alone. Opening it changes nothing of the
    // game: no cue, no message.
    const QString version = declaredVersion();
    QVERIFY(!version.isEmpty());
    const QString licence = QString::fromUtf8(readSource(QStringLiteral("LICENSE"))).trimmed();
    QVERIFY(licence.startsWith(QStringLiteral("MIT License")));
    FormFixture f;
    openAbout(f, [&](AboutBox& w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("เกี่ยวกับ Tovrask"));
        QCOMPARE(w.lblName->text(), QStringLiteral("Tovrask"));
        QCOMPARE(w.lblVersion->text(), QStringLiteral("รุ่น ") + version);
        QCOMPARE(w.lblLicence->text(), QStringLiteral("ซอฟต์แวร์เสรี ตามสัญญาอนุญาต MIT"));
        QCOMPARE(w.lblNotices->text(), QStringLiteral("สัญญาอนุญาต:"));
        QCOMPARE(w.txtNotices->toPlainText(), licence);
        QVERIFY(w.txtNotices->isReadOnly());
        QCOMPARE(w.cmdClose->text(), QStringLiteral("ปิด"));
        QCOMPARE(w.size(), QSize(520, 414));
    });
    QCOMPARE(f.log.calls, QStringList{"modal:AboutBox"});
}

void TstAbout::showsTheNoticesBesideTheProgram_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    // The Windows packages write the file with Windows line ends and a byte-order mark.
    QTest::newRow("windows text") << QByteArray("\xEF\xBB\xBFQt 6\r\nLGPL-3\r\n")
                                  << QStringLiteral("Qt 6\nLGPL-3");
    QTest::newRow("plain text") << QByteArray("zlib\n\nCopyright (C) Jean-loup Gailly\n")
                                << QStringLiteral("zlib\n\nCopyright (C) Jean-loup Gailly");
}

void TstAbout::showsTheNoticesBesideTheProgram()
{
    // With NOTICES.txt beside the program, its text follows the licence in the view, and the
    // caption says so.
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFile out(noticesPath());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    FormFixture f;
    openAbout(f, [&](AboutBox& w) {
        const QString text = w.txtNotices->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("MIT License")));
        QVERIFY2(text.endsWith(QStringLiteral("\n\n") + shown), qPrintable(text.right(80)));
        QCOMPARE(w.lblNotices->text(), QStringLiteral("สัญญาอนุญาตและประกาศของส่วนที่มากับเกม:"));
        QCOMPARE(w.txtNotices->accessibleName(), w.lblNotices->text());
    });
}

void TstAbout::readsByKeysAndEscapeCloses()
{
    // The text view has the focus when the window opens, and reads by the keys: the caret moves
    // down its lines. It carries its caption as its name for a screen reader, which reads it as
    // read-only text. Tab goes on to ปิด, which closes on Space; Escape closes from the view.
    FormFixture f;
    for (int round = 0; round < 2; ++round) {
        openAbout(f, [&](AboutBox& w) {
            w.show();
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(QApplication::focusWidget(), w.txtNotices);
            QCOMPARE(w.txtNotices->accessibleName(), QStringLiteral("สัญญาอนุญาต:"));
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(w.txtNotices);
            QVERIFY(view);
            QCOMPARE(view->role(), QAccessible::EditableText);
            QVERIFY(view->state().readOnly);
            QVERIFY(view->state().focused);
            QVERIFY(view->textInterface());
            QVERIFY(view->textInterface()->text(0, 11) == QStringLiteral("MIT License"));
            const int before = w.txtNotices->textCursor().blockNumber();
            QTest::keyClick(w.txtNotices, Qt::Key_Down);
            QTest::keyClick(w.txtNotices, Qt::Key_Down);
            QCOMPARE(w.txtNotices->textCursor().blockNumber(), before + 2);
            QCOMPARE(w.txtNotices->toPlainText(), aboutLicenceText());
            if (round == 0) {
                QTest::keyClick(w.txtNotices, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), w.cmdClose);
                QTest::keyClick(w.cmdClose, Qt::Key_Space);
            } else {
                QTest::keyClick(w.txtNotices, Qt::Key_Escape);
            }
            QVERIFY(!w.isVisible());
        });
        f.log.clear();
    }
}

QTEST_MAIN(TstAbout)
#include "tst_about.moc"
