/*
 * Keeps one flat list of marks, one for each pair of target and owner, and calls the stored frame
 * functions at the moment frame() is asked. Marking, unmarking and the watched owners' events end
 * in the one changed() signal. It carries no detail, so a listener has to ask again through
 * frame() or isDrawn().
 */
#include "Corvane/onboarding/TourAnchors.h"

#include <QEvent>

#include <algorithm>

namespace corvane {

TourAnchors::TourAnchors(QObject* parent) : QObject(parent) {}

TourAnchors::Anchor* TourAnchors::find(Target target, const QObject* owner)
{
    const auto found = std::ranges::find_if(
        mAnchors, [&](const Anchor& anchor) { return anchor.target == target && anchor.owner == owner; });
    return found == mAnchors.end() ? nullptr : &*found;
}

void TourAnchors::mark(Target target, QObject* owner, Frame frame, bool drawn)
{
    if (!owner)
        return;
    if (Anchor* anchor = find(target, owner)) {
        anchor->frame = std::move(frame);
        anchor->drawn = drawn;
    } else {
        // Looked up before the push, which would make it true. An owner that already has a mark
        // for another target is thus not connected a second time.
        const bool known = std::ranges::any_of(mAnchors, [&](const Anchor& other) { return other.owner == owner; });
        mAnchors.push_back({target, owner, std::move(frame), drawn});
        if (!known) {
            // Moves, resizes and showings of an owner move its frames.
            owner->installEventFilter(this);
            connect(owner, &QObject::destroyed, this, [this] {
                // Qt clears the QPointers before it emits destroyed(), so the marks of the
                // departing owner are the ones found null here.
                std::erase_if(mAnchors, [](const Anchor& anchor) { return !anchor.owner; });
                emit changed();
            });
        }
    }
    emit changed();
}

void TourAnchors::setDrawn(Target target, const QObject* owner, bool drawn)
{
    Anchor* anchor = find(target, owner);
    if (!anchor || anchor->drawn == drawn)
        return;
    anchor->drawn = drawn;
    emit changed();
}

void TourAnchors::unmark(Target target, const QObject* owner)
{
    if (std::erase_if(mAnchors, [&](const Anchor& anchor) { return anchor.target == target && anchor.owner == owner; }))
        emit changed();
}

std::optional<QRectF> TourAnchors::frame(Target target) const
{
    for (const Anchor& anchor : mAnchors) {
        if (anchor.target != target || !anchor.owner || !anchor.drawn || !anchor.frame)
            continue;
        // A drawn owner that has no frame right now does not end the search; the next owner of the
        // same target may still give one.
        if (const std::optional<QRectF> frame = anchor.frame())
            return frame;
    }
    return std::nullopt;
}

bool TourAnchors::isDrawn(Target target, const QObject* owner) const
{
    return std::ranges::any_of(mAnchors, [&](const Anchor& anchor) {
        return anchor.target == target && anchor.owner == owner && anchor.drawn;
    });
}

void TourAnchors::moved()
{
    emit changed();
}

bool TourAnchors::eventFilter(QObject* watched, QEvent* event)
{
    // With no tour running nobody reads the frames.
    const auto* tour = qobject_cast<const OnboardingTour*>(parent());
    // A parent that is not a tour gives null here, and the events are then told.
    if (tour && !tour->phase())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: emit changed(); break;
    default: break;
    }
    // The event is only watched, never swallowed, so the owner still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
