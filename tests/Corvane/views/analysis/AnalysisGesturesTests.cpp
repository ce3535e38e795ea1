/*
 * Sends clicks, hovers and menu choices on analysis rows through the gesture functions and checks
 * the filter modes, highlight keys and tour steps that result. The fixture joins one filter model,
 * one highlight model that reads it and a recording tour, and these keep their state across the
 * gestures of a test. The folding tests work on plain sets of ids, with one of them also going
 * through a preferences file.
 */
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/onboarding/TourStepHook.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/analysis/AnalysisGestures.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

constexpr StatFilterMode none = StatFilterMode::none;
constexpr StatFilterMode keep = StatFilterMode::keep;
// Named del because delete is a C++ keyword.
constexpr StatFilterMode del = StatFilterMode::delete_;

class AnalysisGesturesTest : public ::testing::Test {
protected:
    AnalysisGesturesTest()
    {
        // Each key holds a single combo, topPair AsAh and flush KsQs, so a set of combos tells
        // which key it came from.
        filters.update(FilterContext({{combo("AsAh"), 1.0}, {combo("KsQs"), 1.0}},
                                     FilterContext::Members{{"topPair", setOf({"AsAh"})}, {"flush", setOf({"KsQs"})}}),
                       true);
        highlight.setFilter(&filters);
    }

    void select(AnalysisModifiers modifiers, const std::string& key = "topPair")
    {
        AnalysisGestures::select({key, std::nullopt, {}}, modifiers, filters, highlight, &tour);
    }

    // Declared before highlight, which is given a pointer to it, so it is destroyed after
    // highlight.
    FilterModel filters;
    HighlightModel highlight;
    RecordingTourStepHook tour;
};

} // namespace

TEST_F(AnalysisGesturesTest, EveryClickMovesTheModeAsItsModifiersSay)
{
    const AnalysisModifiers plain{};
    const AnalysisModifiers alt{.option = true};
    const AnalysisModifiers ctrl{.command = true};
    const AnalysisModifiers ctrlAlt{.option = true, .command = true};
    struct Case {
        StatFilterMode from;
        AnalysisModifiers modifiers;
        StatFilterMode to;
        bool sticky;
    };
    // A plain click cycles none, keep, delete, none. Alt goes straight to delete, or from delete
    // back to none. Ctrl leaves the mode alone and makes the highlight sticky, and it wins when
    // Alt is held too.
    const Case cases[] = {
        {none, plain, keep, false}, {keep, plain, del, false},   {del, plain, none, false}, {keep, alt, del, false},
        {none, alt, del, false},    {del, alt, none, false},     {none, ctrl, none, true},  {keep, ctrl, keep, true},
        {del, ctrlAlt, del, true},  {none, ctrlAlt, none, true},
    };
    for (const Case& c : cases) {
        // Reads as two digits, the mode before and the mode after.
        SCOPED_TRACE(int(c.from) * 10 + int(c.to));
        filters.setMode(c.from, "topPair");
        // The models are shared by all cases, so a sticky key from one case would otherwise carry
        // over into the next.
        highlight.clearKeys();
        select(c.modifiers);
        EXPECT_EQ(filters.mode("topPair"), c.to);
        EXPECT_EQ(highlight.stickyKeys().contains("topPair"), c.sticky);
    }
}

TEST_F(AnalysisGesturesTest, OnlyARowThatHasJustBecomeKeptTellsARunningTour)
{
    select({});                // none -> keep: told
    select({});                // keep -> delete
    select({});                // delete -> none
    select({.option = true});  // none -> delete
    select({.command = true}); // highlight only
    // Five clicks, one step: only the first turned the row to keep.
    EXPECT_EQ(tour.steps, std::vector<std::string>{"topPair"});

    AnalysisGestures::chooseFromMenu(u"Keep"_s, true, "flush", filters, &tour);
    AnalysisGestures::chooseFromMenu(u"Keep"_s, true, "flush", filters, &tour); // already kept
    // The hook now says that no tour runs. The row still becomes kept, as the last line shows, but
    // no step is recorded.
    tour.running = [] { return false; };
    AnalysisGestures::chooseFromMenu(u"Keep"_s, true, "topPair", filters, &tour);
    EXPECT_EQ(tour.steps, (std::vector<std::string>{"topPair", "flush"}));
    EXPECT_EQ(filters.mode("topPair"), keep);
}

