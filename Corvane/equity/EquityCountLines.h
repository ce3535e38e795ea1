#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/ranges/DeadCardFilter.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <QString>

#include <optional>
#include <span>

namespace corvane {

struct EquityPlayedHand;

// The counts behind the Equity readout and what its texts say was counted. Pure.

// The weight of the combinations expected to stay live once the Unknown positions of the board
// are dealt. Blockers rule combinations out; reserved cards rule nothing out but cannot arrive
// in an Unknown position.
double countedWeight(std::span<const WeightedCombination> combinations, std::span<const std::optional<Card>> board,
                     CardMask dead, CardMask blockers, CardMask reserved);

// The two cards of the range's only combination above weight 0 that the board and the dead
// cards leave live; no cards when none or several are left.
CardMask singleLiveComboCards(std::span<const WeightedCombination> range, std::span<const std::optional<Card>> board,
                              CardMask dead);

// The villain's combinations as a count sees them: his range, or a hand with both cards set as
// that one combination of weight 1; nothing for anything else.
std::vector<WeightedCombination> villainCountCombinations(const EquityCalcInputs::VillainSide& side);

// A villain's combinations before and after Hero's two cards rule theirs out: before leaves
// them live but keeps them from the Unknown positions.
struct HeroHandCounts {
    double before = 0;
    double after = 0;
};
HeroHandCounts heroHandCounts(std::span<const WeightedCombination> villain, const EquityCalcInputs& request,
                              HandCombo hero);

// "12 combos" for each side while Hero is a range: Hero's range, and the villain's with Hero's
// single live combination, when he has only one, ruling his out.
struct EquityRangeCounts {
    QString hero;
    QString villain;
};
EquityRangeCounts equityRangeCounts(const EquityCalcInputs& request);

// How many boards the engine samples for an estimate of this request: its Hero-hand and
// range-against-range runs draw different numbers.
int equityEstimateRuns(const EquityCalcInputs& request);

// The line under a readout and, when Hero's cards rule out villain combinations, why the two
// counts differ. The villain is the resolved one (the line says "Villain" without one).
struct EquityCountLine {
    QString line;
    std::optional<QString> info;
};
EquityCountLine equityCountLine(const EquityHeadline::Answer& answer, const EquityCalcInputs& request,
                                const std::optional<EquityHeadline::Villain>& villain);

// The readout of an answer to the request. shownName is the villain whose shown cards the request
// puts him on; playedHand gives the price of the request's street, when the spot has a played hand.
EquityHeadline::Readout equityReadout(const EquityHeadline::Answer& answer, const EquityCalcInputs& request,
                                      const std::optional<EquityHeadline::Villain>& villain,
                                      const std::optional<QString>& shownName, const EquityPlayedHand* playedHand);

} // namespace corvane
