/*
 * Computes Hero's equity after each possible next board card by repeating the ordinary equity
 * calculation with one more card on the board. All steps work on the request as nextCardInputs
 * reduces it, to one villain side and no ask, so the equity now and the equities after each card
 * are measured against the same opponent. nowFromRound looks for the equity now in a finished
 * round, in the form run takes as its now argument, which spares one calculation.
 */
#include "Corvane/equity/NextCardRun.h"

#include "Corvane/equity/EquityRuns.h"

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

using Inputs = EquityCalcInputs;

} // namespace

EquityCalcInputs nextCardInputs(const EquityCalcInputs& inputs)
{
    Inputs nc = inputs;
    if (inputs.nextCard)
        if (const auto* against = std::get_if<Inputs::Against>(&*inputs.nextCard))
            nc.villain = against->side;
    if (const auto* each = std::get_if<Inputs::Each>(&nc.villain)) {
        // Built apart from nc.villain, because each points into that variant and the assignment
        // below ends its life. Without opponents a default range takes its place.
        Inputs::VillainRange first;
        if (!each->opponents.empty())
            first = {each->opponents.front().slot, each->opponents.front().feed};
        nc.villain = std::move(first);
    }
    nc.nextCard.reset();
    return nc;
}

namespace NextCard {

std::optional<NextCardResult> run(const EquityCalcInputs& inputs, std::optional<EquityResult> now,
                                  const EquityRunContext& context)
{
    if (!inputs.nextCard)
        return std::nullopt;
    const Inputs nc = nextCardInputs(inputs);
    const auto* hand = nc.heroHand();
    if (!hand || !hand->hasBothCards() || !nc.blanks.empty() || (nc.board.size() != 3 && nc.board.size() != 4) ||
        nc.blocker())
        return std::nullopt;
    if (!now)
        now = calculate(nc, context);
    if (!now || !isUsable(*now))
        return std::nullopt;

    const std::vector<Card> candidates = nc.candidateCards();
    // Each call writes only its own slot, so the calls need no lock around the answers.
    std::vector<std::optional<double>> equities(candidates.size());
    context.forEach(int(candidates.size()), [&](int i) {
        if (context.stopped())
            return;
        Inputs dealt = nc;
        dealt.board.push_back(candidates[std::size_t(i)]);
        if (const auto result = calculate(dealt, context); result && isUsable(*result))
            equities[std::size_t(i)] = result->equity;
    });
    // A stop leaves slots empty just as an unusable answer does, so a partial grid could not be
    // told from a full one and is dropped whole.
    if (context.stopped())
        return std::nullopt;

    NextCardResult result{std::move(*now), {}};
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (equities[i])
            result.after.emplace(candidates[i], *equities[i]);
    return result;
}

std::optional<EquityResult> nowFromRound(const EquityRoundResult& round, const EquityCalcInputs& inputs)
{
    const Inputs nc = nextCardInputs(inputs);
    if (nc.villain == inputs.villain)
        return round.headline;
    const auto* each = std::get_if<Inputs::Each>(&inputs.villain);
    const auto* range = std::get_if<Inputs::VillainRange>(&nc.villain);
    if (!each || !range || !range->slot)
        return std::nullopt;
    // The seat alone is not enough: its row counts only if it was measured on the same feed.
    const bool sameRange = std::ranges::any_of(each->opponents, [range](const Inputs::Opponent& opponent) {
        return opponent.slot == *range->slot && opponent.feed == range->feed;
    });
    if (!sameRange)
        return std::nullopt;
    const auto row = std::ranges::find(round.villains, *range->slot, &EquityRoundResult::VillainResult::slot);
    return row != round.villains.end() ? row->result : std::nullopt;
}

} // namespace NextCard

} // namespace corvane
