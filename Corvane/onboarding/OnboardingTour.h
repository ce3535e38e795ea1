#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/app/ToastSpec.h"
#include "Corvane/home/HomeTour.h"
#include "CorvaneCore/base/Uuid.h"

#include <QMetaObject>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class BlockVisibility;
class Preferences;
class SpotSession;
class SpotStore;
class TabManager;
class TourAnchors;

// The guided tour a new user is walked through: one coach mark on Home at the sample spot's
// card, five steps on the sample spot, then four on a fresh spot of the user's own. The model
// knows where the tour is, which step shows and whether its mark is in front and faded in, and
// holds the one pending change that the window's runner works off. It is never stored: a tour
// does not outlive its window. Every observed value has a signal of its own; all of them but
// the phase stay silent when written with the value they hold, and changed() follows each.
class OnboardingTour final : public HomeTour {
    Q_OBJECT

public:
    // What a coach mark can point at; views mark their anchors with these.
    enum class Target : std::uint8_t {
        sampleCard,
        grid,
        board,
        topPair,
        equity,
        newSpot,
        viewport,
        castPair,
        heroChip,
        villainOneChip,
        ranges,
        analysis,
    };

    // Where the tour is: the Home step, or a step of the sample or guided tour in an open tab.
    struct Phase {
        enum class Kind : std::uint8_t { home, sample, guided };

        Kind kind = Kind::home;
        Uuid tabID{};  // the open tab, for sample and guided
        int index = 0; // 0 to 4 on the sample spot, 0 to 3 on the guided one

        static Phase home() { return {}; }
        static Phase sample(const Uuid& tab, int index) { return {Kind::sample, tab, index}; }
        static Phase guided(const Uuid& tab, int index) { return {Kind::guided, tab, index}; }

        bool operator==(const Phase&) const = default;
    };

    // The commands the runner carries out. doIt: the user has just done what the step asked;
    // scrolls: the next step's target lies outside the visible part of the column.
    struct Change {
        enum class Kind : std::uint8_t {
            advanceSample,
            advanceGuided,
            sheetClosed,
            replayFromHome,
            openSample,
            openGuidedSpot,
            retargetGuidedRanges,
            dismiss,
        };

        Kind kind = Kind::dismiss;
        bool doIt = false;
        bool scrolls = false;

        static Change advanceSample(bool doIt, bool scrolls) { return {Kind::advanceSample, doIt, scrolls}; }
        static Change advanceGuided(bool doIt, bool scrolls) { return {Kind::advanceGuided, doIt, scrolls}; }
        static Change sheetClosed() { return {Kind::sheetClosed}; }
        static Change replayFromHome() { return {Kind::replayFromHome}; }
        static Change openSample() { return {Kind::openSample}; }
        static Change openGuidedSpot() { return {Kind::openGuidedSpot}; }
        static Change retargetGuidedRanges() { return {Kind::retargetGuidedRanges}; }
        static Change dismiss() { return {Kind::dismiss}; }

        bool operator==(const Change&) const = default;
    };

    // The range progress of the guided spot.
    enum class GuidedRanges : std::uint8_t { needsVillain, needsHero, ready };

    // One coach mark.
    struct Step {
        // A button with a label, or an instruction the user follows; no button then.
        struct Advance {
            enum class Kind : std::uint8_t { button, instruction };

            Kind kind = Kind::button;
            QString text;

            static Advance button(QString label) { return {Kind::button, std::move(label)}; }
            static Advance instruction(QString text) { return {Kind::instruction, std::move(text)}; }

            bool operator==(const Advance&) const = default;
        };

        std::optional<int> number; // 1-based within its tour; none for the Home step
        QString title;
        QString message;
        Advance advance;
        Target target = Target::viewport;
        bool isGuided = false;

        bool operator==(const Step&) const = default;
    };

    struct ScrollMotion {
        enum class Kind : std::uint8_t { animated, jump };

        Kind kind = Kind::jump;
        double duration = 0; // seconds, when animated

