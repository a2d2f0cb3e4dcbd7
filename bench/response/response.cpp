// How long the window takes from the drop that completes a line to its pegs painted: the
// fourth drop, the scoring that runs once the drop has returned, and the repaint of the four
// pegs, timed over many new games. The floor is the repaint of the same four pegs alone.
// Also timed: the start command itself (the handler of F2), which the response to it waits on.
//
//   bench_response [--games N]
#include "bench/support/stats.h"
#include "game/form1.h"
#include "runtime/picturebox.h"
#include "tests/support/form_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

void repaintPegs(Form1& form)
{
    for (PictureBox* peg : form.imgAns(1))
        peg->repaint();
}

} // namespace

int main(int argc, char* argv[])
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int games = bench::intOption(args, "--games", 300);

    FormFixture fixture;
    Form1& form = fixture.form;
    form.show();
    QCoreApplication::processEvents();

    std::vector<double> start;
    std::vector<double> drop;
    std::vector<double> floor;
    int wrong = 0;
    for (int game = 0; game < games; ++game) {
        fixture.log.clear();
        ++fixture.clock.value; // a new draw each game
        QElapsedTimer t;
        t.start();
        form.cmdStart_Click();
        start.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        // The secret turned by one place: four yellow pegs every time, never a win.
        const auto secret = form.state().nSecret;
        for (int i = 0; i < 3; ++i)
            form.picLine_DragDrop(1, i, secret[(i + 1) % kCells]);
        QCoreApplication::processEvents(); // what the first three drops left to paint

        t.restart();
        form.picLine_DragDrop(1, 3, secret[0]);
        QCoreApplication::processEvents();
        repaintPegs(form);
        drop.push_back(t.nsecsElapsed() / 1e6);

        for (PictureBox* peg : form.imgAns(1))
            wrong += peg->picture().isNull() ? 1 : 0;
        QCoreApplication::processEvents();
        t.restart();
        repaintPegs(form);
        floor.push_back(t.nsecsElapsed() / 1e6);

        form.cmdHint_Click(); // gives up; the fake message box answers at once
        QCoreApplication::processEvents();
    }
    if (wrong)
        std::fprintf(stderr, "bench_response: %d pegs were not set\n", wrong);
    bench::printRow("response", bench::summarise(drop));
    bench::printRow("response_floor", bench::summarise(floor));
    bench::printRow("newgame", bench::summarise(start));
    return wrong ? 1 : 0;
}
