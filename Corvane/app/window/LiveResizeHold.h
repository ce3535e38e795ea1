#pragma once

#include <QSizeF>

#include <optional>

namespace corvane {

// A layout as it was drawn: its size and the workspace scale it was laid out at.
struct DrawnLayout {
    QSizeF size;
    double zoom = 1;

    bool operator==(const DrawnLayout& other) const
    {
        return size.width() == other.size.width() && size.height() == other.size.height() && zoom == other.zoom;
    }
};

// Keeps heavy content at the layout it had when a live resize began, so that the drag only
// stretches a picture of it; once the drag ends the content lays out at the final size.
class LiveResizeHold {
public:
    // Horizontal and vertical factors that stretch a laid-out size to the live size.
    struct Stretch {
        double x = 1;
        double y = 1;

        bool operator==(const Stretch&) const = default;
    };

    // Records the current layout and answers the one to lay out at. The first call of a live
    // resize holds the layout of the call before it, the last one drawn before the drag; an
    // empty layout is never held.
    DrawnLayout layout(bool inLiveResize, QSizeF size, double zoom);

    const std::optional<DrawnLayout>& given() const { return mGiven; }
    const std::optional<DrawnLayout>& held() const { return mHeld; }

    // Each axis on its own: live / laid-out when both are finite and positive, else 1.
    static Stretch stretch(QSizeF from, QSizeF to);

private:
    std::optional<DrawnLayout> mGiven;
    std::optional<DrawnLayout> mHeld;
};

} // namespace corvane
