#pragma once

#include "Corvane/onboarding/OnboardingTour.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// Where the tour's targets are on screen. A view that shows a target marks it with its owner and
// a function that gives the target's frame in its window's coordinates, none while it is not on
// screen; the caller says whether the target counts as drawn. Several owners may mark one target
// (every spot page marks its own grid): the first drawn one with a frame wins. Frames are read
// only when asked for, at the overlay's and the column's layout, so marking costs nothing while
// no step shows, and the owners' moves are not even told while the tour that holds the
// registry runs no phase. An owner going away takes its marks with it.
class TourAnchors final : public QObject {
    Q_OBJECT

public:
    using Target = OnboardingTour::Target;
    using Frame = std::function<std::optional<QRectF>()>;

    explicit TourAnchors(QObject* parent = nullptr);

    // Marks the target for the owner, replacing the owner's earlier mark of it.
    void mark(Target target, QObject* owner, Frame frame, bool drawn = true);
    void setDrawn(Target target, const QObject* owner, bool drawn);
    void unmark(Target target, const QObject* owner);

    // The target's frame in window coordinates; none when no drawn owner shows it.
    std::optional<QRectF> frame(Target target) const;
    // An owner's mark of the target is there and drawn.
    bool isDrawn(Target target, const QObject* owner) const;
    // The owners' frames may have moved (a scroll, a layout): the views that read them look again.
    void moved();

signals:
    // A mark came, went or changed, or the frames may have moved.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchor {
        Target target;
        QPointer<QObject> owner;
        Frame frame;
        bool drawn = true;
    };

    Anchor* find(Target target, const QObject* owner);

    std::vector<Anchor> mAnchors;
};

} // namespace corvane
