/*
 * Fills a replay record from its blinds, ante, texts, cursor and pot, and describes the record to
 * the store. Only plain values pass through the constructor; players, streets and winners are set
 * afterwards through their own setters. entity() registers the eleven values by name and the three
 * lists as to-many relationships.
 */
#include "CorvanePersistence/library/SpotReplay.h"

#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

// Three integers, five texts and three more integers stand side by side, so two swapped arguments
// of one type still compile. The order to keep is small blind, big blind, ante at the front and
// level, cursor action, final pot at the end.
SpotReplay::SpotReplay(std::int64_t smallBlindChips, std::int64_t bigBlindChips, std::int64_t anteChips,
                       std::string anteFormatRaw, std::string moneyUnitRaw, std::string tableID,
                       std::string tournamentNumber, std::string cursorStreetRaw, std::int64_t level,
                       std::int64_t cursorAction, std::int64_t finalPotChips)
{
    setSmallBlindChips(smallBlindChips);
    setBigBlindChips(bigBlindChips);
    setAnteChips(anteChips);
    setAnteFormatRaw(std::move(anteFormatRaw));
    setMoneyUnitRaw(std::move(moneyUnitRaw));
    setTableID(std::move(tableID));
    setTournamentNumber(std::move(tournamentNumber));
    setCursorStreetRaw(std::move(cursorStreetRaw));
    setLevel(level);
    setCursorAction(cursorAction);
    setFinalPotChips(finalPotChips);
}

const EntitySchema& SpotReplay::entity()
{
    using D = SpotReplayData;
    // Built on the first call and reused. Cascade on all three lists means that deleting a replay
    // deletes its players, streets and winners too.
    static const EntitySchema schema = EntityBuilder<SpotReplay>("SpotReplay")
                                           .attribute("smallBlindChips", &D::smallBlindChips)
                                           .attribute("bigBlindChips", &D::bigBlindChips)
                                           .attribute("anteChips", &D::anteChips)
                                           .attribute("anteFormatRaw", &D::anteFormatRaw)
                                           .attribute("moneyUnitRaw", &D::moneyUnitRaw)
                                           .attribute("tableID", &D::tableID)
                                           .attribute("tournamentNumber", &D::tournamentNumber)
                                           .attribute("cursorStreetRaw", &D::cursorStreetRaw)
                                           .attribute("level", &D::level)
                                           .attribute("cursorAction", &D::cursorAction)
                                           .attribute("finalPotChips", &D::finalPotChips)
                                           .toMany("players", &D::players, DeleteRule::cascade)
                                           .toMany("streets", &D::streets, DeleteRule::cascade)
                                           .toMany("winners", &D::winners, DeleteRule::cascade)
                                           .build();
    return schema;
}

} // namespace corvane
