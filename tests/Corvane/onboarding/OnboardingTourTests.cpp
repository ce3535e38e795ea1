/*
 * Tests the tour's state object by itself: which step it shows, which change it queues for an
 * event, and when it ends. A test puts the tour on a phase, sends it an event such as a step
 * action, a tab switch or an edit to a watched spot, and reads back the phase, the current step
 * and transition(). No runner is built here, so a queued change is not played and stays pending
 * until the test clears it or the tour drops it. That matters because a step action is ignored
 * while a change is pending.
 */
#include "Corvane/analysis/AnalysisFolding.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/onboarding/TourStepForwarder.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace onboardingtourtests {

using Tour = OnboardingTour;
using Phase = Tour::Phase;
using Change = Tour::Change;
using Target = Tour::Target;
using Advance = Tour::Step::Advance;

// Nothing connects the tabs to the tour here, so a test that selects or closes a tab has to report
// it through selectedTabChanged() or tabsChanged() for the tour to follow.
class OnboardingTourTest : public SpotStoreTest {
protected:
    OnboardingTourTest() { tabs->setStore(store.get()); }

    // The tour on a step, its mark faded in, nothing pending.
    void showStep(const Phase& phase)
    {
        // Clearing the change comes last, so that one queued by either setter before it does not
        // survive into the test.
        tour.setPhase(phase);
        tour.setRevealed(true);
        tour.setTransition(std::nullopt);
    }

    // A column whose viewport is 400 x 500 at the origin, holding one target's frame.
    static Tour::Column columnWith(Target target, QRectF frame)
    {
        // The third member, the function that performs a scroll, stays empty: these tests ask
        // whether a scroll is needed and never carry one out.
        return {QRectF(0, 0, 400, 500), {{target, frame}}, {}};
    }

    // The order of these members matters. The preferences are opened from the file and the tabs
    // are built on both the preferences and the executor, so each must come after what it uses.
    // The tour is last and is therefore destroyed first, while the sessions it may be watching
    // still exist.
    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    Tour tour;
};

// These starting values are the same ones that the test on rewriting values sets again to prove
// that the setters stay silent, so a changed default has to be changed there too.
TEST_F(OnboardingTourTest, AFreshTourRunsNothingAndShowsNothing)
{
    EXPECT_EQ(tour.phase(), std::nullopt);
    EXPECT_TRUE(tour.inFront());
    EXPECT_FALSE(tour.revealed());
    EXPECT_EQ(tour.transition(), std::nullopt);
    EXPECT_EQ(tour.fadeDuration(), 0.2);
    EXPECT_EQ(tour.tabCrossfadeDuration(), std::nullopt);
    EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::needsVillain);
    EXPECT_EQ(tour.guidedRangeTarget(), Target::ranges);
    EXPECT_FALSE(tour.guidedHasFlop());
    EXPECT_EQ(tour.currentStep(), std::nullopt);
    // With no phase the tour has no tab, and no tab is asked about. The answer still has to be
    // false; comparing two empty optionals directly would give true.
    EXPECT_FALSE(tour.ownsTab(std::nullopt));
    EXPECT_EQ(tour.crossfadeDuration(std::nullopt), std::nullopt);
}

