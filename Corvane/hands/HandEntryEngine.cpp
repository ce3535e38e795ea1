/*
 * Works out, from the plan of a hand being entered, who acts next and within what limits, when a
 * board is due and how the pots are shared. The plan holds all the state: walk() and state()
 * replay it from the start through a HandLedger on each call. record(), takeBack(), advance() and
 * ranked() return a new plan instead of changing theirs, so callers go on with the result. Once
 * the stage is Showdown, ranked() shares out what pots() finds, and ranking() reads such a result
 * back.
 */
#include "Corvane/hands/HandEntryEngine.h"

#include "Corvane/hands/HandPositions.h"

#include <algorithm>
#include <type_traits>

namespace corvane::HandEntryEngine {

namespace {

using Chips = HandLedger::Chips;
using SpotReplayStore::ActionPlan;
using SpotReplayStore::PlayerPlan;
using SpotReplayStore::StreetPlan;

template<typename Map>
std::int64_t read(const Map& map, const std::string& key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return 0;
    if constexpr (std::is_same_v<typename Map::mapped_type, Chips>)
        return found->second.value();
    else
        return found->second;
}

std::map<std::string, std::int64_t> values(const std::map<std::string, Chips>& chips)
{
    std::map<std::string, std::int64_t> read;
    for (const auto& [player, amount] : chips)
        read.emplace(player, amount.value());
    return read;
}

// The plan's players in the street's acting order.
std::vector<std::string> actingOrder(const Plan& plan, HHStreet street)
{
    std::vector<std::string> order;
    for (const std::string& label : actingLabels(street, int(plan.players.size()))) {
        const auto player = std::ranges::find(plan.players, label, &PlayerPlan::position);
        if (player != plan.players.end())
            order.push_back(player->playerID);
    }
    return order;
}

// Not folded, with a chip behind.
bool canAct(const std::string& player, const HandLedger& ledger)
{
    return !ledger.folded.contains(player) && ledger.stack(player) >= 1;
}

// Keeps those who can act; once at most one player in the hand has chips behind, only a player
// facing a bet is still asked: nobody is left to bet against.
void keepActing(std::vector<std::string>& queue, const HandLedger& ledger)
{
    std::erase_if(queue, [&ledger](const std::string& player) { return !canAct(player, ledger); });
    const auto withChips =
        std::ranges::count_if(ledger.starting, [&ledger](const auto& entry) { return canAct(entry.first, ledger); });
    if (withChips > 1)
        return;
    // With A all in for 300 and B at 100 with chips behind, B stays. At level 0 everybody has
    // matched it, so the queue empties and the next board is due.
    HandLedger::Chips level = 0;
    for (const auto& [player, committed] : ledger.streetCommitted)
        level = std::max(level, committed);
    std::erase_if(queue, [&ledger, level](const std::string& player) {
        const auto committed = ledger.streetCommitted.find(player);
        return (committed == ledger.streetCommitted.end() ? HandLedger::Chips(0) : committed->second) >= level;
    });
}

struct Replayed {
    HandLedger ledger;
    std::vector<std::string> queue;
};

// Plays the whole plan through one ledger. The queue is built anew for each street, so the one
// returned belongs to the last.
Replayed replay(const Plan& plan)
{
    Replayed replayed{HandLedger(plan), {}};
    HandLedger& ledger = replayed.ledger;
    std::vector<std::string>& waiting = replayed.queue;
    for (const StreetPlan& street : plan.streets) {
        ledger.begin(street.street, street.potChips, street.actions);
        const std::vector<std::string> order = actingOrder(plan, street.street);
        waiting = queue(std::nullopt, order, ledger);
        for (const ActionPlan& action : street.actions) {
            ledger.apply(action);
            // A post does not use up the poster's turn, so the big blind stays in the queue and
            // can still check or raise after calls.
            if (action.verb != ReplayVerb::post) {
                if (const auto mine = std::ranges::find(waiting, action.playerID); mine != waiting.end())
                    waiting.erase(mine);
                if (action.verb == ReplayVerb::bet || action.verb == ReplayVerb::raise)
                    waiting = queue(action.playerID, order, ledger);
            }
            // Needed after posts too: a blind can take a player's last chip, and then no turn is
            // left.
            keepActing(waiting, ledger);
        }
    }
    return replayed;
}

std::int64_t settledPot(const Plan& plan)
{
    return plan.streets.empty() ? 0 : HandLedger::settled(plan).pot();
}

std::optional<HHStreet> nextStreet(HHStreet street)
{
    const auto at = std::ranges::find(allHHStreets, street);
    if (at == allHHStreets.end() || at + 1 == allHHStreets.end())
        return std::nullopt;
    return *(at + 1);
}

const PlayerPlan* heroOf(const Plan& plan)
{
    const auto hero = std::ranges::find_if(plan.players, &PlayerPlan::isHero);
    return hero == plan.players.end() ? nullptr : &*hero;
}

} // namespace

// Points into this Stage, so the State must be kept in a variable while the seat is used, as
// record() does. Null in the other stages.
const Seat* Stage::acting() const
{
    const auto* now = std::get_if<Acting>(&value);
    return now ? &now->seat : nullptr;
}

std::optional<HHStreet> Stage::board() const
{
    const auto* now = std::get_if<Board>(&value);
    return now ? std::optional(now->street) : std::nullopt;
}

const Stage::Showdown* Stage::showdown() const
{
    return std::get_if<Showdown>(&value);
}

// Later streets take the clockwise labels and move the first to the end, so that position acts
// last: [a, b, c] becomes [b, c, a].
std::vector<std::string> actingLabels(HHStreet street, int players)
{
    if (street == HHStreet::preflop)
        return positionLabels(players);
    std::vector<std::string> order = clockwisePositionLabels(players);
    if (!order.empty())
        std::ranges::rotate(order, order.begin() + 1);
    return order;
}

// Gives a plan without streets its preflop street and blinds. A plan with streets comes back as it
// is, so seeding twice posts nothing twice.
Plan seeded(const Plan& plan)
{
    if (!plan.streets.empty())
        return plan;
    Plan seeded = plan;
    seeded.streets.push_back(preflopStreet(plan));
    return seeded;
}

StreetPlan preflopStreet(const Plan& plan)
{
    HandLedger ledger(plan);
    ledger.closeStreet();
    ledger.street = HHStreet::preflop;
    ledger.opening.reset();
    StreetPlan street{HHStreet::preflop, {}, 0, {}};
    for (const HandLedger::Blind& blind : HandLedger::rootBlinds(plan)) {
        const std::int64_t paid = ledger.post(blind.player, blind.amount);
        if (paid > 0)
            street.actions.push_back({blind.player, ReplayVerb::post, paid, ledger.stack(blind.player) <= 0});
    }
    street.potChips = (ledger.carried + ledger.posted).value();
    return street;
}

// Starts after the given player and wraps round, leaving that player out: with order [a, b, c] and
// a raise by b, the queue is c, a. Without a player, or with one not in the order, everybody is
// listed. keepActing() then drops those with nothing to decide.
std::vector<std::string> queue(const std::optional<std::string>& after, const std::vector<std::string>& order,
                               const HandLedger& ledger)
{
    std::vector<std::string> waiting;
    const auto from = after ? std::ranges::find(order, *after) : order.end();
    if (from == order.end()) {
        waiting = order;
    } else {
        waiting.insert(waiting.end(), from + 1, order.end());
        waiting.insert(waiting.end(), order.begin(), from);
    }
    keepActing(waiting, ledger);
    return waiting;
}

std::map<std::string, std::int64_t> stacks(const std::vector<std::string>& players, const HandLedger& ledger)
{
    std::map<std::string, std::int64_t> left;
    for (const std::string& player : players)
        left[player] = std::max<std::int64_t>(ledger.stack(player), 0);
    return left;
}

// Gathers the replay into plain numbers for seat(), raise() and state(). The level and the queue
// are those of the last street.
Walk walk(const Plan& plan)
{
    const Plan hand = seeded(plan);
    const Replayed replayed = replay(hand);
    const HandLedger& ledger = replayed.ledger;
    Walk walk;
    walk.street = hand.streets.back().street;
    walk.potAtStart = ledger.opening.value_or(ledger.carried + ledger.posted).value();
    walk.voluntary = ledger.voluntary.value();
    std::vector<std::string> players;
    for (const PlayerPlan& player : hand.players) {
        players.push_back(player.playerID);
        if (!ledger.folded.contains(player.playerID))
            walk.alive.push_back(player.playerID);
    }
    walk.totalCommitted = values(ledger.totalCommitted);
    walk.streetCommitted = values(ledger.streetCommitted);
    walk.behind = stacks(players, ledger);
    for (const auto& [player, committed] : ledger.streetCommitted)
        walk.level = std::max(walk.level, committed.value());
    walk.queue = replayed.queue;
    walk.pot = (Chips(walk.potAtStart) + Chips(walk.voluntary)).value();
    return walk;
}

// maxTo, minTo and defaultRaiseTo are totals for the street, while toCall is chips still to add.
// At level 300 with 100 committed and 150 behind, maxTo is 250, toCall is 150 and canRaise is
// false.
Seat seat(const std::string& playerID, const Plan& plan, const Walk& walk)
{
    Seat seat;
    seat.playerID = playerID;
    const auto player = std::ranges::find(plan.players, playerID, &PlayerPlan::playerID);
    seat.position = player == plan.players.end() ? playerID : player->position;
    seat.remaining = read(walk.behind, playerID);
    const std::int64_t committed = read(walk.streetCommitted, playerID);
    seat.maxTo = (Chips(seat.remaining) + Chips(committed)).value();
    seat.toCall = std::min(std::max((Chips(walk.level) - Chips(committed)).value(), std::int64_t(0)), seat.remaining);
    // One chip over the level is the smallest raise. Capping it at maxTo also keeps the bounds of
    // the clamp below in order.
    seat.minTo = std::min((Chips(walk.level) + Chips(1)).value(), seat.maxTo);
    // Defaults land on tenths of a big blind, on whole chips when a tenth is below one.
    const std::int64_t unit = plan.bigBlindChips <= 9 ? 1 : plan.bigBlindChips / 10;
    // A 64-bit chip count times 5 can overflow, so this is computed in 128 bits and narrowed only
    // after the clamp.
    __extension__ using Wide = __int128;
    // Two and a half times the level, or two thirds of the pot without one. With a big blind of
    // 100 the unit is 10: level 130 gives 325, rounded to 330; an unbet pot of 650 gives 433,
    // rounded to 430.
    const Wide raw = walk.level >= 1 ? Wide(walk.level) * 5 / 2 : Wide(walk.pot) * 2 / 3;
    const Wide rounded = (raw + unit / 2) / unit * unit;
    seat.defaultRaiseTo = std::int64_t(std::clamp(rounded, Wide(seat.minTo), Wide(seat.maxTo)));
    seat.canRaise = walk.level < seat.maxTo;
    return seat;
}

// A queued player acts, else the next board is due, else it is the showdown. When folds leave one
// player, Showdown follows on any street with foldedOut set. An all-in hand still passes through
// Board for each remaining street.
State state(const Plan& plan)
{
    const Plan hand = seeded(plan);
    const Walk now = walk(hand);
    State state;
    state.alive = now.alive;
    // Asks the plan as given, because the seeded copy has a street even before the first move.
    state.canUndo = !plan.streets.empty();
    state.pot = now.pot;
    if (now.alive.size() > 1 && !now.queue.empty()) {
        state.stage.value = Stage::Acting{seat(now.queue.front(), hand, now)};
    } else if (const auto next = nextStreet(now.street); now.alive.size() > 1 && next) {
        state.stage.value = Stage::Board{*next};
    } else {
        state.stage.value = Stage::Showdown{now.alive, now.alive.size() <= 1};
        state.pot = settledPot(hand);
    }
    return state;
}

ActionPlan checkOrCall(const Seat& seat)
{
    if (seat.toCall == 0)
        return {seat.playerID, ReplayVerb::check, 0, false};
    return {seat.playerID, ReplayVerb::call, seat.toCall, seat.toCall == seat.remaining};
}

// Takes a street total and picks the verb. Totals above maxTo are cut to it, and one that does not
// pass the level becomes a check or call: all in for 200 against a level of 300 is recorded as a
// call.
ActionPlan raise(std::int64_t to, const Seat& seat, const Walk& walk)
{
    const std::int64_t target = std::min(to, seat.maxTo);
    if (walk.level >= target)
        return checkOrCall(seat);
    const bool allIn = to >= seat.maxTo;
    // A raise is recorded as the street total, a bet as the chips added: going to 250 on an unbet
    // street is bet 250, then going to 750 is raise 750.
    if (walk.level > 0)
        return {seat.playerID, ReplayVerb::raise, target, allIn};
    const std::int64_t committed = read(walk.streetCommitted, seat.playerID);
    return {seat.playerID, ReplayVerb::bet, (Chips(target) - Chips(committed)).value(), allIn};
}

// Appends one move for the player to act; when nobody is, the plan comes back without even the
// seeded street. Too low a raise is lifted, not refused: 40 at level 100 becomes 101 if the stack
// allows.
Plan record(const Move& move, const Plan& plan)
{
    Plan hand = seeded(plan);
    const Walk now = walk(hand);
    const State at = state(hand);
    const Seat* acting = at.stage.acting();
    if (!acting)
        return plan;
    ActionPlan action;
    switch (move.kind) {
    case Move::Kind::fold: action = {acting->playerID, ReplayVerb::fold, 0, false}; break;
    case Move::Kind::checkOrCall: action = checkOrCall(*acting); break;
    case Move::Kind::allIn: action = raise(acting->maxTo, *acting, now); break;
    case Move::Kind::raiseTo: action = raise(std::max(move.chips, acting->minTo), *acting, now); break;
    }
    hand.streets.back().actions.push_back(std::move(action));
    return hand;
}

// Removes the last action that is not a post, and the last street with it if no move remains
// there. Taking back the only flop check therefore also undeals the flop, and taking back the
// first preflop move leaves no streets. A street dealt without a move goes alone; the move before
// it stays.
Plan takeBack(const Plan& plan)
{
    if (plan.streets.empty())
        return plan;
    Plan back = plan;
    StreetPlan last = std::move(back.streets.back());
    back.streets.pop_back();
    const auto isMove = [](const ActionPlan& action) { return action.verb != ReplayVerb::post; };
    const auto move = std::ranges::find_if(last.actions.rbegin(), last.actions.rend(), isMove);
    // std::next(move).base() is the forward iterator to the element found; move.base() would be
    // the one after it.
    if (move != last.actions.rend())
        last.actions.erase(std::next(move).base());
    if (std::ranges::any_of(last.actions, isMove))
        back.streets.push_back(std::move(last));
    return back;
}

// Opens the next street only while state() waits for a board, else returns the plan as given. Its
// opening pot is the settled pot of the streets before it.
Plan advance(const Plan& plan, const BoardTexts& board)
{
    Plan hand = seeded(plan);
    const std::optional<HHStreet> next = state(hand).stage.board();
    if (!next)
        return plan;
    const std::int64_t pot = settledPot(hand);
    hand.streets.push_back({*next, boardSlice(*next, board), pot, {}});
    return withBoard(hand, board);
}

// Deals once the first 3, 4 or 5 cards are filled in. A "?" counts as filled here although
// boardSlice() stops at it, so a street can open with unknown cards.
Plan dealtWhenFilled(const Plan& plan, const BoardTexts& board)
{
    const std::optional<HHStreet> next = state(plan).stage.board();
    if (!next)
        return plan;
    const std::size_t count = *next == HHStreet::flop ? 3 : *next == HHStreet::turn ? 4 : 5;
    if (board.size() < count || std::any_of(board.begin(), board.begin() + std::ptrdiff_t(count),
                                            [](const std::string& card) { return card.empty(); }))
        return plan;
    return advance(plan, board);
}

Plan withBoard(const Plan& plan, const BoardTexts& board)
{
    Plan dealt = plan;
    for (StreetPlan& street : dealt.streets)
        street.boardSlice = boardSlice(street.street, board);
    return dealt;
}

// Takes cards from the front and stops at the first empty or "?" entry, so a gap hides what
// follows: Ah, ?, 2c gives only Ah.
std::vector<std::string> boardSlice(HHStreet street, const BoardTexts& board)
{
    const std::size_t cards = street == HHStreet::preflop ? 0
                              : street == HHStreet::flop  ? 3
                              : street == HHStreet::turn  ? 4
                                                          : 5;
    std::vector<std::string> slice;
    for (std::size_t i = 0; i < std::min(cards, board.size()) && !board[i].empty() && board[i] != "?"; ++i)
        slice.push_back(board[i]);
    return slice;
}

// Cuts the settled chips into layers, one per distinct amount kept by a player still in. With A
// all in for 50, B and C in for 100 and D folded at 20, the levels are 50 and 100: the main pot
// holds 170 for A, B and C, the side pot 100 for B and C.
std::vector<Pot> pots(const Plan& plan)
{
    const Plan hand = seeded(plan);
    if (plan.streets.empty())
        return {};
    const HandLedger ledger = HandLedger::settled(hand);
    // Antes are dead money: they sit in the main pot and match nobody's bet.
    const HandLedger antes(hand);
    const auto charged = [](const std::map<std::string, Chips>& chips, const std::string& player) {
        const auto found = chips.find(player);
        return found == chips.end() ? Chips(0) : found->second;
    };
    struct Put {
        std::string player;
        Chips chips;
        bool in = false;
    };
    std::vector<Put> puts;
    for (const auto& [player, committed] : ledger.totalCommitted) {
        // Returned chips and antes are taken off, leaving only what others had to match.
        const Chips kept = committed - charged(ledger.returned, player) - charged(antes.totalCommitted, player);
        puts.push_back({player, kept, !ledger.folded.contains(player)});
    }
    // Contenders in plan order.
    const auto rank = [&hand](const std::string& player) {
        return std::ranges::find(hand.players, player, &PlayerPlan::playerID) - hand.players.begin();
    };
    std::ranges::sort(puts, {}, [&rank](const Put& put) { return rank(put.player); });
    std::vector<Chips> levels;
    for (const Put& put : puts)
        if (put.in && put.chips > Chips(0))
            levels.push_back(put.chips);
    // unique() drops only equal neighbours, so sorting must come first; it also puts the main pot
    // in front.
    std::ranges::sort(levels);
    const auto [last, stop] = std::ranges::unique(levels);
    levels.erase(last, stop);

    std::vector<Pot> built;
    Chips below = 0;
    Chips counted = 0;
    for (const Chips level : levels) {
        Chips chips = 0;
        Pot pot;
        for (const Put& put : puts) {
            // Every player, folded or not, pays the part between the previous level and this one:
            // 20 chips give 20 to the layer up to 50 and 0 to the next.
            chips += std::clamp(put.chips, below, level) - below;
            if (put.in && put.chips >= level)
                pot.contenders.push_back(put.player);
        }
        counted += chips;
        pot.chips = chips.value();
        built.push_back(std::move(pot));
        below = level;
    }
    // Without a level there is still one pot, with no contenders, so that front() below exists.
    if (built.empty())
        built.push_back({});
    // Folded chips above the last level, and whatever the stated pots differ by.
    built.front().chips = (Chips(built.front().chips) + Chips(ledger.pot()) - counted).value();
    return built;
}

namespace {

// A share of a pot: the place in the ranking that takes it and its chips.
struct Share {
    std::size_t group = 0;
    std::size_t place = 0;
    std::int64_t chips = 0;
};

// Per pot, its shares: the members of the first group that contested it, the first of them
// also taking the odd chips.
std::vector<std::vector<Share>> awarded(const std::vector<Pot>& pots, const Ranking& ranking)
{
    std::vector<std::vector<Share>> awards;
    for (const Pot& pot : pots) {
        std::vector<Share> taken;
        // Stops at the first group with a contender. With ranking {A}, {B, C}, A alone takes a pot
        // all three contest, and a side pot between B and C is split by them.
        for (std::size_t group = 0; group < ranking.size() && taken.empty(); ++group)
            for (std::size_t place = 0; place < ranking[group].size(); ++place)
                if (std::ranges::find(pot.contenders, ranking[group][place]) != pot.contenders.end())
                    taken.push_back({group, place, 0});
        const auto n = std::int64_t(taken.size());
        // 101 chips for two give 51 and 50. When nobody was ranked for the pot, n is 0 and the
        // loop never reaches the division.
        for (std::size_t i = 0; i < taken.size(); ++i)
            taken[i].chips = pot.chips / n + (i == 0 ? pot.chips % n : 0);
        awards.push_back(std::move(taken));
    }
    return awards;
}

} // namespace

std::vector<std::vector<SpotReplayStore::WinnerPlan>> shares(const std::vector<Pot>& pots, const Ranking& ranking)
{
    std::vector<std::vector<SpotReplayStore::WinnerPlan>> shared;
    for (const std::vector<Share>& pot : awarded(pots, ranking)) {
        std::vector<SpotReplayStore::WinnerPlan> taken;
        for (const Share& share : pot)
            taken.push_back({ranking[share.group][share.place], share.chips});
        shared.push_back(std::move(taken));
    }
    return shared;
}

namespace {

// The players and the chips still to be found among the pots from the one at `at` on.
using Owed = std::vector<std::pair<std::string, std::int64_t>>;

// A way of sharing the pots from `at` on that pays exactly what is owed: per pot its winners,
// the one taking the odd chips first. Gives up after `budget` tries.
bool shareOut(const std::vector<Pot>& pots, std::size_t at, Owed& owed, std::vector<std::vector<std::string>>& found,
              int& budget)
{
    if (--budget < 0)
        return false;
    if (at == pots.size())
        return std::ranges::all_of(owed, [](const auto& entry) { return entry.second == 0; });
    const Pot& pot = pots[at];
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < owed.size(); ++i)
        if (owed[i].second > 0 && std::ranges::find(pot.contenders, owed[i].first) != pot.contenders.end())
            open.push_back(i);
    // Every subset of the open players, the empty one last: a pot nobody won.
    const std::size_t subsets = std::size_t(1) << open.size();
    // Starts with the full set, so a split among all open players is tried first. After 0 the
    // unsigned mask wraps to its maximum, mask + 1 is 0 and the loop ends.
    for (std::size_t mask = subsets - 1; mask + 1 > 0; --mask) {
        std::vector<std::size_t> group;
        for (std::size_t bit = 0; bit < open.size(); ++bit)
            if (mask & (std::size_t(1) << bit))
                group.push_back(open[bit]);
        if (group.empty()) {
            found.push_back({});
            if (shareOut(pots, at + 1, owed, found, budget))
                return true;
            found.pop_back();
            continue;
        }
        const auto n = std::int64_t(group.size());
        const std::int64_t share = pot.chips / n;
        const std::int64_t odd = pot.chips % n;
        // Without odd chips one try is enough. Otherwise each member is tried as their taker: for
        // 101 chips with A owed 50 and B owed 51, A first would overdraw A, while B first fits.
        for (std::size_t first = 0; first < (odd == 0 ? 1 : group.size()); ++first) {
            std::vector<std::string> names{owed[group[first]].first};
            for (std::size_t i = 0; i < group.size(); ++i)
                if (i != first)
                    names.push_back(owed[group[i]].first);
            for (std::size_t i = 0; i < group.size(); ++i)
                owed[group[i]].second -= share + (i == first ? odd : 0);
            if (std::ranges::all_of(group, [&owed](std::size_t i) { return owed[i].second >= 0; })) {
                found.push_back(std::move(names));
                if (shareOut(pots, at + 1, owed, found, budget))
                    return true;
                found.pop_back();
            }
            // Restores the debts for the next try; a success returns earlier and leaves them paid
            // off.
            for (std::size_t i = 0; i < group.size(); ++i)
                owed[group[i]].second += share + (i == first ? odd : 0);
            if (budget < 0)
                return false;
        }
    }
    return false;
}

} // namespace

