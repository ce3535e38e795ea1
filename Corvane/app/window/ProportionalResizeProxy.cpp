/*
 * Turns a proposed window size into the one to take, in three modes: no drag, free drag and drag
 * with locked proportions. During a drag, resize first feeds the proposal to the drag record,
 * whose edge directions then steer both the choice of size and the range it may fall in.
 * WindowShapeRules decides which shapes are allowed. beginDrag has to come before the live resize
 * calls, as without a record they are handled like any other resize.
 */
#include "Corvane/app/window/ProportionalResizeProxy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The way one edge moved, or the way it had before when it did not move.
int way(double proposed, double last, int before)
{
    // Differences up to 1e-6 count as no movement, so rounding noise can't flip the direction; an
    // edge that pauses keeps its earlier way.
    if (std::isfinite(proposed) && std::isfinite(last) && std::abs(proposed - last) > 1e-6)
        return proposed > last ? 1 : -1;
    return before;
}

struct Bounds {
    double lo;
    double hi;
};

Bounds boundsFor(int direction, double value, bool aspectLocked)
{
    if (direction > 0)
        return {value, infinity};
    if (direction < 0)
        return {-infinity, value};
    // With locked proportions, 0 means the edges disagree or neither has moved, so the axis is
    // left open; otherwise an unmoved edge is pinned to its value.
    return aspectLocked ? Bounds{-infinity, infinity} : Bounds{value, value};
}

bool inside(QSizeF size, const SizeRange& range)
{
    return size.width() >= range.minWidth && size.width() <= range.maxWidth && size.height() >= range.minHeight &&
           size.height() <= range.maxHeight;
}

} // namespace

void LiveResize::Drag::track(QSizeF proposed)
{
    widthWay = way(proposed.width(), last.width(), widthWay);
    heightWay = way(proposed.height(), last.height(), heightWay);
    // Later steps are measured against last, so a non-finite proposal must not replace it.
    if (isFinite(proposed))
        last = proposed;
}

SizeRange LiveResize::Drag::allowedRange(QSizeF current, bool aspectLocked) const
{
    // Locked proportions move both edges together, so they share one direction: the only edge that
    // moved, or the common way. Width +1 with height -1 gives 0.
    int combined = 0;
    if (widthWay == 0)
        combined = heightWay;
    else if (heightWay == 0 || widthWay == heightWay)
        combined = widthWay;
    const int w = aspectLocked ? combined : widthWay;
    const int h = aspectLocked ? combined : heightWay;
    const Bounds width = boundsFor(w, current.width(), aspectLocked);
    const Bounds height = boundsFor(h, current.height(), aspectLocked);
    return SizeRange{width.lo, width.hi, height.lo, height.hi};
}

QSizeF LiveResize::aspectLocked(QSizeF proposed, QSizeF start, QSizeF minimum)
{
    if (start.width() <= 0 || start.height() <= 0)
        return proposed;
    const double ratio = start.width() / start.height();
    // The edge further from the start leads. From 1200 × 800, a proposal of 1260 × 900 moved 60
    // and 100, so height leads and the result is 1350 × 900.
    if (std::abs(proposed.height() - start.height()) > std::abs(proposed.width() - start.width())) {
        double h = std::max(proposed.height(), minimum.height());
        double w = ratio * h;
        // Raising the width to its minimum also raises the height, so the height minimum still
        // holds.
        if (w < minimum.width()) {
            w = minimum.width();
            h = minimum.width() / ratio;
        }
        return QSizeF(w, h);
    }
    double w = std::max(proposed.width(), minimum.width());
    double h = w / ratio;
    if (h < minimum.height()) {
        h = minimum.height();
        w = ratio * minimum.height();
    }
    return QSizeF(w, h);
}

// A live drag without Shift: an edge dragged alone keeps the other one and stops at the
// band's ends; otherwise the nearest allowed size.
QSizeF ProportionalResizeProxy::freeDragAnswer(QSizeF proposed, QSizeF current, const WindowShapeRules& rules) const
{
    if (!isFinite(proposed))
        return rules.fitToWidth(current);
    if (rules.allows(proposed))
        return proposed;
    const double h = proposed.height();
    // Only the width has moved, so the height is kept and the width clamped. At height 900 the
    // upper end is 1800, so a refused width of 2000 becomes 1800. If lo exceeds hi, no width fits
    // this height and the steps below decide.
    if (mDrag->heightWay == 0 && h >= WindowShapeRules::minHeight) {
        const double lo = mAnyShape ? WindowShapeRules::minWidth
                                    : std::max(WindowShapeRules::minimumWidth(h), WindowShapeRules::minWidth);
        const double hi = mAnyShape ? infinity : 2 * h;
        if (lo <= hi)
            return QSizeF(std::max(lo, std::min(proposed.width(), hi)), h);
    }
    if (mDrag->widthWay != 0)
        return rules.nearestAllowed(proposed);
    return rules.fitToWidth(proposed);
}

QSizeF ProportionalResizeProxy::resize(QSizeF proposed, QSizeF current, const WindowState& window)
{
    if (window.fullScreen)
        return proposed;
    const WindowShapeRules rules(mAnyShape);
    const bool dragging = window.inLiveResize && mDrag.has_value();
    // Tracking comes first because freeDragAnswer and allowedRange read the directions it updates.
    if (dragging)
        mDrag->track(proposed);
    const bool locked = dragging && window.shiftHeld;

    QSizeF target = proposed;
    QSizeF answer;
    if (!dragging) {
        answer = rules.resolve(proposed, current);
    } else if (locked) {
        target = LiveResize::aspectLocked(proposed, mDrag->start, window.minimum);
        answer = rules.resolve(target, current);
    } else {
        answer = freeDragAnswer(proposed, current, rules);
    }

    // The answer must not move an edge against the drag. This is skipped when the current size is
    // itself not allowed, since leaving it may need such a move. If the range holds no allowed
    // size, the first answer stands.
    if (dragging && rules.allows(current)) {
        const SizeRange range = mDrag->allowedRange(current, locked);
        if (!inside(answer, range)) {
            if (const std::optional<QSizeF> within = rules.nearestAllowed(target, range))
                answer = *within;
        }
    }
    return answer;
}

QRectF ProportionalResizeProxy::standardFrame(QRectF defaultContent) const
{
    const QSizeF size = WindowShapeRules(mAnyShape).fitWithin(defaultContent.size());
    const double x = defaultContent.center().x() - size.width() / 2;
    return QRectF(QPointF(x, defaultContent.top()), size);
}

} // namespace corvane
