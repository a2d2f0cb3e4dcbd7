// Tests of the game's pictures: each loads at its exact size and is drawn, the pegs have the
// colours players (and screenshots) tell apart, the pieces differ, and the board lines up with
// the cells and the cover of line 8; each compiled-in PNG is its XPM source, pixel for pixel.
#include "runtime/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QtTest>

#include <array>
#include <functional>
#include <vector>

namespace {
// The board's cells relative to the board picture, in pixels: the secret line, then lines 8
// down to 1 (x 540, 1200, 1875, 2550 and y 150, 945, ..., 5670 twips; 405 twips square).
constexpr std::array<int, 4> kCellX = {36, 80, 125, 170};
constexpr std::array<int, 9> kCellY = {10, 63, 108, 153, 198, 243, 288, 333, 378};
constexpr int kCell = 27;
// The cover of line 8: 30, 780, 3075 x 705 twips.
const QRect kCover(2, 52, 205, 47);

QRect cell(int row, int i) { return QRect(kCellX[i], kCellY[row], kCell, kCell); }

bool isBlack(QRgb c) { return qRed(c) < 0x10 && qGreen(c) < 0x10 && qBlue(c) < 0x10; }
// The frame of a box: a clearly red pixel.
bool isFrame(QRgb c) { return qRed(c) >= 0x50 && qGreen(c) <= 0x30 && qBlue(c) <= 0x30; }
// Inside a box: black, or the box's own dark red.
bool isBoxInside(QRgb c) { return qRed(c) < 0x50 && qGreen(c) < 0x10 && qBlue(c) < 0x10; }

QImage board() { return LoadResPicture(res::kBoard).toImage().convertToFormat(QImage::Format_RGB32); }

// The 8-connected groups of non-black pixels of an image, as lists of bounding boxes and a
// map from pixel to group.
struct Groups {
    std::vector<QRect> bounds;
    std::vector<int> of; // group of pixel y * width + x, or -1 for black
    int width = 0;
    int at(QPoint p) const { return of[static_cast<std::size_t>(p.y() * width + p.x())]; }
};

Groups groups(const QImage& img)
{
    Groups g;
    g.width = img.width();
    g.of.assign(static_cast<std::size_t>(img.width() * img.height()), -1);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (isBlack(img.pixel(x, y)) || g.at({x, y}) >= 0)
                continue;
            const int id = static_cast<int>(g.bounds.size());
            QRect box(x, y, 1, 1);
            std::vector<QPoint> todo{{x, y}};
            g.of[static_cast<std::size_t>(y * g.width + x)] = id;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!img.rect().contains(q) || isBlack(img.pixel(q)) || g.at(q) >= 0)
                            continue;
                        g.of[static_cast<std::size_t>(q.y() * g.width + q.x())] = id;
                        todo.push_back(q);
                    }
                }
            }
            g.bounds.push_back(box);
        }
    }
    return g;
}

// The group of the frame found walking left from the middle of the cell's left edge.
int boxGroup(const QImage& img, const Groups& g, QRect c)
{
    for (int x = c.left() - 1; x >= c.left() - 6; --x)
        if (isFrame(img.pixel(x, c.center().y())))
            return g.at({x, c.center().y()});
    return -1;
}

// The groups wholly left of the row's first cell whose middle lies within the row's cells: its label.
QList<int> labelGroups(const Groups& g, int row)
{
    QList<int> found;
    for (int id = 0; id < static_cast<int>(g.bounds.size()); ++id) {
        const QRect b = g.bounds[static_cast<std::size_t>(id)];
        const int mid = b.center().y();
        if (b.right() < kCellX[0] && mid >= kCellY[row] && mid < kCellY[row] + kCell)
            found << id;
    }
    return found;
}

// The share of pixels that are not black.
double drawnShare(const QImage& img)
{
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            drawn += isBlack(img.pixel(x, y)) ? 0 : 1;
    return static_cast<double>(drawn) / (img.width() * img.height());
}

// The desktop's large icon, which the window icon no longer carries.
QPixmap icon256() { return QPixmap(QStringLiteral(TOVRASK_ICON_256), "XPM"); }

// The icons that go to the desktop's icon theme only, every size but the window's 48.
QStringList desktopIcons() { return QStringLiteral(TOVRASK_DESKTOP_ICONS).split(QLatin1Char('|')); }

