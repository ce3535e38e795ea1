/*
 * Sorts a hand class into a kind by its weight and its place against the grid's diagonal, then
 * uses that kind as the index of the colour when it paints the miniature grid and its border.
 */
#include "Corvane/views/ranges/RangePicture.h"

#include "Corvane/components/design/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

RangePicture::Square RangePicture::square(const Weights& weights, int row, int column)
{
    // A short or ragged table reads as empty: the row is tested before its length is asked for, so
    // nothing is read past the end.
    if (row < 0 || column < 0 || std::size_t(row) >= weights.size() ||
        std::size_t(column) >= weights[std::size_t(row)].size())
        return Square::empty;
    // Negated so that a NaN weight counts as empty, as zero and negative weights do.
    if (!(weights[std::size_t(row)][std::size_t(column)] > 0))
        return Square::empty;
    if (row == column)
        return Square::pair;
    // Row 0, column 1 is ace-king suited; row 1, column 0 is ace-king offsuit.
    return row < column ? Square::suited : Square::offsuit;
}

void RangePicture::paint(QPainter& painter, const QPointF& topLeft, const Weights& weights, double cell,
                         Appearance appearance)
{
    // Indexed by Square, so the order must stay empty, pair, suited, offsuit.
    const QColor colours[] = {Palette::cellBackground.resolve(appearance), Palette::cellPair.resolve(appearance),
                              Palette::cellSuited.resolve(appearance), Palette::cellOffsuit.resolve(appearance)};
    const QRectF frame(topLeft, size(cell));
    QPainterPath rounded;
    rounded.addRoundedRect(frame, cornerRadius, cornerRadius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(rounded, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
            painter.fillRect(QRectF(topLeft.x() + column * cell, topLeft.y() + row * cell, cell, cell),
                             colours[int(square(weights, row, column))]);
    painter.setClipping(false);
    // Inset by half the stroke so the border stays inside the picture.
    const double inset = borderWidth / 2;
    painter.setPen(QPen(Palette::divider.resolve(appearance), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
    painter.restore();
}

QString RangePicture::accessibleName()
{
    return QStringLiteral("The range on the grid");
}

} // namespace corvane
