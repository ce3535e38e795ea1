#include "Corvane/home/HomeCast.h"

#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace corvane::HomeCast {

namespace {

std::vector<PersistentIdentifier> readIdentifiers(ModelContext& context)
{
    return context.fetchIdentifiers(SpotMemberModel::entity());
}

// All of it is touched on the GUI thread only.
Sweep gSweep = readIdentifiers;
std::optional<Identifiers> gCached;
bool gFailureLogged = false;

} // namespace

void setSweep(Sweep sweep)
{
    gSweep = sweep ? std::move(sweep) : Sweep(readIdentifiers);
    gCached.reset();
}

const Identifiers& memberIdentitySweep(ModelContext& context)
{
    if (gCached)
        return *gCached;
    Identifiers identifiers;
    try {
        const std::vector<PersistentIdentifier> read = gSweep(context);
        identifiers.reserve(read.size());
        identifiers.insert(read.begin(), read.end());
        gFailureLogged = false;
    } catch (const std::exception& error) {
        // A frame after frame of failures would repeat the same line many times a second.
        if (!gFailureLogged)
            SystemLog::write(std::string("[HomeCast] member identity sweep failed: ") + error.what());
        gFailureLogged = true;
    }
    gCached = std::move(identifiers);
    QTimer::singleShot(0, [] { gCached.reset(); });
    return *gCached;
}

std::vector<int> castSlots(const SpotModel& spot)
{
    const auto& members = spot.members();
    if (!members || members->empty())
        return {};
    ModelContext* context = spot.modelContext();
    const Identifiers* stored = context ? &memberIdentitySweep(*context) : nullptr;
    std::vector<int> seats;
    for (const auto& member : *members) {
        if (stored && !stored->contains(member->persistentModelID()))
            continue;
        const std::int64_t slot = member->slot();
        if (slot >= 0 && slot <= 3)
            seats.push_back(static_cast<int>(slot));
    }
    std::sort(seats.begin(), seats.end());
    return seats;
}

} // namespace corvane::HomeCast