// Pins the texts, buttons and targets of the steps, since other tests address steps by index and
// rely on this order. Index 2 of the sample steps, for example, is the one that waits for Top
// Pair.
TEST_F(OnboardingTourTest, TheStepsSayWhatTheTourShows)
{
    const auto& home = Tour::homeStep();
    EXPECT_EQ(home.number, std::nullopt);
    EXPECT_EQ(home.title, u"Here are your spots"_s);
    EXPECT_EQ(home.message, u"Your spots live here, with the ranges you save and your hand histories. New Spot "
                            u"starts your own; first, let\u2019s go through the sample together."_s);
    EXPECT_EQ(home.advance, Advance::button(u"Open Sample"_s));
    EXPECT_EQ(home.target, Target::sampleCard);

    struct Row {
        QString title;
        Advance advance;
        Target target;
    };
    const std::vector<Row> sample = {
        {u"His range"_s, Advance::button(u"Next"_s), Target::grid},
        {u"The board"_s, Advance::button(u"Next"_s), Target::board},
        {u"How his range hits"_s, Advance::instruction(u"Click Top Pair to go on"_s), Target::topPair},
        {u"Your jacks against his range"_s, Advance::button(u"Next"_s), Target::equity},
        {u"Your own spot"_s, Advance::button(u"Start"_s), Target::newSpot},
    };
    const std::vector<Row> guided = {
        {u"A new spot"_s, Advance::button(u"Next"_s), Target::castPair},
        {u"A range in each seat"_s, Advance::instruction(u"Pick both to go on"_s), Target::ranges},
        {u"A flop"_s, Advance::instruction(u"Add a flop to go on"_s), Target::board},
        {u"What it makes"_s, Advance::button(u"Done"_s), Target::analysis},
    };
    // One loop checks both lists. The tuple pairs the tour's steps with the expected rows and the
    // isGuided flag that each step of that list must carry.
    for (const auto& [steps, rows, isGuided] :
         {std::tuple{&Tour::sampleSteps(), &sample, false}, std::tuple{&Tour::guidedSteps(), &guided, true}}) {
        // Fatal on purpose: the loop below indexes both lists by the row count, and a shorter step
        // list would be read past its end.
        ASSERT_EQ(steps->size(), rows->size());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            SCOPED_TRACE((*rows)[i].title.toStdString());
            // Numbers shown to the user start at 1 in each list, so index 0 has number 1. The Home
            // step stands outside both lists and has no number.
            EXPECT_EQ((*steps)[i].number, int(i) + 1);
            EXPECT_EQ((*steps)[i].title, (*rows)[i].title);
            EXPECT_EQ((*steps)[i].advance, (*rows)[i].advance);
            EXPECT_EQ((*steps)[i].target, (*rows)[i].target);
            EXPECT_EQ((*steps)[i].isGuided, isGuided);
            // Messages use the typographic apostrophe, U+2019, so a straight one in any of them is
            // a typing slip.
            EXPECT_FALSE((*steps)[i].message.contains(u'\''));
        }
    }
    EXPECT_TRUE(Tour::sampleSteps()[1].message.endsWith(u"and Ctrl+Z puts it back."_s));
    EXPECT_TRUE(Tour::guidedSteps()[1].message.contains(u"Hero\u2019s chip"_s));
    // A button "Next" is not an instruction "Next".
    EXPECT_NE(Advance::button(u"Next"_s), Advance::instruction(u"Next"_s));
}

TEST_F(OnboardingTourTest, TheCurrentStepFollowsThePhaseAndTheGuidedRangeTarget)
{
    const Uuid tab = Uuid::random();
    tour.setPhase(Phase::home());
    EXPECT_EQ(tour.currentStep(), Tour::homeStep());
    tour.setPhase(Phase::sample(tab, 2));
    EXPECT_EQ(tour.currentStep(), Tour::sampleSteps()[2]);
    // Going behind hides the step but keeps the phase, which is why coming back to the front needs
    // no new setPhase().
    tour.setInFront(false);
    EXPECT_EQ(tour.currentStep(), std::nullopt);
    tour.setInFront(true);

    tour.setPhase(Phase::guided(tab, 1));
    EXPECT_EQ(tour.currentStep()->target, Target::ranges);
    tour.setGuidedRangeTarget(Target::heroChip);
    // The step list itself is not altered by the range target. The tour hands out a copy of guided
    // step index 1 with the target replaced, so the expected value is built the same way.
    Tour::Step expected = Tour::guidedSteps()[1];
    expected.target = Target::heroChip;
    EXPECT_EQ(tour.currentStep(), expected);
    // The range target is still heroChip at this point, yet step index 2 comes back with its own
    // target: the replacement applies to index 1 alone.
    tour.setPhase(Phase::guided(tab, 2));
    EXPECT_EQ(tour.currentStep(), Tour::guidedSteps()[2]);
    EXPECT_EQ(tour.currentTabID(), tab);
}