// Reads a ranking back from the winners' amounts. There is none without winners, when no sharing
// of the pots pays exactly those amounts, or when the search runs out of tries. A player listed
// twice is owed the sum.
std::optional<Ranking> ranking(const Plan& plan)
{
    if (plan.winners.empty())
        return std::nullopt;
    Owed owed;
    for (const SpotReplayStore::WinnerPlan& winner : plan.winners) {
        const auto known = std::ranges::find(owed, winner.playerID, &Owed::value_type::first);
        if (known == owed.end())
            owed.emplace_back(winner.playerID, winner.amountChips);
        else
            known->second = (Chips(known->second) + Chips(winner.amountChips)).value();
    }
    const std::vector<Pot> all = pots(plan);
    std::vector<std::vector<std::string>> perPot;
    int budget = 1000;
    if (!shareOut(all, 0, owed, perPot, budget))
        return std::nullopt;
    // A pot's winners are a new group unless an earlier group, met in this pot, is exactly them.
    Ranking read;
    for (std::size_t at = 0; at < all.size(); ++at) {
        const std::vector<std::string>& won = perPot[at];
        if (won.empty())
            continue;
        // If A wins both the main and the side pot, the side pot adds no second group; if B wins
        // the side pot, {B} follows {A}. The comparison minds the order, since the first member
        // takes the odd chips.
        const auto covered = std::ranges::any_of(read, [&](const std::vector<std::string>& group) {
            std::vector<std::string> met;
            for (const std::string& player : group)
                if (std::ranges::find(all[at].contenders, player) != all[at].contenders.end())
                    met.push_back(player);
            return met == won;
        });
        if (!covered)
            read.push_back(won);
    }
    return read;
}

