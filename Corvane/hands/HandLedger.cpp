/*
 * Replays a plan's betting into commitments, stacks and the pot. The constructor takes stacks,
 * blinds and antes; begin opens a street, apply books its actions, and closeStreet gives back the
 * uncalled chips and rolls the rest into carried, from which the next street starts. begin must
 * come before a street's actions, because closing the previous street clears the per-street sums.
 * finish comes last: from then on stack counts returned and won chips too.
 */
#include "Corvane/hands/HandLedger.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace corvane {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;
using SpotReplayStore::StreetPlan;

namespace {

constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

} // namespace

std::int64_t HandLedger::Chips::value() const
{
    // Sums are held wider than the result, so one outside 64 bits stops at the nearest limit
    // instead of wrapping in the cast.
    return mWide > most ? most : mWide < least ? least : std::int64_t(mWide);
}

HandLedger::HandLedger(std::map<std::string, std::int64_t> starting) : starting(std::move(starting)) {}

HandLedger::HandLedger(const Plan& plan) : HandLedger(std::map<std::string, std::int64_t>{})
{
    // Stacks must be in place before the antes below, since capped looks them up. For an ID listed
    // twice, emplace keeps the first stack.
    for (const SpotReplayStore::PlayerPlan& player : plan.players)
        starting.emplace(player.playerID, player.startingStackChips);
    blinds = rootBlinds(plan);
    // Antes are dead money: in the pot from the start, in nobody's bet on the street.
    for (const auto& [player, ante] : SpotReplayStore::antes(plan)) {
        const Chips charge = capped(ante, player);
        totalCommitted[player] += charge;
        carried += charge;
    }
    if (carried < Chips(0) || carried > Chips(most))
        mPotLeft64Bits = true;
}

std::vector<HandLedger::Blind> HandLedger::rootBlinds(const Plan& plan)
{
    std::vector<Blind> found;
    const auto post = [&](std::string_view position, std::int64_t amount) {
        // A blind whose position nobody holds is left out, so nothing is posted for it.
        const auto player = std::ranges::find(plan.players, position, &SpotReplayStore::PlayerPlan::position);
        if (player != plan.players.end())
            found.push_back({player->playerID, amount});
    };
    post("SB", plan.smallBlindChips);
    post("BB", plan.bigBlindChips);
    return found;
}

HandLedger HandLedger::settled(const Plan& plan)
{
    HandLedger ledger(plan);
    std::vector<const StreetPlan*> streets;
    for (const StreetPlan& street : plan.streets)
        streets.push_back(&street);
    // Streets replay in enum order whatever their order in the plan; the stable sort keeps entries
    // of the same street as listed.
    std::ranges::stable_sort(streets, {}, &StreetPlan::street);
    for (const StreetPlan* street : streets) {
        ledger.apply(*street);
        ledger.closeStreet();
    }
    ledger.finish(plan);
    return ledger;
}

HandLedger::Chips HandLedger::read(const std::map<std::string, Chips>& chips, const std::string& player)
{
    const auto found = chips.find(player);
    return found == chips.end() ? Chips(0) : found->second;
}

std::int64_t HandLedger::capped(std::int64_t amount, const std::string& player) const
{
    const auto stack = starting.find(player);
    if (stack == starting.end())
        return amount;
    // With 1000 to start and 950 already in, an amount of 100 is cut to 50. A player already in
    // beyond his stack pays 0, and one without a known stack is not capped.
    const Chips behind = Chips(stack->second) - read(totalCommitted, player);
    return std::min(Chips(amount), std::max(behind, Chips(0))).value();
}

std::int64_t HandLedger::post(const std::string& player, std::int64_t amount)
{
    const std::int64_t paid = capped(amount, player);
    streetCommitted[player] += paid;
    totalCommitted[player] += paid;
    // Posted chips stay out of voluntary because a street's stated pot already holds them: at an
    // opening pot of 150, a raise to 300 by a player with nothing in makes 450.
    posted += paid;
    return paid;
}

void HandLedger::add(const std::string& player, std::int64_t amount)
{
    // The amount is what the player adds now, booked as stated with no cap at his stack.
    streetCommitted[player] += amount;
    totalCommitted[player] += amount;
    voluntary += amount;
}

