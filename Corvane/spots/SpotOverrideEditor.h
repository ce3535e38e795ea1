#pragma once

#include "Corvane/spots/SpotOverrides.h"

#include <QString>

#include <optional>
#include <string_view>

namespace corvane {

// What the per-spot popups ask of a spot's override map: which of the ten overridable keys it
// stores, how a row marks a stored value, and the resets. A key outside the ten is never an
// override; clearAll empties the whole map all the same. No change here is an undo step.
class SpotOverrideEditor {
public:
    // How a popup row shows a value the spot stores: its dot, and the use-default control's
    // text when it has one.
    struct RowMarks {
        bool differs = false;
        std::optional<QString> useDefault;

        bool operator==(const RowMarks&) const = default;
    };

    explicit SpotOverrideEditor(SpotOverrideCarrier& spot) : mSpot(spot) {}

    static bool isOverridable(std::string_view key);

    // The key is overridable and the spot stores a value for it.
    bool hasOverride(std::string_view key) const;
    // The spot stores a value for at least one overridable key.
    bool hasKnownOverrides() const;
    // Removes the spot's value of an overridable key; any other key is left alone.
    void useDefault(std::string_view key);
    // Replaces the spot's whole map by an empty one, keys this version does not know included.
    void clearAll();

private:
    SpotOverrideCarrier& mSpot;
};

} // namespace corvane
