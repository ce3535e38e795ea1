/*
 * Builds the closed path of a panel card with an optional arrow. path reduces four sides to two:
 * below and above go straight to cardPath, while right and left are traced with width and height
 * swapped and then mapped back. cardPath takes the arrow's height off the body, applies the inset
 * and walks the edge clockwise from the top left.
 */
#include "Corvane/components/design/PanelOutline.h"

#include <QTransform>

#include <algorithm>

namespace corvane {

QPainterPath PanelOutline::path(const QRectF& rect) const
{
    if (side == Side::below || side == Side::above)
        return cardPath(rect, side == Side::below);
    // Drawn in the transposed rectangle, then (x, y) maps to (left + y, top + x).
    const QPainterPath transposed = cardPath(QRectF(0, 0, rect.height(), rect.width()), side == Side::right);
    // The swap turns the transposed top edge into the left edge, which is why a card to the right
    // of its anchor asks for the arrow on top.
    const QTransform swap(0, 1, 1, 0, rect.left(), rect.top());
    return swap.map(transposed);
}

QPainterPath PanelOutline::cardPath(const QRectF& r, bool arrowOnTop) const
{
    const bool withArrow = hasArrow();
    QRectF body = r;
    if (withArrow) {
        body.setHeight(r.height() - arrow.height());
        if (arrowOnTop)
            body.moveTop(r.top() + arrow.height());
    }
    body.adjust(inset, inset, -inset, -inset);
    // The radius shrinks with the inset so nested outlines keep concentric corners: 12 at an inset
    // of 3 gives 9. Half the shorter side caps it, and it stops at 0.
    const double c = std::max(0.0, std::min({body.height() / 2, body.width() / 2, radius - inset}));

    QPainterPath path;
    if (!withArrow) {
        path.addRoundedRect(body, c, c);
        return path;
    }

    const double halfBase = std::max(0.0, arrow.width() / 2 - inset);
    // Tip and base count from the full rectangle, not the inset body, so an inset does not shift
    // the arrow sideways.
    const double tipX = r.left() + arrowX;
    const double baseX = r.left() + arrowBase.value_or(arrowX);
    const QPointF tip(tipX, arrowOnTop ? r.top() + inset : r.bottom() - inset);
    // Circular corner arcs; Qt's angles run counter-clockwise from three o'clock.
    const auto corner = [&path, c](double centreX, double centreY, double startAngle, QPointF square) {
        if (c <= 0) {
            path.lineTo(square);
            return;
        }
        // The sweep of -90 runs clockwise, so a start at 90 goes from twelve to three o'clock.
        path.arcTo(QRectF(centreX - c, centreY - c, 2 * c, 2 * c), startAngle, -90);
    };

    path.moveTo(body.left() + c, body.top());
    if (arrowOnTop) {
        path.lineTo(baseX - halfBase, body.top());
        path.lineTo(tip);
        path.lineTo(baseX + halfBase, body.top());
    }
    path.lineTo(body.right() - c, body.top());
    corner(body.right() - c, body.top() + c, 90, body.topRight());
    path.lineTo(body.right(), body.bottom() - c);
    corner(body.right() - c, body.bottom() - c, 0, body.bottomRight());
    if (!arrowOnTop) {
        path.lineTo(baseX + halfBase, body.bottom());
        path.lineTo(tip);
        path.lineTo(baseX - halfBase, body.bottom());
    }
    path.lineTo(body.left() + c, body.bottom());
    corner(body.left() + c, body.bottom() - c, 270, body.bottomLeft());
    path.lineTo(body.left(), body.top() + c);
    corner(body.left() + c, body.top() + c, 180, body.topLeft());
    path.closeSubpath();
    return path;
}

} // namespace corvane
