#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/equity/EquityLines.h"

namespace corvane {

// The named colour of an equity outcome: the legend's keys, the readout's values, the result bar.
constexpr const NamedColor& outcomeColor(EquityReadout::Outcome outcome)
{
    switch (outcome) {
    case EquityReadout::Outcome::win: return Palette::positive;
    case EquityReadout::Outcome::tie: return Palette::tie;
    case EquityReadout::Outcome::loss: break;
    }
    return Palette::negative;
}

} // namespace corvane
