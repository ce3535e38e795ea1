/*
 * Works out a tile's shapes and colours in layers(), without a painter, and paint() then draws
 * that result from the bottom up. tintColor() is a separate earlier step: it makes the colour that
 * a face holds, and layers() uses it as given.
 */
#include "Corvane/components/poker/NextCardCellFace.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/poker/PickerCardStrip.h"

#include <QPainter>

namespace corvane {

QColor NextCardCellFace::tintColor(const NextCard::Tint& tint, Appearance appearance)
{
    const PickerCardStrip strip{tint};
    const std::optional<NamedColor> tone = strip.color();
    // Alpha 0 here is what makes layers() leave its tint empty.
    if (!tone)
        return Qt::transparent;
    QColor shade = tone->resolve(appearance);
    shade.setAlphaF(float(strip.opacity()));
    return shade;
}

NextCardCellFace::Layers NextCardCellFace::layers(const QPointF& topLeft, double ws, Appearance appearance) const
{
    // The size is used as it stands, while radius and ring are multiplied by ws, so it has to be
    // scaled already.
    const QRectF tile(topLeft, size);
    Layers layers;
    layers.tile.addRoundedRect(tile, radius * ws, radius * ws);
    layers.base = Palette::surface.resolve(appearance);
    if (tint.alpha() > 0)
        layers.tint = tint;
    if (isPointed) {
        // At ws 1 the stroke's centre lies 1 outside the tile and its width is 2, so it covers
        // from the tile's edge to 2 beyond it.
        const double out = ringOutset * ws;
        layers.ring = tile.adjusted(-out, -out, out, out);
        layers.ringWidth = ringWidth * ws;
        layers.ringColor = Palette::textPrimary.resolve(appearance);
    }
    return layers;
}

void NextCardCellFace::paint(QPainter& painter, const QPointF& topLeft, double ws, Appearance appearance) const
{
    const Layers drawn = layers(topLeft, ws, appearance);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(drawn.tile, drawn.base);
    if (drawn.tint)
        painter.fillPath(drawn.tile, *drawn.tint);
    if (drawn.ring) {
        // The ring's own corners follow the grown rectangle.
        const double corner = (radius + ringOutset) * ws;
        QPainterPath ring;
        ring.addRoundedRect(*drawn.ring, corner, corner);
        painter.strokePath(ring, QPen(drawn.ringColor, drawn.ringWidth));
    }
    painter.restore();
}

} // namespace corvane
