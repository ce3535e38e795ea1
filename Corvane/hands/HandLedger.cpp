#include "Corvane/hands/HandLedger.h"

#include <algorithm>
#include <limits>

namespace corvane {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;

namespace {

bool hasNegativeAmount(const Plan& plan)
{
    const auto negative = [](std::int64_t amount) { return amount < 0; };
    return negative(plan.smallBlindChips) || negative(plan.bigBlindChips) || negative(plan.anteChips)
        || std::ranges::any_of(plan.players, [&](const auto& p) { return negative(p.startingStackChips); })
        || std::ranges::any_of(plan.streets,
                               [&](const auto& street) {
                                   return negative(street.potChips)
                                       || std::ranges::any_of(street.actions, [&](const ActionPlan& action) {
                                              return negative(action.amountChips);
                                          });
                               })
        || std::ranges::any_of(plan.winners, [&](const auto& w) { return negative(w.amountChips); });
}

} // namespace

HandLedger::HandLedger(const Plan& plan)
{
    for (const auto& player : plan.players)
        mBehind.emplace(player.playerID, player.startingStackChips);
}

std::optional<HandLedger> HandLedger::settled(const Plan& plan)
{
    if (hasNegativeAmount(plan))
        return std::nullopt;
    HandLedger ledger(plan);
    for (const auto& [playerID, ante] : SpotReplayStore::antes(plan))
        ledger.mCarried += ledger.post(playerID, ante);
    if (!fits(ledger.mCarried))
        return std::nullopt;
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
        if (!ledger.closeStreet())
            return std::nullopt;
    }
    return ledger;
}

bool HandLedger::fits(Chips chips)
{
    return chips >= 0 && chips <= std::numeric_limits<std::int64_t>::max();
}

std::int64_t HandLedger::pot() const
{
    return std::int64_t(mOpeningPot.value_or(mCarried + mPosted) + mVoluntary);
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
    Chips& committed = mCommitted[action.playerID];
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
        const Chips added = action.amountChips - committed;
        committed = action.amountChips;
        mVoluntary += added;
        mBehind[action.playerID] -= added;
        break;
    }
    case ReplayVerb::post: {
        const Chips paid = post(action.playerID, action.amountChips);
        mCommitted[action.playerID] += paid;
        mPosted += paid;
        break;
    }
    }
}

HandLedger::Chips HandLedger::post(const std::string& playerID, std::int64_t amount)
{
    Chips& behind = mBehind[playerID];
    const Chips paid = std::max<Chips>(0, std::min<Chips>(amount, behind));
    behind -= paid;
    return paid;
}

bool HandLedger::closeStreet()
{
    const std::string* largest = nullptr;
    Chips top = 0;
    Chips second = 0;
    for (const auto& [playerID, committed] : mCommitted) {
        if (!largest || committed > top) {
            second = largest ? top : 0;
            largest = &playerID;
            top = committed;
        } else if (committed > second) {
            second = committed;
        }
    }
    const Chips excess = largest ? std::max<Chips>(0, top - second) : 0;
    if (largest)
        mBehind[*largest] += excess;
    mCarried = mOpeningPot.value_or(mCarried + mPosted) + mVoluntary - excess;
    mCommitted.clear();
    mOpeningPot.reset();
    mPosted = 0;
    mVoluntary = 0;
    return fits(mCarried);
}

} // namespace corvane
