/*
 * Reads and writes player labels through the store. Setting and removing a label both start from
 * the rows of one source and player, then save once and announce once. A search works in two
 * steps: playerAliasMap collects the matching players by source, and hasPlayer tests a spot
 * against that map without fetching again.
 */
#include "Corvane/hands/PlayerAliases.h"

#include "Corvane/hands/PlayedHandStore.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/StoredText.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace corvane::PlayerAliases {

namespace {

PlayedHandStore::Fetched<PlayerAlias> fetchPair(const std::string& playerID, const std::string& sourceID,
                                                PlayedHandStore& store)
{
    // The store matches only the source; other players' rows are dropped here. A failed fetch also
    // gives an empty list, so a caller that writes must look at failure before it takes empty to
    // mean that no row exists.
    auto fetched = store.fetchMatching<PlayerAlias>(&PlayerAliasData::sourceID, sourceID);
    std::erase_if(fetched.records, [&](const auto& alias) { return alias->playerID() != playerID; });
    return fetched;
}

} // namespace

std::string aliasSource(const SpotModel& spot)
{
    const auto& replay = spot.replay();
    const auto& importMeta = spot.importMeta();
    // A missing replay passes an empty tournament number, while a missing import passes no file
    // name at all rather than an empty one.
    return ReplayFields::sourceKey(replay ? std::string_view(replay->tournamentNumber()) : std::string_view(),
                                   importMeta ? std::optional(importMeta->sourceFileName()) : std::nullopt);
}

std::vector<std::shared_ptr<PlayerAlias>> fetchPlayerAliases(const std::string& playerID, const std::string& sourceID,
                                                             PlayedHandStore& store)
{
    return fetchPair(playerID, sourceID, store).records;
}

std::shared_ptr<PlayerAlias> setPlayerAlias(std::string_view label, const std::string& playerID,
                                            const std::string& sourceID, PlayedHandStore& store)
{
    const std::string trimmed(StoredText::trimmed(label));
    if (trimmed.empty()) {
        removePlayerAlias(playerID, sourceID, store);
        return nullptr;
    }
    const auto found = fetchPair(playerID, sourceID, store);
    // Without this check a failed fetch would look like a pair without a row, and a second row
    // would be inserted for it.
    if (found.failure) {
        store.failures().storeFailed(StoreMessages::playerLabelNotSaved(*found.failure));
        return nullptr;
    }
    std::shared_ptr<PlayerAlias> row;
    if (found.records.empty()) {
        row = std::make_shared<PlayerAlias>(sourceID, playerID, trimmed);
        store.mainContext().insert(row);
    } else {
        row = found.records.front();
        // With three rows the last two are deleted even if the first already holds the label,
        // which is why the early return below also asks for exactly one row.
        for (auto duplicate = found.records.begin() + 1; duplicate != found.records.end(); ++duplicate)
            store.mainContext().remove(**duplicate);
        if (row->label() == trimmed && found.records.size() == 1)
            return row;
        if (row->label() != trimmed)
            row->setLabel(trimmed);
    }
    store.persist("set player alias");
    store.announceChange();
    return row;
}

void removePlayerAlias(const std::string& playerID, const std::string& sourceID, PlayedHandStore& store)
{
    const auto found = fetchPair(playerID, sourceID, store);
    // A failed read is reported, unlike a pair that simply has no rows, which ends quietly below.
    if (found.failure) {
        store.failures().storeFailed(StoreMessages::playerLabelNotRemoved(*found.failure));
        return;
    }
    if (found.records.empty())
        return;
    for (const auto& alias : found.records)
        store.mainContext().remove(*alias);
    store.persist("remove player alias");
    store.announceChange();
}

std::map<std::string, std::string> playerAliases(const std::string& sourceID, PlayedHandStore& store)
{
    if (sourceID.empty())
        return {};
    return ReplayFields::playerLabels(store.fetchMatching<PlayerAlias>(&PlayerAliasData::sourceID, sourceID).records,
                                      sourceID);
}

SearchMap playerAliasMap(const std::string& text, PlayedHandStore& store)
{
    SearchMap map;
    if (text.empty())
        return map;
    const QString wanted = QString::fromStdString(text);
    // Only the label is lower-cased, so the text has to arrive in lower case: "ann" finds
    // "Joanne", but "Ann" finds nothing. QString lower-cases letters beyond ASCII as well.
    for (const auto& alias : store.fetchOrEmpty<PlayerAlias>())
        if (QString::fromStdString(alias->label()).toLower().contains(wanted))
            map[alias->sourceID()].insert(alias->playerID());
    return map;
}

bool hasPlayer(const SpotModel& spot, const SearchMap& sourceSets)
{
    if (sourceSets.empty() || spot.isDraft() || !spot.replay())
        return false;
    // The same player ID under another source does not count, since labels belong to a source and
    // ID together.
    const auto players = sourceSets.find(aliasSource(spot));
    if (players == sourceSets.end())
        return false;
    const auto& stored = spot.replay()->players();
    // The player list is optional, so it is tested before the walk.
    return stored && std::ranges::any_of(
                         *stored, [&](const auto& player) { return players->second.contains(player->playerID()); });
}

} // namespace corvane::PlayerAliases
