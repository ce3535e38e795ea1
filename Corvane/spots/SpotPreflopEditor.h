#pragma once

#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrideEditor.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

// One spot's own choice of preflop strength groups over the app-wide ones: a preset name kept
// in the spot's override map. A stored name that names no preset is no override anywhere.
class SpotPreflopEditor {
public:
    // A preset as the pop-up lists it: its name, and the label it is shown under.
    struct PresetChoice {
        QString name;
        QString label;

        bool operator==(const PresetChoice&) const = default;
    };

    SpotPreflopEditor(SpotOverrideCarrier& spot, StrengthGroupsState state) : mSpot(spot), mState(std::move(state)) {}

    // The preset the spot names, when a built-in or user preset has that name.
    std::optional<QString> overridePreset() const;
    // Compares with nothing: a spot naming the preset Settings use still overrides.
    bool hasOverride() const { return overridePreset().has_value(); }
    // The spot's preset, else the one Settings use, else the empty text.
    QString selectedPreset() const;
    // Stores the name, replacing any earlier one.
    void setSelectedPreset(const QString& name);
    void clearOverride();
    // Empties the spot's whole map, its Analysis overrides included.
    void resetAll();
    // "Use the default (Corvane 5-tier)" while the spot overrides; none otherwise.
    std::optional<QString> useDefaultText() const;
    SpotOverrideEditor::RowMarks marks() const { return {hasOverride(), useDefaultText()}; }
    // The built-in presets first, then the user's in their stored order.
    std::vector<PresetChoice> presetChoices() const;
    // Reset to Defaults is offered while the spot overrides any of the ten keys.
    bool canReset() const { return SpotOverrideEditor(mSpot).hasKnownOverrides(); }

private:
    SpotOverrideCarrier& mSpot;
    StrengthGroupsState mState;
};

} // namespace corvane