// The setters compare before they signal, with one exception: setPhase() signals even when the
// phase is the same. Listeners to phaseChanged must therefore cope with hearing the same phase
// twice.
TEST_F(OnboardingTourTest, RewritingAValueIsSilentButThePhaseIsAlwaysHeard)
{
    QSignalSpy phase(&tour, &Tour::phaseChanged);
    QSignalSpy revealed(&tour, &Tour::revealedChanged);
    QSignalSpy inFront(&tour, &Tour::inFrontChanged);
    QSignalSpy transition(&tour, &Tour::transitionChanged);
    QSignalSpy fade(&tour, &Tour::fadeDurationChanged);
    QSignalSpy crossfade(&tour, &Tour::tabCrossfadeDurationChanged);
    QSignalSpy ranges(&tour, &Tour::guidedRangesChanged);
    QSignalSpy target(&tour, &Tour::guidedRangeTargetChanged);
    QSignalSpy flop(&tour, &Tour::guidedHasFlopChanged);

    tour.setRevealed(false);
    tour.setInFront(true);
    tour.setTransition(std::nullopt);
    tour.setFadeDuration(0.2);
    tour.setTabCrossfadeDuration(std::nullopt);
    tour.setGuidedRanges(Tour::GuidedRanges::needsVillain);
    tour.setGuidedRangeTarget(Target::ranges);
    tour.setGuidedHasFlop(false);
    for (QSignalSpy* spy : {&revealed, &inFront, &transition, &fade, &crossfade, &ranges, &target, &flop})
        EXPECT_EQ(spy->count(), 0);
    // The phase was already empty, so this count of 1 comes from writing an equal value.
    tour.setPhase(std::nullopt);
    EXPECT_EQ(phase.count(), 1);

    // Real changes are made as well, because a spy that never hears anything would also have
    // passed the zero counts above.
    tour.setRevealed(true);
    tour.setGuidedHasFlop(true);
    EXPECT_EQ(revealed.count(), 1);
    EXPECT_EQ(flop.count(), 1);
}

// Selecting another tab is reversible, while closing the tour's own tab is final. The tour
// compares tab IDs, so tabs opened by the user beside it do not disturb it.
TEST_F(OnboardingTourTest, FollowsTheTabsTheWindowShows)
{
    SpotSession& first = tabs->newSpot(std::nullopt);
    SpotSession& second = tabs->newSpot(std::nullopt);
    tour.start(Change::sheetClosed(), *defaults);
    showStep(Phase::sample(first.id(), 1));
    tour.setColumn(columnWith(Target::board, QRectF(0, 0, 10, 10)));

    tour.selectedTabChanged(second.id());
    EXPECT_FALSE(tour.inFront());
    // The column belongs to the view that has just left the front. It is dropped at the switch, so
    // that no scroll is decided from frames that are no longer on screen.
    EXPECT_EQ(tour.column().has_value(), false);
    EXPECT_EQ(tour.currentStep(), std::nullopt);
    tour.selectedTabChanged(first.id());
    EXPECT_EQ(tour.currentStep(), Tour::sampleSteps()[1]);

    // Closing another tab keeps the tour; closing its own ends it, without a toast.
    tabs->close(second, false);
    tour.tabsChanged(*tabs);
    EXPECT_TRUE(tour.phase().has_value());
    // By now the tour is back in front on this tab. The tour learns of the closing only in
    // tabsChanged(), where it no longer finds its tab among the open ones.
    tabs->close(first, false);
    tour.tabsChanged(*tabs);
    EXPECT_EQ(tour.phase(), std::nullopt);
    EXPECT_TRUE(tour.inFront());
}

// What decides between ending and waiting is the pending change. After start() the opening change
// is still queued and no mark has been shown, so moving to a spot ends the tour; once that change
// is gone, the same move only puts the tour behind.
TEST_F(OnboardingTourTest, LeavingHomeBeforeTheFirstMarkEndsTheTour)
{
    SpotSession& spot = tabs->newSpot(std::nullopt);
    for (const Change& opening : {Change::sheetClosed(), Change::replayFromHome()}) {
        tour.start(opening, *defaults);
        tour.selectedTabChanged(spot.id());
        EXPECT_EQ(tour.phase(), std::nullopt);
    }
    // With nothing pending the Home step only goes behind, and comes back on Home.
    tour.start(Change::sheetClosed(), *defaults);
    tour.setTransition(std::nullopt);
    tour.selectedTabChanged(spot.id());
    EXPECT_EQ(tour.phase(), Phase::home());
    EXPECT_FALSE(tour.inFront());
    // No tab ID stands for Home, which is the Home step's own place, so the tour returns to the
    // front.
    tour.selectedTabChanged(std::nullopt);
    EXPECT_TRUE(tour.inFront());
}