// Every XPM source compiled into the game: the hand-drawn ones and those tools/artgen draws,
// but for the icons that go to the desktop only.
QFileInfoList pictureSources()
{
    QFileInfoList sources;
    for (const char* dir : {TOVRASK_PICTURES_SOURCE_DIR, TOVRASK_PICTURES_GENERATED_DIR})
        sources << QDir(QString::fromUtf8(dir)).entryInfoList({QStringLiteral("*.xpm")}, QDir::Files, QDir::Name);
    QStringList desktopOnly;
    for (const QString& icon : desktopIcons())
        desktopOnly << QFileInfo(icon).absoluteFilePath();
    sources.removeIf([&](const QFileInfo& f) { return desktopOnly.contains(f.absoluteFilePath()); });
    return sources;
}

QImage grey(int id) { return LoadResPicture(id).toImage().convertToFormat(QImage::Format_Grayscale8); }
} // namespace

class TestResources : public QObject {
    Q_OBJECT
private slots:
    void pictureSizes_data();
    void pictureSizes();
    void unknownIdsLoadNothing_data();
    void unknownIdsLoadNothing();
    void iconHasSmallAndLargeSizes();
    void pngIsItsXpmPixelForPixel_data();
    void pngIsItsXpmPixelForPixel();
    void everyPictureHasAnXpmSource();
    void pegColours_data();
    void pegColours();
    void portraitsDifferInGrey();
    void everyCellSitsInsideABox_data();
    void everyCellSitsInsideABox();
    void everyLineHasItsOwnLabelLeftOfItsBoxes();
    void coverHidesLine8Only();
};

void TestResources::pictureSizes_data()
{
    QTest::addColumn<std::function<QPixmap()>>("load");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("minDrawn"); // the least share of non-black pixels
    for (int id = 11; id <= 18; ++id)
        QTest::addRow("portrait %d", id) << std::function<QPixmap()>([id] { return LoadResPicture(id); })
                                         << QSize(28, 28) << 0.4;
    QTest::newRow("hidden code 21") << std::function<QPixmap()>([] { return LoadResPicture(21); })
                                    << QSize(28, 28) << 0.3;
    QTest::newRow("red peg 22") << std::function<QPixmap()>([] { return LoadResPicture(22); }) << QSize(9, 9)
                                << 0.6;
    QTest::newRow("yellow peg 23") << std::function<QPixmap()>([] { return LoadResPicture(23); })
                                   << QSize(9, 9) << 0.6;
    QTest::newRow("board 24") << std::function<QPixmap()>([] { return LoadResPicture(24); })
                              << QSize(207, 415) << 0.1;
    QTest::newRow("fighter") << std::function<QPixmap()>(LoadFighterPicture) << QSize(85, 119) << 0.2;
    QTest::newRow("title") << std::function<QPixmap()>(LoadTitlePicture) << QSize(125, 70) << 0.15;
    QTest::newRow("icon 48") << std::function<QPixmap()>([] { return LoadAppIcon().pixmap(48, 48); })
                             << QSize(48, 48) << 0.3;
    QTest::newRow("icon 256") << std::function<QPixmap()>(icon256) << QSize(256, 256) << 0.3;
}

void TestResources::pictureSizes()
{
    // Every picture loads at its exact size, on black or nothing (top-left pixel), and is
    // really drawn.
    QFETCH(std::function<QPixmap()>, load);
    QFETCH(QSize, size);
    QFETCH(double, minDrawn);
    const QImage img = load().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), size);
    QVERIFY2(isBlack(img.pixel(0, 0)), "the picture stands on black");
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() >= 3, "more than a flat fill");
    QVERIFY2(drawnShare(img) >= minDrawn, qPrintable(QString::number(drawnShare(img))));
}

void TestResources::unknownIdsLoadNothing_data()
{
    QTest::addColumn<int>("id");
    for (int id : {0, 10, 19, 20, 25, -1})
        QTest::addRow("%d", id) << id;
}

void TestResources::unknownIdsLoadNothing()
{
    // An id without a bitmap gives a null picture, which leaves its control empty.
    QFETCH(int, id);
    QVERIFY(LoadResPicture(id).isNull());
}

void TestResources::iconHasSmallAndLargeSizes()
{
    // The window icon is the 48-pixel emblem alone, and the desktop's renderings are 16 to 256
    // pixels; each is opaque in the middle and transparent in its corners.
    const QIcon icon = LoadAppIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(48, 48)});
    QList<QPixmap> pixmaps{icon.pixmap(48, 48)};
    QList<int> sizes{48};
    for (const QString& file : desktopIcons()) {
        pixmaps << QPixmap(file, "XPM");
        sizes << pixmaps.back().width();
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    for (const QPixmap& pixmap : pixmaps) {
        const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        const int size = img.width();
        QCOMPARE(img.size(), QSize(size, size));
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(size - 1, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(0, size - 1)), 0);
        QCOMPARE(qAlpha(img.pixel(size / 2, size / 4)), 255);
        QVERIFY(qRed(img.pixel(size / 3, size / 4)) > 2 * qGreen(img.pixel(size / 3, size / 4)) + 0x40);
    }
}

