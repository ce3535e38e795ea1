#pragma once

#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/NextCardModel.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace corvane {

// The face of one live tile of the Next Card grid: a raised tile, the card's tint over it, and
// a ring just outside it while the pointer is on the tile. It shows no text; the grid tells the
// card by its place and the numbers in its readout. The grid owns hover and click.
struct NextCardCellFace {
    // Already at its opacity; transparent for a card that leaves the equity as it is.
    QColor tint = Qt::transparent;
    bool isPointed = false;
    QSizeF size;

    // Before the scale.
    static constexpr double radius = 3;
    static constexpr double ringOutset = 1;
    static constexpr double ringWidth = 2;

    // Win green or loss red at the tint's strength, transparent for none.
    static QColor tintColor(const NextCard::Tint& tint, Appearance appearance);

    // What is painted, bottom first, for a face whose top-left corner is at topLeft.
    struct Layers {
        QPainterPath tile;
        QColor base;
        // None for a clear tint.
        std::optional<QColor> tint;
        // The tile grown by ringOutset × ws, stroked ringWidth × ws wide; none unless pointed.
        std::optional<QRectF> ring;
        double ringWidth = 0;
        QColor ringColor;
    };
    Layers layers(const QPointF& topLeft, double ws, Appearance appearance) const;
    void paint(QPainter& painter, const QPointF& topLeft, double ws, Appearance appearance) const;

    bool operator==(const NextCardCellFace&) const = default;
};

} // namespace corvane