TEST_F(AnalysisGesturesTest, ARowWithoutAKeyAndAnUnavailableFilterIgnoreEveryFilterGesture)
{
    // A row that can be folded but has no filter key, so there is nothing to filter or highlight.
    AnalysisGestures::select({std::nullopt, "p.flush", {"p.flush"}}, {}, filters, highlight, &tour);
    EXPECT_TRUE(filters.modes().empty());

    // From here on each kind of gesture is tried in turn, and the checks at the end expect no
    // trace of any of them.
    filters.setFilterAvailable(false);
    for (const AnalysisModifiers modifiers :
         {AnalysisModifiers{}, AnalysisModifiers{.option = true}, AnalysisModifiers{.command = true}})
        select(modifiers);
    AnalysisGestures::cycleSection("sec.made", filters);
    AnalysisGestures::hover("topPair", true, filters, highlight);
    AnalysisGestures::chooseFromMenu(u"Keep"_s, true, "topPair", filters, &tour);
    EXPECT_TRUE(filters.modes().empty());
    EXPECT_TRUE(highlight.stickyKeys().empty());
    EXPECT_EQ(highlight.hoverKey(), std::nullopt);
    EXPECT_TRUE(AnalysisGestures::menu(std::string("topPair"), filters).empty());
    EXPECT_TRUE(tour.steps.empty());
}

