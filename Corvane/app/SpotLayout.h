#pragma once

namespace corvane {

// Column sizes of the spot workspace: a side column holding the 13×13 grid and one or more
// block columns beside it. Sizes go in and come out in points; inside, the arithmetic works
// in layout points (points divided by the zoom). The window's shape rules derive from it.
namespace SpotLayout {

struct Resolved {
    double zoom = 1;
    double cellW = 0;
    double cellH = 0; // cellW is 1.3 × cellH
    double sideW = 0;
    double sideH = 0;
    double columnW = 0; // width left for the block columns
    int blockColumns = 1;
    double spaceBelow = 0; // free height under the grid when the width made it shrink
    double actionStripH = 0;

    bool operator==(const Resolved&) const = default;
};

// actionStrip is the action strip's height in layout points (0 without one); unboundedColumns
// lifts the limit of two block columns (any window shape, or full screen).
Resolved resolve(double width, double height, double zoom, double actionStrip, bool unboundedColumns);

} // namespace SpotLayout

} // namespace corvane
