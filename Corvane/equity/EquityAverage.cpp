/*
 * Runs one equity calculation per candidate for a single unknown card, then folds the usable
 * results into one average.
 */
#include "Corvane/equity/EquityAverage.h"

#include "Corvane/equity/EquityRuns.h"

#include <vector>

namespace corvane {

std::optional<EquityAverage> EquityAverage::compute(const EquityCalcInputs& inputs, const EquityRunContext& run)
{
    const auto* hand = inputs.heroHand();
    // Blank slots count from 0, so below 3 is the flop, 3 the turn and 4 the river.
    if (inputs.blanks.size() != 1 || inputs.blanks.front() < 3 || !hand || !hand->hasBothCards() || inputs.blocker())
        return std::nullopt;

    const std::vector<Card> candidates = inputs.candidateCards();
    // One slot per candidate, written only by its own child.
    std::vector<std::optional<EquityResult>> results(candidates.size());
    run.forEach(int(candidates.size()), [&](int i) {
        if (run.stopped())
            return;
        results[std::size_t(i)] = calculate(inputs.dealing(candidates[std::size_t(i)]), run);
    });
    // Children that were stopped leave empty slots, which the loop below would take for unusable
    // results.
    if (run.stopped() || candidates.empty())
        return std::nullopt;

    EquityAverage average;
    average.street = inputs.blanks.front() == 3 ? NextCard::Street::turn : NextCard::Street::river;
    average.cards = int(candidates.size());
    int kept = 0;
    for (const auto& result : results) {
        if (!result || !isUsable(*result))
            continue;
        ++kept;
        average.equity += result->equity;
        average.win += result->win;
        average.tie += result->tie;
        average.loss += result->loss;
        // equityQuarter() divides by the runouts, so entries without one are left out.
        for (const auto& entry : result->perCombo)
            if (entry.weight > 0 && entry.runouts > 0)
                average.quarters[std::size_t(equityQuarter(entry.wins, entry.ties, entry.runouts))] += entry.weight;
    }
    if (kept > 0) {
        average.equity /= kept;
        average.win /= kept;
        average.tie /= kept;
        average.loss /= kept;
    }
    // The means divide by usable results, the bands by all candidates: with 44 usable of 46,
    // equity is divided by 44 and each band by 46.
    for (double& quarter : average.quarters)
        quarter /= double(candidates.size());
    return average;
}

} // namespace corvane
