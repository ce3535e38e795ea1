#pragma once

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/poker/PickerCardStrip.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/equity/NextCardModel.h"

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace corvane {

// One card of a picker's grid with its state: a card to pick, one used elsewhere (faded and
// dashed), one of the picker's own marked cards, or one beyond what the picker takes. A free
// card under the pointer takes the target border; a marked one never does. The grid paints
// and hit-tests its cells itself.
struct CardPickerCell {
    Card card;
    CardPickerRules::Cell cell = CardPickerRules::Cell::free;
    // The Next Card tint when the picker colours its cards.
    std::optional<NextCard::Tint> strip = std::nullopt;
    // Only a pickable cell is ever hovered.
    bool isHovering = false;

    // 30 × 40 with a 12.5-point rank and a 14-point "?".
    static constexpr PlayingCard::Size cardSize{30, 40, 12.5, 14};

    // The standard card's corner radius of 6 at the cell's 30-point width.
    static double clipRadius(double ws) { return 180.0 / 42 * ws; }

    // Free and marked cards take clicks and the hover.
    bool isPickable() const;
    // "In use" for a card used elsewhere.
    std::optional<QString> toolTip() const;
    PlayingCard::Spec label(CardColorMode deck, const PlayingCard::Size& size = cardSize) const;
    // The band of a win or loss tint.
    std::optional<PickerCardStrip> band() const;

    // Draws the card into its rectangle, clipped to its rounded corners with the band.
    void paint(QPainter& painter, const QRectF& rect, double ws, CardColorMode deck, Appearance appearance,
               const PlayingCard::Size& size = cardSize) const;

    bool operator==(const CardPickerCell&) const = default;
};

} // namespace corvane