TEST_F(AnalysisGesturesTest, TheMenuShowsTheModeAndItsTogglesReplaceOrClearIt)
{
    EXPECT_TRUE(AnalysisGestures::menu(std::nullopt, filters).empty());
    filters.setMode(keep, "topPair");
    const std::vector<AnalysisMenuItem> items = AnalysisGestures::menu(std::string("topPair"), filters);
    // The last flag is true only for Keep, the mode just set.
    const std::vector<AnalysisMenuItem> expected{
        {u"Keep"_s, true, true}, {u"Delete"_s, true, false}, {}, {u"Clear"_s, false, false}};
    EXPECT_EQ(items, expected);

    struct Case {
        StatFilterMode from;
        QString title;
        bool checked;
        StatFilterMode to;
    };
    // Unticking the current mode clears it, ticking the other one replaces it, and Clear always
    // ends at none. A title the menu does not know leaves the mode as it was.
    const Case cases[] = {
        {keep, u"Keep"_s, false, none}, {keep, u"Delete"_s, true, del}, {del, u"Delete"_s, false, none},
        {none, u"Keep"_s, true, keep},  {del, u"Clear"_s, false, none}, {keep, u"Other"_s, false, keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        filters.setMode(c.from, "topPair");
        // The tour is optional: a null hook is accepted, even where the row becomes kept.
        AnalysisGestures::chooseFromMenu(c.title, c.checked, "topPair", filters, nullptr);
        EXPECT_EQ(filters.mode("topPair"), c.to);
    }
}

TEST_F(AnalysisGesturesTest, HeaderClicksCycleAndLeavingTheTreeClearsTheHover)
{
    AnalysisGestures::cycleSection("sec.made", filters);
    EXPECT_EQ(filters.mode("sec.made"), keep);
    // With the click above that makes three, the full round from none through keep and delete back
    // to none.
    AnalysisGestures::cycleSection("sec.made", filters);
    AnalysisGestures::cycleSection("sec.made", filters);
    EXPECT_EQ(filters.mode("sec.made"), none);

    AnalysisGestures::hover("flush", true, filters, highlight);
    EXPECT_EQ(highlight.peekCombos(), setOf({"KsQs"}));
    AnalysisGestures::clearHover(highlight);
    EXPECT_EQ(highlight.hoverKey(), std::nullopt);
    EXPECT_EQ(highlight.peekCombos(), std::nullopt);
}

TEST(AnalysisFoldingTest, ADisclosureClickFlipsTheRowAndWithAltItsWholeSubtree)
{
    using Set = std::set<std::string>;
    // The list of subtree ids includes the row's own id, so folding with Alt needs no separate
    // step for the row.
    const AnalysisRowClick flush{"flush", "p.flush", {"p.flush", "p.flushDraw", "p.nut"}};
    struct Case {
        Set open;
        bool alt;
        Set result;
    };
    // With Alt the row's own state decides for the subtree. In the last case p.nut is open but
    // p.flush is closed, so everything opens. In the third p.flush is open, so its whole subtree
    // closes and p.onePair, outside it, stays.
    const Case cases[] = {
        {{}, false, {"p.flush"}},
        {{"p.flush", "p.nut"}, false, {"p.nut"}},
        {{"p.flush", "p.nut", "p.onePair"}, true, {"p.onePair"}},
        {{"p.nut"}, true, {"p.flush", "p.flushDraw", "p.nut"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalysisFolding::toggled(flush, {.option = c.alt}, c.open), c.result);
    // A row without a fold id has nothing to flip, so the open ids come back unchanged.
    EXPECT_EQ(AnalysisFolding::toggled({"topPair", std::nullopt, {}}, {.option = true}, {"p.flush"}), Set{"p.flush"});
}

TEST(AnalysisFoldingTest, TheStoredTextReadsItsNonEmptyIdsAndIsWrittenSortedOnlyWhenItChanged)
{
    const preferencestest::PreferencesFile file;
    // The stray commas give empty pieces, which must not turn into an id.
    file.write("analysisOpenedIDs=\",p.onePair,,p.flush,\"\n");
    const auto defaults = file.open();
    EXPECT_EQ(AnalysisFolding::openIDs(*defaults), (std::set<std::string>{"p.flush", "p.onePair"}));

    QSignalSpy writes(defaults.get(), &Preferences::changed);
    // The same two ids are already stored, so nothing is written, although the stored text has
    // stray commas and another order.
    AnalysisFolding::storeOpenIDs(*defaults, {"p.onePair", "p.flush"});
    EXPECT_EQ(writes.count(), 0);
    AnalysisFolding::toggleFold({"flush", "p.flush", {"p.flush"}}, {}, *defaults);
    // The first toggle closes p.flush and the second opens it again. Each is a change and is
    // written, and the text ends up sorted and without the stray commas.
    AnalysisFolding::toggleFold({"flush", "p.flush", {"p.flush"}}, {}, *defaults);
    EXPECT_EQ(defaults->string(u"analysisOpenedIDs"_s), u"p.flush,p.onePair"_s);
    EXPECT_EQ(writes.count(), 2);
}

TEST(AnalysisFoldingTest, TheFoldButtonOpensAllWhenAllAreClosedElseClosesOnlyThisTreesIds)
{
    using Set = std::set<std::string>;
    const std::vector<std::string> parents{"p.flush", "p.onePair"};
    // p.straight is open but belongs to another tree, so this one still counts as all closed.
    EXPECT_TRUE(AnalysisFolding::allClosed(parents, {"p.straight"}));
    EXPECT_EQ(AnalysisFolding::toggledAll(parents, {"p.straight"}), (Set{"p.flush", "p.onePair", "p.straight"}));
    EXPECT_FALSE(AnalysisFolding::allClosed(parents, {"p.onePair"}));
    // One open id of its own is enough to make the button close. p.straight stays open.
    EXPECT_EQ(AnalysisFolding::toggledAll(parents, {"p.onePair", "p.straight"}), Set{"p.straight"});
    EXPECT_EQ(AnalysisFolding::removeIDs({"a", "b"}, {"a", "c"}), Set{"c"});
}
