/*
 * Answers each layout request with either the size asked for or the one frozen for the current
 * drag. Every call leaves its own request in mGiven, which the next call may hold.
 */
#include "Corvane/app/window/LiveResizeHold.h"

#include <cmath>

namespace corvane {

DrawnLayout LiveResizeHold::layout(bool inLiveResize, QSizeF size, double zoom)
{
    // This comes before mGiven is overwritten, or the drag's own first size would be held.
    if (inLiveResize && !mHeld && mGiven && mGiven->size.width() > 0 && mGiven->size.height() > 0)
        mHeld = mGiven;
    if (!inLiveResize)
        mHeld.reset();
    mGiven = DrawnLayout{size, zoom};
    return mHeld ? *mHeld : *mGiven;
}

namespace {

double factor(double from, double to)
{
    const bool usable = std::isfinite(from) && from > 0 && std::isfinite(to) && to > 0;
    return usable ? to / from : 1;
}

} // namespace

LiveResizeHold::Stretch LiveResizeHold::stretch(QSizeF from, QSizeF to)
{
    return Stretch{factor(from.width(), to.width()), factor(from.height(), to.height())};
}

} // namespace corvane
