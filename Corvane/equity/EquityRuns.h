#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityEngine.h"
#include "Corvane/equity/EquityRoundResult.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <optional>

namespace corvane {

// One engine call for the request's fixed board. Nothing when it is blocked, when Hero's hand
// faces an Unknown card (that is averaged instead), or for each-villain inputs, which are
// calculated one villain at a time. A Hero range counts an Unknown card as still to come.
std::optional<EquityResult> calculate(const EquityCalcInputs& inputs, const EquityRunContext& run);

// A result that counted combinations and outcomes; an empty one is neither shown nor averaged.
bool isUsable(const EquityResult& result);

// One equity round: Hero against the villain side, or against each present villain in
// parallel, averaged over an Unknown turn or river card when Hero holds a hand, then the Next
// Card grid. Never fails; a stopped round still returns, with whatever it had, for its caller
// to drop.
EquityRoundResult computeEquityRound(const EquityCalcInputs& inputs, const EquityRunContext& run);

} // namespace corvane