void TestResources::pngIsItsXpmPixelForPixel_data()
{
    QTest::addColumn<QString>("xpm");
    const QFileInfoList sources = pictureSources();
    QVERIFY2(!sources.isEmpty(), "no XPM sources found");
    for (const QFileInfo& source : sources)
        QTest::newRow(qPrintable(source.fileName())) << source.absoluteFilePath();
}

void TestResources::pngIsItsXpmPixelForPixel()
{
    // Each XPM source is compiled in as a PNG of the same size, colour and transparency in
    // every pixel, so the pictures the game shows are the ones reviewed.
    QFETCH(QString, xpm);
    const QImage source(xpm, "XPM");
    QVERIFY2(!source.isNull(), qPrintable(xpm));
    const QString name = QStringLiteral(":/pictures/") + QFileInfo(xpm).completeBaseName() + QStringLiteral(".png");
    const QImage png(name, "PNG");
    QVERIFY2(!png.isNull(), qPrintable(name + QStringLiteral(" is not a PNG resource")));
    QCOMPARE(png.size(), source.size());
    QCOMPARE(png.hasAlphaChannel(), source.hasAlphaChannel());
    const QImage a = source.convertToFormat(QImage::Format_ARGB32);
    const QImage b = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("%1 at %2,%3: %4 in the XPM, %5 in the PNG")
                                     .arg(name).arg(x).arg(y)
                                     .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'))));
}

void TestResources::everyPictureHasAnXpmSource()
{
    // Nothing is compiled in but PNG conversions of the XPM sources: no stale or stray picture.
    QStringList names;
    for (const QFileInfo& source : pictureSources())
        names << source.completeBaseName() + QStringLiteral(".png");
    const QStringList compiled = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name);
    QVERIFY(!compiled.isEmpty());
    for (const QString& file : compiled)
        QVERIFY2(names.contains(file), qPrintable(file + QStringLiteral(" has no XPM source")));
}

void TestResources::pegColours_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("red peg") << 22 << false;
    QTest::newRow("yellow peg") << 23 << true;
}

void TestResources::pegColours()
{
    // Most of a peg is one clear red or yellow, so it is told apart by colour alone.
    QFETCH(int, id);
    QFETCH(bool, yellow);
    const QImage img = LoadResPicture(id).toImage().convertToFormat(QImage::Format_RGB32);
    int clear = 0, drawn = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (isBlack(c))
                continue;
            ++drawn;
            const bool green = yellow ? qGreen(c) >= 0xE0 : qGreen(c) <= 0x20;
            clear += qRed(c) >= 0xE0 && green && qBlue(c) <= 0x20 ? 1 : 0;
        }
    }
    QVERIFY2(clear * 3 >= drawn * 2, qPrintable(QStringLiteral("%1 of %2").arg(clear).arg(drawn)));
    const QRgb middle = img.pixel(4, 4);
    QVERIFY(qRed(middle) >= 0xE0 && qBlue(middle) <= 0x20);
    QCOMPARE(qGreen(middle) >= 0xE0, yellow);
}

void TestResources::portraitsDifferInGrey()
{
    // No two pieces look alike even without colour: in greyscale, every pair differs clearly
    // in at least a quarter of the pixels.
    for (int a = 11; a <= 18; ++a) {
        for (int b = a + 1; b <= 18; ++b) {
            const QImage ga = grey(a), gb = grey(b);
            int differ = 0;
            for (int y = 0; y < 27; ++y)
                for (int x = 0; x < 27; ++x)
                    differ += std::abs(qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y))) > 40 ? 1 : 0;
            QVERIFY2(differ * 4 >= 27 * 27, qPrintable(QStringLiteral("%1 and %2: %3").arg(a).arg(b).arg(differ)));
        }
    }
}

void TestResources::everyCellSitsInsideABox_data()
{
    QTest::addColumn<int>("row");
    const char* names[] = {"secret line", "line 8", "line 7", "line 6", "line 5",
                           "line 4",      "line 3", "line 2", "line 1"};
    for (int row = 0; row < 9; ++row)
        QTest::newRow(names[row]) << row;
}

