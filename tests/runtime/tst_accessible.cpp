// The main window's description for screen readers: how to begin and where the keys are listed,
// in the language of the moment.
#include "rules/texts.h"
#include "runtime/accessible.h"

#include "../support/fake_translator.h"
#include "../support/form_fixture.h"

#include <QApplication>
#include <QTest>

namespace {

const QString kThai =
    QStringLiteral("กด F2 เพื่อเริ่มเล่น ปุ่มทั้งหมดอยู่ในตารางปุ่ม หัวข้อ \"เล่นด้วยแป้นพิมพ์\" ของ README");
const QString kEnglish = QStringLiteral("Press F2 to start. The keys are listed in the README.");

} // namespace

class TstAccessible : public QObject {
    Q_OBJECT
private slots:
    void mainWindowSaysHowToBeginInTheLanguageOfTheMoment();
};

void TstAccessible::mainWindowSaysHowToBeginInTheLanguageOfTheMoment()
{
    // The window is described as it opens, and described again in the new language when the
    // language changes while it is open, and back.
    FormFixture f;
    QCOMPARE(f.form.accessibleDescription(), kThai);
    FakeTranslator english({{kThai, kEnglish}});
    QVERIFY(QCoreApplication::installTranslator(&english));
    QTRY_COMPARE(f.form.accessibleDescription(), kEnglish);
    QVERIFY(QCoreApplication::removeTranslator(&english));
    QTRY_COMPARE(f.form.accessibleDescription(), kThai);
}

QTEST_MAIN(TstAccessible)
#include "tst_accessible.moc"
