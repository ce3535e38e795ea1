#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace corvane {

// Draws what draw paints as one layer at an opacity, so overlapping fills inside it do not show
// through each other as they would if each were drawn at that opacity. area bounds what draw
// paints, in the painter's coordinates; the layer takes the painter's pixel ratio, so it stays
// sharp on a high-density screen. An opacity of 0 or less draws nothing.
void paintAtOpacity(QPainter& painter, const QRectF& area, double opacity, const std::function<void(QPainter&)>& draw);

} // namespace corvane
