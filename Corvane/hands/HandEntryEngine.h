#pragma once

#include "Corvane/hands/HandLedger.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/handhistory/HHEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A hand entered by hand, answered from its replay plan alone: whose turn it is and what he may
// choose, which street is dealt next, or that the showdown is reached; and the plans that a move,
// a take-back, a dealt street, shown cards or winners make of it. Nothing is kept between calls:
// every answer replays the plan through the chip ledger, so it holds after an undo or a reopened
// spot alike. Pure functions on values; nothing fails, and what does not apply leaves the plan as
// it was.
namespace corvane::HandEntryEngine {

using SpotReplayStore::Plan;

// The five board slots in order: a card text, "" for an empty slot, "?" for the Unknown card.
using BoardTexts = std::vector<std::string>;

// The betting reached by replaying a plan, at its last street entry.
struct Walk {
    HHStreet street = HHStreet::preflop;
    // The street's stated pot.
    std::int64_t potAtStart = 0;
    // Put in on the street by calls, bets and raises.
    std::int64_t voluntary = 0;
    // Who has not folded, in plan order.
    std::vector<std::string> alive;
    // Over the hand, antes included.
    std::map<std::string, std::int64_t> totalCommitted;
    std::map<std::string, std::int64_t> streetCommitted;
    // Chips left, never below 0.
    std::map<std::string, std::int64_t> behind;
    // The highest street commitment; 0 when nobody has put chips in.
    std::int64_t level = 0;
    // Who still has to act in this betting round, in acting order.
    std::vector<std::string> queue;
    std::int64_t pot = 0;

    bool operator==(const Walk&) const = default;
};

// The player to act and the amounts open to him.
struct Seat {
    std::string playerID;
    // His position name; his ID when the plan lists no such player.
    std::string position;
    // Never more than remaining.
    std::int64_t toCall = 0;
    std::int64_t remaining = 0;
    // All in: remaining plus his street commitment.
    std::int64_t maxTo = 0;
    // One chip above the level, at most maxTo: there is no minimum raise size.
    std::int64_t minTo = 0;
    std::int64_t defaultRaiseTo = 0;
    // His all-in total stands above the level.
    bool canRaise = false;

    bool operator==(const Seat&) const = default;
};

// Where the hand stands.
struct Stage {
    struct Acting {
        Seat seat;
        bool operator==(const Acting&) const = default;
    };
    // The betting round is closed and this street is dealt next.
    struct Board {
        HHStreet street = HHStreet::flop;
        bool operator==(const Board&) const = default;
    };
    // The hand is over; foldedOut when at most one player is left.
    struct Showdown {
        std::vector<std::string> contenders;
        bool foldedOut = false;
        bool operator==(const Showdown&) const = default;
    };

    std::variant<Acting, Board, Showdown> value = Showdown{};

    // The seat to act while a player is to act.
    const Seat* acting() const;
    // The street to deal while one is due.
    std::optional<HHStreet> board() const;
    const Showdown* showdown() const;

    bool operator==(const Stage&) const = default;
};

struct State {
    Stage stage;
    // The betting pot while the hand runs; at the showdown the settled pot.
    std::int64_t pot = 0;
    std::vector<std::string> alive;
    // The plan holds a street entry.
    bool canUndo = false;

    bool operator==(const State&) const = default;
};

// The user's choice in the action bar.
struct Move {
    enum class Kind : std::uint8_t { raiseTo, fold, checkOrCall, allIn };
    Kind kind = Kind::fold;
    // The street total of raiseTo.
    std::int64_t chips = 0;

    static Move raiseTo(std::int64_t chips) { return {Kind::raiseTo, chips}; }
    static Move fold() { return {Kind::fold, 0}; }
    static Move checkOrCall() { return {Kind::checkOrCall, 0}; }
    static Move allIn() { return {Kind::allIn, 0}; }