// A second start() must not need a finish() before it. It replaces the phase, hides the mark,
// queues its own opening change and lets go of the watched spot.
TEST_F(OnboardingTourTest, AStartMidGuidedTourBeginsAfreshOnHome)
{
    SpotSession& spot = tabs->newSpot(std::nullopt);
    tour.start(Change::sheetClosed(), *defaults);
    showStep(Phase::guided(spot.id(), 1));
    tour.watchGuidedSpot(spot);
    tour.setGuidedHasFlop(true);
    // Created after watchGuidedSpot(), so that a signal sent while the watch is set up does not
    // count.
    QSignalSpy ranges(&tour, &Tour::guidedRangesChanged);

    tour.start(Change::replayFromHome(), *defaults);
    EXPECT_EQ(tour.phase(), Phase::home());
    EXPECT_FALSE(tour.revealed());
    EXPECT_TRUE(tour.inFront());
    EXPECT_EQ(tour.transition(), Change::replayFromHome());
    EXPECT_EQ(tour.replaySampleSpotID(), sampleSpotID);
    // The guided values stay as they were, and the spot is no longer followed.
    EXPECT_TRUE(tour.guidedHasFlop());
    // Had the spot still been watched, AA in the first villain's seat would have moved the ranges
    // from needsVillain to needsHero, as the test on guided ranges shows.
    spot.seatModel(1)->applyRangeString(u"AA"_s);
    EXPECT_EQ(ranges.count(), 0);
    EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::needsVillain);
}

// An empty result from replay() has two meanings: the tour has started, or the spots could not be
// read. The caller gets a question only when the read worked and the sample is missing, and the
// phase tells the other two apart.
TEST_F(OnboardingTourTest, AReplayFindsTheSampleSpotOrAsksToAddItAgain)
{
    tabs->newSpot(std::nullopt);
    const auto question = tour.replay(*tabs, *store, *defaults);
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->question, u"The sample spot is gone"_s);
    EXPECT_EQ(question->message, u"The tour runs on it. Add a fresh copy to your spots?"_s);
    EXPECT_EQ(question->answers, (QList<Confirmation::Answer>{{u"Add Sample"_s, Confirmation::Answer::Role::plain},
                                                              {u"Cancel"_s, Confirmation::Answer::Role::cancel}}));
    // Asking does not start anything. The tour stays off until the caller has dealt with the
    // answer.
    EXPECT_EQ(tour.phase(), std::nullopt);

    // The sample is found by its ID. Once a stored spot carries sampleSpotID, the same call starts
    // the tour and leaves the open tab for Home.
    storedSpot("Sample")->setId(sampleSpotID);
    container->mainContext().save();
    EXPECT_EQ(tour.replay(*tabs, *store, *defaults), std::nullopt);
    EXPECT_EQ(tabs->activeID(), std::nullopt);
    EXPECT_EQ(tour.transition(), Change::replayFromHome());
    // The tour keeps a pointer to the caller's preferences, not a copy, so they have to outlive
    // its use of them.
    EXPECT_EQ(tour.defaults(), defaults.get());

    // The tour is ended first; otherwise the phase left by the successful replay would hide
    // whether the failed one had started anything.
    tour.finish();
    failFetches = true;
    EXPECT_EQ(tour.replay(*tabs, *store, *defaults), std::nullopt);
    EXPECT_EQ(tour.phase(), std::nullopt);
}

// The answer is true for one combination: the tour is on Home, the ID is the sample's, the first
// flag is true and the second is false. Each check below changes one of these. The mark need not
// be revealed, since start() leaves it hidden.
TEST_F(OnboardingTourTest, OnlyTheSampleCardOnTheHomeStepIsTheTarget)
{
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, true, false));
    tour.start(Change::sheetClosed(), *defaults);
    EXPECT_TRUE(tour.isSampleCardTarget(sampleSpotID, true, false));
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, false, false));
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, true, true));
    EXPECT_FALSE(tour.isSampleCardTarget(Uuid::random(), true, false));
    tour.setPhase(Phase::sample(Uuid::random(), 0));
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, true, false));
    EXPECT_FALSE(tour.ownsTab(std::nullopt));
}

