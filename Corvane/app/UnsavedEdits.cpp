/*
 * Holds shared sources and has them write in turn, keeping one failure from stopping the rest.
 */
#include "Corvane/app/UnsavedEdits.h"

#include "CorvanePersistence/startup/SystemLog.h"

#include <algorithm>
#include <exception>
#include <string>

namespace corvane {

void UnsavedEdits::add(std::shared_ptr<Source> source)
{
    if (source)
        mSources.push_back(std::move(source));
}

void UnsavedEdits::remove(const Source* source)
{
    // Compares addresses, so a source added twice goes completely, and an unknown or null pointer
    // changes nothing.
    std::erase_if(mSources, [source](const std::shared_ptr<Source>& held) { return held.get() == source; });
}

void UnsavedEdits::flush()
{
    // A source may remove itself while it writes.
    const std::vector<std::shared_ptr<Source>> sources = mSources;
    // The copied list also keeps a source alive until its write returns, even if it was removed
    // meanwhile.
    for (const auto& source : sources) {
        try {
            source->writeUnsavedEdits();
        } catch (const std::exception& failure) {
            SystemLog::write(std::string("[UnsavedEdits] writing at quit failed: ") + failure.what());
        }
    }
}

} // namespace corvane
