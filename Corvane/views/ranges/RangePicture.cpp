#include "Corvane/views/ranges/RangePicture.h"

#include "Corvane/components/design/Palette.h"

#include <QPainter>

#include <algorithm>

namespace corvane {

void RangePicture::paint(QPainter& painter, const QPointF& topLeft, const Weights& weights, double cell,
                         Appearance appearance)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(topLeft, size(cell)), Palette::surfaceSunken.resolve(appearance));
    QColor held = Palette::accent.resolve(appearance);
    for (std::size_t row = 0; row < std::min<std::size_t>(weights.size(), cells); ++row)
        for (std::size_t column = 0; column < std::min<std::size_t>(weights[row].size(), cells); ++column) {
            const double weight = std::clamp(weights[row][column], 0.0, 1.0);
            if (!(weight > 0))
                continue;
            held.setAlphaF(float(0.25 + 0.75 * weight));
            painter.fillRect(QRectF(topLeft.x() + double(column) * cell, topLeft.y() + double(row) * cell, cell, cell),
                             held);
        }
    painter.restore();
}

} // namespace corvane