// A table of guards. An action counts only with a phase set, the mark revealed, nothing pending,
// and the step being one that this action completes; otherwise transition() keeps what it had.
TEST_F(OnboardingTourTest, StepActionsQueueTheirChange)
{
    const Uuid tab = Uuid::random();
    BlockVisibility blocks(*defaults);
    const QString filters = u"blockFiltersVisible"_s;
    blocks.setFolded(filters, false);
    // The defaults describe a step that is ready for input and an action that is ignored. A row
    // that gives only three values therefore expects nothing to be queued.
    struct Case {
        const char* name;
        std::optional<Phase> phase;
        Tour::StepAction action;
        bool revealed = true;
        std::optional<Change> pending = std::nullopt;
        std::optional<Change> queued = std::nullopt;
    };
    // Steps that wait for an instruction ignore advance(), and the Start step moves on by
    // newSpot() alone. The last guided step has nothing after it, so its advance() queues
    // dismiss() instead of advanceGuided().
    const std::vector<Case> cases = {
        {"no phase", std::nullopt, Tour::StepAction::advance()},
        {"mark hidden", Phase::home(), Tour::StepAction::advance(), false},
        {"a change pending", Phase::home(), Tour::StepAction::advance(), true, Change::sheetClosed(),
         Change::sheetClosed()},
        {"Open Sample", Phase::home(), Tour::StepAction::advance(), true, std::nullopt, Change::openSample()},
        {"Next on the grid", Phase::sample(tab, 0), Tour::StepAction::advance(), true, std::nullopt,
         Change::advanceSample(false, false)},
        {"an advance on the instruction", Phase::sample(tab, 2), Tour::StepAction::advance()},
        {"an advance on Start", Phase::sample(tab, 4), Tour::StepAction::advance()},
        {"Start", Phase::sample(tab, 4), Tour::StepAction::newSpot(), true, std::nullopt, Change::openGuidedSpot()},
        {"New Spot elsewhere", Phase::sample(tab, 0), Tour::StepAction::newSpot()},
        {"another row kept", Phase::sample(tab, 2), Tour::StepAction::rowKept("secondPair")},
        {"Top Pair on another step", Phase::sample(tab, 1), Tour::StepAction::rowKept("topPair")},
        {"guided Next", Phase::guided(tab, 0), Tour::StepAction::advance(), true, std::nullopt,
         Change::advanceGuided(false, false)},
        {"guided instruction", Phase::guided(tab, 2), Tour::StepAction::advance()},
        {"Done", Phase::guided(tab, 3), Tour::StepAction::advance(), true, std::nullopt, Change::dismiss()},
        {"a kept row on the guided spot", Phase::guided(tab, 3), Tour::StepAction::rowKept("topPair")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an ended tour. The pending change is then set after the phase and
        // the mark, so that neither of those setters can leave a different one in its place.
        tour.finish();
        tour.setPhase(c.phase);
        tour.setRevealed(c.revealed);
        tour.setTransition(c.pending);
        tour.applyStep(c.action, &blocks);
        EXPECT_EQ(tour.transition(), c.queued);
    }
    // The filters were unfolded at the top, and two rows keep Top Pair away from the step that
    // waits for it. Folding belongs to that step only, so they must still be open.
    EXPECT_FALSE(blocks.isFolded(filters));
}

// Runs with the filters open and already folded. Both end folded and saved in the preferences, but
// only the first may signal a change.
TEST_F(OnboardingTourTest, KeepingTopPairFoldsOpenFiltersThenAdvances)
{
    BlockVisibility blocks(*defaults);
    const QString filters = u"blockFiltersVisible"_s;
    for (const bool foldedBefore : {false, true}) {
        SCOPED_TRACE(foldedBefore);
        blocks.setFolded(filters, foldedBefore);
        // Set up after setFolded(), so that preparing the round is not counted as a reload.
        QSignalSpy reloads(&blocks, &BlockVisibility::foldedChanged);
        showStep(Phase::sample(Uuid::random(), 2));
        // Through the hook the Analysis calls when a row becomes kept.
        TourStepForwarder hook([this] { return &tour; }, &blocks);
        ASSERT_TRUE(hook.isRunning());
        hook.applyStep("topPair");
        // The first flag says that the user did what the step asked. It makes the change start
        // with a short beat before the mark fades.
        EXPECT_EQ(tour.transition(), Change::advanceSample(true, false));
        EXPECT_TRUE(blocks.isFolded(filters));
        EXPECT_EQ(defaults->readsAsTrue(Blocks::foldedKey(filters)), true);
        EXPECT_EQ(reloads.count(), foldedBefore ? 0 : 1);
    }
    // The tour is fetched through a function that may return null, and the hook then reports that
    // it is not running.
    EXPECT_FALSE(TourStepForwarder([] { return nullptr; }, &blocks).isRunning());
}

// The second flag of the change asks for a scroll. It is set from the column's frames when the
// action arrives, and without a column there is nothing to judge by, so it stays false.
TEST_F(OnboardingTourTest, ANextTowardsATargetOutOfViewScrolls)
{
    const Uuid tab = Uuid::random();
    showStep(Phase::sample(tab, 1));
    tour.applyStep(Tour::StepAction::advance());
    EXPECT_EQ(tour.transition(), Change::advanceSample(false, false)); // no column yet

    showStep(Phase::sample(tab, 1));
    // The viewport ends at 500 and Top Pair, the target of step index 2, begins at 700, so leaving
    // index 1 asks for a scroll.
    tour.setColumn(columnWith(Target::topPair, QRectF(0, 700, 400, 40)));
    tour.applyStep(Tour::StepAction::advance());
    EXPECT_EQ(tour.transition(), Change::advanceSample(false, true));

    // The next target of the first and fourth steps is never scrolled to.
    for (const int index : {0, 3}) {
        showStep(Phase::sample(tab, index));
        tour.setColumn(columnWith(Target::board, QRectF(0, 900, 400, 40)));
        tour.applyStep(Tour::StepAction::advance());
        EXPECT_EQ(tour.transition(), Change::advanceSample(false, false));
    }
    EXPECT_EQ(tour.scrollTarget(Change::openSample()), std::nullopt);
}

// The part that has to fit is the target's height, but at most the viewport's. A target taller
// than the viewport could never fit whole, and without that limit it would ask for a scroll even
// when its top is aligned.
TEST_F(OnboardingTourTest, ATargetNeedsAScrollWhenItsTopPartDoesNotFit)
{
    struct Case {
        std::optional<QRectF> frame;
        bool needs;
    };
    // With a viewport from 0 to 500, 440 + 60 = 500 just fits and 450 + 60 = 510 does not. A
    // height of 600 counts as 500, so it fits at 0 but not at 1, where it would reach 501. A top
    // above the viewport, at -1, needs a scroll whatever the height.
    const Case cases[] = {
        {QRectF(0, 440, 100, 60), false},
        {QRectF(0, 450, 100, 60), true},
        {QRectF(0, -1, 100, 60), true},
        {QRectF(0, 0, 100, 600), false},
        {QRectF(0, 1, 100, 600), true},
        {QRectF(0, 10, 0, 0), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame ? c.frame->y() : -100);
        Tour::Column column{QRectF(0, 0, 400, 500), {}, {}};
        if (c.frame)
            column.targets[Target::equity] = *c.frame;
        EXPECT_EQ(Tour::needsScroll(Target::equity, column), c.needs);
    }
    // An empty viewport means that the column has no usable size yet, so no scroll is asked for
    // even though the target has a frame.
    EXPECT_FALSE(Tour::needsScroll(Target::equity, Tour::Column{QRectF(), {{Target::equity, QRectF(0, 0, 9, 9)}}, {}}));
}

// The two ranges may arrive in either order. Villain first passes through needsHero and moves the
// mark; Hero first stays on needsVillain, queues nothing, and then goes straight to ready.
TEST_F(OnboardingTourTest, TheGuidedSpotsRangesAndFlopMoveTheTourOn)
{
    struct Case {
        const char* name;
        bool heroFirst;
    };
    for (const Case& c : {Case{"Villain 1 first", false}, Case{"Hero first", true}}) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = tabs->newSpot(std::nullopt);
        tour.start(Change::sheetClosed(), *defaults);
        showStep(Phase::guided(spot.id(), 1));
        tour.watchGuidedSpot(spot);
        // In the second round the tour comes in with ready from the first, because start() leaves
        // the guided values alone. They have to be read afresh from the new spot.
        EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::needsVillain);
        EXPECT_EQ(tour.transition(), std::nullopt);

        if (c.heroFirst) {
            spot.setHeroPresent(true);
            spot.heroModel().applyRangeString(u"KK"_s);
            EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::needsVillain);
            EXPECT_EQ(tour.transition(), std::nullopt);
            spot.seatModel(1)->applyRangeString(u"AA"_s);
        } else {
            spot.seatModel(1)->applyRangeString(u"AA"_s);
            EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::needsHero);
            EXPECT_EQ(tour.transition(), Change::retargetGuidedRanges());
            // The runner moves the mark to Hero's chip and clears the change.
            tour.setGuidedRangeTarget(Target::heroChip);
            // Without this the retarget change would still be pending, and the advance expected
            // below could not be queued.
            tour.setTransition(std::nullopt);
            spot.setHeroPresent(true);
            spot.heroModel().applyRangeString(u"KK"_s);
        }
        EXPECT_EQ(tour.guidedRanges(), Tour::GuidedRanges::ready);
        EXPECT_EQ(tour.transition(), Change::advanceGuided(true, false));
    }
}

