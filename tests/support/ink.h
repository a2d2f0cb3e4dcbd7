// A drawing reduced to where it has dark ink, so that two drawings of text compare whatever
// their background.
#pragma once

#include <QByteArray>
#include <QImage>

// One character a pixel, '#' for dark ink, '.' for anything lighter; one line a row.
inline QByteArray ink(const QImage& image)
{
    QByteArray out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += qGray(image.pixel(x, y)) < 128 ? '#' : '.';
        out += '\n';
    }
    return out;
}
