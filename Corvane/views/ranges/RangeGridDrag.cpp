/*
 * Turns points into cells and headers of the range grid, and a pointer's path into the cells it
 * passes. Geometry is worked out once for a widget size and scale, and the same numbers then serve
 * both the rectangles to paint and the hit tests, so the two agree. A drag feeds its points to
 * step in order, because each call covers the segment from the point before.
 */
#include "Corvane/views/ranges/RangeGridDrag.h"

#include "CorvaneCore/ranges/RangeCell.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

constexpr int gridLines = GRID_SIZE;

// The line a quotient falls in, tested before its fraction is dropped.
std::optional<int> lineOf(double quotient)
{
    if (!(quotient >= 0 && quotient < gridLines))
        return std::nullopt;
    return int(quotient);
}

// The cell under a point taken relative to the origin.
std::optional<RangeGridDrag::Cell> cellAtOffset(const QPointF& p, const RangeGridDrag::Geometry& g)
{
    // The gap after a cell counts as part of it, except after the last line, where the grid ends
    // with the cell. With a pitch of 30 and a gap of 2, x = 29 is column 0, but x = 388 is already
    // outside 13 columns.
    if (!(p.x() < gridLines * g.pitchX() - g.gap && p.y() < gridLines * g.pitchY() - g.gap))
        return std::nullopt;
    const std::optional<int> col = lineOf(p.x() / g.pitchX());
    const std::optional<int> row = lineOf(p.y() / g.pitchY());
    if (!col || !row)
        return std::nullopt;
    return RangeGridDrag::Cell{*row, *col};
}

// The segment's parameters in (0, 1) where it meets a boundary of one axis: the start of each
// line and the end of the last one.
void addCrossings(double from, double to, double pitch, double gap, std::array<double, 32>& out, int& count)
{
    // A segment that does not move along this axis meets none of its boundaries, and the division
    // below would be by zero.
    if (to == from)
        return;
    for (int j = 0; j <= gridLines; ++j) {
        const double boundary = j < gridLines ? j * pitch : gridLines * pitch - gap;
        const double s = (boundary - from) / (to - from);
        // The ends 0 and 1 are left out because crossed adds them itself.
        if (s > 0 && s < 1)
            out[std::size_t(count++)] = s;
    }
}

} // namespace

RangeGridDrag::Geometry RangeGridDrag::Geometry::forSize(const QSizeF& size, double ws)
{
    Geometry g;
    g.ws = ws;
    g.gap = gapBetween * ws;
    const double besideWidth = (rowHeaderWidth + spacer + (gridLines - 1) * gapBetween) * ws;
    const double besideHeight = (columnHeaderHeight + spacer + (gridLines - 1) * gapBetween) * ws;
    const double cellWidth = std::max(minimumCellWidth * ws, (size.width() - besideWidth) / gridLines);
    const double cellHeight = std::max(minimumCellHeight * ws, (size.height() - besideHeight) / gridLines);
    g.cellSize = QSizeF(cellWidth, cellHeight);
    // This is 0 while the cells share out the full width. Once the minimum width applies, the grid
    // is wider than the widget and left turns negative, so it overflows equally on both sides.
    g.left = (size.width() - (besideWidth + gridLines * cellWidth)) / 2;
    g.origin = QPointF(g.left + (rowHeaderWidth + spacer) * ws, (columnHeaderHeight + spacer) * ws);
    return g;
}

QRectF RangeGridDrag::Geometry::cellRect(int row, int col) const
{
    return {origin.x() + col * pitchX(), origin.y() + row * pitchY(), cellSize.width(), cellSize.height()};
}

QRectF RangeGridDrag::Geometry::columnHeaderRect(int col) const
{
    return {origin.x() + col * pitchX(), 0, cellSize.width(), columnHeaderHeight * ws};
}

QRectF RangeGridDrag::Geometry::rowHeaderRect(int row) const
{
    return {left, origin.y() + row * pitchY(), rowHeaderWidth * ws, cellSize.height()};
}

