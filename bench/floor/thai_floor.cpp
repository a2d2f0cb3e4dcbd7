// The floor the game's start-up is set against: a bare Qt window of the game's size with what
// any Thai window of its kind shows at once: its two Thai menus with the game's own menu texts,
// a clock label "00:00 [00:00]" and a label of Thai text wrapped over several lines. No
// pictures, no sound, nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));

    QMenu* game = window.menuBar()->addMenu(QStringLiteral("เกมส์"));
    game->addAction(QStringLiteral("เริ่มเล่น"))->setShortcut(QKeySequence(Qt::Key_F2));
    game->addAction(QStringLiteral("ทบทวนเกม..."))->setEnabled(false);
    game->addSeparator();
    game->addAction(QStringLiteral("ประวัติคนเก่ง..."));
    game->addSeparator();
    game->addAction(QStringLiteral("จบ"));
    QAction* sound = window.menuBar()->addMenu(QStringLiteral("ตัวเลือก"))->addAction(QStringLiteral("มีเสียง"));
    sound->setCheckable(true);
    sound->setChecked(true);

    auto* surface = new QWidget(&window);
    window.setCentralWidget(surface);

    // The clock, in the game's type and place.
    auto* clock = new QLabel(surface);
    clock->setTextFormat(Qt::PlainText);
    clock->setText(QStringLiteral("00:00 [00:00]"));
    clock->setGeometry(4, 196, 125, 35);
    clock->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setPointSizeF(14.25);
    clock->setFont(clockFont);

    // Thai without spaces between words, broken into lines at word boundaries.
    auto* text = new QLabel(surface);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(6, 284, 119, 197);
    QFont textFont(QStringLiteral("Loma"));
    textFont.setPixelSize(9);
    text->setFont(textFont);
    text->setText(QStringLiteral("ลากภาพวางลงในช่องของแถวที่กำลังทายให้ครบสี่ช่องแล้วดูหมุดข้างแถว"
                                 "หมุดแดงบอกว่าถูกทั้งตัวและตำแหน่งหมุดเหลืองบอกว่าถูกตัวแต่ผิดที่"
                                 "ทายให้ถูกทั้งสี่ตัวก่อนหมดแปดแถวและก่อนหมดเวลาของแต่ละแถว"));

    // The game's window: a 408 x 485 client area under its menu bar.
    window.setFixedSize(408, 485 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
