#pragma once

#include "Corvane/components/design/InWindowPlacement.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace corvane {

// Where a coach-mark card sits next to the element it explains, in the caller's coordinates
// (y grows downwards): the side, the card's frame and the tip of its arrow.
struct CoachMarkPlacement {
    using Side = InWindowPlacement::Side;

    // From the target's edge to the card's: the standard focus ring's width (2), its outset
    // (4), 2 of air and the 9-point arrow.
    static constexpr double gap = 17;
    static constexpr double arrowDepth = 9;
    // The preferred inset from the container's edges.
    static constexpr double margin = 14;

    Side side = Side::below;
    QRectF frame;
    QPointF arrowPoint;

    // None for an empty target or card, a target whose centre is outside the container, or
    // a card that fits on no side. A preferred side wins whenever it fits, even only in the
    // full container; without one, a side that keeps the margin wins.
    static std::optional<CoachMarkPlacement> compute(QRectF target, QRectF container, QSizeF cardSize,
                                                     std::optional<Side> preferredSide);

    bool operator==(const CoachMarkPlacement& other) const;
};

} // namespace corvane
