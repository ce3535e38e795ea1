/*
 * Plays queued tour changes through the runner and checks the order of phases, the pauses, and
 * what happens when something interferes halfway. Setting a transition on the tour does not run it
 * at once: the run begins in a later turn of the event loop and goes on to its first pause. The
 * pause used here keeps the wake function instead of waiting, so a test can stop between two
 * phases, change the tabs or the tour, and then wake the run. Results are read from the tour, the
 * tabs, the runner's history, the logged pauses and the collected toasts.
 */
#include "Corvane/onboarding/TourTransitionRunner.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace tourtransitionrunnertests {

using Tour = OnboardingTour;
using Phase = Tour::Phase;
using Change = Tour::Change;
using Target = Tour::Target;
using P = Tour::TransitionPhase;
using Motion = Tour::ScrollMotion;

// Pauses that last until the test wakes them; it keeps what it was asked for.
class ManualTourPause final : public TourPause {
public:
    // Kept outside the pause object, because the runner takes ownership of the pause while the
    // test still has to read the log and call wake.
    struct Log {
        std::vector<double> pauses;
        int stops = 0;
        std::function<void()> wake;
    };

    // Only a reference is held, so the log has to outlive the runner that owns this pause.
    explicit ManualTourPause(Log& log) : mLog(log) {}

    void start(double seconds, std::function<void()> wake) override
    {
        mLog.pauses.push_back(seconds);
        mLog.wake = std::move(wake);
    }
    void stop() override
    {
        // Counts only a stop that cuts off a waiting pause. Stopping when nothing waits leaves the
        // count alone.
        if (mLog.wake)
            ++mLog.stops;
        // Dropping the function is what stops the old run: nobody can wake it any more.
        mLog.wake = {};
    }

private:
    Log& mLog;
};

class TourTransitionRunnerTest : public SpotStoreTest {
protected:
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        tabs->setStore(store.get());
        runner = std::make_unique<TourTransitionRunner>(tour, *tabs, std::make_unique<ManualTourPause>(log),
                                                        [this](const ToastSpec& toast) { toasts.push_back(toast); });
    }
    void TearDown() override
    {
        // The runner goes before the base fixture takes down its part, since it was built on the
        // tabs, which use the store.
        runner.reset();
        SpotStoreTest::TearDown();
    }

    // The spot is written through the container's context and not through the store, so the store
    // has to be refreshed afterwards to take it in.
    void storeSample()
    {
        auto sample = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        sample->setId(sampleSpotID);
        sample->setName("Sample");
        container->mainContext().insert(sample);
        container->mainContext().save();
        store->refresh();
    }

    // Lets the runner take up what is pending, then wakes every pause until it rests.
    void settle()
    {
        // The number of rounds is fixed so that a run which never came to rest would fail a check
        // and not hang the test.
        for (int round = 0; round < 40; ++round) {
            QCoreApplication::processEvents();
            // A round without a waiting pause does not end the loop, because a change queued at
            // the end of one run starts only in a later turn.
            if (!log.wake)
                continue;
            // The function is taken out before it is called. Waking the run may start the next
            // pause, which stores a new function in the log, and clearing the log afterwards would
            // lose it.
            auto wake = std::exchange(log.wake, {});
            wake();
        }
    }

    // One turn of the event loop: the pending change starts and runs up to its first pause.
    static void turn() { QCoreApplication::processEvents(); }

    void wakeOnce()
    {
        // A fatal failure in a helper leaves only the helper, so the calling test goes on; here it
        // mainly prevents calling an empty function.
        ASSERT_TRUE(log.wake);
        std::exchange(log.wake, {})();
    }

    void showStep(const Phase& phase)
    {
        tour.setPhase(phase);
        tour.setRevealed(true);
        tour.setTransition(std::nullopt);
        // Lets the runner take note of the cleared change before the log is emptied, so that the
        // pauses checked later belong to the test's own change.
        settle();
        log.pauses.clear();
    }

    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    Tour tour;
    ManualTourPause::Log log;
    std::vector<ToastSpec> toasts;
    // Declared last, so that it is destroyed before the tour, the tabs, the log and the toast list
    // that it works with.
    std::unique_ptr<TourTransitionRunner> runner;
};