        static ScrollMotion animated(double seconds) { return {Kind::animated, seconds}; }
        static ScrollMotion jump() { return {}; }

        bool operator==(const ScrollMotion&) const = default;
    };

    // One timed piece of a change as the runner carries it out. Durations are seconds.
    struct TransitionPhase {
        enum class Kind : std::uint8_t {
            fadeOut,         // hide the mark with that fade, then pause for it
            beat,            // pause; the tab crossfade is dropped
            openSample,      // open the sample spot's tab on sample step 1; duration: the crossfade
            scroll,          // scroll the column to the next step's target
            fadeIn,          // show the mark with that fade, no pause
            openGuidedSpot,  // open a new spot on guided step 1; duration: the crossfade
            finishWithToast, // end the tour and hand the toast back
            advanceSampleStep,
            advanceGuidedStep,
            moveGuidedRangeMark, // point guided step 2 at the seat that still needs a range
        };

        Kind kind = Kind::beat;
        double duration = 0;
        ScrollMotion motion;
        ToastSpec toast;

        static TransitionPhase fadeOut(double seconds) { return {Kind::fadeOut, seconds, {}, {}}; }
        static TransitionPhase beat(double seconds) { return {Kind::beat, seconds, {}, {}}; }
        static TransitionPhase openSample(double crossfade) { return {Kind::openSample, crossfade, {}, {}}; }
        static TransitionPhase scroll(ScrollMotion motion) { return {Kind::scroll, 0, motion, {}}; }
        static TransitionPhase fadeIn(double seconds) { return {Kind::fadeIn, seconds, {}, {}}; }
        static TransitionPhase openGuidedSpot(double crossfade) { return {Kind::openGuidedSpot, crossfade, {}, {}}; }
        static TransitionPhase finishWithToast(ToastSpec toast)
        {
            return {Kind::finishWithToast, 0, {}, std::move(toast)};
        }
        static TransitionPhase advanceSampleStep() { return {Kind::advanceSampleStep, 0, {}, {}}; }
        static TransitionPhase advanceGuidedStep() { return {Kind::advanceGuidedStep, 0, {}, {}}; }
        static TransitionPhase moveGuidedRangeMark() { return {Kind::moveGuidedRangeMark, 0, {}, {}}; }

        bool operator==(const TransitionPhase&) const = default;
    };

    // The workspace column as the anchor views report it: the visible part, the anchors'
    // frames in the same coordinates, and how to scroll the column to a target.
    struct Column {
        QRectF viewport;
        std::map<Target, QRectF> targets;
        std::function<void(Target, ScrollMotion)> scroll;
    };

    // What the user did on the current step.
    struct StepAction {
        enum class Kind : std::uint8_t { advance, newSpot, rowKept };

        Kind kind = Kind::advance;
        std::string rowKey; // for rowKept

        static StepAction advance() { return {}; }
        static StepAction newSpot() { return {Kind::newSpot, {}}; }
        static StepAction rowKept(std::string key) { return {Kind::rowKept, std::move(key)}; }

        bool operator==(const StepAction&) const = default;
    };

    // The toast a dismissed tour ends with.
    static const ToastSpec& farewellToast();
    // The timed phases of a change; reduceMotion makes its scroll jump.
    static std::vector<TransitionPhase> phases(const Change& change, bool reduceMotion);

    // The step tables.
    static const Step& homeStep();
    static const std::vector<Step>& sampleSteps();
    static const std::vector<Step>& guidedSteps();

    // A fresh tour: no phase, in front, hidden, nothing pending.
    explicit OnboardingTour(QObject* parent = nullptr);
    ~OnboardingTour() override;

    const std::optional<Phase>& phase() const { return mPhase; }
    bool inFront() const { return mInFront; }
    bool revealed() const { return mRevealed; }
    const std::optional<Change>& transition() const { return mTransition; }
    double fadeDuration() const { return mFadeDuration; }
    const std::optional<double>& tabCrossfadeDuration() const { return mTabCrossfadeDuration; }
    GuidedRanges guidedRanges() const { return mGuidedRanges; }
    Target guidedRangeTarget() const { return mGuidedRangeTarget; }
    bool guidedHasFlop() const { return mGuidedHasFlop; }
    Preferences* defaults() const { return mDefaults; }
    const std::optional<Column>& column() const { return mColumn; }

