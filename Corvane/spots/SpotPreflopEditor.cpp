/*
 * Reads and writes the one entry of a spot's override map that names its preflop strength preset.
 * Reading goes through overridePreset, which checks the stored name against the editor's own
 * strength groups state; the selection, the default text and the marks all build on its answer.
 * Writing goes straight to the spot, and the editor keeps no copy of the choice.
 */
#include "Corvane/spots/SpotPreflopEditor.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Read at first use: the key is a constant of another file, which may not be made yet while
// this file's constants are.
const std::string& presetKey()
{
    static const std::string key = StrengthGroupsState::presetOverrideKey.toStdString();
    return key;
}

} // namespace

std::optional<QString> SpotPreflopEditor::overridePreset() const
{
    if (!SpotOverrideEditor(mSpot).hasOverride(presetKey()))
        return std::nullopt;
    const std::optional<QString> name = SpotOverrideLayer::strengthPresetOverride(&mSpot);
    // A stored name that matches no preset stays in the map but counts as no override, so
    // selectedPreset falls back to the active preset.
    if (!name || !mState.preset(*name))
        return std::nullopt;
    return name;
}

QString SpotPreflopEditor::selectedPreset() const
{
    return overridePreset().value_or(mState.activePreset.value_or(QString()));
}

void SpotPreflopEditor::setSelectedPreset(const QString& name)
{
    // The name is not checked here: an unknown one is stored and then read back as no override.
    mSpot.modifyAnalysisOverrides([&name](SpotOverrides& overrides) { overrides[presetKey()] = name.toStdString(); });
}

void SpotPreflopEditor::clearOverride()
{
    SpotOverrideEditor(mSpot).useDefault(presetKey());
}

void SpotPreflopEditor::resetAll()
{
    SpotOverrideEditor(mSpot).clearAll();
}

std::optional<QString> SpotPreflopEditor::useDefaultText() const
{
    if (!hasOverride())
        return std::nullopt;
    const QString active = mState.activePreset.value_or(QString());
    return u"Use the default ("_s + (active.isEmpty() ? QString() : StrengthGroupsState::displayLabel(active)) + u')';
}

std::vector<SpotPreflopEditor::PresetChoice> SpotPreflopEditor::presetChoices() const
{
    std::vector<PresetChoice> choices;
    for (const StrengthGroupsState::Preset& preset : StrengthGroupsState::builtInPresets())
        choices.push_back({preset.name, StrengthGroupsState::displayLabel(preset.name)});
    for (const StrengthGroupsState::Preset& preset : mState.userPresets)
        choices.push_back({preset.name, preset.name});
    return choices;
}

} // namespace corvane
