/*
 * Turns the tour's pending change into a list of phases and works through it in one loop,
 * proceed(). The tour's signal queues begin(), which builds the run; carryOut() does one phase,
 * and a phase that takes time calls pause(), so the loop returns and the wake enters it again.
 * Phases write to the tour, which may signal back in the middle of a run, so mKey marks queued
 * starts that are out of date and the run's id marks wakes that are. A run that reaches its end
 * clears the pending change in end().
 */
#include "Corvane/onboarding/TourTransitionRunner.h"

#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"

#include <QTimer>

#include <cmath>

namespace corvane {

namespace {

using Phase = OnboardingTour::Phase;
using Kind = OnboardingTour::TransitionPhase::Kind;

} // namespace

TimerTourPause::TimerTourPause() : mTimer(std::make_unique<QTimer>())
{
    mTimer->setSingleShot(true);
    mTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(mTimer.get(), &QTimer::timeout, [this] {
        // Moved out before the call, because waking the runner may start the next pause, and that
        // stores a new function in mWake.
        if (auto wake = std::exchange(mWake, {}))
            wake();
    });
}

TimerTourPause::~TimerTourPause() = default;

void TimerTourPause::start(double seconds, std::function<void()> wake)
{
    mWake = std::move(wake);
    // The seconds become whole milliseconds, 0.25 giving 250, and a negative time counts as 0.
    // Starting a running timer again replaces its old deadline.
    mTimer->start(int(std::lround(std::max(0.0, seconds) * 1000)));
}

void TimerTourPause::stop()
{
    mTimer->stop();
    mWake = {};
}

TourTransitionRunner::TourTransitionRunner(OnboardingTour& tour, TabManager& tabs, std::unique_ptr<TourPause> pause,
                                           OnToast onToast, QObject* parent)
    : QObject(parent), mTour(tour), mTabs(&tabs), mPause(std::move(pause)), mOnToast(std::move(onToast))
{
    connect(&tour, &OnboardingTour::transitionChanged, this, &TourTransitionRunner::transitionChanged);
    // A change that was pending before the connection sent no signal to this runner, so it is
    // taken up here.
    if (tour.transition())
        transitionChanged();
}

TourTransitionRunner::~TourTransitionRunner()
{
    // The stored wake holds a pointer to this runner and must not fire once it is gone.
    mPause->stop();
}

void TourTransitionRunner::transitionChanged()
{
    // Two writes in one turn queue two starts, and only the last one counts: with keys 5 and 6,
    // begin(5) finds mKey at 6 and returns.
    const std::uint64_t key = ++mKey;
    // A paused run is cancelled: its pause ends, and its next check would stop it. A run that
    // wrote the change itself goes on to its own checks.
    if (mRun && mRun->paused) {
        mPause->stop();
        mRun.reset();
    }
    QTimer::singleShot(0, this, [this, key] { begin(key); });
}

void TourTransitionRunner::begin(std::uint64_t key)
{
    if (key != mKey || !mTabs)
        return;
    const std::optional<Change>& change = mTour.transition();
    // Clearing the change comes through here too. It has raised the key, so older queued starts
    // lapse, and nothing new begins.
    if (!change)
        return;
    mPause->stop();
    mRun = Run{
        .id = ++mRuns,
        .change = *change,
        .scrollTarget = mTour.scrollTarget(*change),
        .phases = OnboardingTour::phases(*change, mReduceMotion),
    };
    mHistory.clear();
    proceed();
}

void TourTransitionRunner::proceed()
{
    while (mRun) {
        Run& run = *mRun;
        run.paused = false;
        if (run.next >= run.phases.size()) {
            end();
            return;
        }
        if (mTour.transition() != run.change || !mTabs) {
            mRun.reset();
            return;
        }
        // Following the tabs may itself drop or replace the change, for example when its tab is
        // closed, so the comparison is made again below.
        mTour.tabsChanged(*mTabs);
        if (mTour.transition() != run.change) {
            mRun.reset();
            return;
        }
        // Moved on before the phase runs: pause() finds the current phase at next - 1, and the
        // wake continues with the one after it.
        const TransitionPhase phase = run.phases[run.next++];
        mHistory.push_back(phase);
        // Copied, since the phase may leave mRun empty and run would then refer to nothing.
        const std::uint64_t id = run.id;
        if (!carryOut(run, phase)) {
            mRun.reset();
            return;
        }
        if (!mRun || mRun->id != id || mRun->paused)
            return;
    }
}

bool TourTransitionRunner::carryOut(Run& run, const TransitionPhase& phase)
{
    OnboardingTour& tour = mTour;
    TabManager& tabs = *mTabs;
    switch (phase.kind) {
    case Kind::fadeOut: {
        tour.setFadeDuration(phase.duration);
        tour.setRevealed(false);
        // Done at the start of the fade, so that a group this opens has changed the frames by the
        // time the wake decides the scroll again.
        if (run.scrollTarget == OnboardingTour::Target::topPair && tour.defaults())
            OnboardingTour::markTopPairOpened(*tour.defaults());
        pause(phase.duration);
        return true;
    }
    case Kind::beat:
        tour.setTabCrossfadeDuration(std::nullopt);
        pause(phase.duration);
        return true;
    case Kind::openSample: {
        // The sample opens only from the home phase with no tab active. Otherwise the tour
        // finishes and the run stops.
        if (tabs.activeID() || tour.phase() != Phase::home()) {
            tour.finish();
            return false;
        }
        tabs.open(sampleSpotID);
        const SpotSession* active = tabs.activeSession();
        if (!active || active->spotID() != sampleSpotID) {
            tour.finish();
            return false;
        }
        tour.setPhase(Phase::sample(active->id(), 0));
        tour.setInFront(true);
        tour.setTabCrossfadeDuration(phase.duration);
        pause(phase.duration);
        return true;
    }
    case Kind::scroll: {
        // A scroll that cannot be done is skipped, not failed: returning false would end the run
        // before its fade in and leave the mark hidden.
        if (!tour.inFront() || !run.scrollTarget || !tour.column() || !tour.column()->scroll)
            return true;
        // The column's function may rewrite the column: call a copy.
        const auto scroll = tour.column()->scroll;
        scroll(*run.scrollTarget, phase.motion);
        if (phase.motion.kind == OnboardingTour::ScrollMotion::Kind::animated)
            pause(phase.motion.duration);
        return true;
    }
    case Kind::fadeIn:
        tour.setFadeDuration(phase.duration);
        tour.setRevealed(true);
        return true;
    case Kind::openGuidedSpot: {
        if (!tour.inFront()) {
            // Behind another tab the change is dropped; the last sample step shows again when
            // its tab comes back.
            tour.setRevealed(true);
            tour.setTransition(std::nullopt);
            return false;
        }
        SpotSession& spot = tabs.newSpot(SpotStartsWith::villain);
        tour.setPhase(Phase::guided(spot.id(), 0));
        tour.setInFront(true);
        tour.setTabCrossfadeDuration(phase.duration);
        tour.setColumn(std::nullopt);
        tour.watchGuidedSpot(spot);
        pause(phase.duration);
        return true;
    }
    case Kind::finishWithToast: {
        const std::optional<ToastSpec> toast = tour.finish(phase.toast);
        if (toast && mOnToast)
            mOnToast(*toast);
        return false;
    }
    case Kind::advanceSampleStep:
    case Kind::advanceGuidedStep: {
        const auto kind = phase.kind == Kind::advanceSampleStep ? Phase::Kind::sample : Phase::Kind::guided;
        const std::optional<Phase>& now = tour.phase();
        // The tour may have ended or moved to the other kind of phase. Otherwise the tab stays and
        // the index grows by one, from 2 to 3.
        if (!now || now->kind != kind)
            return false;
        tour.setPhase(Phase{kind, now->tabID, now->index + 1});
        return true;
    }
    case Kind::moveGuidedRangeMark:
        tour.setGuidedRangeTarget(tour.guidedRanges() == OnboardingTour::GuidedRanges::needsVillain
                                      ? OnboardingTour::Target::ranges
                                      : OnboardingTour::Target::heroChip);
        return true;
    }
    return true;
}

void TourTransitionRunner::pause(double seconds)
{
    Run& run = *mRun;
    run.paused = true;
    const std::uint64_t id = run.id;
    const bool fadingOut = run.phases[run.next - 1].kind == Kind::fadeOut;
    mPause->start(seconds, [this, id, fadingOut] {
        // A wake that belongs to an earlier run does nothing.
        if (!mRun || mRun->id != id)
            return;
        if (fadingOut && mRun->scrollTarget) {
            // The frames may have changed during the fade (a group opened): decide the scroll
            // again and go on in the list that decision gives, from the same place.
            Run& run = *mRun;
            if (const auto target = mTour.scrollTarget(run.change)) {
                const std::optional<OnboardingTour::Column>& column = mTour.column();
                Change decided = run.change;
                // Only the copy is altered. run.change has to stay equal to the tour's pending
                // change, or proceed() would take it for a newer one and stop.
                decided.scrolls = column && OnboardingTour::needsScroll(*target, *column);
                // next is kept, so both lists must agree up to and including the fade out: with
                // that at index 0, the run goes on at index 1 of the new list.
                run.phases = OnboardingTour::phases(decided, mReduceMotion);
            }
        }
        proceed();
    });
}

void TourTransitionRunner::end()
{
    // Copied and the run dropped before the tour is written to, so the signal from clearing the
    // change finds no run to cancel.
    const Change change = mRun->change;
    mRun.reset();
    if (mTour.transition() != change)
        return;
    mTour.setTransition(std::nullopt);
    mTour.setTabCrossfadeDuration(std::nullopt);
    // Comes last, when neither a run nor this change is in the way of a new one.
    mTour.checkGuidedProgress();
}

} // namespace corvane
