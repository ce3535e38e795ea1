#pragma once

#include "Corvane/ranges/RangeGroup.h"
#include "CorvaneCore/cards/CardMask.h"

#include <QString>

#include <span>
#include <string>

namespace corvane {

class FilterModel;

// The one-line summaries that the workspace shows on the Board, Groups and Filters blocks.

// The board from its slot texts ("" empty, "?" the Unknown card, else a card text): "A♠ K♦ ?";
// "no cards yet" when no slot holds anything.
QString boardSummaryLine(std::span<const std::string> boardStrings);

// "2 groups · 40 combos": the groups and the combinations they admit that hold no blocked card;
// "no groups yet" without groups.
QString groupsSummaryLine(std::span<const RangeGroup> groups, CardMask blocked);

// "unavailable with a ? card", "none active", "2 active · 12.5 combos hit" or
// "2 waiting for a flop".
QString filtersStatusLine(const FilterModel& filters);

} // namespace corvane
