#pragma once

#include "CorvanePersistence/store/PersistentIdentifier.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace corvane {

class ModelContext;
class SpotModel;

// The seats of a stored spot as Home shows them, checked against the members the store
// still holds. The members' identifiers are read at most once per event-loop turn, however
// many cards draw their seats in it, and a later turn reads them again only once the store's
// members have changed.
namespace HomeCast {

using Identifiers = std::unordered_set<PersistentIdentifier>;

// The identifiers of every stored member; empty when the read fails, which is logged once
// until a read succeeds again.
const Identifiers& memberIdentitySweep(ModelContext& context);

// The slots 0 (Hero) to 3 of the spot's members, ascending, repeats kept; a spot in a
// store keeps only members the store holds.
std::vector<int> castSlots(const SpotModel& spot);

// The read behind the sweep; tests replace it to count or fail reads.
using Sweep = std::function<std::vector<PersistentIdentifier>(ModelContext&)>;
void setSweep(Sweep sweep);

} // namespace HomeCast

} // namespace corvane
