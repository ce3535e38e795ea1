/*
 * Tests the editor for a spot's preflop strength preset, which is one entry in the same override
 * map as the analysis settings. The editor compares the stored name with the built-in and user
 * presets in the given state: a known name is an override, an unknown one falls back on the preset
 * Settings use. Clearing removes that entry alone, while a reset empties the map, including keys
 * the editor does not know.
 */
#include "Corvane/spots/SpotPreflopEditor.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A spot's override map and nothing else.
class MapSpot final : public SpotOverrideCarrier {
public:
    const SpotOverrides& analysisOverrides() const override { return map; }
    void setAnalysisOverrides(SpotOverrides overrides) override
    {
        map = std::move(overrides);
        ++writes;
    }

    SpotOverrides map;
    int writes = 0;
};

// Sets only what the editor needs here: the active preset and the names of the user's presets,
// whose other two fields stay empty. The list is taken by value, so its names can be moved out.
StrengthGroupsState groupsUsing(std::optional<QString> active, std::vector<QString> userPresets = {})
{
    StrengthGroupsState state;
    state.activePreset = std::move(active);
    for (QString& name : userPresets)
        state.userPresets.push_back({std::move(name), {}, {}});
    return state;
}

// The full stored name. The suffix in parentheses belongs to it but is dropped from labels and
// default texts.
const QString corvane5 = u"Corvane 5-tier (default)"_s;
const QString classic3 = u"Classic 3-tier"_s;

} // namespace

TEST(SpotPreflopEditorTest, OnlyAStoredNameOfAnExistingPresetIsAnOverride)
{
    struct Case {
        const char* stored;
        std::optional<QString> active;
        std::optional<QString> overridePreset;
        QString selected;
        std::optional<QString> useDefault;
    };
    // "Mine" counts as existing because each case is given a user preset of that name; "Gone"
    // matches none, so the Settings preset stays selected and nothing is marked. With no active
    // preset the default text has empty parentheses.
    const Case cases[] = {
        {nullptr, corvane5, std::nullopt, corvane5, std::nullopt},
        {"Classic 3-tier", corvane5, classic3, classic3, u"Use the default (Corvane 5-tier)"_s},
        // The very preset Settings use still overrides.
        {"Corvane 5-tier (default)", corvane5, corvane5, corvane5, u"Use the default (Corvane 5-tier)"_s},
        {"Mine", classic3, u"Mine"_s, u"Mine"_s, u"Use the default (Classic 3-tier)"_s},
        {"Gone", corvane5, std::nullopt, corvane5, std::nullopt},
        {"Classic 3-tier", std::nullopt, classic3, classic3, u"Use the default ()"_s},
        {nullptr, std::nullopt, std::nullopt, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        MapSpot spot;
        if (c.stored)
            spot.map["preflopStrengthPreset"] = c.stored;
        const SpotPreflopEditor editor(spot, groupsUsing(c.active, {u"Mine"_s}));
        EXPECT_EQ(editor.overridePreset(), c.overridePreset);
        EXPECT_EQ(editor.hasOverride(), c.overridePreset.has_value());
        EXPECT_EQ(editor.selectedPreset(), c.selected);
        EXPECT_EQ(editor.useDefaultText(), c.useDefault);
        EXPECT_EQ(editor.marks(), (SpotOverrideEditor::RowMarks{c.overridePreset.has_value(), c.useDefault}));
    }
}

TEST(SpotPreflopEditorTest, ChoicesListTheBuiltInPresetsThenTheUsersUnderTheirLabels)
{
    MapSpot spot;
    const SpotPreflopEditor editor(spot, groupsUsing(corvane5, {u"Wide"_s, u"Tight"_s}));
    // Each entry pairs the stored name with its label. The user's presets keep the order they were
    // given in: Wide stays before Tight.
    const std::vector<SpotPreflopEditor::PresetChoice> expected{
        {corvane5, u"Corvane 5-tier"_s}, {classic3, classic3}, {u"Wide"_s, u"Wide"_s}, {u"Tight"_s, u"Tight"_s}};
    EXPECT_EQ(editor.presetChoices(), expected);
}

TEST(SpotPreflopEditorTest, TheArrowRemovesThePresetOnlyAndResetEmptiesTheWholeMap)
{
    MapSpot spot;
    spot.map = {{"analysisBoardPlays", "false"}, {"x-future", "1"}};
    SpotPreflopEditor editor(spot, groupsUsing(corvane5));
    EXPECT_TRUE(editor.canReset());
    editor.setSelectedPreset(classic3);
    EXPECT_EQ(spot.map.at("preflopStrengthPreset"), "Classic 3-tier");
    editor.clearOverride();
    // The entry is erased, not set to the Settings preset, and the other keys stay, even the
    // unknown one.
    EXPECT_EQ(spot.map, (SpotOverrides{{"analysisBoardPlays", "false"}, {"x-future", "1"}}));
    // Unlike the clearing above, this also drops "x-future".
    editor.resetAll();
    EXPECT_TRUE(spot.map.empty());

    // Keys this version does not know offer no reset, and clearing nothing writes nothing.
    spot.map = {{"x-future", "1"}};
    EXPECT_FALSE(editor.canReset());
    // Taken here because the steps above have already written; only a further write would change
    // it.
    const int writes = spot.writes;
    editor.clearOverride();
    SpotOverrideEditor(spot).useDefault("x-future");
    EXPECT_EQ(spot.writes, writes);
    EXPECT_EQ(spot.map.size(), 1u);
}
