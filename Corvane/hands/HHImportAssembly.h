#pragma once

#include "Corvane/hands/HandPositions.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The dates of the import texts: always in UTC, with English month names, whatever the
// process's time zone and locale.
namespace ImportDates {

std::string clock(std::chrono::sys_seconds time);    // "23:30"
std::string isoDay(std::chrono::sys_seconds time);   // "2024-03-05"
std::string shortDay(std::chrono::sys_seconds time); // "Mar 5"

} // namespace ImportDates

// Parsed hands turned into what the library stores: the replay plan of a hand, and the plan of
// the spot an imported hand becomes, with its name. Pure functions of their inputs, safe on any
// thread.
namespace HHImportAssembly {

// Two distinct valid cards as their holding, higher card first ("As", "Kd"); anything else as
// given.
std::vector<std::string> heroCardTexts(const std::vector<std::string>& cards);

// The street the board reached: fewer than three cards preflop, three the flop, four the turn,
// five or more the river.
HHStreet finalStreet(const ParsedHand& hand);
// Preflop, then the flop when it has three cards, the turn and the river when dealt.
std::vector<HHStreet> streetsPresent(const ParsedHand& hand);
// The board showing on the street: none preflop, the flop, the flop and turn, the whole board.
std::vector<std::string> boardSlice(const ParsedHand& hand, HHStreet through);
// The pot as each present street opens, worked out by the chip ledger from the actions.
std::map<HHStreet, std::int64_t> streetPots(const ParsedHand& hand);
// The hand's ante, or, when the header states none, the largest ante the actions post.
std::int64_t anteChips(const ParsedHand& hand);
// The ante the big blind posts when he is the only one to post an ante: the whole table's ante,
// paid by him alone; none when anybody else posts one, nobody does or no player sits in "BB".
std::optional<std::int64_t> bigBlindAnte(const ParsedHand& hand, const SpotReplayStore::Plan& plan);
// The replay of the hand; none for a hand without seats.
std::optional<SpotReplayStore::Plan> replayPlan(const ParsedHand& hand);

// The spot an imported hand becomes.
struct SpotPlan {
    std::string name;
    std::vector<std::string> boardSlots; // the board, then "" up to five slots
    std::int64_t villainSlotCount = 0;   // at most 3
    std::vector<std::string> seatedVillainNames;
    std::int64_t overflowCount = 0;
    std::string sourceFileName;
    std::string handID;
    std::string gameTitle;
    std::string gameKindRaw; // "cash" or "tournament"
    std::chrono::sys_seconds handDate{};
    std::chrono::sys_seconds importedAt{};
    bool heroPresent = true;
    std::optional<SpotReplayStore::Plan> replay;

    bool operator==(const SpotPlan&) const = default;
};

// The plan of the spot a new hand becomes, with the hand's file from the source-file map or
// else the default file name. Reads only its inputs, so it runs off the GUI thread.
SpotPlan spotPlan(const ParsedHand& hand, const std::map<std::string, std::string>& sourceFiles,
                  const std::string& defaultFileName, std::chrono::sys_seconds importedAt);

// "AsKd · river · $0.50/1.00", "flop · NO $15".
std::string defaultName(const ParsedHand& hand);
// "AsKd · river · 23:30", every part present even when empty.
std::string clockName(const ParsedHand& hand);
// The seats of the players still in when the last board card came, deepest first.
std::vector<ParsedSeat> villains(const ParsedHand& hand);
// The name on the Hero seat; none when no seat has its number.
std::optional<std::string> heroName(const ParsedHand& hand);
// The street of the player's first fold; none when the player never folds.
std::optional<HHStreet> foldStreet(const std::string& player, const ParsedHand& hand);
// The initials of the first two words that are no "$" amount and the last "$" word: "BH $15".
std::string tournamentStakes(const std::string& gameTitle);

} // namespace HHImportAssembly

} // namespace corvane
