#pragma once

#include "Corvane/components/design/Theme.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace corvane {

// A miniature of the 13x13 grid: one square per hand class, coloured by its kind when the range
// holds any of it and empty otherwise; how much of it is held does not show. Drawn into item
// delegates, so it is a painter, not a widget.
struct RangePicture {
    using Weights = std::vector<std::vector<double>>;
    enum class Square { empty, pair, suited, offsuit };

    static constexpr int cells = 13;
    // Fixed whatever the cell side or the scale.
    static constexpr double cornerRadius = 3;
    static constexpr double borderWidth = 0.5;

    // Grid order: row and column 0 are the ace; missing rows or columns are empty.
    static Square square(const Weights& weights, int row, int column);
    // The picture's square at a cell side in points.
    static QSizeF size(double cell) { return {cells * cell, cells * cell}; }
    static void paint(QPainter& painter, const QPointF& topLeft, const Weights& weights, double cell,
                      Appearance appearance);
    // What a row that shows the picture reads out for it.
    static QString accessibleName();
};

} // namespace corvane
