#include "CorvanePersistence/startup/StoreAdoption.h"

#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelConfiguration.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"

#include <algorithm>
#include <set>
#include <sqlite3.h>

namespace corvane::StoreStartup {

namespace {

bool flagIsSet(const KeyValueStore& defaults, std::string_view key)
{
    const auto value = defaults.data(key);
    return value && (*value == "true" || *value == "1");
}

template<typename Record>
std::set<Uuid> idsIn(ModelContext& context)
{
    std::set<Uuid> ids;
    for (const auto& record : context.fetch<Record>())
        ids.insert(record->id());
    return ids;
}

// Copies what the library does not hold yet and answers how many spots and ranges it copied.
int copyInto(ModelContext& target, ModelContext& source)
{
    const std::set<Uuid> spotIds = idsIn<SpotModel>(target);
    const std::set<Uuid> rangeIds = idsIn<RangeModel>(target);
    int copied = 0;

    for (const auto& older : source.fetch<SpotModel>()) {
        if (spotIds.contains(older->id()))
            continue;
        auto spot =
            std::make_shared<SpotModel>(older->id(), older->name(), older->createdAt(), older->updatedAt(),
                                        older->boardSlots(), older->activeSlot(), older->notes(), false,
                                        std::map<std::string, std::string>{}, std::vector<std::string>{}, std::nullopt,
                                        std::nullopt, std::vector<std::string>{}, std::nullopt, older->schemaVersion());
        target.insert(spot);
        std::vector<std::shared_ptr<SpotMemberModel>> members;
        for (const auto& seat : older->members().value_or(SpotModel::Members::value_type{})) {
            auto copy =
                std::make_shared<SpotMemberModel>(seat->id(), seat->slot(), seat->comboWeights(), seat->filterModes());
            target.insert(copy);
            members.push_back(std::move(copy));
        }
        spot->setMembers(std::move(members));
        ++copied;
    }

    for (const auto& older : source.fetch<RangeModel>()) {
        if (rangeIds.contains(older->id()))
            continue;
        target.insert(std::make_shared<RangeModel>(older->id(), older->name(), older->tags(), older->comboWeights(),
                                                   older->groupColor(), older->notes(), older->createdAt(),
                                                   older->updatedAt(), older->schemaVersion()));
        ++copied;
    }
    return copied;
}

// Failures that may pass by a later launch: the older file busy or locked by another
// program, an I/O fault, or our own library full or not writable. Any other failure (no
// permission to read, a layout we cannot read) would only repeat the same alert.
bool isTransient(int code)
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PROTOCOL:
    case SQLITE_NOMEM: return true;
    default: return false;
    }
}

void reportFailure(const SystemError& error, const Path& from)
{
    postAlert(AlertTier::error, StoreMessages::olderSpotsNotBroughtIn(error, from));
    SystemLog::write("[StoreStartup] adoption failed: " + error.description);
}

} // namespace

void adoptFromSharedDefaultIfNeeded(ModelContainer& into, const Path& from, KeyValueStore& defaults,
                                    std::string_view flagKey, const FileSystem& fileSystem)
{
    if (flagIsSet(defaults, flagKey))
        return;
    auto done = [&] { defaults.setData(flagKey, "true"); };

    if (!fileSystem.exists(from))
        return done();
    const TableListing listing = listTables(from);
    if (listing.error) {
        // Not a database at all: there is nothing of ours in it, now or later.
        if (listing.isDamaged())
            return done();
        reportFailure({SystemError::Domain::sqlite, listing.errorCode, *listing.error, std::nullopt}, from);
        // Busy or locked for now: the spots may still be there next launch.
        if (!isTransient(listing.errorCode))
            done();
        return;
    }
    if (std::find(listing.tables.begin(), listing.tables.end(), "ZSPOTMODEL") == listing.tables.end())
        return done();

    int adopted = 0;
    try {
        // The older store holds the library's own record types, so it opens on the schema of
        // the library it is copied into.
        ModelContainer older(into.schema(), ModelConfiguration{from, false});
        const auto source = older.makeContext();
        const auto target = into.makeContext();
        adopted = copyInto(*target, *source);
        target->save();
    } catch (const StoreError& error) {
        reportFailure(SystemError::sqlite(error.code(), error.what(), error.systemErrno()), from);
        if (!isTransient(error.code()))
            done();
        return;
    } catch (const Error& error) {
        reportFailure({SystemError::Domain::other, 0, error.what(), std::nullopt}, from);
        return done();
    }

    done();
    SystemLog::write("[StoreStartup] adopted " + std::to_string(adopted) +
                     " Corvane rows from the shared default store");
    if (adopted > 0)
        postAlert(AlertTier::info, "Corvane adopted " + std::to_string(adopted) +
                                       " documents from the old shared store into its new home.");
}

} // namespace corvane::StoreStartup
