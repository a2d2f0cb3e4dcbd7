// The floor of the benchmarks: one empty Qt Widgets window of the game window's size
// (408 x 510: the 408 x 485 client area and a 25-pixel menu bar), and with --tick a label that
// a precise one-second timer rewrites, as the game's clock does, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool tick = app.arguments().contains(QStringLiteral("--tick"));
    QWidget window;
    window.setFixedSize(408, 510);
    window.setWindowTitle(QStringLiteral("floor"));
    QLabel* label = nullptr;
    QTimer timer;
    int seconds = 0;
    if (tick) {
        label = new QLabel(QStringLiteral("00:00 [00:00]"), &window);
        label->setGeometry(4, 33, 125, 35);
        timer.setInterval(1000);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, label, [&] {
            ++seconds;
            label->setText(QStringLiteral("%1:%2 [00:%3]")
                               .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                               .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                               .arg(std::min(seconds, 45), 2, 10, QLatin1Char('0')));
        });
        timer.start();
    }
    window.show();
    return app.exec();
}
