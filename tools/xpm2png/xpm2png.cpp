// xpm2png: converts one XPM picture to PNG, pixel for pixel, refusing a picture of the wrong size.
//
//   xpm2png INPUT.xpm OUTPUT.png SIZE      SIZE is N (an N x N icon) or WxH (any other picture)
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: xpm2png INPUT.xpm OUTPUT.png N|WxH\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QStringList sides = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
    bool widthOk = false, heightOk = sides.size() == 1;
    const int width = sides.front().toInt(&widthOk);
    const int height = sides.size() == 1 ? width : sides.size() == 2 ? sides.back().toInt(&heightOk) : 0;
    if (!widthOk || !heightOk || width <= 0 || height <= 0) {
        std::fprintf(stderr, "xpm2png: SIZE must be N or WxH with positive numbers, not '%s'\n", argv[3]);
        return 2;
    }

    const QImage image(input, "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "xpm2png: cannot read '%s' as an XPM picture\n", argv[1]);
        return 1;
    }
    // The icon theme files a picture by its size, and the window places each picture at its
    // size: a picture of another size would be scaled, so it is an error here, not something to
    // fix up.
    if (image.width() != width || image.height() != height) {
        std::fprintf(stderr, "xpm2png: '%s' is %d x %d pixels, it must be %d x %d\n", argv[1],
                     image.width(), image.height(), width, height);
        return 1;
    }
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "xpm2png: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
