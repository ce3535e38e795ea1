#pragma once

#include "Corvane/ranges/ClassMeta.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace corvane {

// The arithmetic of the range grid: where its headers and 169 cells lie for a size and a
// workspace scale, which cell or header a point hits, and which cells a stroke crossed
// between two pointer events. Pure, so the grid's widget only paints and forwards.
class RangeGridDrag {
public:
    using Cell = ClassMeta::Cell;

    // Before the scale: the row header and the spacer after it, the column header and the
    // spacer under it, the spacing between cells and the smallest cell.
    static constexpr double rowHeaderWidth = 24;
    static constexpr double columnHeaderHeight = 18;
    static constexpr double spacer = 7;
    static constexpr double gapBetween = 2;
    static constexpr double minimumCellWidth = 20;
    static constexpr double minimumCellHeight = 16;

    // Where the grid lies in its widget. left is where the stack of headers and cells begins:
    // 0 unless the smallest cells make it wider than the widget, which it then overflows
    // equally on both sides. origin is cell (0, 0).
    struct Geometry {
        double ws = 1;
        double left = 0;
        QPointF origin;
        QSizeF cellSize;
        double gap = 0;

        // Every length of the grid for the offered size.
        static Geometry forSize(const QSizeF& size, double ws);

        double pitchX() const { return cellSize.width() + gap; }
        double pitchY() const { return cellSize.height() + gap; }
        QRectF cellRect(int row, int col) const;
        QRectF columnHeaderRect(int col) const;
        QRectF rowHeaderRect(int row) const;
        // The headers and cells together.
        QRectF bounds() const;

        // A point in the gap right of or below a cell belongs to that cell; one past the last
        // column or row, or before the origin, to none.
        std::optional<Cell> cellAt(const QPointF& point) const;
        std::optional<int> columnHeaderAt(const QPointF& point) const;
        // Only where the point is on no column header.
        std::optional<int> rowHeaderAt(const QPointF& point) const;

        bool operator==(const Geometry&) const = default;
    };

    // The cells the straight segment from the previous point to this one passes through, in
    // order, without the cell the previous step ended in; then remembers the point. The first
    // step gives the cell under the point alone.
    std::vector<Cell> step(const QPointF& point, const Geometry& geometry);

    const std::optional<QPointF>& lastPoint() const { return mLastPoint; }

    // The crossing itself, points taken in the widget's coordinates.
    static std::vector<Cell> crossed(const std::optional<QPointF>& from, const QPointF& to, const Geometry& geometry);

private:
    std::optional<QPointF> mLastPoint;
};

} // namespace corvane
