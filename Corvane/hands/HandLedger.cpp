#include "Corvane/hands/HandLedger.h"

#include <algorithm>

namespace corvane {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;

HandLedger::HandLedger(const Plan& plan)
{
    for (const auto& player : plan.players)
        mBehind.emplace(player.playerID, player.startingStackChips);
}

HandLedger HandLedger::settled(const Plan& plan)
{
    HandLedger ledger(plan);
    for (const auto& [playerID, ante] : SpotReplayStore::antes(plan))
        ledger.mCarried += ledger.post(playerID, ante);
    for (const auto& street : plan.streets) {
        ledger.mOpeningPot = street.potChips;
        const bool postsItsBlinds = std::ranges::any_of(
            street.actions, [](const ActionPlan& action) { return action.verb == ReplayVerb::post; });
        if (street.street == HHStreet::preflop && !postsItsBlinds) {
            ledger.postBlind(plan, "SB", plan.smallBlindChips);
            ledger.postBlind(plan, "BB", plan.bigBlindChips);
        }
        for (const auto& action : street.actions)
            ledger.apply(action);
        ledger.closeStreet();
    }
    return ledger;
}

std::int64_t HandLedger::pot() const
{
    return mOpeningPot.value_or(mCarried + mPosted) + mVoluntary;
}

void HandLedger::postBlind(const Plan& plan, std::string_view position, std::int64_t blind)
{
    const auto player = std::ranges::find_if(
        plan.players, [position](const SpotReplayStore::PlayerPlan& p) { return p.position == position; });
    if (player != plan.players.end())
        apply({player->playerID, ReplayVerb::post, blind, false});
}

void HandLedger::apply(const ActionPlan& action)
{
    std::int64_t& committed = mCommitted[action.playerID];
    switch (action.verb) {
    case ReplayVerb::fold:
    case ReplayVerb::check: break;
    case ReplayVerb::call:
    case ReplayVerb::bet:
        committed += action.amountChips;
        mVoluntary += action.amountChips;
        mBehind[action.playerID] -= action.amountChips;
        break;
    case ReplayVerb::raise: {
        const std::int64_t added = action.amountChips - committed;
        committed = action.amountChips;
        mVoluntary += added;
        mBehind[action.playerID] -= added;
        break;
    }
    case ReplayVerb::post: {
        const std::int64_t paid = post(action.playerID, action.amountChips);
        mCommitted[action.playerID] += paid;
        mPosted += paid;
        break;
    }
    }
}

std::int64_t HandLedger::post(const std::string& playerID, std::int64_t amount)
{
    std::int64_t& behind = mBehind[playerID];
    const std::int64_t paid = std::max<std::int64_t>(0, std::min(amount, behind));
    behind -= paid;
    return paid;
}

void HandLedger::closeStreet()
{
    const std::string* largest = nullptr;
    std::int64_t top = 0;
    std::int64_t second = 0;
    for (const auto& [playerID, committed] : mCommitted) {
        if (!largest || committed > top) {
            second = largest ? top : 0;
            largest = &playerID;
            top = committed;
        } else if (committed > second) {
            second = committed;
        }
    }
    const std::int64_t excess = largest ? std::max<std::int64_t>(0, top - second) : 0;
    if (largest)
        mBehind[*largest] += excess;
    mCarried = mOpeningPot.value_or(mCarried + mPosted) + mVoluntary - excess;
    mCommitted.clear();
    mOpeningPot.reset();
    mPosted = 0;
    mVoluntary = 0;
}

} // namespace corvane
