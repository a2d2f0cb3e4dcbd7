// The strategy that finds a code in the fewest lines on average, as the review quotes it.
#pragma once

#include "rules/analysis.h"

// The optimal strategy found and proven by tools/optimum, as saved in rules/optimum.txt.
inline constexpr int kOptimumTotalLines = 7817;  // over every code
inline constexpr int kOptimumWorstLines = 6;
// The lines the saved optimal strategy takes to find this code (1..kOptimumWorstLines).
int optimumLines(const Code& secret);
