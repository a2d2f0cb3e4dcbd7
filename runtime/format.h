// Number formatting with the pattern "00": at least two digits, zero-padded.
#pragma once

#include <QString>

inline QString format00(int n)
{
    return n < 0 ? QLatin1Char('-') + format00(-n)
                 : QString::number(n).rightJustified(2, QLatin1Char('0'));
}
