// How long the review of an eight-line game takes from the menu command to a painted window, in
// a fresh process with the main window already up, as in the game: the first review of a run
// (which also reads the saved optimal strategy), its parts, and later reviews. The floor is the
// hall-of-fame window, built and painted the same way (`--floor`, in a process of its own so that
// it is as cold as the first review).
//
//   bench_review [--floor] [--repeats N]
#include "bench/support/stats.h"
#include "rules/analysis.h"
#include "rules/optimum.h"
#include "game/form1.h"
#include "game/review.h"
#include "hiscore/form2.h"
#include "tests/support/form_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <vector>

namespace {

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Eight lines that never find 6701: some possible, some ruled out.
const Code kSecret{6, 7, 0, 1};
std::vector<PlayedLine> eightLines()
{
    const std::vector<Code> guesses{{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 2, 4}, {1, 0, 6, 7},
                                    {7, 6, 1, 0}, {6, 7, 1, 0}, {1, 6, 7, 0}, {7, 0, 6, 1}};
    std::vector<PlayedLine> lines;
    for (const Code& g : guesses)
        lines.push_back({static_cast<int>(lines.size()) + 1, g, scoreGuess(g, kSecret)});
    return lines;
}

// What the menu command does, without the modal loop: the review worked out, the window built
// and painted once. Returns how long that took: the window is closed afterwards, untimed, as a
// player closes it.
double timeReview(const std::vector<PlayedLine>& lines, const QStringList& names)
{
    QElapsedTimer t;
    t.start();
    ReviewWindow window(reviewGame(lines, kSecret), names);
    window.show();
    window.grab();
    return msSince(t);
}

double timeHallOfFame()
{
    QElapsedTimer t;
    t.start();
    Form2 window;
    window.show();
    window.grab();
    return msSince(t);
}

} // namespace

int main(int argc, char* argv[])
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repeats = bench::intOption(args, "--repeats", 20);
    const bool floor = args.contains(QStringLiteral("--floor"));

    // The main window is up before any review or hall of fame opens.
    FormFixture fixture;
    fixture.form.show();
    fixture.form.grab();
    const QStringList names = fixture.form.pieceNames();
    const std::vector<PlayedLine> lines = eightLines();

    if (floor) {
        bench::printRow("hall_first", bench::summarise({timeHallOfFame()}));
        std::vector<double> warm;
        for (int i = 0; i < repeats; ++i)
            warm.push_back(timeHallOfFame());
        bench::printRow("hall_warm", bench::summarise(warm));
        return 0;
    }

    // The first review of a run, part by part: the lines the saved optimal strategy takes for
    // the code (read from its file on first use), the rest of the analysis (each line's best
    // guess), the reference strategy's figures, the window.
    QElapsedTimer t;
    t.start();
    const int par = optimumLines(kSecret);
    const double optimum = msSince(t);
    t.restart();
    const GameReview review = reviewGame(lines, kSecret);
    const double analysis = msSince(t);
    t.restart();
    const StrategyFigures& figures = referenceFigures();
    const double reference = msSince(t);
    t.restart();
    double window = 0;
    {
        ReviewWindow first(review, names);
        first.show();
        first.grab();
        window = msSince(t);
    }
    bench::printRow("review_first", bench::summarise({optimum + analysis + reference + window}));
    bench::printRow("review_optimum_first", bench::summarise({optimum}));
    bench::printRow("review_analysis_first", bench::summarise({analysis}));
    bench::printRow("review_reference_first", bench::summarise({reference}));
    bench::printRow("review_window_first", bench::summarise({window}));

    std::vector<double> warm;
    std::vector<double> warmAnalysis;
    for (int i = 0; i < repeats; ++i) {
        warm.push_back(timeReview(lines, names));
        t.restart();
        const GameReview again = reviewGame(lines, kSecret);
        warmAnalysis.push_back(msSince(t));
        if (again.lines.size() != lines.size() || figures.games != kCodes || par < 1)
            return 1;
    }
    bench::printRow("review_warm", bench::summarise(warm));
    bench::printRow("review_analysis_warm", bench::summarise(warmAnalysis));
    return 0;
}
