#pragma once

#include "Corvane/app/window/WindowShapeRules.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace corvane {

namespace LiveResize {

// The live resize under way: its start, the last proposal and the way each edge last moved
// (+1 growing, -1 shrinking, 0 not moved yet).
struct Drag {
    QSizeF start;
    QSizeF last;
    int widthWay = 0;
    int heightWay = 0;

    static Drag beginningAt(QSizeF size) { return Drag{size, size, 0, 0}; }

    void track(QSizeF proposed);
    // The sizes a drag from current may answer: each edge only moves the way it is being
    // dragged, and one the user has not moved stays put unless the aspect is locked.
    SizeRange allowedRange(QSizeF current, bool aspectLocked) const;

    bool operator==(const Drag& other) const
    {
        return start.width() == other.start.width() && start.height() == other.start.height() &&
               last.width() == other.last.width() && last.height() == other.last.height() &&
               widthWay == other.widthWay && heightWay == other.heightWay;
    }
};

// The proposal moved onto the start's proportions along the edge that moved more, kept at
// least at the minimum size.
QSizeF aspectLocked(QSizeF proposed, QSizeF start, QSizeF minimum);

} // namespace LiveResize

// Answers the main window's resize and zoom requests so that it keeps an allowed shape,
// follows the way the user drags, keeps its proportions while Shift is held and zooms to
// the largest allowed size that fits. All sizes are content sizes; the window hooks read
// the window's state and pass it in.
class ProportionalResizeProxy {
public:
    struct WindowState {
        bool fullScreen = false;
        bool inLiveResize = false;
        bool shiftHeld = false;
        QSizeF minimum; // the window's minimum content size
    };

    bool anyShape() const { return mAnyShape; }
    void setAnyShape(bool anyShape) { mAnyShape = anyShape; }

    // The drag record lives from the start of a live resize to its end.
    void beginDrag(QSizeF contentSize) { mDrag = LiveResize::Drag::beginningAt(contentSize); }
    void endDrag() { mDrag.reset(); }
    const std::optional<LiveResize::Drag>& drag() const { return mDrag; }

    // The content size to take for a proposed one, from the current content size.
    QSizeF resize(QSizeF proposed, QSizeF current, const WindowState& window);
    // The content rectangle of the zoomed window inside the screen's default one: the largest
    // allowed size, centred horizontally, its top at the area's top (y grows downwards).
    QRectF standardFrame(QRectF defaultContent) const;

private:
    QSizeF freeDragAnswer(QSizeF proposed, QSizeF current, const WindowShapeRules& rules) const;

    std::optional<LiveResize::Drag> mDrag;
    bool mAnyShape = false;
};

} // namespace corvane