// Checks the lists as plain data, without a runner. Reduced motion affects a single entry, the
// scroll, which becomes a jump; the times of all others stay the same.
TEST(TourTransitionPhases, EveryChangeHasItsTimedList)
{
    const P jump = P::scroll(Motion::jump());
    const P eased = P::scroll(Motion::animated(0.3));
    const P toast = P::finishWithToast(ToastSpec{u"Help ▸ Take the Tour brings this back."_s, false});
    struct Case {
        const char* name;
        Change change;
        bool reduceMotion;
        std::vector<P> phases;
    };
    // An advance is put together from its two flags. The first puts a beat of 0.3 in front, the
    // second puts a scroll between the step change and the fade-in. With both false, only
    // fade-out, step and fade-in remain. The two opening changes have no fade-out, since no mark
    // is shown yet.
    const Case cases[] = {
        {"done, scrolling, reduced",
         Change::advanceSample(true, true),
         true,
         {P::beat(0.3), P::fadeOut(0.15), P::advanceSampleStep(), jump, P::fadeIn(0.2)}},
        {"done, scrolling",
         Change::advanceSample(true, true),
         false,
         {P::beat(0.3), P::fadeOut(0.15), P::advanceSampleStep(), eased, P::fadeIn(0.2)}},
        {"next",
         Change::advanceSample(false, false),
         false,
         {P::fadeOut(0.15), P::advanceSampleStep(), P::fadeIn(0.2)}},
        {"guided, done",
         Change::advanceGuided(true, false),
         true,
         {P::beat(0.3), P::fadeOut(0.15), P::advanceGuidedStep(), P::fadeIn(0.2)}},
        {"guided, scrolling",
         Change::advanceGuided(false, true),
         false,
         {P::fadeOut(0.15), P::advanceGuidedStep(), eased, P::fadeIn(0.2)}},
        {"sheet closed", Change::sheetClosed(), false, {P::beat(0.6), P::fadeIn(0.2)}},
        {"replay", Change::replayFromHome(), true, {P::beat(0.6), P::fadeIn(0.2)}},
        {"open sample",
         Change::openSample(),
         false,
         {P::fadeOut(0.15), P::openSample(0.25), P::beat(0.5), P::fadeIn(0.2)}},
        {"open guided spot",
         Change::openGuidedSpot(),
         false,
         {P::fadeOut(0.15), P::openGuidedSpot(0.25), P::beat(0.4), P::fadeIn(0.2)}},
        {"retarget",
         Change::retargetGuidedRanges(),
         false,
         {P::beat(0.3), P::fadeOut(0.15), P::moveGuidedRangeMark(), P::fadeIn(0.2)}},
        {"dismiss", Change::dismiss(), false, {P::fadeOut(0.15), toast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tour::phases(c.change, c.reduceMotion), c.phases);
    }
}

// Both calls happen before the event loop turns. The runner looks at what is pending when the turn
// comes, finds nothing, and so must not even fade the mark.
TEST_F(TourTransitionRunnerTest, AChangeNoLongerPendingRunsNothing)
{
    showStep(Phase::home());
    tour.setTransition(Change::openSample());
    tour.setTransition(std::nullopt);
    settle();
    EXPECT_TRUE(runner->history().empty());
    EXPECT_EQ(tour.phase(), Phase::home());
    EXPECT_TRUE(tour.revealed());
    EXPECT_TRUE(log.pauses.empty());
}

TEST_F(TourTransitionRunnerTest, OpeningTheSampleFadesOpensPausesAndRevealsStepOne)
{
    storeSample();
    showStep(Phase::home());
    tour.setTransition(Change::openSample());
    turn();
    // Up to the fade-out's pause.
    EXPECT_FALSE(tour.revealed());
    EXPECT_EQ(tour.fadeDuration(), 0.15);
    EXPECT_EQ(tabs->activeID(), std::nullopt);
    // Ends the fade-out's pause. The run then opens the tab, sets the phase and the crossfade
    // time, and stops again in the pause for the crossfade.
    wakeOnce();
    ASSERT_TRUE(tabs->activeSession());
    EXPECT_EQ(tabs->activeSession()->spotID(), sampleSpotID);
    EXPECT_EQ(tour.phase(), Phase::sample(tabs->activeSession()->id(), 0));
    EXPECT_EQ(tour.tabCrossfadeDuration(), 0.25);
    settle();
    // The fade-out, the crossfade and the beat each wait for their time. The fade-in of 0.2 is the
    // last phase and is not waited for, so it leaves no entry.
    EXPECT_EQ(log.pauses, (std::vector<double>{0.15, 0.25, 0.5}));
    EXPECT_TRUE(tour.revealed());
    EXPECT_EQ(tour.fadeDuration(), 0.2);
    EXPECT_EQ(tour.transition(), std::nullopt);
    EXPECT_EQ(tour.tabCrossfadeDuration(), std::nullopt);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(TourTransitionRunnerTest, OpeningTheSampleEndsTheTourQuietlyOffHomeOrWithoutTheSample)
{
    for (const bool spotInFront : {true, false}) {
        SCOPED_TRACE(spotInFront ? "a spot tab in front" : "no sample spot");
        if (spotInFront) {
            storeSample();
            tabs->newSpot(SpotStartsWith::hero);
        }
        tour.setPhase(Phase::home());
        tour.setRevealed(true);
        tour.setTransition(Change::openSample());
        settle();
        EXPECT_EQ(tour.phase(), std::nullopt);
        EXPECT_EQ(tour.transition(), std::nullopt);
        EXPECT_TRUE(toasts.empty());
        // The run got as far as opening the sample and ended there: the beat and the fade-in that
        // would follow are not in the history.
        EXPECT_EQ(runner->history().back(), P::openSample(0.25));
    }
}

// The old run must not go on beside the new one. If it did, it would open the sample tab while the
// tour is being dismissed.
TEST_F(TourTransitionRunnerTest, ANewChangeInAPauseStopsTheOldOneBeforeItsNextPhase)
{
    storeSample();
    showStep(Phase::home());
    tour.setTransition(Change::openSample());
    turn();
    ASSERT_EQ(runner->history(), std::vector<P>{P::fadeOut(0.15)});
    tour.setTransition(Change::dismiss());
    // The old pause ended without waking the old run.
    EXPECT_FALSE(log.wake);
    // The pause is stopped inside setTransition() itself, before any turn of the event loop, so
    // there is no moment in which the old run could still be woken.
    EXPECT_EQ(log.stops, 1);
    settle();
    EXPECT_EQ(tabs->activeID(), std::nullopt);
    // There is one fade-out in the list although both changes begin with one, and no entry for
    // opening the sample. The final phase is taken from the tour's own list to avoid repeating the
    // toast's text.
    EXPECT_EQ(runner->history(), (std::vector<P>{P::fadeOut(0.15), Tour::phases(Change::dismiss(), false).back()}));
    ASSERT_EQ(toasts.size(), 1u);
}

// Closing the tab does not cut the pause short. The run finds out when it is woken, ends the tour
// without a toast, and never reaches advanceSampleStep.
TEST_F(TourTransitionRunnerTest, TheTourTabClosedInAPauseEndsItAtTheNextCheck)
{
    SpotSession& spot = tabs->newSpot(SpotStartsWith::hero);
    showStep(Phase::sample(spot.id(), 0));
    tour.setTransition(Change::advanceSample(false, false));
    turn();
    ASSERT_TRUE(log.wake);
    tabs->close(spot, false);
    wakeOnce();
    settle();
    EXPECT_EQ(tour.phase(), std::nullopt);
    EXPECT_EQ(tour.transition(), std::nullopt);
    EXPECT_EQ(runner->history(), std::vector<P>{P::fadeOut(0.15)});
    EXPECT_TRUE(toasts.empty());
}

TEST_F(TourTransitionRunnerTest, DismissingEndsTheTourWithItsToast)
{
    SpotSession& spot = tabs->newSpot(SpotStartsWith::villain);
    showStep(Phase::guided(spot.id(), 3));
    tour.setTransition(Change::dismiss());
    settle();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, u"Help ▸ Take the Tour brings this back."_s);
    EXPECT_FALSE(toasts[0].happened);
    EXPECT_EQ(tour.phase(), std::nullopt);
    // Ending resets the tour to its resting values, in front and with the mark hidden, so the next
    // start does not inherit anything from this one.
    EXPECT_TRUE(tour.inFront());
    EXPECT_FALSE(tour.revealed());
    EXPECT_EQ(tour.currentStep(), std::nullopt);
}

// A dropped Start must leave the step usable. The run clears its change and shows the mark again
// but keeps the phase, so that returning to the sample tab offers the same button.
TEST_F(TourTransitionRunnerTest, StartBehindAnotherTabIsDroppedAndWorksAgainOnTheSampleTab)
{
    SpotSession& sample = tabs->newSpot(SpotStartsWith::hero);
    const Phase last = Phase::sample(sample.id(), 4);
    showStep(last);
    tour.setTransition(Change::openGuidedSpot());
    turn();
    // The user goes to another tab during the fade-out.
    SpotSession& other = tabs->newSpot(SpotStartsWith::hero);
    tour.selectedTabChanged(other.id());
    // Counted after the other tab is open, so any difference later can come only from the guided
    // spot.
    const std::size_t open = tabs->sessions().size();
    settle();
    EXPECT_EQ(tabs->sessions().size(), open);
    EXPECT_EQ(tour.transition(), std::nullopt);
    EXPECT_EQ(tour.phase(), last);
    EXPECT_TRUE(tour.revealed());

    tabs->setActiveID(sample.id());
    tour.selectedTabChanged(sample.id());
    ASSERT_TRUE(tour.currentStep());
    EXPECT_EQ(tour.currentStep()->advance.text, u"Start"_s);
    tour.applyStep(Tour::StepAction::newSpot());
    settle();
    EXPECT_EQ(tabs->sessions().size(), open + 1);
    ASSERT_TRUE(tour.phase());
    EXPECT_EQ(tour.phase()->kind, Phase::Kind::guided);
    EXPECT_EQ(tour.phase()->tabID, tabs->activeID());
    EXPECT_TRUE(tabs->activeSession()->villainsPresent()[0]);
    // The log covers both attempts. The first 0.15 is the fade-out of the dropped one; 0.15, 0.25
    // and 0.4 are the fade-out, the crossfade and the beat of the one that worked.
    EXPECT_EQ(log.pauses, (std::vector<double>{0.15, 0.15, 0.25, 0.4}));
}

// The scroll flag was set when the change was queued, but the user can scroll during the beat and
// the fade-out. The runner therefore judges again from the current column, and that result wins in
// both directions.
TEST_F(TourTransitionRunnerTest, TheScrollIsDecidedAgainAfterTheFadeOut)
{
    struct Case {
        const char* name;
        bool asked;
        QRectF after; // the Equity block's frame once the fade-out is over
        bool scrolled;
    };
    // The viewport ends at 500. A block from 100 to 300 is in view and needs no scroll even if one
    // was asked for; a block starting at 900 needs one even if none was.
    const Case cases[] = {
        {"came into view", true, QRectF(0, 100, 400, 200), false},
        {"went out of view", false, QRectF(0, 900, 400, 200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = tabs->newSpot(SpotStartsWith::hero);
        tabs->setActiveID(spot.id());
        showStep(Phase::sample(spot.id(), 2));
        std::vector<std::pair<Target, Motion>> scrolls;
        const auto column = [&](QRectF equity) {
            return Tour::Column{QRectF(0, 0, 400, 500),
                                {{Target::equity, equity}},
                                [&scrolls](Target target, Motion motion) { scrolls.emplace_back(target, motion); }};
        };
        tour.setColumn(column(c.asked ? QRectF(0, 900, 400, 200) : QRectF(0, 100, 400, 200)));
        tour.setTransition(Change::advanceSample(true, c.asked));
        turn();
        wakeOnce(); // the beat
        tour.setColumn(column(c.after));
        wakeOnce(); // the fade-out
        settle();
        EXPECT_EQ(tour.phase(), Phase::sample(spot.id(), 3));
        EXPECT_EQ(scrolls.size(), c.scrolled ? 1u : 0u);
        if (c.scrolled) {
            EXPECT_EQ(scrolls[0].first, Target::equity);
            EXPECT_EQ(scrolls[0].second, Motion::animated(0.3));
            // The third pause is as long as the scroll animation, which keeps the mark hidden
            // until the block has arrived.
            EXPECT_EQ(log.pauses, (std::vector<double>{0.3, 0.15, 0.3}));
        } else {
            EXPECT_EQ(log.pauses, (std::vector<double>{0.3, 0.15}));
        }
        // Both rounds use the same tour and log, so the tour is ended and the pauses are emptied
        // before the next one.
        tour.finish();
        settle();
        log.pauses.clear();
    }
}

TEST_F(TourTransitionRunnerTest, AReducedMotionScrollJumpsWithoutAPause)
{
    runner->setReduceMotion(true);
    SpotSession& spot = tabs->newSpot(SpotStartsWith::hero);
    showStep(Phase::sample(spot.id(), 2));
    std::vector<Motion> scrolls;
    tour.setColumn(Tour::Column{QRectF(0, 0, 400, 500),
                                {{Target::equity, QRectF(0, 900, 400, 200)}},
                                [&](Target, Motion motion) { scrolls.push_back(motion); }});
    tour.setTransition(Change::advanceSample(true, true));
    settle();
    EXPECT_EQ(scrolls, std::vector<Motion>{Motion::jump()});
    EXPECT_EQ(log.pauses, (std::vector<double>{0.3, 0.15}));
    EXPECT_TRUE(tour.revealed());
}

// The next change is queued while the current run is finishing. The run must clear its own change
// before that happens; clearing afterwards would wipe out the new one and leave the tour stuck on
// the flop step.
TEST_F(TourTransitionRunnerTest, AFlopDealtBeforeTheFlopStepFadesInQueuesTheNextChangeLast)
{
    SpotSession& spot = tabs->newSpot(SpotStartsWith::villain);
    showStep(Phase::guided(spot.id(), 1));
    // The guided values are set by hand and no spot is watched, so the advance that appears below
    // can come only from the flop already noted here.
    tour.setGuidedHasFlop(true);
    tour.setGuidedRanges(Tour::GuidedRanges::ready);
    tour.setTransition(Change::advanceGuided(true, false));
    turn();
    // The two wakes end the beat and the fade-out. The step change and the fade-in then follow
    // without another pause.
    wakeOnce();
    wakeOnce();
    // Step 3 fades in, and the flop already there asks for the next step at once.
    EXPECT_EQ(tour.phase(), Phase::guided(spot.id(), 2));
    EXPECT_EQ(tour.transition(), Change::advanceGuided(true, false));
    settle();
    EXPECT_EQ(tour.phase(), Phase::guided(spot.id(), 3));
    // The last guided step waits for its Done button, so the chain stops here and nothing more is
    // queued.
    EXPECT_EQ(tour.transition(), std::nullopt);
}

} // namespace tourtransitionrunnertests
