#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityEngine.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <optional>
#include <unordered_map>

namespace corvane {

struct EquityRoundResult;

// Hero's equity on the board as it stands and once each possible next card is dealt.
struct NextCardResult {
    EquityResult now;
    // Percent, for every candidate card whose calculation gave a usable answer.
    std::unordered_map<Card, double> after;

    bool operator==(const NextCardResult&) const = default;
};

// The request the Next Card grid is computed on: the villain side the ask names (the
// request's own without one), a side of each villain narrowed to its first opponent, and no ask.
EquityCalcInputs nextCardInputs(const EquityCalcInputs& inputs);

namespace NextCard {

// Hero's equity after every possible turn (on a flop) or river (on a turn). Nothing without an
// ask, for a Hero range or an incomplete hand, with an Unknown card, a board of other than three
// or four cards, a blocked request, no usable equity now, or once the round is stopped. now is
// reused when given, computed otherwise.
std::optional<NextCardResult> run(const EquityCalcInputs& inputs, std::optional<EquityResult> now,
                                  const EquityRunContext& context);

// The round's own answer that measured the Next Card villain, if any: the headline when the
// villain sides agree, else the each-villain row of the same seat on the same range.
std::optional<EquityResult> nowFromRound(const EquityRoundResult& round, const EquityCalcInputs& inputs);

} // namespace NextCard

} // namespace corvane