QRectF RangeGridDrag::Geometry::bounds() const
{
    return {left, 0, origin.x() - left + gridLines * pitchX() - gap, origin.y() + gridLines * pitchY() - gap};
}

std::optional<RangeGridDrag::Cell> RangeGridDrag::Geometry::cellAt(const QPointF& point) const
{
    return cellAtOffset(point - origin, *this);
}

std::optional<int> RangeGridDrag::Geometry::columnHeaderAt(const QPointF& point) const
{
    // There is no upper limit, so a point above the grid still names its column. The corner beside
    // the row headers names none, as its quotient is negative.
    if (!(point.y() < columnHeaderHeight * ws))
        return std::nullopt;
    return lineOf((point.x() - origin.x()) / pitchX());
}

std::optional<int> RangeGridDrag::Geometry::rowHeaderAt(const QPointF& point) const
{
    if (columnHeaderAt(point) || !(point.x() - left < rowHeaderWidth * ws))
        return std::nullopt;
    return lineOf((point.y() - origin.y()) / pitchY());
}

std::vector<RangeGridDrag::Cell> RangeGridDrag::step(const QPointF& point, const Geometry& geometry)
{
    std::vector<Cell> cells = crossed(mLastPoint, point, geometry);
    // Kept even when the point is off the grid, so the next segment starts where the pointer
    // really was.
    mLastPoint = point;
    return cells;
}

// The segment is cut at every boundary it meets; the midpoint of each piece names the cell the
// piece lies in. A piece that is only a corner has no length, so a stroke through a corner goes
// straight to the diagonal neighbour.
std::vector<RangeGridDrag::Cell> RangeGridDrag::crossed(const std::optional<QPointF>& from, const QPointF& to,
                                                        const Geometry& geometry)
{
    const QPointF p1 = to - geometry.origin;
    const std::optional<Cell> c1 = cellAtOffset(p1, geometry);
    if (!from)
        return c1 ? std::vector<Cell>{*c1} : std::vector<Cell>{};
    const QPointF p0 = *from - geometry.origin;
    const std::optional<Cell> c0 = cellAtOffset(p0, geometry);
    // A straight segment with both ends in one cell cannot leave it. Two ends off the grid are not
    // treated this way, as the segment may still cross cells between them.
    if (c1 && c1 == c0)
        return {};

    // Room for both ends and at most 14 boundaries on each axis, 30 values in all.
    std::array<double, 32> s{};
    int count = 0;
    s[std::size_t(count++)] = 0;
    s[std::size_t(count++)] = 1;
    addCrossings(p0.x(), p1.x(), geometry.pitchX(), geometry.gap, s, count);
    addCrossings(p0.y(), p1.y(), geometry.pitchY(), geometry.gap, s, count);
    // Cuts from the two axes arrive one axis after the other; sorting puts them in the order the
    // pointer met them.
    std::sort(s.begin(), s.begin() + count);

    std::vector<Cell> cells;
    // Starting from c0 keeps the cell the stroke was already in out of the result.
    std::optional<Cell> last = c0;
    const auto take = [&](const std::optional<Cell>& cell) {
        if (cell && cell != last) {
            cells.push_back(*cell);
            last = cell;
        }
    };
    for (int i = 0; i + 1 < count; ++i) {
        if (s[std::size_t(i)] == s[std::size_t(i + 1)])
            continue;
        // With a pitch of 30, a move from x = 10 to 70 within a row is cut at 1/3 and 5/6. The
        // midpoints lie at x = 20, 45 and 65, so columns 1 and 2 are returned and column 0 is
        // skipped as the start.
        const double m = (s[std::size_t(i)] + s[std::size_t(i + 1)]) / 2;
        take(cellAtOffset(p0 + m * (p1 - p0), geometry));
    }
    // An end exactly on a boundary belongs to the next cell, which no midpoint reaches: moving
    // from 10 to 60 gives column 2 only here.
    take(c1);
    return cells;
}

} // namespace corvane
