/*
 * Tests the layer that puts a spot's own settings over the app-wide ones. A carrier supplies the
 * override map, SpotOverrideLayer lets only the overridable keys through, and the settings reader
 * asks it before falling back on the preferences. The same map picks the preflop strength groups
 * and the places to be marked as overridden. A null carrier is accepted throughout and means no
 * overrides.
 */
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotModelCarrier.h"
#include "Corvane/spots/SpotOverrides.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Site = SpotOverrideMarkSite;

// Keeps the map in memory, so the layer can be tested without a session or a stored record.
class Overrides final : public SpotOverrideCarrier {
public:
    explicit Overrides(SpotOverrides map = {}) : mMap(std::move(map)) {}
    const SpotOverrides& analysisOverrides() const override { return mMap; }
    void setAnalysisOverrides(SpotOverrides map) override { mMap = std::move(map); }

private:
    SpotOverrides mMap;
};

TEST(SpotOverrides, TheSpotsValueOfAnOverridableKeyWinsOverTheGlobalOne)
{
    Overrides spot({{"analysisBoardPlays", "true"}, {"analysisFancyRows", "on"}});
    EXPECT_EQ(SpotOverrideLayer::value("analysisBoardPlays", &spot, "true"), "true");
    EXPECT_EQ(SpotOverrideLayer::value("analysisBoardPlays", nullptr, "false"), "false");
    // The spot does store this key, but it is not among the overridable ones, so the global value
    // "off" is returned rather than "on".
    EXPECT_EQ(SpotOverrideLayer::value("analysisFancyRows", &spot, "off"), "off");
    EXPECT_EQ(SpotOverrideLayer::value("analysisDrawHistory", &spot, "all"), "all");

    spot.modifyAnalysisOverrides([](SpotOverrides& map) { map.erase("analysisBoardPlays"); });
    // With the entry gone the global "false" comes through, where the spot's "true" stood before.
    EXPECT_EQ(SpotOverrideLayer::value("analysisBoardPlays", &spot, "false"), "false");
}

TEST(SpotOverrides, TheLayersAnswerAsTheChainAsks)
{
    const SpotOverrideLayer spot({{"analysisPocketPairRow", "true"}, {"notASetting", "x"}});
    EXPECT_EQ(spot.value("analysisPocketPairRow"), "true");
    // An empty answer hands the question to the next layer. A stored key outside the overridable
    // ones is answered like one that is not stored.
    EXPECT_EQ(spot.value("notASetting"), std::nullopt);
    EXPECT_EQ(spot.value("analysisBoardPlays"), std::nullopt);
    // The last layer of the chain: it returns its one value even for a key that names no setting.
    EXPECT_EQ(GlobalDefaultLayer("sep").value("anything"), "sep");
    EXPECT_EQ(SpotOverrideLayer::overridableKeys.size(), 10u);
}

TEST(SpotOverrides, TheSettingsReaderSeesTheSpotsOverridesAtEachRead)
{
    PreferencesFile file;
    const auto prefs = file.open();
    Overrides spot({{"analysisBoardPlays", "false"}, {"analysisHighCardsPlacement", "sep"}});
    // The lookup refers to the spot instead of copying its map. Emptying the overrides below
    // therefore changes what this same reader returns, and the spot has to outlive it.
    const AnalysisSettingsReader reader(*prefs, SpotOverrideLayer::lookup(&spot));
    EXPECT_FALSE(reader.isOn("analysisBoardPlays"));
    EXPECT_EQ(reader.text("analysisHighCardsPlacement"), "sep");

    spot.setAnalysisOverrides({});
    EXPECT_TRUE(reader.isOn("analysisBoardPlays"));
    // appWideText leaves the overrides out, so the two agree only once the spot no longer stores
    // this key.
    EXPECT_EQ(reader.text("analysisHighCardsPlacement"), reader.appWideText("analysisHighCardsPlacement"));

    // Without a spot the lookup itself is empty and tests as false, so check it before calling it.
    EXPECT_FALSE(SpotOverrideLayer::lookup(nullptr));
}

