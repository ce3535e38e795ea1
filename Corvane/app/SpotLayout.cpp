/*
 * Splits the workspace between the grid's side column and the block columns. resolve() first
 * divides the sizes by the zoom, lets the height decide the cell size, takes width back from the
 * grid if one block column would not fit, and multiplies the results by the zoom at the end.
 * Non-finite input is replaced by a default, so the arithmetic starts from finite numbers.
 */
#include "Corvane/app/SpotLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::SpotLayout {

namespace {

// Layout points beside the grid's 13 cells: 31 + 24 of padding and a 48-point rail.
constexpr double besideGrid = 31 + 24 + 48;
constexpr double blockColumnWidth = 446;
constexpr double columnPitch = 430;

} // namespace

Resolved resolve(double width, double height, double zoom, double actionStrip, bool unboundedColumns)
{
    const double z = std::isfinite(zoom) ? std::max(zoom, 1.0) : 1.0;
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 949 * z;
    const double h = std::isfinite(height) && height >= 0 ? height : 0;
    const double strip = std::isfinite(actionStrip) && actionStrip >= 0 ? actionStrip : 0;

    const double layoutW = w / z;
    const double layoutH = h / z;
    const double fixedH = strip > 0 ? strip + 10 + 161 + 49 : 210;

    double g = layoutH - fixedH;
    double cell = std::max(0.0, g / 13);
    double side = cell * 1.3 * 13 + 31 + 24 + 48;
    double spaceBelow = 0;
    if (layoutW - side < blockColumnWidth) {
        // One block column always fits: the grid gives up width and leaves height free below it.
        side = std::max(layoutW - blockColumnWidth, besideGrid);
        // At 1200 by 800 points, zoom 1 and no strip, the height asks for a side of 870, which
        // leaves only 330. The side becomes 754, the cell about 38.5, and about 89 points stay
        // free below.
        cell = (side - 48 - 55) / 13 / 1.3;
        g = g - 13 * cell;
        spaceBelow = g >= 0 ? g : 0;
    }

    double columns = std::max(std::floor((layoutW - side) / columnPitch), 1.0);
    if (!unboundedColumns)
        columns = std::min(columns, 2.0);

    Resolved r;
    r.zoom = z;
    r.cellW = z * 1.3 * cell;
    r.cellH = z * cell;
    r.sideW = z * side;
    r.sideH = z * layoutH;
    r.columnW = z * (layoutW - side);
    // Limited before the cast, because converting a double beyond int's range is undefined.
    r.blockColumns = int(std::min(columns, double(std::numeric_limits<int>::max())));
    r.spaceBelow = z * spaceBelow;
    r.actionStripH = z * strip;
    return r;
}

} // namespace corvane::SpotLayout
