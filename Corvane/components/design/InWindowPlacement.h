#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace corvane {

// Where an in-window panel's card goes over its window's content area: its frame, the side
// of its anchor it lies on and where along its top or bottom edge the arrow points. The
// content area is (0, 0, W, H) with y growing downwards; each rule starts afresh.
struct InWindowPlacement {
    enum class Side : std::uint8_t { below, above, right, left };

    QRectF frame; // without the card's transparent margin
    Side side = Side::below;
    double arrowX = 0; // from the card's left edge to the arrow's tip; 0 without an arrow

    // Below or above the anchor, 11 from it and 14 from the area's edges.
    static InWindowPlacement popover(QSizeF size, QRectF anchor, QSizeF area);
    // Hanging 8 below the 48-point header band.
    static InWindowPlacement sheet(QSizeF size, QSizeF area);
    // Centred, its top at a sixth of the area's height but at most 150 down.
    static InWindowPlacement dimmedSheet(QSizeF size, QSizeF area);
    // Centred, its top 150 down unless that runs past the bottom margin.
    static InWindowPlacement switcher(QSizeF size, QSizeF area, double margin);

    bool operator==(const InWindowPlacement& other) const;
};

} // namespace corvane