    void setPhase(std::optional<Phase> phase);
    void setInFront(bool inFront);
    void setRevealed(bool revealed);
    // The one way to request a change.
    void setTransition(std::optional<Change> change);
    void setFadeDuration(double seconds);
    void setTabCrossfadeDuration(std::optional<double> seconds);
    void setGuidedRanges(GuidedRanges ranges);
    void setGuidedRangeTarget(Target target);
    void setGuidedHasFlop(bool hasFlop);
    // Written by the anchor views.
    void setColumn(std::optional<Column> column);
    // Where the views show the targets of this window's tour.
    TourAnchors& anchors() const { return *mAnchors; }

    // The step shown now: none while the tour is behind another tab or not running.
    std::optional<Step> currentStep() const;
    // The tab of a sample or guided phase.
    std::optional<Uuid> currentTabID() const;

    std::optional<Uuid> replaySampleSpotID() const override;
    bool isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const override;
    // The crossfade of a switch to the tab; none switches as usual.
    std::optional<double> crossfadeDuration(const std::optional<Uuid>& tab) const;
    bool isRunningSample(const std::optional<Uuid>& tab) const;
    // The running tour's mark belongs to this tab, and is in front.
    bool ownsTab(const std::optional<Uuid>& tab) const;

    // Starts or restarts the tour on the Home step with the change pending.
    void start(Change change, Preferences& defaults);
    // Help ▸ Take the Tour: on Home with the sample spot, or the question to add it again.
    std::optional<Confirmation> replay(TabManager& tabs, SpotStore& store, Preferences& defaults);
    // The tab the window shows now; none for Home.
    void selectedTabChanged(const std::optional<Uuid>& tab);
    // The open tabs changed: the tour ends when its tab closed.
    void tabsChanged(const TabManager& tabs);
    // Ends the tour and hands the toast back.
    std::optional<ToastSpec> finish(std::optional<ToastSpec> toast = std::nullopt);

    // What the user did on the current step; blocks is given by the Analysis.
    void applyStep(const StepAction& action, BlockVisibility* blocks = nullptr);
    // The target of the step a change leads to, kept only when the column may need to scroll.
    std::optional<Target> scrollTarget(const Change& change) const;
    static bool needsScroll(Target target, const Column& column);
    // Queues the next guided change when its condition holds.
    void checkGuidedProgress();
    // Follows the guided spot's ranges, seats and board until the tour ends.
    void watchGuidedSpot(SpotSession& spot);
    // Opens the Top Pair row's group in the Analysis of every spot.
    static void markTopPairOpened(Preferences& defaults);

signals:
    void phaseChanged();
    void inFrontChanged();
    void revealedChanged();
    void transitionChanged();
    void fadeDurationChanged();
    void tabCrossfadeDurationChanged();
    void guidedRangesChanged();
    void guidedRangeTargetChanged();
    void guidedHasFlopChanged();
    // After any of the above.
    void changed();

private:
    bool scrollNeed(const Change& change) const;

    std::optional<Phase> mPhase;
    bool mInFront = true;
    bool mRevealed = false;
    std::optional<Change> mTransition;
    double mFadeDuration = 0.2;
    std::optional<double> mTabCrossfadeDuration;
    Preferences* mDefaults = nullptr;
    std::vector<QMetaObject::Connection> mGuidedObservers;
    std::optional<Column> mColumn;
    GuidedRanges mGuidedRanges = GuidedRanges::needsVillain;
    Target mGuidedRangeTarget = Target::ranges;
    bool mGuidedHasFlop = false;
    std::optional<Uuid> mReplay;
    TourAnchors* mAnchors = nullptr;
};

} // namespace corvane
