/*
 * Edits a spot's override map and shows it against a table of Settings values. The rows come from
 * the catalogue and are handed back to marks, defaultLabel and isLive for their state. Effective
 * values are read with the Settings value as fallback, and new values go through store, which
 * ignores keys that are not overridable. An editor made from the carrier alone has an empty table,
 * so its Settings values read as empty text.
 */
#include "Corvane/spots/SpotOverrideEditor.h"

#include "Corvane/spots/SpotPreflopEditor.h"

#include <algorithm>
#include <string>

namespace corvane {

namespace {

// Read at first use: the key is a constant of another file, which may not be made yet while
// this file's constants are.
const std::string& presetOverrideKey()
{
    static const std::string key = StrengthGroupsState::presetOverrideKey.toStdString();
    return key;
}

} // namespace

const std::map<std::string, SpotOverrideRow::Dependency, std::less<>>& SpotOverrideRow::dependencies()
{
    static const std::map<std::string, Dependency, std::less<>> table = {
        {"analysisHighCardRows",
         {"analysisHighCardsPlacement", {"nomade", "sep", "made"}, AnalysisCatalog::needsHighCardsText()}},
        {"analysisPairedBreakdown", {"analysisBoardPlays", {"true"}, "Needs Board plays section"}},
    };
    return table;
}

bool SpotOverrideEditor::isOverridable(std::string_view key)
{
    return std::ranges::find(SpotOverrideLayer::overridableKeys, key) != SpotOverrideLayer::overridableKeys.end();
}

bool SpotOverrideEditor::hasOverride(std::string_view key) const
{
    return isOverridable(key) && mSpot.analysisOverrides().contains(std::string(key));
}

bool SpotOverrideEditor::hasKnownOverrides() const
{
    return std::ranges::any_of(SpotOverrideLayer::overridableKeys,
                               [this](std::string_view key) { return hasOverride(key); });
}

void SpotOverrideEditor::useDefault(std::string_view key)
{
    // Checking first avoids running a modification on the carrier when there is nothing to erase.
    if (hasOverride(key))
        mSpot.modifyAnalysisOverrides([key](SpotOverrides& overrides) { overrides.erase(std::string(key)); });
}

void SpotOverrideEditor::clearAll()
{
    if (!mSpot.analysisOverrides().empty())
        mSpot.setAnalysisOverrides({});
}

std::vector<SpotOverrideRow> SpotOverrideEditor::rows(int street)
{
    std::vector<SpotOverrideRow> rows;
    if (street < 3)
        return rows;
    for (const AnalysisCatalog::Setting& setting : AnalysisCatalog::settings()) {
        if (!isOverridable(setting.key) || !setting.appliesToStreet(street))
            continue;
        const auto& dependencies = SpotOverrideRow::dependencies();
        const auto dependency = dependencies.find(setting.key);
        rows.push_back({std::string(setting.key),
                        std::string(setting.title),
                        {setting.choices},
                        dependency == dependencies.end() ? std::nullopt : std::optional(dependency->second)});
    }
    return rows;
}

SpotOverrideEditor::RowMarks SpotOverrideEditor::marks(const SpotOverrideRow& row) const
{
    if (!hasOverride(row.key))
        return {};
    // For a switch whose Settings value is "true" the text reads "Use the default (On)".
    return {true, QStringLiteral("Use the default (") + defaultLabel(row) + QLatin1Char(')')};
}

QString SpotOverrideEditor::defaultLabel(const SpotOverrideRow& row) const
{
    // A key missing from the table gives empty text here, which a switch shows as "Off".
    const std::string value = global(row.key);
    if (row.control.isFlag())
        return value == "true" ? QStringLiteral("On") : QStringLiteral("Off");
    // A Settings value that matches no choice is shown as its raw text instead of being dropped.
    const auto match = std::ranges::find(row.control.choices, value, &AnalysisCatalog::Choice::raw);
    return QString::fromStdString(match == row.control.choices.end() ? value : std::string(match->label));
}

bool SpotOverrideEditor::isOn(std::string_view key) const
{
    const bool settingsOn = global(key) == "true";
    // The fallback is reduced to "true" or "false" first, so an unclear text can only come from
    // the spot. With Settings at "true" and a stored "yes", neither comparison below matches and
    // the switch shows on.
    const std::string value = SpotOverrideLayer::value(key, &mSpot, settingsOn ? "true" : "false");
    if (value == "true" || value == "false")
        return value == "true";
    return settingsOn;
}

void SpotOverrideEditor::setOn(std::string_view key, bool on)
{
    store(key, on ? "true" : "false");
}

std::string SpotOverrideEditor::choice(std::string_view key) const
{
    return SpotOverrideLayer::value(key, &mSpot, global(key));
}

void SpotOverrideEditor::setChoice(std::string_view key, const std::string& raw)
{
    store(key, raw);
}

bool SpotOverrideEditor::isLive(const SpotOverrideRow& row) const
{
    if (!row.dependency)
        return true;
    // The dependency is read through choice, so a spot's own value counts before the Settings one:
    // the analysisPairedBreakdown row is live while analysisBoardPlays comes out as "true".
    return std::ranges::find(row.dependency->liveWhen, choice(row.dependency->key)) != row.dependency->liveWhen.end();
}

bool SpotOverrideEditor::differsFromSettings() const
{
    for (const auto& [key, value] : mSpot.analysisOverrides())
        if (key != presetOverrideKey() && isOverridable(key))
            return true;
    return SpotPreflopEditor(mSpot, mGroups).hasOverride();
}

std::string SpotOverrideEditor::global(std::string_view key) const
{
    const auto found = mGlobals.find(key);
    return found == mGlobals.end() ? std::string() : found->second;
}

void SpotOverrideEditor::store(std::string_view key, std::string value)
{
    // The callback holds value by reference and moves it out, so it must run before store returns
    // and no more than once.
    if (isOverridable(key))
        mSpot.modifyAnalysisOverrides(
            [key, &value](SpotOverrides& overrides) { overrides[std::string(key)] = std::move(value); });
}

} // namespace corvane
