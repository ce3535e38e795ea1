/*
 * Finds a spot for a card beside a target so that it lies wholly inside a container. The search
 * covers two areas, the container less a margin and then the whole container, and for each one
 * large enough candidates supplies four frames with their arrow tips. The first frame that fits is
 * taken, unless a preferred side is given and fits too. With no fitting frame the result is empty
 * and the caller decides where the card goes.
 */
#include "Corvane/components/design/CoachMarkPlacement.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

using Side = CoachMarkPlacement::Side;

constexpr double gap = CoachMarkPlacement::gap;
constexpr double depth = CoachMarkPlacement::arrowDepth;

// The container's right and bottom edges are outside it.
bool centreInside(QRectF target, QRectF container)
{
    const QPointF c = target.center();
    return c.x() >= container.left() && c.x() < container.right() && c.y() >= container.top() &&
           c.y() < container.bottom();
}

// Sharing an edge with the area counts as inside.
bool within(QRectF frame, QRectF area)
{
    return frame.left() >= area.left() && frame.right() <= area.right() && frame.top() >= area.top() &&
           frame.bottom() <= area.bottom();
}

// The four candidates in the order they are tried: a card wider than the target goes below
// or above it first, otherwise beside it.
std::array<CoachMarkPlacement, 4> candidates(QRectF t, QSizeF card, QRectF area)
{
    const double w = card.width();
    const double h = card.height();
    // Centres the card on the target, then slides it into the area: for an area from 0 to 1000, a
    // 304-wide card and a target centred at 950, 798 is cut to 696. The arrow tip stays at 950.
    const double x = std::max(area.left(), std::min(area.right() - w, t.center().x() - w / 2));
    const double y = std::max(area.top(), std::min(area.bottom() - h, t.center().y() - h / 2));

    const CoachMarkPlacement below{Side::below, QRectF(x, t.bottom() + gap, w, h),
                                   QPointF(t.center().x(), t.bottom() + gap - depth)};
    const CoachMarkPlacement above{Side::above, QRectF(x, t.top() - gap - h, w, h),
                                   QPointF(t.center().x(), t.top() - gap + depth)};
    const CoachMarkPlacement right{Side::right, QRectF(t.right() + gap, y, w, h),
                                   QPointF(t.right() + gap - depth, t.center().y())};
    const CoachMarkPlacement left{Side::left, QRectF(t.left() - gap - w, y, w, h),
                                  QPointF(t.left() - gap + depth, t.center().y())};
    if (w > t.width())
        return {below, above, right, left};
    return {right, left, below, above};
}

} // namespace

std::optional<CoachMarkPlacement> CoachMarkPlacement::compute(QRectF target, QRectF container, QSizeF cardSize,
                                                              std::optional<Side> preferredSide)
{
    // The negated comparisons also refuse NaN sizes, for which a plain test for zero or less would
    // be false.
    if (!(target.width() > 0) || !(target.height() > 0) || !(cardSize.width() > 0) || !(cardSize.height() > 0) ||
        !centreInside(target, container))
        return std::nullopt;

    std::optional<CoachMarkPlacement> fallback;
    for (const QRectF area : {container.adjusted(margin, margin, -margin, -margin), container}) {
        if (cardSize.width() > area.width() || cardSize.height() > area.height())
            continue;
        std::optional<CoachMarkPlacement> firstKept;
        for (const CoachMarkPlacement& candidate : candidates(target, cardSize, area)) {
            if (!within(candidate.frame, area))
                continue;
            // A preferred side that fits only in the whole container still beats another side that
            // fits within the margin, because both areas are searched before fallback is used.
            if (!preferredSide || candidate.side == *preferredSide)
                return candidate;
            if (!firstKept)
                firstKept = candidate;
        }
        if (!fallback)
            fallback = firstKept;
    }
    return fallback;
}

bool CoachMarkPlacement::operator==(const CoachMarkPlacement& other) const
{
    // Compares exactly; Qt's own operators on QRectF and QPointF allow a tolerance.
    return side == other.side && frame.x() == other.frame.x() && frame.y() == other.frame.y() &&
           frame.width() == other.frame.width() && frame.height() == other.frame.height() &&
           arrowPoint.x() == other.arrowPoint.x() && arrowPoint.y() == other.arrowPoint.y();
}

} // namespace corvane
