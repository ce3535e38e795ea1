/*
 * Keeps a played hand as one flat struct of amounts, texts and positions plus three lists, with a
 * model class that reads and writes it field by field. The cursor is spread over cursorStreetRaw
 * and cursorAction, and their setters do not compare the two, so code that moves the cursor has to
 * keep both in step. The setters also take any text or number as it comes, which leaves the
 * checking to whoever reads the fields.
 */
#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// Only shared pointers to these are named here; code that uses a player, street or winner includes
// its header.
class ReplayPlayer;
class ReplayStreet;
class ReplayWinner;

struct SpotReplayData {
    // Despite the names, the amounts count units of moneyUnitRaw, so they are chips only while
    // that text says so.
    std::int64_t smallBlindChips = 0;
    std::int64_t bigBlindChips = 0;
    std::int64_t anteChips = 0;
    // Held as text and not as an enum value, so a text that a reader does not know can still be
    // stored unchanged.
    std::string anteFormatRaw = "perPlayer";
    std::string moneyUnitRaw = "chips";
    std::string tableID;
    std::string tournamentNumber;
    // A street name, or empty for no cursor.
    std::string cursorStreetRaw;
    std::int64_t level = 0;
    // A position over the actions of all streets in street order; -1 for none.
    std::int64_t cursorAction = -1;
    // 0 until worked out.
    std::int64_t finalPotChips = 0;
    ToMany<ReplayPlayer> players;
    ToMany<ReplayStreet> streets;
    ToMany<ReplayWinner> winners;
};

// The hand played at a spot, kept for replaying: blinds, ante, money unit, source,
// level, cursor and final pot, with its players, streets and winners, which are deleted
// with it. Every amount is a whole number in the money unit. ReplayFields reads the raw
// fields.
class SpotReplay final : public PersistentModel<SpotReplay, SpotReplayData> {
public:
    using Players = std::optional<std::vector<std::shared_ptr<ReplayPlayer>>>;
    using Streets = std::optional<std::vector<std::shared_ptr<ReplayStreet>>>;
    using Winners = std::optional<std::vector<std::shared_ptr<ReplayWinner>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    SpotReplay(std::int64_t smallBlindChips, std::int64_t bigBlindChips, std::int64_t anteChips,
               std::string anteFormatRaw, std::string moneyUnitRaw, std::string tableID, std::string tournamentNumber,
               std::string cursorStreetRaw, std::int64_t level, std::int64_t cursorAction, std::int64_t finalPotChips);

    // A field of SpotReplayData belongs to the schema only if the definition of this function
    // lists it.
    static const EntitySchema& entity();

    std::int64_t smallBlindChips() const { return read(&SpotReplayData::smallBlindChips); }
    void setSmallBlindChips(std::int64_t smallBlindChips) { write(&SpotReplayData::smallBlindChips, smallBlindChips); }
    std::int64_t bigBlindChips() const { return read(&SpotReplayData::bigBlindChips); }
    void setBigBlindChips(std::int64_t bigBlindChips) { write(&SpotReplayData::bigBlindChips, bigBlindChips); }
    std::int64_t anteChips() const { return read(&SpotReplayData::anteChips); }
    void setAnteChips(std::int64_t anteChips) { write(&SpotReplayData::anteChips, anteChips); }
    const std::string& anteFormatRaw() const { return read(&SpotReplayData::anteFormatRaw); }
    void setAnteFormatRaw(std::string anteFormatRaw)
    {
        write(&SpotReplayData::anteFormatRaw, std::move(anteFormatRaw));
    }
    const std::string& moneyUnitRaw() const { return read(&SpotReplayData::moneyUnitRaw); }
    void setMoneyUnitRaw(std::string moneyUnitRaw) { write(&SpotReplayData::moneyUnitRaw, std::move(moneyUnitRaw)); }
    const std::string& tableID() const { return read(&SpotReplayData::tableID); }
    void setTableID(std::string tableID) { write(&SpotReplayData::tableID, std::move(tableID)); }
    const std::string& tournamentNumber() const { return read(&SpotReplayData::tournamentNumber); }
    void setTournamentNumber(std::string tournamentNumber)
    {
        write(&SpotReplayData::tournamentNumber, std::move(tournamentNumber));
    }
    const std::string& cursorStreetRaw() const { return read(&SpotReplayData::cursorStreetRaw); }
    void setCursorStreetRaw(std::string cursorStreetRaw)
    {
        write(&SpotReplayData::cursorStreetRaw, std::move(cursorStreetRaw));
    }
    std::int64_t level() const { return read(&SpotReplayData::level); }
    void setLevel(std::int64_t level) { write(&SpotReplayData::level, level); }
    // Test for -1 before using the result as an index.
    std::int64_t cursorAction() const { return read(&SpotReplayData::cursorAction); }
    void setCursorAction(std::int64_t cursorAction) { write(&SpotReplayData::cursorAction, cursorAction); }
    // As 0 stands for a pot not yet worked out, a true pot of 0 could not be told apart from it.
    std::int64_t finalPotChips() const { return read(&SpotReplayData::finalPotChips); }
    void setFinalPotChips(std::int64_t finalPotChips) { write(&SpotReplayData::finalPotChips, finalPotChips); }
    // An empty optional and an empty list are different results, so look for a value before going
    // through the players. Streets and winners work the same way.
    const Players& players() const { return read(&SpotReplayData::players); }
    // Replaces the whole list. The getter gives const access, so adding one player means copying
    // the current list, extending the copy and passing it back.
    void setPlayers(Players players) { write(&SpotReplayData::players, std::move(players)); }
    const Streets& streets() const { return read(&SpotReplayData::streets); }
    void setStreets(Streets streets) { write(&SpotReplayData::streets, std::move(streets)); }
    const Winners& winners() const { return read(&SpotReplayData::winners); }
    void setWinners(Winners winners) { write(&SpotReplayData::winners, std::move(winners)); }
};

} // namespace corvane
