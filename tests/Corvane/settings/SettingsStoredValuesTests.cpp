/*
 * Checks the typed view of stored settings that SettingsStoredValues lays over a Preferences
 * object: what its getters give for absent, valid and unreadable entries, and that its setters
 * reach the file. Each test works on its own preferences file.
 */
#include "Corvane/settings/SettingsStoredValues.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

TEST(SettingsStoredValues, AbsentKeysGiveTheirDefaultsAndTheCataloguesForAnalysis)
{
    // Nothing is written to this file, so every value below comes from a default.
    preferencestest::PreferencesFile file;
    const auto defaults = file.open();
    const SettingsStoredValues values(*defaults);
    EXPECT_EQ(values.cellColorRaw(), u"By type"_s);
    EXPECT_TRUE(values.showBars());
    EXPECT_EQ(values.hcRows(), u"A"_s);
    EXPECT_FALSE(values.showPocketPair());
    EXPECT_FALSE(values.showBackdoorOnly());
    EXPECT_FALSE(values.showDrawHistory());
    EXPECT_EQ(values.hcPlacement(), u"nomade"_s);
    EXPECT_EQ(values.bdPlacement(), u"fold"_s);
    EXPECT_TRUE(values.showBoardPlays());
    EXPECT_TRUE(values.showPairedBreakdown());
    EXPECT_TRUE(values.showAutoTags());
    EXPECT_EQ(values.startsWithRaw(), u"villain"_s);
    EXPECT_EQ(values.tagSortRaw(), u"az"_s);
}

TEST(SettingsStoredValues, StoredValuesAreReadAndWritesLandAtOnce)
{
    preferencestest::PreferencesFile file;
    // "yes" is stored under a flag's key on purpose: it is neither true nor false, so the getter
    // must fall back to its default.
    file.write("analysisPercentageBars=false\nanalysisDrawHistory=yes\nspotStartsWith=hero\n");
    const auto defaults = file.open();
    SettingsStoredValues values(*defaults);
    EXPECT_FALSE(values.showBars());
    // Not a flag: the default.
    EXPECT_FALSE(values.showDrawHistory());
    EXPECT_EQ(values.startsWithRaw(), u"hero"_s);

    values.setShowPocketPair(true);
    values.setHcPlacement(u"sep"_s);
    values.setShowAutoTags(false);
    values.setTagSortRaw(u"count"_s);
    // The first Preferences is still open and no save was asked for, so the second one sees the
    // values only if each setter wrote them through.
    const auto reopened = file.open();
    EXPECT_EQ(reopened->boolean(u"analysisPocketPairRow"_s), true);
    EXPECT_EQ(reopened->string(u"analysisHighCardsPlacement"_s), u"sep"_s);
    EXPECT_EQ(reopened->boolean(u"homeShowAutoTags"_s), false);
    EXPECT_EQ(reopened->string(u"homeTagSort"_s), u"count"_s);
    EXPECT_TRUE(SettingsStoredValues(*reopened).showPocketPair());
}
