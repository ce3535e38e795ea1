#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityRoundResult.h"
#include "Corvane/ranges/DeadCardFilter.h"

#include <QString>

#include <span>

namespace corvane {

// Hero against each villain alone: one row per villain entry of the result that counted
// something and belongs to an opponent of the request, in the result's order. Empty unless the
// request is an each-villain one. Row labels come from the villain list (player names inside:
// views show them as plain text).
EquityHeadline::EachVillain equityEachVillain(std::span<const EquityRoundResult::VillainResult> results,
                                              const EquityCalcInputs& request,
                                              std::span<const EquityHeadline::Villain> villains);

// "12 combos" against Hero's range, "3 of 6 combos" against his hand, "0 combos" otherwise.
QString equityRowCount(std::span<const WeightedCombination> opponent, const EquityCalcInputs& request);

} // namespace corvane
