/*
 * Works out which cards of a replayed board lie beyond the cursor's street, by comparing the board
 * dealt there with the last street's board. The other two functions build on that result and give
 * nothing when no card is left to come.
 */
#include "Corvane/analysis/BoardGhosts.h"

#include <algorithm>

namespace corvane {

using namespace Qt::StringLiterals;

BoardGhosts::Cards BoardGhosts::cardsOf(const Plan& plan)
{
    Cards cards;
    if (plan.streets.empty())
        return cards;
    const std::vector<std::string>& full = plan.streets.back().boardSlice;
    const auto cursor = std::find_if(plan.streets.begin(), plan.streets.end(),
                                     [&](const Street& s) { return s.street == plan.cursorStreet; });
    const std::vector<std::string>& dealt = cursor != plan.streets.end() ? cursor->boardSlice : full;
    // Slots below the dealt count stay none. With 3 cards dealt out of 5, slots 3 and 4 get the
    // turn and the river; at the last street the loop does not run.
    for (std::size_t i = dealt.size(); i < std::min(full.size(), cards.size()); ++i)
        cards[i] = full[i];
    return cards;
}

std::optional<BoardGhosts> BoardGhosts::of(const Plan& plan)
{
    if (!plan.cursorStreet)
        return std::nullopt;
    Cards cards = cardsOf(plan);
    if (std::none_of(cards.begin(), cards.end(), [](const auto& card) { return card.has_value(); }))
        return std::nullopt;
    return BoardGhosts{plan, std::move(cards)};
}

std::optional<QString> BoardGhosts::streetPhrase(const std::optional<Plan>& plan)
{
    if (!plan || !of(*plan))
        return std::nullopt;
    switch (*plan->cursorStreet) {
    case HHStreet::preflop: return u"preflop"_s;
    case HHStreet::flop: return u"at the flop"_s;
    case HHStreet::turn: return u"at the turn"_s;
    case HHStreet::river: return u"at the river"_s;
    }
    return std::nullopt;
}

} // namespace corvane