    bool operator==(const Move&) const = default;
};

// The position names in the acting order of the street for a table of that many players: the
// preflop order preflop, the postflop order (from the small blind round to the button) after;
// empty outside 2 to 9 players.
std::vector<std::string> actingLabels(HHStreet street, int players);

State state(const Plan& plan);
Walk walk(const Plan& plan);
// The state as the price readers take it; state is the one every caller passes.
using StateOf = std::function<State(const Plan&)>;

// The move added for the player to act; the plan as it was when nobody is to act.
Plan record(const Move& move, const Plan& plan);
// Without the last entered move, and without its street when no move of a player is left on it;
// a freshly dealt street goes as a whole. Works on the plan as given, not the seeded one.
Plan takeBack(const Plan& plan);
// The next street dealt, at the settled pot, with its board cards; the plan as it was when no
// street is due.
Plan advance(const Plan& plan, const BoardTexts& board);
// The next street dealt as soon as its board slots all hold cards (flop slots 1 to 3, turn 4,
// river 5; the Unknown card counts); the plan as it was while a slot is empty or no street is due.
Plan dealtWhenFilled(const Plan& plan, const BoardTexts& board);
// Every street entry carries the board cards known at its street; nothing else changes.
Plan withBoard(const Plan& plan, const BoardTexts& board);
// The cards of the street from the first slot on (none preflop, up to 3, 4, 5), stopping before
// the first empty slot or Unknown card.
std::vector<std::string> boardSlice(HHStreet street, const BoardTexts& board);
// The plan with the preflop street entry added when it has none.
Plan seeded(const Plan& plan);

// The preflop entry: the small and the big blind posted, each capped at the chips behind, at the
// pot of antes and blinds.
SpotReplayStore::StreetPlan preflopStreet(const Plan& plan);
// The seat of the player in the seeded plan at its walk.
Seat seat(const std::string& playerID, const Plan& plan, const Walk& walk);
// The acting order round from the player after `after` to the one before him (the whole order
// without one), keeping those who have not folded and have at least a chip behind.
std::vector<std::string> queue(const std::optional<std::string>& after, const std::vector<std::string>& order,
                               const HandLedger& ledger);
// The chips each player has left, never below 0.
std::map<std::string, std::int64_t> stacks(const std::vector<std::string>& players, const HandLedger& ledger);
// A check when nothing is to be called, else a call of toCall, all in when it is everything left.
SpotReplayStore::ActionPlan checkOrCall(const Seat& seat);
// A raise to the total, held at maxTo: a bet of the chips added when nobody has bet, a check or
// call when the level already reaches it; all in when the total reaches maxTo.
SpotReplayStore::ActionPlan raise(std::int64_t to, const Seat& seat, const Walk& walk);

// Showdown cards and winners.
//
// Map of player ID to the cards he showed.
using ShownCards = std::map<std::string, std::vector<std::string>>;

// One pot of the settled hand and the players still in it, in plan order.
struct Pot {
    std::int64_t chips = 0;
    std::vector<std::string> contenders;

    bool operator==(const Pot&) const = default;
};

// The main pot, then each side pot, built from what every player bet and kept (uncalled chips
// returned): each level that a player still in the hand went all in at closes a pot holding
// every player's chips up to that level, folded players' included, contested by those who put
// in at least as much. Antes, and whatever the stated street pots hold beyond the bets, go to
// the main pot. Empty for a plan without street entries.
std::vector<Pot> pots(const Plan& plan);

// Who won, best hands first: each pot goes to the players of the first group that contested it,
// shared among them, so a winner takes only the pots he was in.
using Ranking = std::vector<std::vector<std::string>>;

// Per pot, the shares its winners take: pot ÷ n whole chips each, the first of the group also
// the remainder; none for a pot that no group contested. One listed twice takes two shares.
std::vector<std::vector<SpotReplayStore::WinnerPlan>> shares(const std::vector<Pot>& pots, const Ranking& ranking);
// The ranking that gives the plan's winners the chips they hold, read back pot by pot; none
// when no sharing of the pots gives exactly those amounts (an imported hand's collected chips
// after a rake, say) or the plan has no winners.
std::optional<Ranking> ranking(const Plan& plan);

// The seeded plan with the shown cards of the players in the map, Hero's hole cards when given,
// and the pots shared by the ranking; the plan's winners are the players who won chips, in the
// ranking's order, each with everything he won. Players who are no player of the plan are
// dropped.
Plan ranked(const Plan& plan, const Ranking& ranking, const ShownCards& shown,
            const std::optional<std::vector<std::string>>& heroCards);
// The ranking of a single group: the winners share every pot they contested, in their order.
Plan rebuild(const Plan& plan, const std::vector<std::string>& winners, const ShownCards& shown,
             const std::optional<std::vector<std::string>>& heroCards);
// Hero's cards (empty texts dropped) as his hole cards, shown or mucked, and the pots shared.
Plan finish(const Plan& plan, const Ranking& ranking, const std::vector<std::string>& heroCards, bool heroShowed);
// The ranking of the plan's winners as they stand: read back from their chips, else one group
// of them all.
Ranking currentRanking(const Plan& plan);
// The villains still in the hand at the showdown, in plan order; empty before it.
std::vector<std::string> contenders(const Plan& plan);
// Whether the plan has Hero turn his cards over at the showdown: with hole cards, when he has
// shown cards; without, when the hand was not folded out to him.
bool heroShowed(const Plan& plan);

} // namespace corvane::HandEntryEngine
