// The game's message box and name prompt as they are made: Thai buttons, and a prompt that shows
// its text character for character, whatever markup it seems to hold.
#include "runtime/dialogs.h"

#include "../support/ink.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A first line that Qt would take for markup (a tag, an escaped bracket) and a second line.
const QString kMarkup = QStringLiteral("<b>นก</b> &lt;i&gt; 00:01\nขอชื่อของคุณ:");

// The box's prompt label is plain text and draws exactly what a plain label of the same look
// draws for the same characters.
void checkDrawnAsTyped(QDialog& box, QLabel* label, const QString& text)
{
    QVERIFY(label);
    box.show(); // laid out and polished as the player sees it
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);

    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    plain.setPalette(label->palette());
    plain.setAutoFillBackground(true);
    plain.setAlignment(label->alignment());
    plain.setWordWrap(label->wordWrap());
    plain.setMargin(label->margin());
    plain.setIndent(label->indent());
    plain.setContentsMargins(label->contentsMargins());
    // The prompt of the name box is the field's buddy, which makes an ampersand a mnemonic.
    plain.setBuddy(label->buddy());
    plain.resize(label->size());
    plain.setText(text);
    QCOMPARE(ink(label->grab().toImage()), ink(plain.grab().toImage()));
}

} // namespace

class TstDialogs : public QObject {
    Q_OBJECT
private slots:
    void messageBox();
    void nameBox();
    void questionBox();
};

void TstDialogs::messageBox()
{
    // A message box: the game's title and icon, one button that says "ตกลง", and the text drawn
    // as typed.
    const auto box = makeMessageBox(nullptr, kMarkup, MsgIcon::Information, QStringLiteral("Tovrask"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tovrask"));
    QCOMPARE(box->icon(), QMessageBox::Information);
    const QList<QAbstractButton*> buttons = box->buttons();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("ตกลง"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    checkDrawnAsTyped(*box, box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), kMarkup);
}

void TstDialogs::nameBox()
{
    // The name prompt: the game's title, an empty answer field, the buttons "ตกลง" and "ยกเลิก",
    // and the prompt drawn as typed.
    const auto box = makeInputBox(nullptr, kMarkup, QStringLiteral("Tovrask"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tovrask"));
    QCOMPARE(box->textValue(), QString());
    auto* buttons = box->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->buttons().size(), 2);
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("ตกลง"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("ยกเลิก"));
    checkDrawnAsTyped(*box, box->findChild<QLabel*>(), kMarkup);
}

void TstDialogs::questionBox()
{
    // A question: the game's title, the question icon, "ตกลง" and "ยกเลิก" with ยกเลิก the default
    // and Escape's, so that Return alone does nothing that cannot be undone, and the text drawn
    // as typed; Return answers no, the OK button yes.
    const auto box = makeQuestionBox(nullptr, kMarkup, QStringLiteral("Tovrask"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tovrask"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("ตกลง"));
    QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("ยกเลิก"));
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    checkDrawnAsTyped(*box, box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), kMarkup);

    QtDialogs dialogs;
    const auto answer = [&](const char* key) {
        bool asked = false;
        QTimer::singleShot(50, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = open && open->text() == QStringLiteral("ล้าง?");
            if (!open)
                return;
            if (qstrcmp(key, "ok") == 0)
                open->button(QMessageBox::Ok)->click();
            else
                QTest::keyClick(open, Qt::Key_Return);
        });
        const bool yes = dialogs.confirm(nullptr, QStringLiteral("ล้าง?"), QStringLiteral("Tovrask"));
        return asked ? int(yes) : -1;
    };
    QCOMPARE(answer("return"), 0);
    QCOMPARE(answer("ok"), 1);
}

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
