/*
 * An exception derived from std::exception becomes an empty record list plus a failure, so the
 * typed fetches built on this report errors as data.
 */
#include "Corvane/hands/PlayedHandStore.h"

#include "Corvane/app/StoreCalls.h"
#include "CorvanePersistence/store/PersistentRecord.h"

namespace corvane {

PlayedHandStore::Fetched<PersistentRecord> PlayedHandStore::fetchRecords(const EntitySchema& entity, const Read& read)
{
    try {
        return {read ? fetchSome(entity, read) : fetchAll(entity), std::nullopt};
    } catch (const std::exception& error) {
        return {{}, storeFailure(error)};
    }
}

} // namespace corvane
