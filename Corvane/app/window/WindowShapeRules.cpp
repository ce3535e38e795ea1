#include "Corvane/app/window/WindowShapeRules.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The largest double divided by the minimum width: a larger zoom would overflow the width.
constexpr double largestZoom = 1.8943025657137153e305;
// The slope above the reference height.
constexpr double upperSlope = 1.4563809523809523;
// The whole-pixel floor of every allowed height.
constexpr double smallestWholeHeight = 654;

bool insideRange(QSizeF size, const SizeRange& range)
{
    constexpr double tol = WindowShapeRules::tolerance;
    return range.minWidth - tol <= size.width() && size.width() <= range.maxWidth + tol &&
           range.minHeight - tol <= size.height() && size.height() <= range.maxHeight + tol;
}

// A non-finite side becomes the minimum, and each side is raised to at least the minimum.
QSizeF atLeastMinimum(QSizeF size)
{
    const double w = std::isfinite(size.width()) ? size.width() : WindowShapeRules::minWidth;
    const double h = std::isfinite(size.height()) ? size.height() : WindowShapeRules::minHeight;
    return QSizeF(std::max(w, WindowShapeRules::minWidth), std::max(h, WindowShapeRules::minHeight));
}

} // namespace

bool isFinite(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

double WindowShapeRules::minimumWidth(double height)
{
    if (!(height > 0))
        return 446;
    double zoom = 1;
    if (!std::isinf(height))
        zoom = std::min(std::max(height / referenceHeight, 1.0), largestZoom);
    // The window keeps 48 unscaled points and 86·z + 2 above the workspace; the rest, in
    // layout points, holds the grid's fixed 210 points and 13 cells.
    const double body = std::max(0.0, height - 48 - (86 * zoom + 2)) / zoom;
    const double cell = std::max(0.0, (body - 210) / 13);
    return zoom * (cell * 1.3 * 13 + 31 + 24 + 48 + 446);
}

double WindowShapeRules::maximumHeight(double width)
{
    const double height = ((((width - 446) - 48) - 55) / 13 / 1.3) * 13 + 346;
    if (height > referenceHeight)
        return (width - kneeWidth) / upperSlope + referenceHeight;
    return height;
}

bool WindowShapeRules::shapeTestPasses(double width, double height) const
{
    return mAnyShape || (width <= 2 * height + tolerance && width >= minimumWidth(height) - tolerance);
}

bool WindowShapeRules::allows(QSizeF size) const
{
    return isFinite(size) && size.width() >= widthFloor && size.height() >= heightFloor &&
           shapeTestPasses(size.width(), size.height());
}

std::vector<HalfPlane> WindowShapeRules::constraints() const
{
    std::vector<HalfPlane> planes{{1, 0, minWidth}, {0, 1, minHeight}};
    if (!mAnyShape) {
        // The two straight pieces of minimumWidth, as the exact doubles of their fit.
        planes.push_back({-1, 2, 0});
        planes.push_back({1, -1.2999999999999998, 99.20000000000016});
        planes.push_back({1, -upperSlope, -65});
    }
    return planes;
}

std::vector<HalfPlane> WindowShapeRules::boxConstraints(const SizeRange& range)
{
    std::vector<HalfPlane> planes;
    if (std::isfinite(range.minWidth))
        planes.push_back({1, 0, range.minWidth});
    if (std::isfinite(range.maxWidth))
        planes.push_back({-1, 0, -range.maxWidth});
    if (std::isfinite(range.minHeight))
        planes.push_back({0, 1, range.minHeight});
    if (std::isfinite(range.maxHeight))
        planes.push_back({0, -1, -range.maxHeight});
    return planes;
}

// The allowed candidate nearest to the target among the target itself, its projections onto
// every line and the crossings of every pair of lines; the earlier candidate wins a tie.
std::optional<QSizeF> WindowShapeRules::nearestCandidate(QSizeF target, const std::vector<HalfPlane>& planes,
                                                         const SizeRange* range) const
{
    const double w = target.width();
    const double h = target.height();
    std::optional<QSizeF> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](QSizeF candidate) {
        if (!allows(candidate) || (range && !insideRange(candidate, *range)))
            return;
        const double distance = std::hypot(candidate.width() - w, candidate.height() - h);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };

    consider(target);
    for (const HalfPlane& p : planes) {
        const double k = (p.c - p.a * w - p.b * h) / (p.a * p.a + p.b * p.b);
        consider(QSizeF(w + p.a * k, h + p.b * k));
    }
    for (std::size_t i = 0; i < planes.size(); ++i) {
        for (std::size_t j = i + 1; j < planes.size(); ++j) {
            const HalfPlane& p = planes[i];
            const HalfPlane& q = planes[j];
            const double d = p.a * q.b - p.b * q.a;
            if (std::abs(d) > 1e-6)
                consider(QSizeF((p.c * q.b - p.b * q.c) / d, (p.a * q.c - p.c * q.a) / d));
        }
    }
    return best;
}

