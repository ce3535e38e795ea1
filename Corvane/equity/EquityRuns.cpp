#include "Corvane/equity/EquityRuns.h"

#include <bit>
#include <vector>

namespace corvane {

namespace {

using Inputs = EquityCalcInputs;

// The cards of the mask by ascending index.
std::vector<Card> sortedCards(CardMask cards)
{
    std::vector<Card> result;
    result.reserve(std::size_t(std::popcount(cards)));
    for (; cards; cards &= cards - 1)
        result.push_back(Card::fromIndex(std::countr_zero(cards)));
    return result;
}

// A range as the engine takes it. ComboWeights already lists its entries by combination index,
// which is the order of the first card, then the second.
std::vector<WeightedCombination> enginePairs(const ComboWeights& weights)
{
    return {weights.entries().begin(), weights.entries().end()};
}

struct SideAnswer {
    std::optional<EquityResult> result;
    std::optional<EquityAverage> average;
};

// A hand against an Unknown turn or river is averaged; everything else is one calculation.
SideAnswer answerFor(const Inputs& inputs, const EquityRunContext& run)
{
    const auto street = inputs.blankStreet();
    if (street && *street && inputs.heroHand())
        return {std::nullopt, EquityAverage::compute(inputs, run)};
    return {calculate(inputs, run), std::nullopt};
}

} // namespace

std::optional<EquityResult> calculate(const EquityCalcInputs& inputs, const EquityRunContext& run)
{
    if (inputs.blocker())
        return std::nullopt;
    const auto street = inputs.blankStreet();
    const bool hasUnknown = !street || *street;
    if (hasUnknown && inputs.heroHand())
        return std::nullopt;

    const std::vector<Card> excluding = sortedCards(inputs.dead);
    std::vector<WeightedCombination> villains;
    if (const auto* range = std::get_if<Inputs::VillainRange>(&inputs.villain)) {
        villains = enginePairs(range->feed);
    } else if (const Inputs::Hand* hand = inputs.villainHand()) {
        const auto combo = hand->combo();
        if (!combo)
            return std::nullopt;
        villains.emplace_back(*combo, 1.0);
    } else {
        return std::nullopt;
    }

    if (const auto* range = std::get_if<Inputs::Range>(&inputs.hero))
        return run.engine->equityRvR(enginePairs(range->weights), villains, inputs.board, excluding, run.stop);
    const auto hero = inputs.heroHand()->combo();
    if (!hero)
        return std::nullopt;
    return run.engine->equity(*hero, villains, inputs.board, excluding, run.stop);
}

bool isUsable(const EquityResult& result)
{
    return result.combos != 0 && result.win + result.tie + result.loss != 0;
}

EquityRoundResult computeEquityRound(const EquityCalcInputs& inputs, const EquityRunContext& run)
{
    EquityRoundResult round;
    if (const auto* each = std::get_if<Inputs::Each>(&inputs.villain)) {
        if (!inputs.blocker()) {
            // One slot per opponent, written only by its own child, so the rows keep the
            // opponents' order whatever order the children finish in.
            std::vector<SideAnswer> answers(each->opponents.size());
            run.forEach(int(each->opponents.size()), [&](int i) {
                const auto& opponent = each->opponents[std::size_t(i)];
                Inputs one = inputs;
                one.villain = Inputs::VillainRange{opponent.slot, opponent.feed};
                answers[std::size_t(i)] = answerFor(one, run);
            });
            for (std::size_t i = 0; i < answers.size(); ++i)
                round.villains.push_back(
                    {each->opponents[i].slot, std::move(answers[i].result), std::move(answers[i].average)});
        }
    } else {
        SideAnswer answer = answerFor(inputs, run);
        round.headline = std::move(answer.result);
        round.average = std::move(answer.average);
    }
    round.nextCard = NextCard::run(inputs, NextCard::nowFromRound(round, inputs), run);
    return round;
}

} // namespace corvane
