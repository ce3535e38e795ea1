/*
 * Renders the callback into an off-screen image and composites that image once at the requested
 * opacity, while fully opaque content goes straight to the painter.
 */
#include "Corvane/components/design/OpacityLayer.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace corvane {

void paintAtOpacity(QPainter& painter, const QRectF& area, double opacity, const std::function<void(QPainter&)>& draw)
{
    // Written as a negation so that a NaN opacity returns here too.
    if (!(opacity > 0) || area.isEmpty())
        return;
    if (opacity >= 1) {
        draw(painter);
        return;
    }
    const QTransform& world = painter.worldTransform();
    // The hypotenuse is the painter's horizontal scale even when it is rotated: a ratio of 2 under
    // a 1.5 zoom gives 3 image pixels per unit.
    const double ratio = painter.device()->devicePixelRatioF() * std::hypot(world.m11(), world.m12());
    QImage layer(QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter inner(&layer);
    inner.setRenderHints(painter.renderHints());
    inner.translate(-area.topLeft());
    draw(inner);
    inner.end();
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

} // namespace corvane
