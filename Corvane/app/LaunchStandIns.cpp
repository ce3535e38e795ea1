/*
 * Reads the spot list from the library context and keeps it in memory, turning a StoreError into
 * an empty list, a flag and a log line.
 */
#include "Corvane/app/LaunchStandIns.h"

#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"

#include <string>

namespace corvane {

LibrarySpotList::LibrarySpotList(ModelContext& context) : mContext(context) {}

LibrarySpotList::~LibrarySpotList() = default;

void LibrarySpotList::refresh()
{
    try {
        mSpots = mContext.fetch<SpotModel>();
        mUnreadable = false;
    } catch (const StoreError& failure) {
        // Drops the spots of an earlier reading, so none outlive a failed one.
        mSpots.clear();
        mUnreadable = true;
        SystemLog::write(std::string("[SpotStore] the spot list could not be read: ") + failure.what());
    }
}

} // namespace corvane