// When the amounts cannot be explained, all winners form one group, which keeps who won but not
// who ranked ahead of whom.
Ranking currentRanking(const Plan& plan)
{
    if (std::optional<Ranking> read = ranking(plan))
        return *read;
    std::vector<std::string> all;
    for (const SpotReplayStore::WinnerPlan& winner : plan.winners)
        all.push_back(winner.playerID);
    return all.empty() ? Ranking{} : Ranking{all};
}

// Sets the cards, then replaces the winners with ones worked out anew from pots(). A player absent
// from shown keeps the shown cards, while an empty list clears them. Hole cards change only when
// heroCards is given, and only for the first Hero.
Plan ranked(const Plan& plan, const Ranking& ranking, const ShownCards& shown,
            const std::optional<std::vector<std::string>>& heroCards)
{
    Plan hand = seeded(plan);
    bool heroSeen = false;
    for (PlayerPlan& player : hand.players) {
        if (const auto cards = shown.find(player.playerID); cards != shown.end())
            player.shownCards = cards->second;
        if (player.isHero && !heroSeen) {
            heroSeen = true;
            if (heroCards)
                player.holeCards = *heroCards;
        }
    }
    // Unknown IDs, and groups left empty without them, are dropped first, so every place that can
    // take chips is a player of the hand.
    Ranking known;
    for (const std::vector<std::string>& group : ranking) {
        std::vector<std::string> players;
        for (const std::string& player : group)
            if (std::ranges::find(hand.players, player, &PlayerPlan::playerID) != hand.players.end())
                players.push_back(player);
        if (!players.empty())
            known.push_back(std::move(players));
    }
    hand.winners.clear();
    // One winner per place in the ranking, with what that place took over all pots.
    std::map<std::pair<std::size_t, std::size_t>, Chips> won;
    // Summed by place: A taking 170 and 100 becomes one winner with 270.
    for (const std::vector<Share>& pot : awarded(pots(hand), known))
        for (const Share& share : pot)
            won[{share.group, share.place}] += share.chips;
    for (std::size_t group = 0; group < known.size(); ++group)
        for (std::size_t place = 0; place < known[group].size(); ++place)
            if (const auto chips = won.find({group, place}); chips != won.end() && chips->second > Chips(0))
                hand.winners.push_back({known[group][place], chips->second.value()});
    return hand;
}

