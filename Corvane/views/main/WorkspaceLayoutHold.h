#pragma once

#include "Corvane/app/window/LiveResizeHold.h"

#include <QSizeF>

#include <optional>

namespace corvane {

// The layout a spot page keeps while it is hidden during a live window resize: the page goes on
// with the size and zoom it was last laid out at until the resize ends or its tab comes to the
// front, so only the page in front is laid out again at every step of the drag.
class WorkspaceLayoutHold {
public:
    // The page was laid out at a new size: it keeps the zoom it was last evaluated at (1 before
    // any evaluation).
    void sizeChanged(QSizeF size);
    // The page was evaluated at the window's zoom; before any layout its size is empty.
    void evaluated(double windowZoom);

    // The layout to keep: none for the page in front or outside a live resize (which ends any
    // hold); otherwise the hold, taken from the last layout once one of a positive size exists.
    std::optional<DrawnLayout> hold(bool isActive, bool inLiveResize);

    const std::optional<DrawnLayout>& given() const { return mGiven; }
    const std::optional<DrawnLayout>& held() const { return mHeld; }

private:
    std::optional<DrawnLayout> mGiven;
    std::optional<DrawnLayout> mHeld;
};

} // namespace corvane
