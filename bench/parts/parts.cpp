// Where the window's start-up goes, piece by piece, in a fresh process: the decoding of each
// picture (from the compiled-in resources as the game decodes them, and the same pixels as XPM),
// the window icon, the construction of Form1 and its first paint. The first decode of a kind
// carries one-off costs; the figures are medians of repeated decodes unless marked "first".
//
//   bench_parts [--repeats N]
#include "bench/support/stats.h"
#include "game/form1.h"
#include "runtime/resources.h"
#include "tests/support/fakes.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char* argv[])
{
    bench::preferOffscreen();
    QElapsedTimer total;
    total.start();
    QApplication app(argc, argv);
    bench::printRow("app_ctor_first", bench::summarise({msSince(total)}));
    const QStringList args = app.arguments();
    const int repeats = bench::intOption(args, "--repeats", 20);

    {
        // Built first, as in the game: everything it touches is cold.
        CallLog log;
        FakeDialogs dialogs(log);
        FakeMci mci(log);
        FixedClock clock;
        QElapsedTimer t;
        t.start();
        Form1 form(dialogs, mci, clock);
        bench::printRow("form1_ctor_first", bench::summarise({msSince(t)}));
        t.restart();
        form.show();
        form.grab();
        bench::printRow("form1_first_paint", bench::summarise({msSince(t)}));
        std::vector<double> ctor;
        for (int i = 0; i < 5; ++i) {
            t.restart();
            Form1 again(dialogs, mci, clock);
            ctor.push_back(msSince(t));
        }
        bench::printRow("form1_ctor_warm", bench::summarise(ctor));
    }

    {
        std::vector<double> icon;
        for (int i = 0; i < repeats; ++i) {
            QPixmapCache::clear();
            QElapsedTimer t;
            t.start();
            const QIcon ic = LoadAppIcon();
            icon.push_back(msSince(t));
        }
        bench::printRow("icon", bench::summarise(icon));
    }

    // Each compiled-in picture: decoded as the game decodes it (PNG), and the same pixels as
    // XPM, the format of their sources, for comparison.
    double asBuiltTotal = 0, xpmTotal = 0;
    QDirIterator it(QStringLiteral(":/pictures"), QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    auto timeDecode = [repeats](const QByteArray& bytes, const char* format, QImage* image) {
        std::vector<double> times;
        for (int i = 0; i < repeats; ++i) {
            QBuffer b;
            b.setData(bytes);
            QImageReader reader(&b, format);
            QElapsedTimer t;
            t.start();
            *image = reader.read();
            times.push_back(msSince(t));
        }
        return bench::summarise(times);
    };
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QImage image;
        const auto built = timeDecode(f.readAll(), nullptr, &image);
        QByteArray xpm;
        {
            QBuffer out(&xpm);
            out.open(QIODevice::WriteOnly);
            image.save(&out, "XPM");
        }
        QImage fromXpm;
        const auto xsum = timeDecode(xpm, "XPM", &fromXpm);
        asBuiltTotal += built.median;
        xpmTotal += xsum.median;
        std::printf("PART\t%s\t%dx%d\tbuilt_ms=%.3f\txpm_ms=%.3f\n", qPrintable(file.mid(11)),
                    image.width(), image.height(), built.median, xsum.median);
    }
    bench::printRow("decode_all_built", bench::summarise({asBuiltTotal}));
    bench::printRow("decode_all_xpm", bench::summarise({xpmTotal}));
    return 0;
}
