#include "Corvane/home/HomeCast.h"

#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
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
// The set every call of this turn shares.
std::shared_ptr<const Identifiers> gTurn;
// The last read that named stored members only, and the container's member rows it was read
// at. Reading 40,000 keys takes most of a frame, and while no member came, went or was saved
// (saving renames a new member) a read would give the same set: a turn then takes it over.
struct Kept {
    std::uint64_t store = 0;
    std::uint64_t rowSet = 0;
    std::shared_ptr<const Identifiers> identifiers;
};
std::optional<Kept> gKept;
bool gFailureLogged = false;

std::shared_ptr<const Identifiers> read(ModelContext& context, const Kept& at)
{
    auto identifiers = std::make_shared<Identifiers>();
    try {
        const std::vector<PersistentIdentifier> keys = gSweep(context);
        identifiers->reserve(keys.size());
        identifiers->insert(keys.begin(), keys.end());
        gFailureLogged = false;
        if (std::ranges::none_of(keys, &PersistentIdentifier::isTemporary))
            gKept = Kept{at.store, at.rowSet, identifiers};
    } catch (const std::exception& error) {
        // A frame after frame of failures would repeat the same line many times a second.
        if (!gFailureLogged)
            SystemLog::write(std::string("[HomeCast] member identity sweep failed: ") + error.what());
        gFailureLogged = true;
    }
    return identifiers;
}

} // namespace

void setSweep(Sweep sweep)
{
    gSweep = sweep ? std::move(sweep) : Sweep(readIdentifiers);
    gTurn.reset();
    gKept.reset();
}

const Identifiers& memberIdentitySweep(ModelContext& context)
{
    if (gTurn)
        return *gTurn;
    const Kept at{context.container().storeIdentifier(), context.rowSetVersion(SpotMemberModel::entity()), {}};
    if (gKept && gKept->store == at.store && gKept->rowSet == at.rowSet) {
        gTurn = gKept->identifiers;
    } else {
        gKept.reset();
        gTurn = read(context, at);
    }
    QTimer::singleShot(0, [] { gTurn.reset(); });
    return *gTurn;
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
