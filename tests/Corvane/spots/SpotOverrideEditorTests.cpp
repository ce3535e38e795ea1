/*
 * Tests the editor that shows and changes a spot's own analysis settings. rows() decides which
 * settings a street offers. The editor combines the spot's override map with the Settings values
 * it is given, to tell the effective value, the mark with its default text, and whether a row is
 * live. Changes go back through the carrier, so OverrideMapSpot can count them and show that
 * unknown keys cause no write.
 */
#include "Corvane/spots/SpotOverrideEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A spot's override map, counting its writes.
class OverrideMapSpot final : public SpotOverrideCarrier {
public:
    const SpotOverrides& analysisOverrides() const override { return map; }
    void setAnalysisOverrides(SpotOverrides overrides) override
    {
        map = std::move(overrides);
        // Counts calls, not differences, so writing a value that is already there would count too.
        ++writes;
    }

    SpotOverrides map;
    int writes = 0;
};

// Settings values for the nine analysis keys. The tenth overridable key, the preflop strength
// preset, has no row in this editor and is left out.
const SpotOverrideEditor::Globals overrideEditorGlobals = {
    {"analysisPercentageBars", "true"}, {"analysisBoardPlays", "true"},           {"analysisPairedBreakdown", "true"},
    {"analysisPocketPairRow", "false"}, {"analysisHighCardsPlacement", "nomade"}, {"analysisHighCardRows", "A"},
    {"analysisDrawHistory", "false"},   {"analysisBackdoorPlacement", "fold"},    {"analysisBackdoorOnlyRow", "false"},
};

// Looks through the rows of 5 first, then those of 3. Neither list is complete: draw history
// appears only for 5 and the two backdoor rows only for 3. On a miss ADD_FAILURE fails the test
// without stopping it, and an empty row is returned.
SpotOverrideRow overrideEditorRow(std::string_view key)
{
    for (const SpotOverrideRow& row : SpotOverrideEditor::rows(5))
        if (row.key == key)
            return row;
    for (const SpotOverrideRow& row : SpotOverrideEditor::rows(3))
        if (row.key == key)
            return row;
    ADD_FAILURE() << "no row " << key;
    return {};
}

std::vector<std::string> overrideEditorRowKeys(int street)
{
    std::vector<std::string> keys;
    for (const SpotOverrideRow& row : SpotOverrideEditor::rows(street))
        keys.push_back(row.key);
    return keys;
}

} // namespace

TEST(SpotOverrideEditorTest, RowsFollowTheStreet)
{
    const std::vector<std::string> six = {"analysisPercentageBars",     "analysisBoardPlays",
                                          "analysisPairedBreakdown",    "analysisPocketPairRow",
                                          "analysisHighCardsPlacement", "analysisHighCardRows"};
    // The street is given as the number of board cards. The six shared rows come first, and those
    // special to the flop or the river follow; the comparison includes this order.
    std::vector<std::string> flop = six;
    flop.insert(flop.end(), {"analysisBackdoorPlacement", "analysisBackdoorOnlyRow"});
    std::vector<std::string> river = six;
    river.push_back("analysisDrawHistory");
    EXPECT_TRUE(SpotOverrideEditor::rows(0).empty());
    EXPECT_TRUE(SpotOverrideEditor::rows(2).empty());
    EXPECT_EQ(overrideEditorRowKeys(3), flop);
    EXPECT_EQ(overrideEditorRowKeys(4), six);
    EXPECT_EQ(overrideEditorRowKeys(5), river);

    const SpotOverrideRow highCardRows = overrideEditorRow("analysisHighCardRows");
    EXPECT_EQ(highCardRows.title, "High-card rows");
    EXPECT_EQ(highCardRows.control.choices.size(), 3u);
    // An assertion that stops the test, since the next lines dereference the dependency.
    ASSERT_TRUE(highCardRows.dependency);
    EXPECT_EQ(highCardRows.dependency->key, "analysisHighCardsPlacement");
    EXPECT_EQ(highCardRows.dependency->hint, "Needs Overcards and high cards shown");
    EXPECT_TRUE(overrideEditorRow("analysisBoardPlays").control.isFlag());
    EXPECT_FALSE(overrideEditorRow("analysisBoardPlays").dependency);
}

