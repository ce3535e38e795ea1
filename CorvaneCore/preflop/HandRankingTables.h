#pragma once

#include <array>
#include <string_view>

namespace corvane::HandRankingTables {

// One class label with its value in one of the preflop value tables.
struct Entry {
    std::string_view label;
    double value;
};

// The push-fold chart numbers: whole from 10 upward, one decimal below 10, 999 for AA.
extern const std::array<Entry, 169> sklanskyChubukov;
// The same measure to four decimals, every class but AA.
extern const std::array<Entry, 168> sklanskyChubukovPrecise;
// Equity in percent against one random hand, by exact enumeration.
extern const std::array<Entry, 169> equityVsRandom;

} // namespace corvane::HandRankingTables
