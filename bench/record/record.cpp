// How long the record window "สถิติ" takes from the menu command to a painted window, in a fresh
// process with the main window already up, as in the game: the first opening of a run (which
// also reads the saved optimal strategy for par), later openings and their parts, over a record
// of N games written beforehand (the same mix of endings and codes each time).
//
//   bench_record [--games N] [--repeats R]
#include "bench/support/stats.h"
#include "hiscore/record_file.h"
#include "hiscore/record_window.h"
#include "rules/record.h"
#include "tests/support/form_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// A player's games: about half of them won, on lines 3 to 7, the rest lost or given up.
QByteArray recordOf(int games)
{
    QRandomGenerator random(32);
    const std::vector<Code>& codes = allCodes();
    QByteArray bytes(kRecordHeader.data(), kRecordHeader.size());
    for (int n = 0; n < games; ++n) {
        GameRecord g;
        g.code = codes[random.bounded(kCodes)];
        g.seconds = 30 + int(random.bounded(600));
        switch (random.bounded(6)) {
        case 0: g.ending = Ending::GaveUp, g.lines = int(random.bounded(8)); break;
        case 1: g.ending = Ending::LostByLines, g.lines = 8; break;
        default: g.ending = Ending::Won, g.lines = 3 + int(random.bounded(5)); break;
        }
        bytes += recordLine(g);
    }
    return bytes;
}

// What the menu item does short of the modal loop: the window, which reads the record as it is
// made, built and painted once. Its closing afterwards is not timed, as a player closes it.
double timeWindow(Dialogs& dialogs)
{
    QElapsedTimer t;
    t.start();
    RecordWindow window(dialogs);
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
    const int games = bench::intOption(args, "--games", 200);
    const int repeats = bench::intOption(args, "--repeats", 20);

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    {
        QFile file(QString::fromLatin1(kRecordFileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(recordOf(games)) < 0)
            return 1;
    }

    // The main window is up before the record opens.
    FormFixture fixture;
    fixture.form.show();
    fixture.form.grab();

    // The first opening of a run: the file read, the figures (par reads the saved strategy on
    // first use), the window made and painted. Then later openings, and their parts alone: the
    // file read and the figures worked out.
    bench::printRow("record_first", bench::summarise({timeWindow(fixture.dialogs)}));
    std::vector<double> warm;
    std::vector<double> warmRead;
    std::vector<double> warmFigures;
    QElapsedTimer t;
    for (int i = 0; i < repeats; ++i) {
        warm.push_back(timeWindow(fixture.dialogs));
        t.start();
        const RecordLoaded again = LoadGameRecord();
        warmRead.push_back(msSince(t));
        t.restart();
        if (again.unreadable || recordFigures(again.games).played != games)
            return 1;
        warmFigures.push_back(msSince(t));
    }
    bench::printRow("record_warm", bench::summarise(warm));
    bench::printRow("record_read_warm", bench::summarise(warmRead));
    bench::printRow("record_figures_warm", bench::summarise(warmFigures));
    return 0;
}