TEST(SpotOverrideEditorTest, MarksAndUseDefaultTexts)
{
    struct Case {
        const char* key;
        std::optional<std::string> stored;
        SpotOverrideEditor::Globals globals;
        SpotOverrideEditor::RowMarks marks;
    };
    // The last member is the expected mark with its text. The text names the Settings value, not
    // the stored one: "maybe" is stored for the pocket pair row, but Settings hold "false", so it
    // reads Off. A choice is shown by its title, so "nomade" reads In No Made Hands.
    const Case cases[] = {
        {"analysisBoardPlays", std::nullopt, overrideEditorGlobals, {}},
        // Storing the Settings value still marks the row.
        {"analysisBoardPlays", "true", overrideEditorGlobals, {true, u"Use the default (On)"_s}},
        {"analysisPocketPairRow", "maybe", overrideEditorGlobals, {true, u"Use the default (Off)"_s}},
        {"analysisHighCardsPlacement", "hide", overrideEditorGlobals, {true, u"Use the default (In No Made Hands)"_s}},
        // A Settings value matching no choice shows raw; an absent one leaves nothing or Off.
        {"analysisHighCardRows", "AK", {{"analysisHighCardRows", "AKQJ"}}, {true, u"Use the default (AKQJ)"_s}},
        {"analysisHighCardRows", "AK", {}, {true, u"Use the default ()"_s}},
        {"analysisPercentageBars", "false", {}, {true, u"Use the default (Off)"_s}},
    };
    for (const Case& c : cases) {
        OverrideMapSpot spot;
        if (c.stored)
            spot.map[c.key] = *c.stored;
        const SpotOverrideEditor editor(spot, c.globals, {});
        EXPECT_EQ(editor.marks(overrideEditorRow(c.key)), c.marks) << c.key;
    }
    // A key outside the ten is never marked.
    OverrideMapSpot spot;
    spot.map["x-future"] = "1";
    EXPECT_EQ(SpotOverrideEditor(spot, overrideEditorGlobals, {}).marks({"x-future", "Future", {}, {}}),
              SpotOverrideEditor::RowMarks{});
}

TEST(SpotOverrideEditorTest, EffectiveValuesAndWrites)
{
    OverrideMapSpot spot;
    // One entry for each rule: a readable flag, a flag text that is neither true nor false, and a
    // choice outside the offered ones.
    spot.map = {
        {"analysisBoardPlays", "false"}, {"analysisPocketPairRow", "junk"}, {"analysisBackdoorPlacement", "elsewhere"}};
    SpotOverrideEditor editor(spot, overrideEditorGlobals, {});
    EXPECT_FALSE(editor.isOn("analysisBoardPlays"));
    // A stored text other than true or false shows the Settings value.
    EXPECT_FALSE(editor.isOn("analysisPocketPairRow"));
    EXPECT_TRUE(editor.isOn("analysisPercentageBars"));
    // Choices are not checked as flags are: a stored text that matches no choice comes back as it
    // is, without falling back on Settings.
    EXPECT_EQ(editor.choice("analysisBackdoorPlacement"), "elsewhere");
    EXPECT_EQ(editor.choice("analysisHighCardsPlacement"), "nomade");
    // This row depends on the board plays setting, which the spot turns off although Settings have
    // it on. A dependency goes by the effective value.
    EXPECT_FALSE(editor.isLive(overrideEditorRow("analysisPairedBreakdown")));
    EXPECT_TRUE(editor.isLive(overrideEditorRow("analysisHighCardRows")));

    // Settings already say "true", yet the value is written: choosing it on the spot pins it.
    editor.setOn("analysisPercentageBars", true);
    editor.setChoice("analysisHighCardsPlacement", "hide");
    EXPECT_EQ(spot.writes, 2);
    EXPECT_EQ(spot.map.at("analysisPercentageBars"), "true");
    // The "hide" just written takes away what the high-card rows depend on. The editor sees it at
    // once because it reads the spot's map at each question.
    EXPECT_FALSE(editor.isLive(overrideEditorRow("analysisHighCardRows")));

    // Keys outside the ten are never written nor removed.
    spot.map["x-future"] = "1";
    editor.setOn("x-future", true);
    editor.setChoice("x-other", "a");
    editor.useDefault("x-future");
    EXPECT_EQ(spot.writes, 2);
    EXPECT_EQ(spot.map.at("x-future"), "1");
    EXPECT_FALSE(spot.map.contains("x-other"));

    // Removing the entry brings back the Settings value "true", so the paired breakdown row
    // becomes live again.
    editor.useDefault("analysisBoardPlays");
    EXPECT_FALSE(spot.map.contains("analysisBoardPlays"));
    EXPECT_TRUE(editor.isLive(overrideEditorRow("analysisPairedBreakdown")));
}

TEST(SpotOverrideEditorTest, DiffersFromSettingsOnAnalysisKeysOrAnExistingPreset)
{
    struct Case {
        SpotOverrides map;
        bool differs;
        bool canReset;
    };
    const Case cases[] = {
        {{}, false, false},
        {{{"x-future", "1"}}, false, false},
        {{{"analysisDrawHistory", "true"}}, true, true},
        {{{"preflopStrengthPreset", "Classic 3-tier"}}, true, true},
        // A name of no preset lights no dot, though Reset stays offered.
        {{{"preflopStrengthPreset", "Gone"}}, false, true},
        {{{"preflopStrengthPreset", "Gone"}, {"analysisBoardPlays", "false"}}, true, true},
    };
    for (const Case& c : cases) {
        OverrideMapSpot spot;
        spot.map = c.map;
        // No Settings values are passed, so the answers here rest on which keys are stored and,
        // for the preset, on whether its name exists.
        const SpotOverrideEditor editor(spot, {}, {});
        EXPECT_EQ(editor.differsFromSettings(), c.differs) << c.map.size();
        EXPECT_EQ(editor.hasKnownOverrides(), c.canReset) << c.map.size();
    }
}
