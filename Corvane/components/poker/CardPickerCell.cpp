/*
 * Derives from one card's state what the grid shows and answers for it: whether it takes a pick,
 * its tooltip, the look of its face and its colour band. Painting combines the last two, the band
 * over the face, and leaves the cell unchanged.
 */
#include "Corvane/components/poker/CardPickerCell.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace corvane {

bool CardPickerCell::isPickable() const
{
    return cell == CardPickerRules::Cell::free || cell == CardPickerRules::Cell::marked;
}

std::optional<QString> CardPickerCell::toolTip() const
{
    if (cell == CardPickerRules::Cell::inUse)
        return u"In use"_s;
    return std::nullopt;
}

PlayingCard::Spec CardPickerCell::label(CardColorMode deck, const PlayingCard::Size& size) const
{
    PlayingCard::Spec spec;
    spec.face = PlayingCard::Face::of(card);
    spec.size = size;
    spec.isTarget = isHovering && cell != CardPickerRules::Cell::marked;
    spec.isInUse = cell == CardPickerRules::Cell::inUse;
    spec.inUseLook = PlayingCard::InUseLook::dashed;
    spec.isMarked = cell == CardPickerRules::Cell::marked;
    spec.lifted = true;
    spec.deck = deck;
    return spec;
}

std::optional<PickerCardStrip> CardPickerCell::band() const
{
    // A tint of kind none counts as no tint, so callers test only the returned optional.
    if (!strip || strip->kind == NextCard::Tint::Kind::none)
        return std::nullopt;
    return PickerCardStrip{*strip};
}

void CardPickerCell::paint(QPainter& painter, const QRectF& rect, double ws, CardColorMode deck, Appearance appearance,
                           const PlayingCard::Size& size) const
{
    // The grid paints its cells with one painter, so the clip must be undone: intersected with the
    // next card's shape, a leftover one would leave nothing to draw.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip takes the card's lift shadow with it, as it takes the band's corners.
    painter.setClipPath(PlayingCard::shape(rect, clipRadius(ws)), Qt::IntersectClip);
    PlayingCard::paint(painter, rect, label(deck, size), ws, appearance);
    if (const std::optional<PickerCardStrip> shown = band())
        shown->paint(painter, rect, ws, appearance);
    painter.restore();
}

} // namespace corvane
