#pragma once

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrides.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One row of the per-spot Analysis popup: a setting with its control and, for some, the setting
// whose effective value decides whether the row applies.
struct SpotOverrideRow {
    // A pop-up over the choices, or a switch when there are none.
    struct Control {
        std::vector<AnalysisCatalog::Choice> choices;

        bool isFlag() const { return choices.empty(); }
        bool operator==(const Control&) const = default;
    };
    struct Dependency {
        std::string key;
        std::vector<std::string> liveWhen;
        std::string hint;

        bool operator==(const Dependency&) const = default;
    };

    std::string key;
    std::string title;
    Control control;
    std::optional<Dependency> dependency;

    bool operator==(const SpotOverrideRow&) const = default;

    // The rows that apply only while another setting shows their section.
    static const std::map<std::string, Dependency, std::less<>>& dependencies();
};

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

    // The Settings value of each Analysis key as text: "true" or "false", or a choice's raw value.
    using Globals = std::map<std::string, std::string, std::less<>>;

    explicit SpotOverrideEditor(SpotOverrideCarrier& spot) : mSpot(spot) {}
    // groups resolve a stored preset name for differsFromSettings.
    SpotOverrideEditor(SpotOverrideCarrier& spot, Globals globals, StrengthGroupsState groups)
        : mSpot(spot), mGlobals(std::move(globals)), mGroups(std::move(groups))
    {
    }

    static bool isOverridable(std::string_view key);

    // The key is overridable and the spot stores a value for it.
    bool hasOverride(std::string_view key) const;
    // The spot stores a value for at least one overridable key.
    bool hasKnownOverrides() const;
    // Removes the spot's value of an overridable key; any other key is left alone.
    void useDefault(std::string_view key);
    // Replaces the spot's whole map by an empty one, keys this version does not know included.
    void clearAll();

    // The overridable settings that apply on a board of that many cards, in catalogue order;
    // none under a flop.
    static std::vector<SpotOverrideRow> rows(int street);
    // Marks any stored value, whether or not it equals the Settings value.
    RowMarks marks(const SpotOverrideRow& row) const;
    // The label of the Settings value: a choice's label, else the raw value; "On" or "Off".
    QString defaultLabel(const SpotOverrideRow& row) const;
    // A stored text other than "true" or "false" leaves the Settings value showing.
    bool isOn(std::string_view key) const;
    void setOn(std::string_view key, bool on);
    std::string choice(std::string_view key) const;
    void setChoice(std::string_view key, const std::string& raw);
    // The effective value of the row's dependency decides; a row without one is always live.
    bool isLive(const SpotOverrideRow& row) const;
    // Any stored Analysis key, else a stored preset name that names a preset of the groups.
    bool differsFromSettings() const;

private:
    std::string global(std::string_view key) const;
    void store(std::string_view key, std::string value);

    SpotOverrideCarrier& mSpot;
    Globals mGlobals;
    StrengthGroupsState mGroups;
};

} // namespace corvane
