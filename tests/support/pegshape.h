// A peg read off a screenshot as a player's eye reads it, knowing nothing of how it was drawn:
// a disc, a ring or nothing, and its colour.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace pegshape {

enum class Shape { Nothing, Disc, Ring, Other };

// What `block` shows, a peg's box with a pixel more all round, at `ratio` device pixels to the
// pixel: its pixels black or one flat colour (no edge blended or smeared), its lit part square, of the
// peg's size at this scale and alike in every mirror; a disc is lit across its middle row and
// column, a ring lit in two equal bands of about two pixels with the black showing between.
struct Seen {
    Shape shape = Shape::Other;
    QRgb colour = 0;
    QString why;
};

inline Seen readPeg(const QImage& block, qreal ratio)
{
    Seen seen;
    QRect lit;
    std::optional<QRgb> colour;
    // The block's corner lies outside the peg's box: the window's own colour there (the review's
    // grey) is no more the peg's than the black of the box.
    const QRgb outside = block.pixel(0, 0) | 0xFF000000;
    auto unlit = [&](QRgb c) { return c == qRgb(0, 0, 0) || c == outside; };
    for (int y = 0; y < block.height(); ++y) {
        for (int x = 0; x < block.width(); ++x) {
            const QRgb c = block.pixel(x, y) | 0xFF000000;
            if (unlit(c))
                continue;
            if (colour && *colour != c) {
                seen.why = QStringLiteral("two colours: %1 and %2").arg(*colour, 0, 16).arg(c, 0, 16);
                return seen;
            }
            colour = c;
            lit |= QRect(x, y, 1, 1);
        }
    }
    if (!colour) {
        seen.shape = Shape::Nothing;
        return seen;
    }
    seen.colour = *colour;
    const int size = lit.width();
    const int least = static_cast<int>(std::floor(9 * ratio + 1e-6)) - 1;
    const int most = static_cast<int>(std::ceil(9 * ratio - 1e-6));
    if (lit.height() != size || size < least || size > most) {
        seen.why = QStringLiteral("lit %1 x %2, not a peg of %3 to %4 pixels")
                       .arg(lit.width()).arg(lit.height()).arg(least).arg(most);
        return seen;
    }
    auto on = [&](int x, int y) {
        return (block.pixel(lit.left() + x, lit.top() + y) | 0xFF000000) == *colour;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (on(x, y) != on(size - 1 - x, y) || on(x, y) != on(x, size - 1 - y)
                || on(x, y) != on(y, x)) {
                seen.why = QStringLiteral("not alike in its mirrors at %1, %2").arg(x).arg(y);
                return seen;
            }
        }
    }
    // The runs of lit pixels across the middle row (the middle column is its mirror).
    QList<int> runs;
    QList<int> gaps;
    const int middle = size / 2;
    for (int x = 0, run = 0, gap = 0; x <= size; ++x) {
        if (x < size && on(x, middle)) {
            if (gap > 0 && !runs.isEmpty())
                gaps << gap;
            gap = 0;
            ++run;
        } else {
            if (run > 0)
                runs << run;
            run = 0;
            ++gap;
        }
    }
    if (runs == QList<int>{size}) {
        seen.shape = Shape::Disc;
        return seen;
    }
    const int band = runs.value(0);
    if (runs.size() == 2 && runs[0] == runs[1] && band >= 1.5 * ratio && band <= 2.5 * ratio + 1
        && gaps.size() == 1 && gaps[0] >= 4 * ratio - 1) {
        seen.shape = Shape::Ring;
        return seen;
    }
    QStringList text;
    for (int r : runs)
        text << QString::number(r);
    seen.why = QStringLiteral("middle row lit in runs of %1").arg(text.join(u','));
    return seen;
}

} // namespace pegshape
