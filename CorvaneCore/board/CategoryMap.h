#pragma once

#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/cards/ComboSet.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

// Category key -> the combinations counted in that category on one board. The keys are the
// map keys of the HandStats fields plus the group keys "setTrips", "otherTwoPair" and
// "flushDraw". A key whose set is empty is absent: find gives nothing and keys() omits it.
//
// Storage is one ComboSet per slot: slot i < HAND_STATS_FIELD_NB is field i (totalCombos'
// slot stays empty), the group keys follow.
class CategoryMap {
public:
    static constexpr int SET_TRIPS_SLOT = HAND_STATS_FIELD_NB;
    static constexpr int OTHER_TWO_PAIR_SLOT = HAND_STATS_FIELD_NB + 1;
    static constexpr int FLUSH_DRAW_SLOT = HAND_STATS_FIELD_NB + 2;
    static constexpr int SLOT_NB = HAND_STATS_FIELD_NB + 3;

    // The key of a slot; empty for the slot of totalCombos, which has none.
    static constexpr std::string_view keyAt(int slot)
    {
        switch (slot) {
        case SET_TRIPS_SLOT: return "setTrips";
        case OTHER_TWO_PAIR_SLOT: return "otherTwoPair";
        case FLUSH_DRAW_SLOT: return "flushDraw";
        default: return handStatsFields[slot].mapKey;
        }
    }

    // The slot of a key, nothing for a text that is no key.
    static std::optional<int> slotOf(std::string_view key);

    void insert(int slot, HandCombo combo) { mSets[slot].insert(combo); }

    // The members of key; nothing when it has none or is no key.
    const ComboSet* find(std::string_view key) const;
    const ComboSet& atSlot(int slot) const { return mSets[slot]; }

    // The keys that have members, in slot order.
    std::vector<std::string_view> keys() const;
    bool isEmpty() const;

    bool operator==(const CategoryMap&) const = default;

private:
    std::array<ComboSet, SLOT_NB> mSets{};
};

} // namespace corvane
