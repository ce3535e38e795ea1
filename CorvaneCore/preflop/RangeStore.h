#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/preflop/SavedRange.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class HandRange;
class KeyValueStore;

// The user's saved ranges, kept as one JSON list under "savedRanges_v1" of the given
// store, and the built-in preset ranges. savedRangesChanged fires after every change of
// the list. Meant for the main thread.
class RangeStore {
public:
    static constexpr std::string_view udKey = "savedRanges_v1";

    // Loads the stored list; the store must outlive this object.
    explicit RangeStore(KeyValueStore& store);

    const std::vector<SavedRange>& savedRanges() const { return mSavedRanges; }
    // Replaces the list without writing it.
    void setSavedRanges(std::vector<SavedRange> ranges);

    // The built-in presets, made anew (with new identifiers) on every call.
    static std::vector<SavedRange> openRaises();
    static std::vector<SavedRange> defenseRanges();

    // Appends the grid's weights under the name, even when the name exists, and writes the list.
    void save(std::string name, const HandRange& range);
    // Hands the saved weights to the grid, which takes them only as 13 rows of 13.
    static void apply(const SavedRange& saved, HandRange& target);
    // Removes every entry with the record's id, then writes the list; an empty list is not
    // written over a stored value that could not be read, so a bad read loses no data.
    void remove(const SavedRange& saved);

    Signal<> savedRangesChanged;

private:
    static SavedRange makePreset(std::string_view name, std::string_view range);

    void persist();
    void load();

    KeyValueStore& mStore;
    std::vector<SavedRange> mSavedRanges;
    // The store holds a value that did not decode; an empty list must not replace it.
    bool mStoredValueUnread = false;
};

} // namespace corvane
