/*
 * Shows a next card's tint as a band at the card's bottom edge: rect() places it, color() and
 * opacity() make the shade, and paint() lays it on.
 */
#include "Corvane/components/poker/PickerCardStrip.h"

#include <QPainter>

#include <algorithm>

namespace corvane {

std::optional<NamedColor> PickerCardStrip::color() const
{
    switch (tint.kind) {
    case NextCard::Tint::Kind::win: return Palette::positive;
    case NextCard::Tint::Kind::loss: return Palette::negative;
    case NextCard::Tint::Kind::none: break;
    }
    return std::nullopt;
}

double PickerCardStrip::opacity() const
{
    return std::clamp(tint.strength, 0.0, 1.0);
}

QRectF PickerCardStrip::rect(const QRectF& card, double ws)
{
    const double band = height * ws;
    // At ws 2 the band is 10 high: a card bottom at 112 gives 102 to 112.
    return {card.left(), card.bottom() - band, card.width(), band};
}

void PickerCardStrip::paint(QPainter& painter, const QRectF& card, double ws, Appearance appearance) const
{
    const QRectF band = rect(card, ws);
    // The surface goes down first, so a translucent shade blends with it and not with the card
    // face.
    painter.fillRect(band, Palette::surface.resolve(appearance));
    if (const std::optional<NamedColor> tone = color()) {
        QColor shade = tone->resolve(appearance);
        shade.setAlphaF(float(opacity()));
        painter.fillRect(band, shade);
    }
}

} // namespace corvane
