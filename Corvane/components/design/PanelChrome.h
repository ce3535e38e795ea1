#pragma once

#include "Corvane/components/design/InWindowPlacement.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace corvane {

// The card of an in-window panel: its fill, shadow token and corner radius.
struct PanelChrome {
    NamedColor fill;
    Shadow shadow;
    double radius = 12;

    bool operator==(const PanelChrome&) const = default;

    static const PanelChrome& popover();
    static const PanelChrome& sheet(); // sheets and dimmed sheets
    static const PanelChrome& switcher();

    // The popover's arrow; the other kinds have none.
    static constexpr QSizeF popoverArrow{18, 9};
    // The transparent margin around a panel's card, room for its shadow and arrow.
    static constexpr double panelMargin = 56;

    // The rectangle the surface is drawn in: the card extended by the arrow's height on the
    // edge that faces the anchor, so the arrow lies outside the card and the body matches it.
    static QRectF surfaceRect(const QRectF& card, InWindowPlacement::Side side, const QSizeF& arrow);

    // Paints the card's lifted outline behind content that clips itself to radius.
    void paintSurface(QPainter& painter, const QRectF& card, InWindowPlacement::Side side, double arrowX,
                      const QSizeF& arrow, std::optional<double> arrowBase, Appearance appearance) const;
};

} // namespace corvane
