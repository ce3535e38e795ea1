/*
 * Reads a replay plan for the prices Hero faced and the cards players showed. The make function
 * asks streetPrice about each street, then collects the villains' shown cards, while
 * replayPlanSeatCards answers for a single seat with the same card reading. Villain seats follow
 * the order in which the villains function returns the players.
 */
#include "Corvane/equity/EquityPlayedHand.h"

#include <algorithm>

namespace corvane {

namespace {

using SpotReplayStore::Plan;
using SpotReplayStore::PlayerPlan;

// The first two distinct texts that read as cards; texts that are no card are skipped.
std::array<std::optional<Card>, 2> firstTwoCards(const std::vector<std::string>& texts)
{
    std::array<std::optional<Card>, 2> cards;
    std::size_t taken = 0;
    for (const auto& text : texts) {
        if (taken == cards.size())
            break;
        const auto card = Card::from(text);
        // Slots not yet filled are empty optionals and never equal a parsed card, so the search
        // finds real duplicates only: a card listed twice and then another yields those two
        // different cards.
        if (!card || std::ranges::find(cards, card) != cards.end())
            continue;
        cards[taken++] = card;
    }
    return cards;
}

// The pointer refers into the plan passed in, so it is valid only as long as that plan's players
// stay put.
const PlayerPlan* heroOf(const Plan& plan)
{
    const auto hero = std::ranges::find_if(plan.players, &PlayerPlan::isHero);
    return hero == plan.players.end() ? nullptr : &*hero;
}

} // namespace

std::optional<EquityPrice> streetPrice(const Plan& plan, HHStreet street, const HandEntryEngine::StateOf& state)
{
    const PlayerPlan* hero = heroOf(plan);
    const auto found = std::ranges::find_if(
        plan.streets, [street](const SpotReplayStore::StreetPlan& s) { return s.street == street; });
    if (!hero || found == plan.streets.end())
        return std::nullopt;

    // The copy keeps the earlier streets whole and drops the later ones, so the state is computed
    // as of this street.
    Plan upTo = plan;
    upTo.streets.erase(upTo.streets.begin() + (found - plan.streets.begin()) + 1, upTo.streets.end());
    const auto& actions = found->actions;

    // Each point is a number of leading actions to replay. With Hero acting at indexes 1 and 3 of
    // five actions, the points are 1, 3 and 5; the last one catches Hero facing a bet he has not
    // answered.
    std::vector<std::size_t> points;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].playerID == hero->playerID)
            points.push_back(i);
    points.push_back(actions.size());

    for (std::size_t point : points) {
        // Hero's action at this index is left out, so the state shows the decision before he made
        // it.
        upTo.streets.back().actions.assign(actions.begin(), actions.begin() + std::ptrdiff_t(point));
        const auto now = state(upTo);
        const HandEntryEngine::Seat* acting = now.stage.acting();
        if (acting && acting->playerID == hero->playerID && acting->toCall >= 1)
            return EquityPrice{acting->toCall, now.pot + acting->toCall, plan.bigBlindChips};
    }
    return std::nullopt;
}

std::optional<EquityPlayedHand> EquityPlayedHand::make(const std::optional<Plan>& plan,
                                                       const HandEntryEngine::StateOf& state,
                                                       const PlayedHandVillains& villains)
{
    if (!plan)
        return std::nullopt;
    EquityPlayedHand hand;
    for (HHStreet street : allHHStreets)
        if (auto price = streetPrice(*plan, street, state))
            hand.prices.emplace(street, *price);
    const auto seated = villains(*plan);
    // The key is the villain's position plus 1, so one who showed fewer than two cards is left out
    // without shifting the seats after him.
    for (std::size_t k = 0; k < std::min<std::size_t>(seated.size(), 3); ++k) {
        const auto cards = firstTwoCards(seated[k].shownCards);
        if (cards[0] && cards[1])
            hand.shown.emplace(int(k) + 1, std::vector<Card>{*cards[0], *cards[1]});
    }
    return hand;
}

std::array<std::optional<Card>, 2> replayPlanSeatCards(int seat, bool none, const Plan& plan,
                                                       const PlayedHandVillains& villains)
{
    if (none || seat < 0 || seat > 3)
        return {};
    if (seat == 0) {
        const PlayerPlan* hero = heroOf(plan);
        return hero ? firstTwoCards(hero->holeCards) : std::array<std::optional<Card>, 2>{};
    }
    const auto seated = villains(plan);
    if (std::size_t(seat) > seated.size())
        return {};
    return firstTwoCards(seated[std::size_t(seat) - 1].shownCards);
}

} // namespace corvane
