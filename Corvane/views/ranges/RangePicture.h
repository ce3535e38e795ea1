#pragma once

#include "Corvane/components/design/Theme.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace corvane {

// A miniature of the 13x13 grid drawn from cell weights: each cell tinted by how much of it
// the range holds, on a sunken square. A plain stand-in for the Home page's picture.
struct RangePicture {
    using Weights = std::vector<std::vector<double>>;

    static constexpr int cells = 13;

    // The picture's square at a cell side in points.
    static QSizeF size(double cell) { return {cells * cell, cells * cell}; }
    // Missing rows or columns draw as empty cells; weights are clamped to [0, 1].
    static void paint(QPainter& painter, const QPointF& topLeft, const Weights& weights, double cell,
                      Appearance appearance);
};

} // namespace corvane