TEST(SpotOverrides, TheSpotsStrengthPresetChoosesItsPreflopGroups)
{
    StrengthGroupsState defaults;
    defaults.activePreset = u"Corvane 5-tier (default)"_s;
    const Overrides spot(SpotOverrides{{"preflopStrengthPreset", "Classic 3-tier"}});
    const StrengthGroupsState own =
        StrengthGroupsState::effective(SpotOverrideLayer::strengthPresetOverride(&spot), defaults);
    EXPECT_EQ(own.activePreset, u"Classic 3-tier"_s);
    EXPECT_EQ(own.buckets.size(), 2u);

    EXPECT_EQ(SpotOverrideLayer::strengthPresetOverride(nullptr), std::nullopt);
    const Overrides none;
    // A spot with an empty map answers like no spot at all.
    EXPECT_EQ(SpotOverrideLayer::strengthPresetOverride(&none), std::nullopt);
}

TEST(SpotOverrides, EveryOverriddenKeyIsPinnedAndMarksItsSite)
{
    // The pinned keys and the marked sites differ: the percentage bars and the strength preset are
    // pinned but have no site. A key outside the overridable ones gives neither. The value plays
    // no part, so "false" pins as well as "true".
    const struct {
        SpotOverrides map;
        std::set<std::string, std::less<>> pinned;
        std::set<Site> sites;
    } cases[] = {
        {{{"analysisBoardPlays", "true"}}, {"analysisBoardPlays"}, {Site::boardPlaysSection}},
        {{{"analysisPercentageBars", "false"}, {"preflopStrengthPreset", "Classic 3-tier"}},
         {"analysisPercentageBars", "preflopStrengthPreset"},
         {}},
        {{{"somethingElse", "1"}}, {}, {}},
        {{{"analysisHighCardRows", "AK"},
          {"analysisHighCardsPlacement", "sep"},
          {"analysisPairedBreakdown", "false"},
          {"analysisBackdoorPlacement", "sep"},
          {"analysisBackdoorOnlyRow", "true"},
          {"analysisDrawHistory", "none"},
          {"analysisPocketPairRow", "true"}},
         {"analysisHighCardRows", "analysisHighCardsPlacement", "analysisPairedBreakdown", "analysisBackdoorPlacement",
          "analysisBackdoorOnlyRow", "analysisDrawHistory", "analysisPocketPairRow"},
         {Site::highCardTiers, Site::highCardsBlock, Site::pairedBreakdown, Site::backdoorDraws, Site::backdoorOnlyRow,
          Site::drawHistory, Site::pocketPairRow}},
    };
    // These values do not affect the pinned keys or the sites; the marks hand the panel back as it
    // was given.
    const SpotOverrideMarks::Panel panel{3, "sep", "nomade", true, false, true};
    for (const auto& c : cases) {
        const Overrides spot(c.map);
        const SpotOverrideMarks marks(&spot, panel);
        EXPECT_EQ(marks.pinned, c.pinned);
        EXPECT_EQ(marks.sites(), c.sites);
        EXPECT_EQ(marks.panel, panel);
    }
    EXPECT_TRUE(SpotOverrideMarks(nullptr, panel).pinned.empty());
}

TEST(SpotOverrides, MarkSitesReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(spotOverrideMarkSite("pocketPairRow"), Site::pocketPairRow);
    // The lookup is case-sensitive, and a text that does not match exactly gives no site.
    EXPECT_EQ(spotOverrideMarkSite("PocketPairRow"), std::nullopt);
    EXPECT_EQ(rawValue(Site::highCardTiers), "highCardTiers");
    const auto all = spotOverrideMarkSiteTexts.cases();
    // Eight sites for ten overridable keys, as two of the keys have none. The first and last
    // entries fix the order of the list.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all.front(), Site::highCardTiers);
    EXPECT_EQ(all.back(), Site::pocketPairRow);
}

TEST(SpotOverrides, AStoredSpotAnswersLikeAnOpenOne)
{
    SpotModel record;
    record.setAnalysisOverrides({{"analysisDrawHistory", "none"}});
    // The adapter gives a stored record the same interface as an open session, so the layer needs
    // no second path: the record's "none" wins over the global "all".
    const SpotModelCarrier spot(record);
    EXPECT_EQ(SpotOverrideLayer::value("analysisDrawHistory", &spot, "all"), "none");
}

} // namespace
