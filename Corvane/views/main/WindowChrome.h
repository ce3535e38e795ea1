#pragma once

#include "Corvane/app/window/ProportionalResizeProxy.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace corvane {

class WorkspaceContext;

// What the window chrome reads of the desktop; each falls back to the real one when unset.
struct ChromeDesktop {
    // The available area of the window's screen, in the coordinates of window frames; none
    // when the window has no screen.
    std::function<std::optional<QRect>()> visibleArea = {};
    // Shift is held down now.
    std::function<bool()> shiftHeld = {};
    // How long no further resize comes before a resize counts as over.
    std::chrono::milliseconds quietPeriod{150};
};

// Keeps the main window in the shapes the shape rules allow and tells the views inside it about
// live resizing and full screen. The window keeps the desktop's own frame, which offers no veto
// on a resize, so each resize is answered once it is over: a resize ends when no further one
// has come for the quiet period. A burst of resizes is a live resize (the views see the flag
// from its second step until it ends), answered as the resize proxy answers a drag step by step;
// a single resize is answered as one proposal. The answer is the size the window then takes,
// its top-left corner kept. A maximized window whose shape the rules do not allow takes the
// zoom frame instead, and maximizing it from there again brings back the frame it came from.
// The window is also conformed once it is first shown and whenever any shape is switched off.
// All sizes are those of the content, the root widget below the menu bar and inside the frame.
class WindowChromeInstaller final : public QObject {
    Q_OBJECT

public:
    WindowChromeInstaller(QWidget& window, QWidget& content, WorkspaceContext& context, bool anyShape,
                          ChromeDesktop desktop = {});

    const ProportionalResizeProxy& proxy() const { return mProxy; }
    bool isInLiveResize() const { return mLive; }
    bool isResizePending() const { return mPending.has_value(); }

    // The current any-shape policy; switching it off conforms the window on the next turn.
    void update(bool anyShape);

    QSizeF contentSize() const;
    // The screen's visible area as the content rectangle a window filling it would have.
    std::optional<QRectF> visibleContentArea() const;

    // Brings the window into the allowed band for its screen, its top edge kept. Nothing in
    // full screen or while maximized.
    void conformWindowShape();
    // The quiet period is over: answers the resize that went before.
    void settle();
    // Gives the window this frame as it is, out of full screen and maximizing, even below its
    // least size: the resizes on the way are no proposals, so the shape rules leave it as given
    // (the window-size switch).
    void takeGivenFrame(const QRect& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        QSizeF start;  // the content size before the first resize
        QSizeF last;   // the last size proposed
        QSizeF answer; // the drag's answer so far
        int steps = 0;
    };
    struct Zoom {
        QRect from;
        QRect to;
    };

    void contentResized(QSizeF old, QSizeF size);
    void windowStateChanged();
    void settleMaximized();
    ProportionalResizeProxy::WindowState windowState(bool inLiveResize) const;
    // Around the content inside the window (the menu bar), and around the window in its frame.
    QMargins contentMargins() const;
    QMargins frameMargins() const;
    // The window geometry that gives the content this rectangle.
    QRect windowRectFor(const QRectF& content) const;
    // Resizes the window so that the content takes the snapped size, its top-left corner kept.
    void takeContentSize(QSizeF size);
    void takeWindowRect(const QRect& rect);

    QWidget& mWindow;
    QWidget& mContent;
    QPointer<WorkspaceContext> mContext;
    ChromeDesktop mDesktop;
    ProportionalResizeProxy mProxy;
    QTimer mQuiet;
    std::optional<Pending> mPending;
    // The content size the installer asked the desktop for, until it is reached.
    std::optional<QSizeF> mExpected;
    bool mLive = false;
    bool mConformedAtLaunch = false;
    bool mReady = false;
    std::optional<Zoom> mZoom;
};

// What the zoom button does: maximizes the window, or brings a maximized one back. The
// installer turns a maximized shape the rules do not allow into the zoom frame.
void toggleZoom(QWidget& window);

} // namespace corvane
