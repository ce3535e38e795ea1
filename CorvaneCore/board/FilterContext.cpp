/*
 * Turns the slot-numbered member sets of a categorisation into the text-keyed map a filter reads,
 * skipping empty slots because a missing key already means no members.
 */
#include "CorvaneCore/board/FilterContext.h"

#include "CorvaneCore/board/CategoryMap.h"

namespace corvane {

FilterContext::FilterContext(std::vector<WeightedCombo> validCombos, const CategoryMap& members)
    : validCombos(std::move(validCombos))
{
    for (int slot = 0; slot < CategoryMap::SLOT_NB; ++slot)
        if (!members.atSlot(slot).isEmpty())
            categoryMembers.emplace(std::string(CategoryMap::keyAt(slot)), members.atSlot(slot));
}

} // namespace corvane
