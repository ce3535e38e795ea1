/*
 * Checks how a grid of 13 by 13 cells with headers is laid out and which cells a drag over it
 * takes. Geometry::forSize makes the layout, which the tests then use to map points to cells or
 * headers and segments to the cells they enter. RangeGridDrag::crossed gets both ends of a
 * segment, while step keeps its last point and starts the next segment there. Sizes are given at
 * scale 1 and multiplied by ws.
 */
#include "Corvane/views/ranges/RangeGridDrag.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

using namespace corvane;

namespace corvane::ClassMeta {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Cell.
// Failed comparisons then print cells as (row, column).
void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "(" << cell.row << ", " << cell.col << ")";
}
} // namespace corvane::ClassMeta

namespace rangegriddragtest {

using Cell = RangeGridDrag::Cell;
using Geometry = RangeGridDrag::Geometry;

QPointF centreOf(const Geometry& g, int row, int col)
{
    return g.cellRect(row, col).center();
}

TEST(RangeGridDrag, CellsGrowOnlyPastTheSmallestSizeAndShareTheRestEqually)
{
    struct Case {
        const char* name;
        QSizeF offered; // before the scale
        QSizeF cell;
    };
    // The smallest width is 31 before the cells, 13 cells of 20 and 12 gaps of 2, or 315; the
    // smallest height is 25 + 208 + 24 = 257. At 445 wide the cells share 445 - 31 - 24 = 390,
    // which is 30 each.
    const Case cases[] = {
        {"exactly the smallest grid", {315, 257}, {20, 16}},
        {"smaller than that", {200, 120}, {20, 16}},
        {"445 wide", {445, 257}, {30, 16}},
        {"taller", {315, 309}, {20, 20}},
    };
    for (const double ws : {1.0, 1.5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at ws " << ws);
            const Geometry g = Geometry::forSize(c.offered * ws, ws);
            EXPECT_DOUBLE_EQ(g.cellSize.width(), c.cell.width() * ws);
            EXPECT_DOUBLE_EQ(g.cellSize.height(), c.cell.height() * ws);
            EXPECT_DOUBLE_EQ(g.gap, 2 * ws);
            EXPECT_DOUBLE_EQ(g.origin.y(), 25 * ws);
        }
    }
    // A grid wider than its place overflows it equally on both sides.
    const Geometry narrow = Geometry::forSize({215, 257}, 1);
    // The smallest grid is 315 wide, so an offer of 215 leaves an excess of 100, and left becomes
    // minus half of it.
    EXPECT_DOUBLE_EQ(narrow.left, -50);
    EXPECT_DOUBLE_EQ(narrow.origin.x(), -50 + 31);
    EXPECT_DOUBLE_EQ(Geometry::forSize({315, 257}, 1).origin.x(), 31);
}

TEST(RangeGridDrag, APointBelongsToTheCellOrHeaderWhoseBandItIsIn)
{
    for (const double ws : {1.0, 1.5}) {
        const Geometry g = Geometry::forSize(QSizeF(445, 309) * ws, ws);
        const QRectF aa = g.cellRect(0, 0);
        const QRectF last = g.cellRect(12, 12);
        struct Case {
            const char* name;
            QPointF point;
            std::optional<Cell> cell;
            std::optional<int> column;
            std::optional<int> row;
        };
        // A band is a cell plus the gap after it: 30 by 20 cells repeat every 32 across and 22
        // down, before the scale. The last row and column have no gap after them, so a point just
        // past them belongs to nothing.
        const Case cases[] = {
            {"the centre of 72o", g.cellRect(7, 12).center(), Cell{7, 12}, {}, {}},
            {"the gap right of AA", {aa.right() + g.gap / 2, aa.center().y()}, Cell{0, 0}, {}, {}},
            {"the gap below AA", {aa.center().x(), aa.bottom() + g.gap / 2}, Cell{0, 0}, {}, {}},
            {"the gap after the last column", {last.right() + g.gap / 2, last.center().y()}, {}, {}, {}},
            {"the gap below the last row", {last.center().x(), last.bottom() + g.gap / 2}, {}, {}, {}},
            {"left of the origin", {aa.left() - 0.5, aa.center().y()}, {}, {}, {}},
            {"above the origin", {aa.center().x(), aa.top() - 0.5}, {}, {}, {}},
            {"the spacer under the column headers", {g.cellRect(0, 3).center().x(), 21 * ws}, {}, {}, {}},
            {"the spacer after the row headers", {27 * ws, g.cellRect(4, 0).center().y()}, {}, {}, {}},
            {"the empty top-left box", {10 * ws, 9 * ws}, {}, {}, {}},
            {"the header of column K", {g.cellRect(0, 1).center().x(), 9 * ws}, {}, 1, {}},
            {"the header of row T", {12 * ws, g.cellRect(4, 0).center().y()}, {}, {}, 4},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at ws " << ws);
            EXPECT_EQ(g.cellAt(c.point), c.cell);
            EXPECT_EQ(g.columnHeaderAt(c.point), c.column);
            EXPECT_EQ(g.rowHeaderAt(c.point), c.row);
        }
    }
}

TEST(RangeGridDrag, AStepTakesEveryCellItsSegmentCrossesInOrder)
{
    const Geometry g = Geometry::forSize({445, 309}, 1);
    const QRectF aa = g.cellRect(0, 0);
    // A point where the boundaries of row 1 and column 1 meet.
    const QPointF corner = g.cellRect(1, 1).topLeft();
    struct Case {
        const char* name;
        std::optional<QPointF> from;
        QPointF to;
        std::vector<Cell> crossed;
    };
    // The cell that holds the start is left out, as an earlier step has taken it; with no start,
    // or one outside the cells, the first cell entered counts. The corner is at (63, 47), so the
    // diagonal meets both boundaries at once and takes neither (0, 1) nor (1, 0).
    const Case cases[] = {
        {"a first step takes the cell under it", std::nullopt, centreOf(g, 3, 4), {{3, 4}}},
        {"a first step off the cells takes none", std::nullopt, {5, 5}, {}},
        {"a step inside one cell takes none", aa.topLeft() + QPointF(2, 2), aa.bottomRight() - QPointF(2, 2), {}},
        {"through a corner only to the diagonal neighbour", corner - QPointF(4, 4), corner + QPointF(4, 4), {{1, 1}}},
        {"along the 7 row from 77 to 72s",
         centreOf(g, 5, 5),
         centreOf(g, 5, 12),
         {{5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {5, 11}, {5, 12}}},
        {"out past the last column",
         centreOf(g, 2, 10),
         {g.bounds().right() + 40, centreOf(g, 2, 0).y()},
         {{2, 11}, {2, 12}}},
        {"back in from outside",
         QPointF(g.bounds().right() + 40, centreOf(g, 2, 0).y()),
         centreOf(g, 2, 11),
         {{2, 12}, {2, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RangeGridDrag::crossed(c.from, c.to, g), c.crossed);
    }
}

TEST(RangeGridDrag, OneQuickMoveFromAAToTwoTwoTakesAConnectedPathOfCells)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        const Geometry g = Geometry::forSize(QSizeF(445, 309) * ws, ws);
        RangeGridDrag drag;
        EXPECT_EQ(drag.step(centreOf(g, 0, 0), g), (std::vector<Cell>{{0, 0}}));
        // Centres lie half a gap before the middle of their bands, so the line misses the corners.
        // From (46, 35) it reaches the column boundary at 63 after 17/32 of a cell's step and the
        // row boundary at 47 after 12/22, slightly later: (0, 1), (1, 1), (1, 2) and so on.
        const std::vector<Cell> cells = drag.step(centreOf(g, 12, 12), g);
        // Twelve steps down and twelve across, each to a neighbour sharing a side.
        ASSERT_EQ(cells.size(), 24u);
        Cell previous{0, 0};
        for (const Cell& cell : cells) {
            // The sum alone would also accept a move of (+2, -1); the next two checks rule out
            // going back.
            EXPECT_EQ((cell.row - previous.row) + (cell.col - previous.col), 1) << cell.row << "," << cell.col;
            EXPECT_GE(cell.row, previous.row);
            EXPECT_GE(cell.col, previous.col);
            previous = cell;
        }
        EXPECT_EQ(cells.back(), (Cell{12, 12}));
        EXPECT_EQ(drag.lastPoint(), centreOf(g, 12, 12));
    }
}

} // namespace rangegriddragtest
