/*
 * Looks up the category sets by a linear scan over the slots, where the empty sets count as absent
 * keys.
 */
#include "CorvaneCore/board/CategoryMap.h"

namespace corvane {

std::optional<int> CategoryMap::slotOf(std::string_view key)
{
    // Stops the empty text from matching the slot of totalCombos, whose key is empty.
    if (key.empty())
        return std::nullopt;
    for (int slot = 0; slot < SLOT_NB; ++slot)
        if (keyAt(slot) == key)
            return slot;
    return std::nullopt;
}

const ComboSet* CategoryMap::find(std::string_view key) const
{
    const auto slot = slotOf(key);
    // The pointer returned below points into this map.
    if (!slot || mSets[*slot].isEmpty())
        return nullptr;
    return &mSets[*slot];
}

std::vector<std::string_view> CategoryMap::keys() const
{
    std::vector<std::string_view> result;
    for (int slot = 0; slot < SLOT_NB; ++slot)
        if (!mSets[slot].isEmpty())
            result.push_back(keyAt(slot));
    return result;
}

bool CategoryMap::isEmpty() const
{
    for (const auto& set : mSets)
        if (!set.isEmpty())
            return false;
    return true;
}

} // namespace corvane
