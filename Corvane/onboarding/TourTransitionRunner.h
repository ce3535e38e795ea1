#pragma once

#include "Corvane/onboarding/OnboardingTour.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace corvane {

class TabManager;

// A pause of the runner: it wakes the runner once after the given seconds, unless ended first.
class TourPause {
public:
    virtual ~TourPause() = default;

    // Replaces any pause still running.
    virtual void start(double seconds, std::function<void()> wake) = 0;
    // Ends the running pause without waking.
    virtual void stop() = 0;
};

// The window's pause: a precise single-shot timer.
class TimerTourPause final : public TourPause {
public:
    TimerTourPause();
    ~TimerTourPause() override;

    void start(double seconds, std::function<void()> wake) override;
    void stop() override;

private:
    std::unique_ptr<QTimer> mTimer;
    std::function<void()> mWake;
};

// Works off the tour's pending change, one phase after the other, pausing between them: the
// mark fades out, the workspace changes underneath, the column scrolls, the mark fades in.
// Before every phase it checks that its change is still the pending one and follows the open
// tabs, so a newer change or a closed tab stops it. A new change cancels the running one: its
// pause ends at once and it runs nothing more; the new one starts on the next turn of the
// event loop, as the window's task would. Everything happens on the GUI thread, without a
// thread of its own.
class TourTransitionRunner final : public QObject {
    Q_OBJECT

public:
    using Change = OnboardingTour::Change;
    using TransitionPhase = OnboardingTour::TransitionPhase;
    using OnToast = std::function<void(const ToastSpec&)>;

    TourTransitionRunner(OnboardingTour& tour, TabManager& tabs, std::unique_ptr<TourPause> pause, OnToast onToast,
                         QObject* parent = nullptr);
    ~TourTransitionRunner() override;

    // Scrolls jump instead of easing. Off unless set: the desktop gives no such setting.
    void setReduceMotion(bool reduce) { mReduceMotion = reduce; }
    bool reduceMotion() const { return mReduceMotion; }

    // A change is being worked off, paused or not.
    bool isRunning() const { return mRun.has_value(); }
    // The phases the latest change ran, in order.
    const std::vector<TransitionPhase>& history() const { return mHistory; }

private:
    struct Run {
        std::uint64_t id = 0;
        Change change;
        std::optional<OnboardingTour::Target> scrollTarget;
        std::vector<TransitionPhase> phases;
        std::size_t next = 0;
        bool paused = false;
    };

    void transitionChanged();
    void begin(std::uint64_t key);
    void proceed();
    // Carries out one phase; false when the run ends with it.
    bool carryOut(Run& run, const TransitionPhase& phase);
    void pause(double seconds);
    void end();

    OnboardingTour& mTour;
    QPointer<TabManager> mTabs;
    std::unique_ptr<TourPause> mPause;
    OnToast mOnToast;
    bool mReduceMotion = false;
    std::optional<Run> mRun;
    // Counts the pending change's writes; a run belongs to the write it started from.
    std::uint64_t mKey = 0;
    std::uint64_t mRuns = 0;
    std::vector<TransitionPhase> mHistory;
};

} // namespace corvane
