/*
 * Builds the calculation request from a spot and the chosen sides, and fills Hero's card slots
 * when the sides are seeded. equityInputs first settles which villain seats are present and which
 * one is meant, then sets the villain, Hero, the board and dead cards. The Next Card opponent
 * comes last because it may reuse the villain already set.
 */
#include "Corvane/equity/EquityRequest.h"

#include "CorvaneCore/board/BoardAnalyzer.h"

#include <algorithm>

namespace corvane {

std::vector<int> presentVillains(const EquitySpot& spot)
{
    std::vector<int> present;
    const auto& flags = spot.villainsPresent();
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            present.push_back(int(i) + 1);
    return present;
}

std::optional<int> resolvedVillain(const std::vector<int>& present, std::optional<int> chosen)
{
    // A choice whose seat is no longer present falls back to the first present seat.
    if (chosen && std::ranges::find(present, *chosen) != present.end())
        return chosen;
    if (present.empty())
        return std::nullopt;
    return present.front();
}

ComboWeights seatFeed(const EquitySpot& spot, int slot)
{
    return ComboWeights::collecting(spot.liveCombos(slot));
}

EquityCalcInputs equityInputs(const EquitySpot& spot, const EquitySides& sides, std::optional<int> nextCardVillain)
{
    using Inputs = EquityCalcInputs;
    const auto present = presentVillains(spot);
    const auto villain = resolvedVillain(present, sides.selectedVillain);
    const auto rangeOf = [&spot](std::optional<int> slot) {
        return Inputs::VillainRange{slot, slot ? seatFeed(spot, *slot) : ComboWeights{}};
    };

    Inputs inputs;
    // A villain put on a hand takes precedence over the comparison with each villain, which needs
    // at least two present.
    if (sides.villain.regime == EquityVillainRegime::hand) {
        inputs.villain = Inputs::Hand{sides.villain.card1, sides.villain.card2};
    } else if (sides.eachVillain && present.size() >= 2) {
        Inputs::Each each;
        for (int slot : present)
            each.opponents.push_back({slot, seatFeed(spot, slot)});
        inputs.villain = std::move(each);
    } else {
        // With no villain present, this is a range with no seat and empty weights.
        inputs.villain = rangeOf(villain);
    }

    if (sides.heroIsRange)
        inputs.hero = Inputs::Range{seatFeed(spot, 0)};
    else
        inputs.hero = Inputs::Hand{sides.heroCard1, sides.heroCard2};

    const auto& board = spot.analyzer()->board();
    // Known cards are packed together, so blanks records the board index of each gap: known,
    // blank, known gives two cards and blanks holding 1.
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i])
            inputs.board.push_back(*board[i]);
        else
            inputs.blanks.push_back(int(i));
    }
    inputs.dead = spot.deadCardMask();

    if (present.size() < 2) {
        inputs.nextCard = Inputs::AgainstEquitysVillain{};
    } else {
        const auto nextVillain = resolvedVillain(present, nextCardVillain);
        // The same seat reuses the villain side as set, including a specific hand. A different
        // seat, or a request against each villain, needs that one seat's range instead.
        if (nextVillain == villain && !std::holds_alternative<Inputs::Each>(inputs.villain))
            inputs.nextCard = Inputs::Against{inputs.villain};
        else
            inputs.nextCard = Inputs::Against{rangeOf(nextVillain)};
    }
    return inputs;
}

EquitySides seededSides(EquitySides sides, const std::optional<SpotReplayStore::Plan>& plan, bool heroPresent,
                        const std::optional<std::array<Card, 2>>& sampleHand, const PlayedHandVillains& villains)
{
    if (!plan) {
        // The sample hand goes in only when both slots are empty, so a single card already picked
        // is kept.
        if (!sides.heroCard1 && !sides.heroCard2 && sampleHand) {
            sides.heroCard1 = (*sampleHand)[0];
            sides.heroCard2 = (*sampleHand)[1];
        }
        return sides;
    }
    if (sides.heroIsRange)
        return sides;
    const bool hasHero = std::ranges::any_of(plan->players, &SpotReplayStore::PlayerPlan::isHero);
    // Without Hero in the spot or the plan, this returns two empty slots, which clear the cards
    // held before.
    const auto cards = replayPlanSeatCards(0, !heroPresent || !hasHero, *plan, villains);
    sides.heroCard1 = cards[0];
    sides.heroCard2 = cards[1];
    return sides;
}

} // namespace corvane
