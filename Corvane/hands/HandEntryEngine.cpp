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

void keepActing(std::vector<std::string>& queue, const HandLedger& ledger)
{
    std::erase_if(queue, [&ledger](const std::string& player) { return !canAct(player, ledger); });
}

struct Replayed {
    HandLedger ledger;
    std::vector<std::string> queue;
};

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
            if (action.verb != ReplayVerb::post) {
                if (const auto mine = std::ranges::find(waiting, action.playerID); mine != waiting.end())
                    waiting.erase(mine);
                if (action.verb == ReplayVerb::bet || action.verb == ReplayVerb::raise)
                    waiting = queue(action.playerID, order, ledger);
            }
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

std::vector<std::string> actingLabels(HHStreet street, int players)
{
    if (street == HHStreet::preflop)
        return positionLabels(players);
    std::vector<std::string> order = clockwisePositionLabels(players);
    if (!order.empty())
        std::ranges::rotate(order, order.begin() + 1);
    return order;
}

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
    seat.minTo = std::min((Chips(walk.level) + Chips(1)).value(), seat.maxTo);
    // Defaults land on tenths of a big blind, on whole chips when a tenth is below one.
    const std::int64_t unit = plan.bigBlindChips <= 9 ? 1 : plan.bigBlindChips / 10;
    __extension__ using Wide = __int128;
    const Wide raw = walk.level >= 1 ? Wide(walk.level) * 5 / 2 : Wide(walk.pot) * 2 / 3;
    const Wide rounded = (raw + unit / 2) / unit * unit;
    seat.defaultRaiseTo = std::int64_t(std::clamp(rounded, Wide(seat.minTo), Wide(seat.maxTo)));
    seat.canRaise = walk.level < seat.maxTo;
    return seat;
}

State state(const Plan& plan)
{
    const Plan hand = seeded(plan);
    const Walk now = walk(hand);
    State state;
    state.alive = now.alive;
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

ActionPlan raise(std::int64_t to, const Seat& seat, const Walk& walk)
{
    const std::int64_t target = std::min(to, seat.maxTo);
    if (walk.level >= target)
        return checkOrCall(seat);
    const bool allIn = to >= seat.maxTo;
    if (walk.level > 0)
        return {seat.playerID, ReplayVerb::raise, target, allIn};
    const std::int64_t committed = read(walk.streetCommitted, seat.playerID);
    return {seat.playerID, ReplayVerb::bet, (Chips(target) - Chips(committed)).value(), allIn};
}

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

Plan takeBack(const Plan& plan)
{
    if (plan.streets.empty())
        return plan;
    Plan back = plan;
    StreetPlan last = std::move(back.streets.back());
    back.streets.pop_back();
    const auto isMove = [](const ActionPlan& action) { return action.verb != ReplayVerb::post; };
    const auto move = std::ranges::find_if(last.actions.rbegin(), last.actions.rend(), isMove);
    if (move != last.actions.rend())
        last.actions.erase(std::next(move).base());
    if (std::ranges::any_of(last.actions, isMove))
        back.streets.push_back(std::move(last));
    return back;
}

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

Plan withBoard(const Plan& plan, const BoardTexts& board)
{
    Plan dealt = plan;
    for (StreetPlan& street : dealt.streets)
        street.boardSlice = boardSlice(street.street, board);
    return dealt;
}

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

Plan rebuild(const Plan& plan, const std::vector<std::string>& winners, const ShownCards& shown,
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
    std::vector<std::string> sharing;
    for (const std::string& winner : winners)
        if (std::ranges::find(hand.players, winner, &PlayerPlan::playerID) != hand.players.end())
            sharing.push_back(winner);
    hand.winners.clear();
    const std::int64_t pot = settledPot(hand);
    const auto n = std::int64_t(sharing.size());
    for (std::size_t i = 0; i < sharing.size(); ++i)
        hand.winners.push_back({sharing[i], pot / n + (i == 0 ? pot % n : 0)});
    return hand;
}

Plan finish(const Plan& plan, const std::vector<std::string>& winners, const std::vector<std::string>& heroCards,
            bool heroShowed)
{
    std::vector<std::string> cards;
    for (const std::string& card : heroCards)
        if (!card.empty())
            cards.push_back(card);
    const PlayerPlan* hero = heroOf(plan);
    if (!hero)
        return rebuild(plan, winners, {}, cards);
    const ShownCards shown{{hero->playerID, heroShowed ? cards : std::vector<std::string>{}}};
    return rebuild(plan, winners, shown, cards);
}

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
