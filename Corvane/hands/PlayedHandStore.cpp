#include "Corvane/hands/PlayedHandStore.h"

#include "CorvanePersistence/store/PersistentRecord.h"
#include "CorvanePersistence/store/StoreError.h"

namespace corvane {

PlayedHandStore::Fetched<PersistentRecord> PlayedHandStore::fetchRecords(const EntitySchema& entity)
{
    try {
        return {fetchAll(entity), std::nullopt};
    } catch (const StoreError& error) {
        return {{}, SystemError{SystemError::Domain::sqlite, error.code(), error.what(), std::nullopt}};
    } catch (const std::exception& error) {
        return {{}, SystemError{SystemError::Domain::other, 0, error.what(), std::nullopt}};
    }
}

} // namespace corvane
