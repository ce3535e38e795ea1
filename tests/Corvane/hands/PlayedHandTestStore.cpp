/*
 * Backs the hand tests with a real library while letting them inject failures and count traffic.
 * Fetches and saves pass through to the main context unless a test has switched on a failure, and
 * counters and logs record what was asked. The free functions build spots and plans to fill such a
 * store.
 */
#include "tests/Corvane/hands/PlayedHandTestStore.h"

#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"

#include <chrono>
#include <sqlite3.h>

namespace corvane::handtest {

TestStore::TestStore(const std::optional<std::filesystem::path>& file)
    : mContainer(PersistenceController::container(!file, file))
{
    mCounter = changed().connect([this] { ++announcements; });
}

ModelContext& TestStore::mainContext()
{
    return mContainer->mainContext();
}

PlayedHandStore::Records TestStore::fetchAll(const EntitySchema& entity)
{
    // Thrown before the counter moves, so a failed fetch is not counted.
    if (failingFetches.contains(std::string(entity.name())))
        throw StoreError(SQLITE_IOERR, "disk I/O error");
    ++wholeFetches;
    return mainContext().fetch(entity);
}

PlayedHandStore::Records TestStore::fetchSome(const EntitySchema& entity, const Read& read)
{
    if (failingFetches.contains(std::string(entity.name())))
        throw StoreError(SQLITE_IOERR, "disk I/O error");
    ++keyedFetches;
    return read(mainContext());
}

bool TestStore::persist(const std::string& reason)
{
    // Logged before the failure check, so refused saves show up too. A refused save leaves the
    // pending changes in the context; nothing is rolled back here.
    persistReasons.push_back(reason);
    if (failSaves)
        return false;
    mainContext().save();
    return true;
}

std::shared_ptr<SpotModel> TestStore::spotModel(const Uuid& id)
{
    ++spotLookups;
    // Reads the context directly, so a lookup changes neither fetch counter and ignores
    // failingFetches.
    for (const auto& spot : mainContext().fetch<SpotModel>())
        if (spot->id() == id)
            return spot;
    return nullptr;
}

std::shared_ptr<SpotModel> storedSpot(TestStore& store, const std::optional<SpotReplayStore::Plan>& plan,
                                      const std::optional<std::string>& fileName)
{
    const auto now = std::chrono::system_clock::now();
    auto spot = RecordCreation::firstWriteSpot(now);
    if (fileName)
        spot->setImportMeta(std::make_shared<SpotImportMeta>(*fileName, "RC1", "Hold'em", "tournament", now, now));
    store.mainContext().insert(spot);
    if (plan)
        SpotReplayStore::attach(*plan, *spot, store, false);
    // Saves through the context rather than persist(), so this save adds no reason and goes ahead
    // even when failSaves is set.
    store.mainContext().save();
    return spot;
}

SpotReplayStore::Plan planWithPlayers(const std::string& tournamentNumber, const std::vector<std::string>& ids)
{
    SpotReplayStore::Plan plan;
    plan.tournamentNumber = tournamentNumber;
    // Seats count from 1: ids {"a", "b"} take seats 1 and 2, with 1000 each.
    for (std::size_t i = 0; i < ids.size(); ++i)
        plan.players.push_back({ids[i], std::int64_t(i + 1), "", 1000, false, {}, {}});
    return plan;
}

} // namespace corvane::handtest
