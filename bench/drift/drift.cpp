// The game clock against wall time: a game runs for the given wall time under a real event
// loop; each tick of Timer1 is stamped, and the last tick's lateness against its due time
// (tick k is due k seconds after the start command) is the drift. The floor is a bare precise
// one-second timer in the same event loop.
//
//   bench_drift [--seconds N] [--trace]
#include "bench/support/stats.h"
#include "game/form1.h"
#include "tests/support/form_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = bench::intOption(args, "--seconds", 600);
    const bool trace = args.contains(QStringLiteral("--trace"));

    FormFixture fixture;
    Form1& form = fixture.form;
    form.show();
    QCoreApplication::processEvents();

    QElapsedTimer wall;
    int gameTicks = 0, floorTicks = 0;
    double gameLast = 0, floorLast = 0;
    QObject::connect(form.Timer1, &QTimer::timeout, [&] {
        ++gameTicks;
        gameLast = wall.nsecsElapsed() / 1e6;
        if (trace)
            std::printf("tick %d late_ms=%.3f\n", gameTicks, gameLast - gameTicks * 1000.0);
    });
    QTimer bare;
    bare.setInterval(1000);
    bare.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bare, &QTimer::timeout, [&] {
        ++floorTicks;
        floorLast = wall.nsecsElapsed() / 1e6;
    });

    // The game's ticks count from the start command (the player's F2), the bare timer's from
    // its own start.
    wall.start();
    form.cmdStart_Click();
    const double floorStart = wall.nsecsElapsed() / 1e6;
    bare.start();
    // Half a second past the last due tick, so that a late tick still counts.
    QTimer::singleShot(seconds * 1000 + 500, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    const double end = wall.nsecsElapsed() / 1e6;

    const GameState& st = form.state();
    const int gameSeconds = st.nMinute * 60 + st.nSecond;
    // Lateness of the last tick against its due time, in ms; positive means the clock is slow.
    const double drift = gameLast - gameTicks * 1000.0;
    const double floorDrift = floorLast - floorStart - floorTicks * 1000.0;
    std::printf("INFO\tdrift\twall_s=%.3f game_clock_s=%d ticks=%d last_tick_ms=%.1f\n", end / 1e3,
                gameSeconds, gameTicks, gameLast);
    bench::printRow("drift", bench::summarise({drift}));
    bench::printRow("drift_floor", bench::summarise({floorDrift}));
    // The game clock against the wall at the moment of the last due tick, in seconds.
    bench::printRow("drift_clock", bench::summarise({gameSeconds - seconds * 1.0}));
    return 0;
}
