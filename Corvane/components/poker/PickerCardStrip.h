#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/NextCardModel.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace corvane {

// The band along the bottom of a picker card that tells how Hero's equity moves with the card:
// green for a gain, red for a loss, at the tint's opacity level, over the raised surface.
struct PickerCardStrip {
    NextCard::Tint tint;

    // Before the scale; the band spans the card's width.
    static constexpr double height = 5;

    // None for a clear tint.
    std::optional<NamedColor> color() const;
    // The tint's level, within 0 to 1.
    double opacity() const;

    static QRectF rect(const QRectF& card, double ws);
    void paint(QPainter& painter, const QRectF& card, double ws, Appearance appearance) const;

    bool operator==(const PickerCardStrip&) const = default;
};

} // namespace corvane
