/*
 * Shows the tour's current step as one coach mark over a widget area and keeps it in step with the
 * tour, the anchors and the area's size. Tour changes, anchor changes and resizes end in schedule,
 * which queues a single refresh for the next event-loop turn. The refresh reads the step afresh,
 * creates or updates the mark, starts its fade and arms the Escape shortcut. The mark's skip link
 * and button act on the tour itself, so their effect comes back through the same refresh.
 */
#include "Corvane/views/onboarding/CoachMarkOverlay.h"

#include "Corvane/onboarding/TourAnchors.h"

#include <QEasingCurve>
#include <QEvent>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Side = InWindowPlacement::Side;

} // namespace

// Only the board looks at guidedStep: it prefers the left side on the guided tour and has no
// preferred side otherwise. The targets that break out of the switch share the plain look at the
// end.
CoachMarkOverlay::Settings CoachMarkOverlay::settings(Target target, bool guidedStep)
{
    const QString skipTour = u"Skip Tour"_s;
    switch (target) {
    case Target::sampleCard: return {false, Side::below, 12, skipTour};
    case Target::board: return {false, guidedStep ? std::optional(Side::left) : std::nullopt, 6, skipTour};
    case Target::topPair:
    case Target::equity: return {true, std::nullopt, 6, skipTour};
    case Target::newSpot: return {false, Side::below, 12, u"Not Now"_s};
    case Target::castPair:
    case Target::heroChip: return {false, Side::below, 12, skipTour};
    case Target::ranges: return {false, Side::left, 6, skipTour};
    // The only look without a dismiss label. It pairs with skip, which ignores this target, and
    // with the Escape shortcut, which refresh enables for this target alone.
    case Target::analysis: return {true, Side::left, 6, std::nullopt};
    case Target::grid:
    case Target::viewport:
    case Target::villainOneChip: break;
    }
    return {false, std::nullopt, 6, skipTour};
}

CoachMarkOverlay::CoachMarkOverlay(OnboardingTour& tour, QWidget& area, const Theme& theme)
    : QObject(&area), mTour(tour), mAnchors(tour.anchors()), mArea(&area), mTheme(theme)
{
    mFade = new QVariantAnimation(this);
    mFade->setEasingCurve(QEasingCurve::OutCubic);
    connect(mFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (mMark)
            mMark->setOpacity(value.toDouble());
    });
    // The last guided step has no skip link; Escape still ends the tour there.
    mEscape = new QShortcut(QKeySequence(Qt::Key_Escape), &area);
    // An enabled shortcut would take Escape from the whole window, so it stays off until refresh
    // finds the analysis step revealed.
    mEscape->setEnabled(false);
    connect(mEscape, &QShortcut::activated, this, &CoachMarkOverlay::escape);
    connect(&tour, &OnboardingTour::changed, this, &CoachMarkOverlay::schedule);
    connect(&mAnchors, &TourAnchors::changed, this, &CoachMarkOverlay::schedule);
    area.installEventFilter(this);
    // A step may already be running when the overlay is built, and no change signal would announce
    // it.
    schedule();
}

CoachMarkOverlay::~CoachMarkOverlay()
{
    // The mark is a child of the area, not of the overlay, so it would stay behind without this.
    // If the area has deleted it already, the pointer is null and nothing happens.
    delete mMark.data();
}

std::optional<QRectF> CoachMarkOverlay::frame(Target target) const
{
    if (!mArea)
        return std::nullopt;
    if (target == Target::castPair) {
        const auto hero = frame(Target::heroChip);
        const auto villain = frame(Target::villainOneChip);
        if (!hero || !villain)
            return std::nullopt;
        return hero->united(*villain);
    }
    const std::optional<QRectF> inWindow = mAnchors.frame(target);
    if (!inWindow)
        return std::nullopt;
    // The anchors answer in window coordinates. With the area at (0, 40) in its window, a target
    // at y 100 comes out at y 60.
    return inWindow->translated(-QPointF(mArea->mapTo(mArea->window(), QPoint(0, 0))));
}

std::optional<CoachMark::Count> CoachMarkOverlay::count(const OnboardingTour::Step& step)
{
    if (!step.number)
        return std::nullopt;
    return CoachMark::Count{*step.number, step.isGuided ? 4 : 5};
}

