#include "Corvane/components/design/InWindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr double placementMargin = 14;

// Every clamp takes the far limit first and the near one last, so a card larger than the
// room between the margins keeps to the top or left margin and runs over the other.
double clamped(double value, double far, double near)
{
    return std::max(std::min(value, far), near);
}

// The popover rule around any anchor band, with its gap and the arrow's distance from the
// card's ends.
InWindowPlacement anchored(QSizeF size, QRectF anchor, QSizeF area, double gap, double arrowEnd)
{
    const double w = size.width();
    const double h = size.height();
    const double roomBelow = (area.height() - placementMargin) - (anchor.bottom() + gap);
    const double roomAbove = (anchor.top() - gap) - placementMargin;

    using Side = InWindowPlacement::Side;
    Side side = Side::below;
    if (h <= roomBelow)
        side = Side::below;
    else if (h <= roomAbove)
        side = Side::above;
    else
        side = roomAbove <= roomBelow ? Side::below : Side::above;

    double y = side == Side::below ? anchor.bottom() + gap : anchor.top() - gap - h;
    y = clamped(y, area.height() - placementMargin - h, placementMargin);
    const double x = clamped(anchor.center().x() - w / 2, area.width() - placementMargin - w, placementMargin);

    double arrowX = anchor.center().x() - x;
    arrowX = std::isnan(arrowX) ? arrowEnd : clamped(arrowX, w - arrowEnd, arrowEnd);
    return InWindowPlacement{QRectF(x, y, w, h), side, arrowX};
}

// A centred card with its top at the given height, kept inside the margins.
InWindowPlacement centred(QSizeF size, QSizeF area, double top, double inset)
{
    const double w = size.width();
    const double h = size.height();
    const double x = clamped(area.width() / 2 - w / 2, area.width() - inset - w, inset);
    const double y = clamped(top, area.height() - inset - h, inset);
    return InWindowPlacement{QRectF(x, y, w, h), InWindowPlacement::Side::below, 0};
}

} // namespace

InWindowPlacement InWindowPlacement::popover(QSizeF size, QRectF anchor, QSizeF area)
{
    return anchored(size, anchor, area, 11, 21);
}

InWindowPlacement InWindowPlacement::sheet(QSizeF size, QSizeF area)
{
    // Sheets draw no arrow; the arrow value only ends up in the placement.
    return anchored(size, QRectF(0, 0, area.width(), 48), area, 8, 12);
}

InWindowPlacement InWindowPlacement::dimmedSheet(QSizeF size, QSizeF area)
{
    return centred(size, area, std::min(area.height() / 6, 150.0), placementMargin);
}

InWindowPlacement InWindowPlacement::switcher(QSizeF size, QSizeF area, double inset)
{
    return centred(size, area, 150, inset);
}

bool InWindowPlacement::operator==(const InWindowPlacement& other) const
{
    return frame.x() == other.frame.x() && frame.y() == other.frame.y() && frame.width() == other.frame.width() &&
           frame.height() == other.frame.height() && side == other.side && arrowX == other.arrowX;
}

} // namespace corvane
