/*
 * Remembers the size and zoom last reported and freezes a copy for a page hidden during a live
 * resize.
 */
#include "Corvane/views/main/WorkspaceLayoutHold.h"

namespace corvane {

void WorkspaceLayoutHold::sizeChanged(QSizeF size)
{
    mGiven = DrawnLayout{size, mGiven ? mGiven->zoom : 1.0};
}

void WorkspaceLayoutHold::evaluated(double windowZoom)
{
    if (mGiven)
        mGiven->zoom = windowZoom;
    else
        mGiven = DrawnLayout{QSizeF(0, 0), windowZoom};
}

std::optional<DrawnLayout> WorkspaceLayoutHold::hold(bool isActive, bool inLiveResize)
{
    if (isActive || !inLiveResize) {
        mHeld.reset();
        return std::nullopt;
    }
    // Taken once per hold: later reports change mGiven only, so a page held at 800 wide stays at
    // 800.
    if (!mHeld && mGiven && mGiven->size.width() > 0 && mGiven->size.height() > 0)
        mHeld = mGiven;
    return mHeld;
}

} // namespace corvane
