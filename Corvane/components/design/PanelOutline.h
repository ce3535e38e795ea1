#pragma once

#include "Corvane/components/design/InWindowPlacement.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace corvane {

// The outline of a panel card: a rounded rectangle that can carry an arrow on the edge facing
// the anchor. For right and left the card is drawn transposed, so arrowX and arrowBase count
// from the top edge.
struct PanelOutline {
    using Side = InWindowPlacement::Side;

    Side side = Side::below;
    double arrowX = 0;               // the arrow tip's distance from the card's left (or top) edge
    QSizeF arrow;                    // width along the edge, height away from it; none unless both > 0
    double radius = 0;               // corner radius of the card
    std::optional<double> arrowBase; // centre of the arrow's base; none: under the tip
    double inset = 0;                // how far inside its rectangle the outline is drawn

    bool hasArrow() const { return arrow.width() > 0 && arrow.height() > 0; }

    QPainterPath path(const QRectF& rect) const;
    // A copy drawn amount further inside (for an inner border of a ring's width).
    PanelOutline insetBy(double amount) const;

    bool operator==(const PanelOutline&) const = default;

private:
    QPainterPath cardPath(const QRectF& rect, bool arrowOnTop) const;
};

inline PanelOutline PanelOutline::insetBy(double amount) const
{
    PanelOutline copy = *this;
    copy.inset += amount;
    return copy;
}

} // namespace corvane