void HandLedger::raise(const std::string& player, std::int64_t to)
{
    Chips& committed = streetCommitted[player];
    // The amount is the street total, so a player with 100 in who raises to 300 adds 200. The
    // difference must be taken before committed, a reference into the map, is overwritten.
    const Chips added = Chips(to) - committed;
    committed = to;
    totalCommitted[player] += added;
    voluntary += added;
}

void HandLedger::begin(HHStreet opened, std::int64_t pot, const std::vector<ActionPlan>& actions)
{
    closeStreet();
    street = opened;
    opening = pot;
    // A preflop street that lists its own posts gets none from the ledger, or the blinds would be
    // charged twice.
    const bool postsItsBlinds =
        std::ranges::any_of(actions, [](const ActionPlan& action) { return action.verb == ReplayVerb::post; });
    if (opened == HHStreet::preflop && !postsItsBlinds)
        for (const Blind& blind : blinds)
            post(blind.player, blind.amount);
}

void HandLedger::apply(const ActionPlan& action)
{
    switch (action.verb) {
    case ReplayVerb::fold: folded.insert(action.playerID); break;
    case ReplayVerb::check: break;
    case ReplayVerb::call:
    case ReplayVerb::bet: add(action.playerID, action.amountChips); break;
    case ReplayVerb::raise: raise(action.playerID, action.amountChips); break;
    case ReplayVerb::post: post(action.playerID, action.amountChips); break;
    }
}

void HandLedger::apply(const StreetPlan& plan)
{
    begin(plan.street, plan.potChips, plan.actions);
    for (const ActionPlan& action : plan.actions)
        apply(action);
}

void HandLedger::closeStreet()
{
    // Without an open street nothing happens, so begin and finish can call this after a street was
    // already closed.
    if (!street)
        return;
    // Only the largest commitment can be uncalled, by what it stands above the second largest.
    const std::string* top = nullptr;
    Chips largest = 0;
    // Empty while only one player has an entry, which keeps a lone bettor apart from one facing a
    // commitment of 0.
    std::optional<Chips> second;
    for (const auto& [player, committed] : streetCommitted) {
        if (!top || committed > largest) {
            if (top)
                second = largest;
            top = &player;
            largest = committed;
        } else if (!second || committed > *second) {
            second = committed;
        }
    }
    // Commitments of 500, 300 and 300 give an excess of 200; two equal at the top give none. A
    // lone bettor gets his whole commitment back.
    Chips excess = 0;
    if (top && !second)
        excess = std::max(largest, Chips(0));
    else if (top && *second < largest)
        excess = largest - *second;
    if (excess > Chips(0))
        returned[*top] += excess;
    // With 400 stated, a bet of 500 and an all-in call of 300, this is 800 + 400 - 200 = 1000.
    // Without a stated pot, the chips carried over plus the posts take its place.
    carried = voluntary + opening.value_or(carried + posted) - excess;
    if (carried < Chips(0) || carried > Chips(most))
        mPotLeft64Bits = true;
    street.reset();
    opening.reset();
    posted = 0;
    voluntary = 0;
    streetCommitted.clear();
}

void HandLedger::finish(const Plan& plan)
{
    std::map<std::string, Chips> won;
    for (const SpotReplayStore::WinnerPlan& winner : plan.winners)
        won[winner.playerID] += winner.amountChips;
    // Closes a street still open, so its uncalled chips are returned before the hand counts as
    // settled.
    closeStreet();
    winnings = std::move(won);
    isSettled = true;
}

std::int64_t HandLedger::stack(const std::string& player) const
{
    const auto stack = starting.find(player);
    Chips chips = (stack == starting.end() ? Chips(0) : Chips(stack->second)) - read(totalCommitted, player);
    // Having put in 500 of 1000 with 200 uncalled, a player shows 500 until the hand is settled
    // and 700 after, plus winnings.
    if (isSettled)
        chips += read(returned, player) + read(winnings, player);
    return chips.value();
}

std::int64_t HandLedger::pot() const
{
    // While a street is open this still includes chips that may prove uncalled; once closed, it
    // equals carried.
    return (voluntary + opening.value_or(carried + posted)).value();
}

} // namespace corvane