TEST_F(OnboardingTourTest, AFlopOfUnknownCardsIsAFlopAndOneChangeIsQueuedATurn)
{
    SpotSession& spot = tabs->newSpot(std::nullopt);
    tour.start(Change::sheetClosed(), *defaults);
    showStep(Phase::guided(spot.id(), 2));
    tour.watchGuidedSpot(spot);
    EXPECT_FALSE(tour.guidedHasFlop());
    // Three cards are on the board, but the third flop slot is empty and the ace lies in the turn
    // slot. A flop needs its own three slots filled, whatever the total.
    spot.boardSlots().setBoard({"Kd", "7c", "", "As", ""});
    EXPECT_FALSE(tour.guidedHasFlop());
    // An unknown card fills its slot as a known one does, so three question marks are enough to
    // move on.
    spot.boardSlots().setBoard({"?", "?", "?", "", ""});
    EXPECT_TRUE(tour.guidedHasFlop());
    EXPECT_EQ(tour.transition(), Change::advanceGuided(true, false));

    // A second event while that change is pending queues nothing more.
    QSignalSpy transitions(&tour, &Tour::transitionChanged);
    spot.seatModel(1)->applyRangeString(u"AA"_s);
    EXPECT_EQ(transitions.count(), 0);
}

// The spot outlives the tour that watched it. Its later edits must not call into the destroyed
// tour, and they must still take effect on the spot.
TEST_F(OnboardingTourTest, EditingAGuidedSpotAfterItsTourIsGoneDoesNothing)
{
    SpotSession& spot = tabs->newSpot(std::nullopt);
    {
        // A local tour is used because its end of scope is the point, so showStep(), which works
        // on the fixture's tour, cannot prepare it.
        Tour gone;
        gone.start(Change::sheetClosed(), *defaults);
        gone.setPhase(Phase::guided(spot.id(), 1));
        gone.setRevealed(true);
        gone.setTransition(std::nullopt);
        gone.watchGuidedSpot(spot);
    }
    spot.seatModel(1)->applyRangeString(u"AA"_s);
    spot.analyzer()->setBoard({std::nullopt, std::nullopt, std::nullopt});
    // AA is made of 6 combinations, the ways to pick two of four aces, so the edit went through in
    // full.
    EXPECT_EQ(spot.seatModel(1)->composed().size(), 6);
    EXPECT_EQ(spot.analyzer()->board().size(), 3u);
}

// The opened groups are kept as one comma-separated string. Adding a group rewrites the list,
// while a list that already has it is left exactly as stored.
TEST_F(OnboardingTourTest, MarkingTopPairOpenedAddsItsGroupInOrder)
{
    struct Case {
        std::optional<QString> stored;
        QString after;
    };
    // In the first row the empty entries after the trailing commas vanish and the three groups
    // come out in alphabetical order. The second row already holds p.onePair, so its unsorted
    // order stays. With nothing stored, the list is that one group.
    const Case cases[] = {
        {u"p.flush,p.draws,,"_s, u"p.draws,p.flush,p.onePair"_s},
        {u"p.trips,p.onePair,p.flush"_s, u"p.trips,p.onePair,p.flush"_s},
        {std::nullopt, u"p.onePair"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        // All rows share one preferences object, so a row without a stored value has to remove
        // what the row before it wrote.
        if (c.stored)
            defaults->setString(AnalysisFolding::openedKey, *c.stored);
        else
            defaults->remove(AnalysisFolding::openedKey);
        Tour::markTopPairOpened(*defaults);
        EXPECT_EQ(defaults->string(AnalysisFolding::openedKey), c.after);
    }
}

} // namespace onboardingtourtests