CoachMark::Spec CoachMarkOverlay::spec(const OnboardingTour::Step& step) const
{
    const Settings look = settings(step.target, step.isGuided);
    FocusRing ring = FocusRing::standard();
    ring.cornerRadius = look.ringRadius;
    // The callbacks capture the tour and not the overlay, so the mark needs nothing from this
    // object when it is clicked.
    CoachMark::Spec spec{
        .target = frame(step.target),
        .viewport = look.viewport ? frame(Target::viewport) : std::nullopt,
        .preferredSide = look.preferredSide,
        .ring = ring,
        .count = count(step),
        .title = step.title,
        .message = step.message,
        .advance = CoachMark::Advance::instruction(step.advance.text),
        .dismissLabel = look.dismissLabel,
        .onSkip = [tour = &mTour] { skip(*tour); },
    };
    // A button step replaces the instruction set above. On the new-spot target the button applies
    // the tour's newSpot action, elsewhere a plain advance.
    if (step.advance.kind == OnboardingTour::Step::Advance::Kind::button) {
        const bool newSpot = step.target == Target::newSpot;
        OnboardingTour* tour = &mTour;
        spec.advance = CoachMark::Advance::button(step.advance.text, [tour, newSpot] {
            tour->applyStep(newSpot ? OnboardingTour::StepAction::newSpot() : OnboardingTour::StepAction::advance());
        });
    }
    return spec;
}

void CoachMarkOverlay::schedule()
{
    if (mScheduled)
        return;
    // A step already gone and nothing shown: nothing to follow.
    if (!mTour.phase() && !mShown && (!mMark || mMark->opacity() == 0))
        return;
    // A direct refresh clears this flag, so the timer still waiting then finds nothing to do.
    mScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (mScheduled)
            refresh();
    });
}

void CoachMarkOverlay::refresh()
{
    mScheduled = false;
    if (!mArea)
        return;
    std::optional<OnboardingTour::Step> step = mTour.currentStep();
    // The Home step waits for the sample spot's card.
    if (step && step->target == Target::sampleCard && !frame(Target::sampleCard))
        step.reset();
    const bool revealed = step && mTour.revealed();

    if (step) {
        if (!mMark) {
            mMark = new CoachMark(spec(*step), mTheme, mArea);
            mMark->setObjectName(u"tourCoachMark"_s);
            mMark->setOpacity(0);
        } else if (step != mShown) {
            // This also covers a mark left over from an earlier, ended step: mShown is empty then,
            // so the step counts as new and the whole spec is replaced.
            mMark->setSpec(spec(*step));
        } else {
            const Settings look = settings(step->target, step->isGuided);
            mMark->setFrames(frame(step->target), look.viewport ? frame(Target::viewport) : std::nullopt);
        }
        mShown = step;
    } else {
        // The mark keeps its old content here, so that it can fade out with its text in place.
        mShown.reset();
    }
    if (mMark) {
        mMark->setInteractive(revealed);
        // Coming in eases over 0.2 s, going over 0.15 s, unless the tour gives its own fade.
        const double seconds = step ? mTour.fadeDuration() : 0.15;
        fadeTo(revealed ? 1 : 0, seconds);
    }
    // Without a step, revealed is false, so the test stops before it reads the step.
    mEscape->setEnabled(revealed && step->target == Target::analysis);
}

void CoachMarkOverlay::fadeTo(double opacity, double seconds)
{
    // Refreshes come often while a target moves. Starting again towards the same opacity would
    // restart the easing each time. The caller has checked that there is a mark.
    if (opacity == mFadeTarget && (mFade->state() == QAbstractAnimation::Running || mMark->opacity() == opacity))
        return;
    mFadeTarget = opacity;
    mFade->stop();
    // A fade that turns round goes on from the opacity reached, say 0.4, without a jump.
    mFade->setStartValue(mMark->opacity());
    mFade->setEndValue(opacity);
    // 0.15 s gives 150 ms; a duration of 0 is raised to 1 ms.
    mFade->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    mFade->start();
}

void CoachMarkOverlay::skip(OnboardingTour& tour)
{
    // The tour's step at the time of the click decides, not the one the mark was built with.
    const auto step = tour.currentStep();
    if (tour.revealed() && step && step->target != Target::analysis)
        tour.setTransition(OnboardingTour::Change::dismiss());
}

void CoachMarkOverlay::escape()
{
    if (mTour.revealed() && mTour.currentStep())
        mTour.setTransition(OnboardingTour::Change::dismiss());
}

bool CoachMarkOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mArea && event->type() == QEvent::Resize)
        schedule();
    // The event is only observed; the area still handles its own resize.
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
