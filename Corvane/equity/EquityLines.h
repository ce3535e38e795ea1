#pragma once

#include "Corvane/equity/EquityHeadline.h"

#include <QString>

#include <array>
#include <cstdint>

namespace corvane {

namespace EquityReadout {

// Which outcome a key or value stands for; views colour it (outcomeColor in components/design).
enum class Outcome { win, tie, loss };

struct LegendKey {
    QString label;
    Outcome outcome;
};

// One labelled value of a readout.
struct Part {
    QString label;
    QString value;
    Outcome outcome;

    bool operator==(const Part&) const = default;
};

// "Win", "Tie" and "Loss" with their outcomes; the result bar uses the same order.
// Made once, on first use.
const std::array<LegendKey, 3>& legend();

// The win, tie and loss texts, in that order, under the legend's labels and outcomes.
std::array<Part, 3> parts(const std::array<QString, 3>& values);

} // namespace EquityReadout

// The price Hero faced at one decision of a played hand, in the hand's money unit.
struct EquityPrice {
    std::int64_t call = 0;
    // The pot before the call plus the call.
    std::int64_t potAfterCall = 0;
    std::int64_t bigBlind = 0;

    bool operator==(const EquityPrice&) const = default;
};

// The pot-odds lines of a price against Hero's equity (percent) and its headline text.
EquityHeadline::Price priceLines(const EquityPrice& price, const QString& equityText, double heroEquity);

// "Hero AhKd vs 12 combos · 6.5 combos": the line under an equity result bar.
QString heroComboLine(const QString& hero, const QString& villain, double combos);

} // namespace corvane
