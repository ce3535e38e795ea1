/*
 * Supplies the shared panel looks and paints a panel's surface. paintSurface extends the card by
 * the arrow's height, has PanelOutline trace body and arrow within that rectangle, and hands the
 * path to LiftedSurface with the resolved fill and the shadow.
 */
#include "Corvane/components/design/PanelChrome.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/PanelOutline.h"

namespace corvane {

const PanelChrome& PanelChrome::popover()
{
    static const PanelChrome chrome{Palette::surface, Shadow::floating(), 12};
    return chrome;
}

const PanelChrome& PanelChrome::sheet()
{
    static const PanelChrome chrome{Palette::windowBackground, Shadow::floating(), 12};
    return chrome;
}

const PanelChrome& PanelChrome::switcher()
{
    static const PanelChrome chrome{Palette::surface, Shadow::floating(), 12};
    return chrome;
}

QRectF PanelChrome::surfaceRect(const QRectF& card, InWindowPlacement::Side side, const QSizeF& arrow)
{
    using Side = InWindowPlacement::Side;
    // The same test as PanelOutline::hasArrow; the two must agree, or room would be added that the
    // outline does not take off again.
    const double h = arrow.width() > 0 && arrow.height() > 0 ? arrow.height() : 0;
    switch (side) {
    // A card 100 high with an arrow 9 high gives a rectangle 109 high that starts 9 further up.
    case Side::below: return card.adjusted(0, -h, 0, 0);
    case Side::above: return card.adjusted(0, 0, 0, h);
    case Side::right: return card.adjusted(-h, 0, 0, 0);
    case Side::left: return card.adjusted(0, 0, h, 0);
    }
    return card;
}

void PanelChrome::paintSurface(QPainter& painter, const QRectF& card, InWindowPlacement::Side side, double arrowX,
                               const QSizeF& arrow, std::optional<double> arrowBase, Appearance appearance) const
{
    const PanelOutline outline{side, arrowX, arrow, radius, arrowBase, 0};
    LiftedSurface::paint(painter, outline.path(surfaceRect(card, side, arrow)), fill.resolve(appearance), shadow,
                         appearance);
}

} // namespace corvane
