/*
 * Checks how saved ranges and presets are turned into titled sections of items, and what loading
 * an item does to a seat's grid. add() writes a range to the store, saves and reloads the library,
 * and RangeLoadItems::sections() then reads that library for one of its parts. The loading tests
 * pass the fixture's model to an item's load() and follow the weights, the count of undo steps and
 * the action name from there.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/RangeLoadItems.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

std::vector<QString> loadItemLabels(const RangeLoadItems::Section& section)
{
    std::vector<QString> labels;
    for (const RangeLoadItems::Item& item : section.items)
        labels.push_back(item.label);
    return labels;
}

// A seat's model and a library in memory.
class RangeLoadItemsTest : public EditingTest {
protected:
    // Each one a minute newer than the one before, so the library lists it first.
    void add(const char* name, RangeModel::ComboWeights weights)
    {
        // The counter goes up before it is used, so the first range is stamped one minute past
        // midnight and the second two minutes past.
        const StoreDate made = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + std::chrono::minutes{++added};
        container->mainContext().insert(std::make_shared<RangeModel>(
            Uuid::random(), name, std::vector<std::string>{}, std::move(weights), std::nullopt, "", made, made, 1));
        container->mainContext().save();
        library.reloadSavedRanges();
    }

    LogCapture log;
    std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    PreferencesFile preferencesFile;
    std::unique_ptr<Preferences> defaults = preferencesFile.open();
    MemoryKeyValueStore legacy;
    int added = 0;
    // Built from the container, the preferences and the legacy store, so it has to stay declared
    // below them: members are set up in this order and torn down in reverse.
    RangeLibrary library{*container, RangeLibrary::StoreCalls::live(), *defaults, legacy};
};

TEST_F(RangeLoadItemsTest, ListsTheSavedRangesInTheLibrarysOrderAndNothingWithoutAny)
{
    // An empty library gives no section at all, not a Saved section without items.
    EXPECT_TRUE(RangeLoadItems::sections(RangeLoadItems::Part::saved, library).empty());

    add("Older", {{"AsAh", 1.0}});
    add("Newer", {{"KsKh", 1.0}});
    const auto sections = RangeLoadItems::sections(RangeLoadItems::Part::saved, library);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, u"Saved"_s);
    EXPECT_EQ(loadItemLabels(sections[0]), (std::vector<QString>{u"Newer"_s, u"Older"_s}));
}

TEST_F(RangeLoadItemsTest, ListsThePresetsUnderTheirCleanedNames)
{
    const auto sections = RangeLoadItems::sections(RangeLoadItems::Part::presets, library);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, u"Presets — Open Raises"_s);
    EXPECT_EQ(loadItemLabels(sections[0]),
              (std::vector<QString>{u"BTN Open"_s, u"CO Open"_s, u"MP Open"_s, u"UTG Open"_s}));
    EXPECT_EQ(sections[1].title, u"Presets — Defense"_s);
    EXPECT_EQ(loadItemLabels(sections[1]), (std::vector<QString>{u"BB Defend vs BTN"_s, u"BTN vs CO 3-Bet Call"_s}));
    // Each item carries its preset's own weights.
    const auto& btn = std::get<RangeLoadItems::Weights>(sections[0].items[0].source);
    // Comparing with the store's first open raise also ties the order of the section to that of
    // the store.
    EXPECT_EQ(btn, RangeStore::openRaises()[0].weights);
}

TEST_F(RangeLoadItemsTest, ASavedRangeLoadsAsOneApplyRangeStep)
{
    fill(KK, 1.0);
    // The third key names no cards, so it has to be skipped without spoiling the two weights
    // beside it. The kings filled in above show that loading replaces the grid and does not add to
    // it.
    add("Aces and AK", {{"AsAh", 1.0}, {"AsKs", 0.5}, {"not a combo", 1.0}});
    const auto sections = RangeLoadItems::sections(RangeLoadItems::Part::saved, library);
    const int before = steps();

    sections[0].items[0].load(model);
    EXPECT_EQ(model.weighted()[combo("AsAh")], 1.0);
    EXPECT_EQ(model.weighted()[combo("AsKs")], 0.5);
    EXPECT_EQ(model.weighted()[combo("KsKh")], 0.0);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(undo.undoActionName(), u"Apply Range"_s);

    undo.undo();
    EXPECT_EQ(weightOf(KK), 1.0);
    EXPECT_EQ(model.weighted()[combo("AsAh")], 0.0);
}

TEST_F(RangeLoadItemsTest, TwoPresetsInARowUndoAsOneStep)
{
    fill(KK, 0.5);
    const auto presets = RangeLoadItems::sections(RangeLoadItems::Part::presets, library);
    const int before = steps();

    presets[0].items[3].load(model); // UTG Open
    presets[1].items[0].load(model); // BB Defend vs BTN
    // The expected grid comes from a fresh model given only the second preset, so anything left
    // over from UTG Open would show.
    EXPECT_EQ(model.weighted(), [] {
        MatrixModel loaded;
        loaded.applyTopPercent(RangeStore::defenseRanges()[0].weights);
        return loaded.weighted();
    }());
    // The second load joins the step of the first, so one undo jumps past UTG Open to the
    // half-weighted kings.
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(undo.undoActionName(), u"Top %"_s);

    undo.undo();
    EXPECT_EQ(weightOf(KK), 0.5);
    EXPECT_EQ(weightOf(AA), 0.0);
}

} // namespace
