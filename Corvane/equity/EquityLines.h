#pragma once

#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityReadout.h"

#include <QString>

#include <cstdint>

namespace corvane {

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