// Treats the winners as one tied group, splitting each pot among those of them who contest it.
Plan rebuild(const Plan& plan, const std::vector<std::string>& winners, const ShownCards& shown,
             const std::optional<std::vector<std::string>>& heroCards)
{
    return ranked(plan, winners.empty() ? Ranking{} : Ranking{winners}, shown, heroCards);
}

// Drops empty card slots, then stores the rest as the Hero's hole cards and, if shown, as the
// shown cards. Not showing passes an empty list, which clears cards shown earlier.
Plan finish(const Plan& plan, const Ranking& ranking, const std::vector<std::string>& heroCards, bool heroShowed)
{
    std::vector<std::string> cards;
    for (const std::string& card : heroCards)
        if (!card.empty())
            cards.push_back(card);
    const PlayerPlan* hero = heroOf(plan);
    if (!hero)
        return ranked(plan, ranking, {}, cards);
    const ShownCards shown{{hero->playerID, heroShowed ? cards : std::vector<std::string>{}}};
    return ranked(plan, ranking, shown, cards);
}

// Everyone still in but the Hero, and empty before the Showdown stage. A player left alone by
// folds is listed too.
std::vector<std::string> contenders(const Plan& plan)
{
    const State now = state(plan);
    const Stage::Showdown* showdown = now.stage.showdown();
    if (!showdown)
        return {};
    const PlayerPlan* hero = heroOf(plan);
    std::vector<std::string> villains;
    for (const std::string& player : showdown->contenders)
        if (!hero || player != hero->playerID)
            villains.push_back(player);
    return villains;
}

// False before the showdown or for a Hero who folded. With hole cards recorded, the shown cards
// decide; without them the Hero counts as having shown unless folds ended the hand.
bool heroShowed(const Plan& plan)
{
    const PlayerPlan* hero = heroOf(plan);
    if (!hero)
        return false;
    const State now = state(plan);
    const Stage::Showdown* showdown = now.stage.showdown();
    if (!showdown || std::ranges::find(showdown->contenders, hero->playerID) == showdown->contenders.end())
        return false;
    if (!hero->holeCards.empty())
        return !hero->shownCards.empty();
    return !showdown->foldedOut;
}

} // namespace corvane::HandEntryEngine
