#pragma once

#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayVerb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class PlayedHandSession;
class PlayedHandStore;
class SpotModel;
class SpotReplay;

} // namespace corvane

// The played hand of a spot as one plain value, and its stored form: reading a stored replay
// into a plan, attaching a plan to a spot, clearing the stored cursor, who pays the antes, and
// the final pots of replays stored without one. Amounts are whole numbers in the hand's money
// unit; cards are two-character card texts. Everything runs on the GUI thread.
namespace corvane::SpotReplayStore {

// A seated player of the plan holds exactly what its stored record holds.
using PlayerPlan = ReplayPlayerData;

struct ActionPlan {
    std::string playerID;
    ReplayVerb verb = ReplayVerb::fold;
    // A call, bet or post: its amount; a raise: the total it goes to on this street.
    std::int64_t amountChips = 0;
    bool isAllIn = false;

    bool operator==(const ActionPlan&) const = default;
};

struct StreetPlan {
    HHStreet street = HHStreet::preflop;
    // The board showing on this street: none preflop, then three, four, five cards.
    std::vector<std::string> boardSlice;
    // The pot as the street opens.
    std::int64_t potChips = 0;
    std::vector<ActionPlan> actions;

    bool operator==(const StreetPlan&) const = default;
};

struct WinnerPlan {
    std::string playerID;
    std::int64_t amountChips = 0;

    bool operator==(const WinnerPlan&) const = default;
};

struct Plan {
    std::int64_t smallBlindChips = 0;
    std::int64_t bigBlindChips = 0;
    // Paid by every player under perPlayer, by the big blind alone under bigBlind.
    std::int64_t anteChips = 0;
    HHAnteFormat anteFormat = HHAnteFormat::perPlayer;
    HHMoneyUnit moneyUnit = HHMoneyUnit::chips;
    std::string tableID;
    // Empty for a cash game; the key of the tournament's summary and of player aliases.
    std::string tournamentNumber;
    std::optional<HHStreet> cursorStreet;
    // The cursor's action as a position over the actions of all streets.
    std::optional<std::int64_t> cursorAction;
    std::int64_t level = 0;
    // In seat order.
    std::vector<PlayerPlan> players;
    // In street order, preflop first.
    std::vector<StreetPlan> streets;
    std::vector<WinnerPlan> winners;

    bool operator==(const Plan&) const = default;
};

// Reads a stored replay. Never fails: unknown texts read as perPlayer, chips, no cursor,
// preflop and fold, and a missing list as an empty one. Players come by seat, streets in
// street order (unknown names last, by name), actions by orderIndex, winners by player then
// amount, each sort stable.
Plan plan(const SpotReplay& replay);

// The pot of the chip ledger once the whole plan is settled; none when it is not computable
// (a negative amount, or a pot beyond 64 bits).
std::optional<std::int64_t> finalPot(const Plan& plan);
using FinalPot = std::function<std::optional<std::int64_t>(const Plan&)>;

// Writes the plan as the spot's replay, deleting the old one with its rows, and works out
// its final pot (0 for a plan without streets or whose pot is not computable). With writeNow the store saves under
// "attach replay"; an import passes it off and saves its whole batch once.
std::shared_ptr<SpotReplay> attach(const Plan& plan, SpotModel& spot, PlayedHandStore& store, bool writeNow,
                                   const FinalPot& pot = finalPot);

// The reason of an import's one save: "import 12 hands, attach 10 replays".
std::string importReason(std::int64_t hands, std::int64_t replays);

// Clears the stored cursor of the open spot's replay after a board edit made by hand, saving
// under "set replay cursor"; nothing when the spot is unsaved, missing, has no replay or no
// cursor.
void resetCursor(const PlayedHandSession& session, PlayedHandStore& store);

// Fills in the final pot of every stored replay that has streets and a final pot of 0, with
// one save and one log line; the number filled. A failed fetch fills nothing; a replay whose
// pot is not computable keeps 0 and gets a log line of its own.
std::int64_t backfillFinalPots(PlayedHandStore& store, const FinalPot& pot = finalPot);

// 0 to 3 for "preflop", "flop", "turn", "river" (exactly), 4 for any other text.
int streetIndex(std::string_view name);

// The ante each player pays, by player ID: everyone the ante (at least 0) under perPlayer,
// only the first "BB" under bigBlind; everyone else 0.
std::map<std::string, std::int64_t> antes(const Plan& plan);
// The first "BB" player, when a big-blind ante above 0 is due.
std::optional<PlayerPlan> bigBlindAntePayer(const Plan& plan);

} // namespace corvane::SpotReplayStore