void TestResources::everyCellSitsInsideABox()
{
    // Under each cell the board shows only a box's inside, and a frame closes round the cell
    // within a few pixels on every side and at every corner.
    QFETCH(int, row);
    const QImage img = board();
    for (int i = 0; i < 4; ++i) {
        const QRect c = cell(row, i);
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                QVERIFY2(isBoxInside(img.pixel(x, y)), qPrintable(QStringLiteral("cell %1 at %2,%3").arg(i).arg(x).arg(y)));

        // Walk outwards from every edge pixel, and diagonally from the corners: a frame
        // pixel comes within six steps, with only the box's inside before it.
        auto frameWithin = [&](QPoint from, QPoint step) {
            QPoint p = from;
            for (int n = 0; n < 6; ++n) {
                p += step;
                if (!img.rect().contains(p))
                    return false;
                if (isFrame(img.pixel(p)))
                    return true;
                if (!isBoxInside(img.pixel(p)))
                    return false;
            }
            return false;
        };
        for (int x = c.left(); x <= c.right(); ++x) {
            QVERIFY2(frameWithin({x, c.top()}, {0, -1}), qPrintable(QStringLiteral("cell %1 top at x %2").arg(i).arg(x)));
            QVERIFY2(frameWithin({x, c.bottom()}, {0, 1}), qPrintable(QStringLiteral("cell %1 bottom at x %2").arg(i).arg(x)));
        }
        for (int y = c.top(); y <= c.bottom(); ++y) {
            QVERIFY2(frameWithin({c.left(), y}, {-1, 0}), qPrintable(QStringLiteral("cell %1 left at y %2").arg(i).arg(y)));
            QVERIFY2(frameWithin({c.right(), y}, {1, 0}), qPrintable(QStringLiteral("cell %1 right at y %2").arg(i).arg(y)));
        }
        QVERIFY(frameWithin(c.topLeft(), {-1, -1}));
        QVERIFY(frameWithin(c.topRight(), {1, -1}));
        QVERIFY(frameWithin(c.bottomLeft(), {-1, 1}));
        QVERIFY(frameWithin(c.bottomRight(), {1, 1}));
    }
}

void TestResources::everyLineHasItsOwnLabelLeftOfItsBoxes()
{
    // Each of the nine rows has a label of its own left of its first box, and no two look alike.
    const QImage img = board();
    const Groups g = groups(img);
    QList<QImage> labels;
    for (int row = 0; row < 9; ++row) {
        const QList<int> ids = labelGroups(g, row);
        QVERIFY2(!ids.isEmpty(), qPrintable(QStringLiteral("row %1 has no label").arg(row)));
        QRect bounds;
        for (int id : ids)
            bounds = bounds.united(g.bounds[static_cast<std::size_t>(id)]);
        const int firstBox = boxGroup(img, g, cell(row, 0));
        QVERIFY(firstBox >= 0);
        QVERIFY2(bounds.right() < g.bounds[static_cast<std::size_t>(firstBox)].left(),
                 qPrintable(QStringLiteral("row %1's label runs into its first box").arg(row)));
        labels << img.copy(bounds);
    }
    for (int a = 0; a < labels.size(); ++a)
        for (int b = a + 1; b < labels.size(); ++b)
            QVERIFY2(labels[a] != labels[b], qPrintable(QStringLiteral("rows %1 and %2").arg(a).arg(b)));
}

void TestResources::coverHidesLine8Only()
{
    // The cover over line 8 hides its four boxes and its label whole, and touches nothing of
    // line 7 or of the secret line; nothing else is half hidden.
    const QImage img = board();
    const Groups g = groups(img);
    auto parts = [&](int row) {
        QList<int> ids = labelGroups(g, row);
        for (int i = 0; i < 4; ++i) {
            const int box = boxGroup(img, g, cell(row, i));
            if (box < 0)
                qWarning("row %d cell %d has no frame on its left", row, i);
            ids << box;
        }
        return ids;
    };
    for (int id : parts(1)) {
        QVERIFY(id >= 0);
        QVERIFY2(kCover.contains(g.bounds[static_cast<std::size_t>(id)]), "line 8 shows past the cover");
    }
    for (int row : {0, 2}) {
        for (int id : parts(row)) {
            QVERIFY(id >= 0);
            QVERIFY2(!kCover.intersects(g.bounds[static_cast<std::size_t>(id)]),
                     qPrintable(QStringLiteral("the cover hides part of row %1").arg(row)));
        }
    }
    for (const QRect& b : g.bounds)
        QVERIFY2(!kCover.intersects(b) || kCover.contains(b), "something is only half covered");
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