QSizeF WindowShapeRules::nearestAllowed(QSizeF size) const
{
    const QSizeF smallest(minWidth, minHeight);
    if (!isFinite(size))
        return smallest;
    const double w = size.width();
    const double h = size.height();
    if (w >= widthFloor && h >= heightFloor && shapeTestPasses(w, h))
        return size;
    if (mAnyShape)
        return QSizeF(std::max(w, minWidth), std::max(h, minHeight));
    return nearestCandidate(size, constraints(), nullptr).value_or(smallest);
}

std::optional<QSizeF> WindowShapeRules::nearestAllowed(QSizeF size, const SizeRange& range) const
{
    if (!isFinite(size))
        return std::nullopt;
    std::vector<HalfPlane> planes = constraints();
    const std::vector<HalfPlane> box = boxConstraints(range);
    planes.insert(planes.end(), box.begin(), box.end());
    const std::optional<QSizeF> winner = nearestCandidate(size, planes, &range);
    if (!winner)
        return std::nullopt;
    // std::clamp would assert on an empty range; the tolerance above lets the bounds meet.
    const double w = std::max(std::min(winner->width(), range.maxWidth), range.minWidth);
    const double h = std::max(std::min(winner->height(), range.maxHeight), range.minHeight);
    return QSizeF(w, h);
}

QSizeF WindowShapeRules::fitToWidth(QSizeF size) const
{
    const QSizeF s = atLeastMinimum(size);
    if (mAnyShape)
        return s;
    const double h = std::min(std::max(s.height(), s.width() / 2), maximumHeight(s.width()));
    return QSizeF(s.width(), h);
}

QSizeF WindowShapeRules::fitWithin(QSizeF size) const
{
    const QSizeF s = atLeastMinimum(size);
    if (mAnyShape)
        return s;
    const double w = std::max(std::min(s.width(), 2 * s.height()), minWidth);
    return QSizeF(w, std::min(s.height(), maximumHeight(w)));
}

QSizeF WindowShapeRules::resolve(QSizeF proposed, QSizeF current) const
{
    if (!isFinite(proposed))
        return fitToWidth(current);
    if (allows(proposed))
        return proposed;
    const double w = proposed.width();
    const double h = proposed.height();
    if (std::abs(h - current.height()) < 0.5 && h >= minHeight) {
        // Only the width moves: keep the height and stop the width at the band's ends.
        if (mAnyShape)
            return QSizeF(std::max(w, minWidth), h);
        const double lo = std::max(minimumWidth(h), minWidth);
        const double hi = 2 * h;
        if (lo <= hi)
            return QSizeF(std::min(hi, std::max(w, lo)), h);
    }
    if (std::abs(w - current.width()) >= 0.5)
        return nearestAllowed(proposed);
    return fitToWidth(proposed);
}

QSizeF WindowShapeRules::conform(QSizeF size, std::optional<QSizeF> visible) const
{
    if (allows(size))
        return size;
    const QSizeF fitted = fitToWidth(size);
    if (!visible)
        return fitted;
    if (visible->width() + 0.5 >= fitted.width() && visible->height() + 0.5 >= fitted.height())
        return fitted;
    return fitWithin(*visible);
}

QSizeF WindowShapeRules::snapped(QSizeF size) const
{
    const QSizeF s = atLeastMinimum(size);
    // No whole height below 654 is allowed; from 654 up the band holds hundreds of whole widths.
    const double h = std::max(std::floor(s.height() + tolerance), smallestWholeHeight);
    double w = std::max(std::ceil(s.width() - tolerance), minWidth);
    if (!mAnyShape) {
        const double lo = std::ceil(std::max(minWidth, minimumWidth(h)) - tolerance);
        const double hi = std::floor(2 * h + tolerance);
        w = std::min(std::max(w, lo), hi);
    }
    return QSizeF(w, h);
}

} // namespace corvane
