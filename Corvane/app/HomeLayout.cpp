/*
 * Works out the Home page's column widths at zoom 1 and scales them back up by the zoom.
 */
#include "Corvane/app/HomeLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr double leadingColumn = 232;
constexpr double trailingColumn = 300;
constexpr double gap = 28;
constexpr double pagePadding = 80;
// Cards are 440 points wide with 8-point gaps.
constexpr double cardPitch = 448;
constexpr double cardGap = 8;

} // namespace

HomeLayout HomeLayout::resolve(double width, double zoom)
{
    const double z = std::isfinite(zoom) ? std::max(zoom, 1.0) : 1.0;
    const double x = std::isfinite(width) ? std::max(width, 0.0) : 949 * z;
    const double layoutW = x / z;

    const bool trailing = layoutW >= 1200;
    // At width 1600 and zoom 1, 1600 - 80 - 232 - 28 - 328 leaves 932.
    const double mainW =
        std::max(0.0, layoutW - pagePadding - leadingColumn - gap - (trailing ? trailingColumn + gap : 0.0));
    // The last card has no gap after it, so one is added back: (932 + 8) / 448 gives 2 columns.
    const double columns = std::max(std::floor((mainW + cardGap) / cardPitch), 1.0);

    HomeLayout layout;
    layout.zoom = z;
    layout.leadingWidth = z * leadingColumn;
    layout.mainWidth = z * mainW;
    if (trailing)
        layout.trailingWidth = z * trailingColumn;
    // Clamped before the cast, since converting a double beyond the int range is undefined.
    layout.gridColumns = int(std::min(columns, double(std::numeric_limits<int>::max())));
    return layout;
}

} // namespace corvane
