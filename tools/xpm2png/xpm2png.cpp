// xpm2png: converts one XPM picture to PNG, pixel for pixel, refusing a picture of the wrong size.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: xpm2png INPUT.xpm OUTPUT.png SIZE\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeOk);
    if (!sizeOk || size <= 0) {
        std::fprintf(stderr, "xpm2png: SIZE must be a positive number, not '%s'\n", argv[3]);
        return 2;
    }

    const QImage image(input, "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "xpm2png: cannot read '%s' as an XPM picture\n", argv[1]);
        return 1;
    }
    // The icon theme files a picture by its size: a picture of another size than its folder
    // says would be scaled by every desktop, so it is an error here, not something to fix up.
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "xpm2png: '%s' is %d x %d pixels, the icon needs %d x %d\n", argv[1],
                     image.width(), image.height(), size, size);
        return 1;
    }
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "xpm2png: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
