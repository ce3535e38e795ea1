#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/ranges/DeadCardFilter.h"

#include <QString>

#include <vector>

namespace corvane {

// One villain of the Equity page: his seat (1 to 3), the short name used inside sentences, the
// label of the pop-up and the matchup, his seat colour and his live combinations with weights.
struct EquityVillain {
    int slot = 1;
    QString name;
    QString label;
    NamedColor color;
    std::vector<WeightedCombination> combos;

    bool operator==(const EquityVillain&) const = default;
};

} // namespace corvane
