/*
 * Covers the sample spot from its making to its recognition: the session that SampleSpot::make()
 * builds, the one-time seeding into a store, the cleaning of preset names and the lookup of the
 * sample's hero hand. sample() makes the session, and seed() hands it as a callable to
 * seedIfNeeded() together with the store and the preferences. The flags sampleSpotSeeded and
 * onboardingTourPending carry the outcome from one run to the next, so tests set or read them
 * around the call.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

class SampleSpotTest : public SpotStoreTest {
protected:
    std::unique_ptr<SpotSession> sample()
    {
        return SampleSpot::make(executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }

    bool seed(bool errorAlertWaiting = false)
    {
        return SampleSpot::seedIfNeeded(*store, *defaults, errorAlertWaiting, [this] { return sample(); });
    }

    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

// Turns the named open raise into weights by way of a HandRange. An unknown name gives an empty
// range, which is why the caller asserts that it has combinations before comparing: otherwise two
// empty ranges could match.
WeightedRange presetRange(const std::string& name)
{
    for (const SavedRange& preset : RangeStore::openRaises())
        if (preset.name == name) {
            HandRange grid;
            grid.applyWeights(preset.weights);
            return WeightedRange(grid);
        }
    return {};
}

TEST_F(SampleSpotTest, BuildsTheSampleAsANewUnsavedSpot)
{
    const auto spot = sample();
    EXPECT_EQ(spot->name(), u"Pocket Jacks Meet the Ace (Again)"_s);
    EXPECT_EQ(spot->notes(), u"Jacks again. He raises the button, you call, and the flop brings an ace.\n"
                             u"Does he have it? Ask his range, not your gut."_s);
    EXPECT_EQ(spot->boardSlots().cardStrings(), (BoardSlots::Strings{"As", "7d", "2c", "", ""}));
    EXPECT_EQ(spot->heroModel().composed().combos(),
              (std::vector<HandCombo>{HandCombo(Card(Rank::jack, Suit::hearts), Card(Rank::jack, Suit::diamonds))}));
    // The flags count villains from 0 while seats count Hero as 0, so the first flag belongs to
    // seat 1.
    EXPECT_EQ(spot->villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(spot->activeCast(), 1);
    const WeightedRange open = presetRange("BTN Open ~45%");
    ASSERT_FALSE(open.combos().empty());
    EXPECT_EQ(spot->seatModel(1)->composed(), open);
    EXPECT_EQ(spot->undoManager().undoActionName(), u"Top %"_s);
    EXPECT_FALSE(spot->spotID());
}

TEST_F(SampleSpotTest, WithoutTheVillainsPresetVillainOneKeepsANewSpotsRange)
{
    const auto plain = SpotSession(executor, {}, AnalyticsRecorder{}).seatModel(1)->composed();
    // With only CO Open on offer no preset cleans to BTN Open, so seat 1 must match that of an
    // untouched session, and villain one is still in the cast.
    const auto spot = SampleSpot::make(executor, {}, AnalyticsRecorder{}, {SavedRange{Uuid::random(), "CO Open", {}}});
    EXPECT_EQ(spot->seatModel(1)->composed(), plain);
    EXPECT_TRUE(spot->villainsPresent()[0]);
}

TEST(SampleSpotPresets, CleansTheShareAndTheThreeBetSpelling)
{
    // A share is cut only at the end of the name and after a space. The spelling 3bet is changed
    // in upper or lower case but only as a whole word, so 3bets stays.
    const std::vector<std::pair<QString, QString>> cases{
        {u"BTN Open ~45%"_s, u"BTN Open"_s},
        {u"BTN Open  ~45.5%"_s, u"BTN Open"_s},
        {u"BTN Open ~45% wide"_s, u"BTN Open ~45% wide"_s},
        {u"BTN Open~45%"_s, u"BTN Open~45%"_s},
        {u"SB 3bet vs BTN"_s, u"SB 3-Bet vs BTN"_s},
        {u"SB 3BET ~12%"_s, u"SB 3-Bet"_s},
        {u"SB 3bets"_s, u"SB 3bets"_s},
    };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ(SampleSpot::cleanedPresetName(name), cleaned) << name.toStdString();
    const std::vector<SavedRange> presets{{Uuid::random(), "BTN Open wide ~60%", {}},
                                          {Uuid::random(), "BTN Open ~40%", {}},
                                          {Uuid::random(), "BTN Open", {}}};
    // The first entry cleans to BTN Open wide and does not match; the second and third both clean
    // to BTN Open, and the earlier wins. The result points into the list passed in, so the list
    // has to outlive it.
    EXPECT_EQ(SampleSpot::villainPresetAmong(presets), &presets[1]);
}

TEST_F(SampleSpotTest, SeedsAnEmptyLibraryOnce)
{
    EXPECT_TRUE(seed());
    const auto stored = store->spotModel(sampleSpotID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "Pocket Jacks Meet the Ace (Again)");
    EXPECT_EQ(stored->boardSlots(), (std::vector<std::string>{"As", "7d", "2c", "", ""}));
    EXPECT_EQ(defaults->boolean(u"sampleSpotSeeded"_s), true);
    EXPECT_EQ(defaults->boolean(u"onboardingTourPending"_s), true);
    // Deleted by the user, it does not come back.
    store->deleteSpot(*stored);
    // The store is empty again here, so it is the stored flag that stops a second seeding.
    EXPECT_FALSE(seed());
    EXPECT_TRUE(store->recents().empty());
}

TEST_F(SampleSpotTest, KeepsAStoredTourChoice)
{
    // Seeding writes the tour flag only when none is stored, so an earlier false survives.
    defaults->setBoolean(u"onboardingTourPending"_s, false);
    EXPECT_TRUE(seed());
    EXPECT_EQ(defaults->boolean(u"onboardingTourPending"_s), false);
}

TEST_F(SampleSpotTest, SkipsWhenAnyConditionHolds)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool errorAlert = false;
    };
    const std::vector<Case> cases{
        {"error alert", [] {}, true},
        {"a spot of the user's", [this] { storedSpot("River"); }},
        {"seeded before", [this] { defaults->setBoolean(u"sampleSpotSeeded"_s, true); }},
        {"opened from Home", [this] { defaults->setBoolean(u"homeSpotEverOpened"_s, true); }},
        {"unreadable list", [this] { failFetches = true; }},
        {"failed save", [this] { failSaves = true; }},
    };
    for (const Case& c : cases) {
        // Store, preferences and failure switches are renewed before arrange() runs, so each case
        // carries its own condition alone.
        reopen();
        preferencestest::PreferencesFile fresh;
        defaults = fresh.open();
        failFetches = failSaves = false;
        c.arrange();
        EXPECT_FALSE(seed(c.errorAlert)) << c.what;
        // The failures are switched off before the check; otherwise a failing fetch could pass for
        // a missing spot.
        failFetches = failSaves = false;
        store->refresh();
        EXPECT_FALSE(store->spotModel(sampleSpotID)) << c.what;
        EXPECT_FALSE(defaults->contains(u"onboardingTourPending"_s)) << c.what;
    }
}

TEST_F(SampleSpotTest, KnowsTheHeroHandOnlyOfTheUntouchedSample)
{
    auto spot = sample();
    EXPECT_FALSE(sampleHeroHand(*spot)) << "not stored yet";
    spot->setSpotID(sampleSpotID);
    EXPECT_EQ(sampleHeroHand(*spot), SampleSpot::heroHand);
    spot->heroModel().toggle(0, 0);
    EXPECT_FALSE(sampleHeroHand(*spot));
    // A second toggle brings the hand back, so recognition goes by the present contents, not by
    // whether the seat was ever edited.
    spot->heroModel().toggle(0, 0);
    ASSERT_TRUE(sampleHeroHand(*spot));
    spot->setHeroPresent(false);
    EXPECT_FALSE(sampleHeroHand(*spot));
    spot->setHeroPresent(true);
    spot->setSpotID(SampleSpot::alternateSampleSpotID);
    EXPECT_FALSE(sampleHeroHand(*spot));
}

TEST(SampleSpotPositions, NamesTheHeroAndVillainOne)
{
    EXPECT_EQ(SampleSpot::position(0), u"BB"_s);
    EXPECT_EQ(SampleSpot::position(1), u"BTN"_s);
    EXPECT_FALSE(SampleSpot::position(2));
    EXPECT_FALSE(SampleSpot::position(3));
}

} // namespace
