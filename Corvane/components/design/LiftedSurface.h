#pragma once

#include "Corvane/components/design/Theme.h"

#include <QMarginsF>

class QColor;
class QImage;
class QPainter;
class QPainterPath;
class QPointF;

namespace corvane {

struct Shadow;

// A raised surface: a shape filled with a colour over the drop layers of a shadow token, with
// the token's ring layers as inner borders on top. A widget cannot paint outside itself, so a
// lifted widget keeps margins() free around its shape, or its parent paints the surface.
namespace LiftedSurface {

void paint(QPainter& painter, const QPainterPath& shape, const QColor& fill, const Shadow& shadow,
           Appearance appearance);
// The two halves of paint(), for a view that keeps them as separate pictures: the drop layers
// around the shape, then the filled shape with its ring layers.
void paintDrops(QPainter& painter, const QPainterPath& shape, const Shadow& shadow, Appearance appearance);
void paintFace(QPainter& painter, const QPainterPath& shape, const QColor& fill, const Shadow& shadow,
               Appearance appearance);

// How far the token's drop layers reach past the shape at scale 1, in either appearance.
QMarginsF margins(const Shadow& shadow);

// The blurred silhouette of a shape in a colour, in device pixels of the given ratio, with
// 3σ of room on every side; cached per shape, colour, σ and ratio (GUI thread only). origin receives where
// the image's top-left corner lies in the shape's logical coordinates.
QImage dropImage(const QPainterPath& shape, const QColor& color, double sigma, double pixelRatio, QPointF& origin);

} // namespace LiftedSurface

} // namespace corvane
