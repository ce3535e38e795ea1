#pragma once

#include "Corvane/components/design/CoachMark.h"
#include "Corvane/onboarding/OnboardingTour.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QShortcut;
class QVariantAnimation;

namespace corvane {

class Theme;
class TourAnchors;

// The tour's one coach mark over the window's content: the current step at its target's
// anchor, faded in and out with the tour's revealed flag over its fade duration (ease-out),
// moved to a new target at once, unfaded. The Home step waits until the sample spot's card is
// marked. The mark takes clicks and keys only while it is revealed; its skip link (which also
// answers Escape) and, on the last guided step, which has none, an Escape shortcut of the
// overlay ask the tour to dismiss itself.
class CoachMarkOverlay final : public QObject {
    Q_OBJECT

public:
    using Target = OnboardingTour::Target;

    // How a mark points at each target.
    struct Settings {
        bool viewport = false; // clipped to the column's visible part
        std::optional<InWindowPlacement::Side> preferredSide;
        double ringRadius = 6;
        std::optional<QString> dismissLabel;

        bool operator==(const Settings&) const = default;
    };

    static Settings settings(Target target, bool guidedStep);
    // The step's place out of 4 on the guided tour and out of 5 on the sample spot's; none for
    // a step without a number.
    static std::optional<CoachMark::Count> count(const OnboardingTour::Step& step);

    CoachMarkOverlay(OnboardingTour& tour, QWidget& area, const Theme& theme);
    ~CoachMarkOverlay() override;

    // The mark, once a step was shown; it stays while it fades out.
    CoachMark* mark() const { return mMark; }
    // The step the mark shows, or none.
    const std::optional<OnboardingTour::Step>& shownStep() const { return mShown; }
    // The target's frame in the area, as the anchors give it now; castPair is the union of
    // the two chips, none unless both are there.
    std::optional<QRectF> frame(Target target) const;
    // Follows the tour and the anchors now instead of on the next turn of the event loop.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    CoachMark::Spec spec(const OnboardingTour::Step& step) const;
    void fadeTo(double opacity, double seconds);
    // The skip link: a revealed step other than the last guided one is dismissed.
    static void skip(OnboardingTour& tour);
    // Escape on the last guided step.
    void escape();

    OnboardingTour& mTour;
    TourAnchors& mAnchors;
    QPointer<QWidget> mArea;
    const Theme& mTheme;
    QPointer<CoachMark> mMark;
    QShortcut* mEscape = nullptr;
    QVariantAnimation* mFade = nullptr;
    std::optional<OnboardingTour::Step> mShown;
    double mFadeTarget = 0;
    bool mScheduled = false;
};

} // namespace corvane
