/*
 * Holds a window's content to the shape rules by correcting sizes after the desktop has applied
 * them. The event filter collects content resizes into a pending drag, and once none has come for
 * the quiet period, settle works out the answer and sets the window's geometry. Sizes the
 * installer sets itself are noted as expected, so that they are not taken for new proposals. The
 * rules speak of content sizes and Qt of window rectangles, so the margins convert between the
 * two.
 */
#include "Corvane/views/main/WindowChrome.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/window/WindowShapeRules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

bool isMaximized(const QWidget& window)
{
    return window.windowState() & Qt::WindowMaximized;
}

QSize wholeSize(QSizeF size)
{
    return {int(std::lround(size.width())), int(std::lround(size.height()))};
}

} // namespace

// Desktop hooks left empty get defaults that ask the real screen and keyboard. The installer is
// the window's child, and it holds the content by reference, so that must live as long.
WindowChromeInstaller::WindowChromeInstaller(QWidget& window, QWidget& content, WorkspaceContext& context,
                                             bool anyShape, ChromeDesktop desktop)
    : QObject(&window), mWindow(window), mContent(content), mContext(&context), mDesktop(std::move(desktop))
{
    if (!mDesktop.visibleArea) {
        mDesktop.visibleArea = [this]() -> std::optional<QRect> {
            if (const QScreen* screen = mWindow.screen())
                return screen->availableGeometry();
            return std::nullopt;
        };
    }
    // The keyboard is queried directly, because the state known from the last event can be stale
    // during a resize.
    if (!mDesktop.shiftHeld)
        mDesktop.shiftHeld = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); };
    mProxy.setAnyShape(anyShape);
    mQuiet.setSingleShot(true);
    // Each start begins the period anew, so settle runs only after resizes have stopped for that
    // long.
    mQuiet.setInterval(mDesktop.quietPeriod);
    connect(&mQuiet, &QTimer::timeout, this, &WindowChromeInstaller::settle);
    window.installEventFilter(this);
    content.installEventFilter(this);
    context.setFullScreen(window.isFullScreen());
}

void WindowChromeInstaller::update(bool anyShape)
{
    // Only going from any shape back to the rules needs a correction; loosening them leaves the
    // present size valid. The correction waits for the event loop, so the caller finishes first.
    const bool rulesBack = mProxy.anyShape() && !anyShape;
    mProxy.setAnyShape(anyShape);
    if (rulesBack)
        QTimer::singleShot(0, this, &WindowChromeInstaller::conformWindowShape);
}

QSizeF WindowChromeInstaller::contentSize() const
{
    return QSizeF(mContent.size());
}

QMargins WindowChromeInstaller::contentMargins() const
{
    // A window held below its content's minimum (maximized on a small screen) has the content
    // overflow it; the overflow is no margin.
    const QRect content(mContent.mapTo(&mWindow, QPoint(0, 0)), mContent.size());
    // QRect's right is left + width - 1, hence the extra 1: content 980 wide at 0 in a window 1000
    // wide gives 1000 - 979 - 1 = 20.
    return QMargins(content.left(), content.top(), std::max(0, mWindow.width() - content.right() - 1),
                    std::max(0, mWindow.height() - content.bottom() - 1));
}

QMargins WindowChromeInstaller::frameMargins() const
{
    const QRect frame = mWindow.frameGeometry();
    const QRect window = mWindow.geometry();
    return QMargins(window.left() - frame.left(), window.top() - frame.top(), frame.right() - window.right(),
                    frame.bottom() - window.bottom());
}

std::optional<QRectF> WindowChromeInstaller::visibleContentArea() const
{
    const std::optional<QRect> area = mDesktop.visibleArea();
    if (!area)
        return std::nullopt;
    // Takes off the frame and whatever surrounds the content. An area of 1920 x 1040 with a 30
    // high title bar and no content margins leaves 1920 x 1010.
    return QRectF(area->marginsRemoved(frameMargins() + contentMargins()));
}

QRect WindowChromeInstaller::windowRectFor(const QRectF& content) const
{
    // Position and size are rounded separately, so a fractional position cannot change the size.
    const QRect whole(QPoint(int(std::lround(content.left())), int(std::lround(content.top()))),
                      wholeSize(content.size()));
    return whole.marginsAdded(contentMargins());
}

void WindowChromeInstaller::conformWindowShape()
{
    if (mWindow.isFullScreen() || isMaximized(mWindow))
        return;
    const std::optional<QRectF> visible = visibleContentArea();
    const QSizeF current = contentSize();
    // With no known screen area the rules get no upper bound.
    const QSizeF conformed = WindowShapeRules(mProxy.anyShape())
                                 .conform(current, visible ? std::optional<QSizeF>(visible->size()) : std::nullopt);
    if (conformed != current)
        takeContentSize(conformed);
}

ProportionalResizeProxy::WindowState WindowChromeInstaller::windowState(bool inLiveResize) const
{
    return {
        .fullScreen = mWindow.isFullScreen(),
        .inLiveResize = inLiveResize,
        .shiftHeld = inLiveResize && mDesktop.shiftHeld(),
        .minimum = QSizeF(mContent.minimumSize()),
    };
}

void WindowChromeInstaller::contentResized(QSizeF old, QSizeF size)
{
    // A widget's first resize has an invalid old size and gives no starting point for a drag.
    if (!mReady || !old.isValid())
        return;
    // The resizes on the way to a size the installer asked for are no proposals.
    if (mExpected) {
        if (size == *mExpected)
            mExpected.reset();
        return;
    }
    // Restarted before the state check, so a resize of a maximized window still leads to settle.
    mQuiet.start();
    if (mWindow.isFullScreen() || isMaximized(mWindow) || mWindow.isMinimized())
        return;
    if (!mPending) {
        mPending = Pending{old, size, old, 0};
        mProxy.beginDrag(old);
    }
    ++mPending->steps;
    mPending->last = size;
    // The previous answer goes in as the base of the next, so the proxy carries the drag on from
    // its own result, not from the raw size.
    mPending->answer = mProxy.resize(size, mPending->answer, windowState(true));
    // A second resize within one quiet period marks a drag. From 1000 wide, 1010 is step 1 and
    // 1020 is step 2, which turns live resize on; a single jump never does.
    if (mPending->steps == 2) {
        mLive = true;
        if (mContext)
            mContext->setLiveResize(true);
    }
}

void WindowChromeInstaller::windowStateChanged()
{
    if (mContext)
        mContext->setFullScreen(mWindow.isFullScreen());
    // The new state's resize may come before or after this; the answer waits for both.
    mQuiet.start();
}

void WindowChromeInstaller::settle()
{
    mQuiet.stop();
    // A size the desktop did not grant is given up on.
    mExpected.reset();
    // Taken out before any geometry is set, so resizes caused below start from a clean state.
    const std::optional<Pending> pending = std::exchange(mPending, std::nullopt);
    if (std::exchange(mLive, false) && mContext)
        mContext->setLiveResize(false);
    std::optional<QSizeF> answer;
    if (pending) {
        // One resize alone is a proposal from where the window was; a burst was a drag.
        answer =
            pending->steps > 1 ? pending->answer : mProxy.resize(pending->last, pending->start, windowState(false));
    }
    // Comes after the last question to the proxy, which may still need the drag's state.
    mProxy.endDrag();
    if (mWindow.isFullScreen() || mWindow.isMinimized())
        return;
    // A pending answer is dropped here, since a maximized size has its own rule.
    if (isMaximized(mWindow)) {
        settleMaximized();
        return;
    }
    if (answer && *answer != contentSize())
        takeContentSize(*answer);
}

// Applies the frame as given, without the shape rules. The pending drag is dropped first, so a
// later settle cannot put its answer over this frame.
void WindowChromeInstaller::takeGivenFrame(const QRect& frame)
{
    if (mWindow.isFullScreen() || isMaximized(mWindow))
        mWindow.showNormal();
    mPending.reset();
    mProxy.endDrag();
    // A frame below the window's least size wins too: the content then overflows the window, as
    // it does in a maximized window on a small screen.
    mWindow.setMinimumSize(mWindow.minimumSize().boundedTo(frame.size()));
    takeWindowRect(frame);
}

// A maximized size the rules allow is left alone. Otherwise the window returns to normal at the
// largest standard frame, and maximizing it again from that size brings back the earlier one.
void WindowChromeInstaller::settleMaximized()
{
    const WindowShapeRules rules(mProxy.anyShape());
    if (rules.allows(contentSize()))
        return;
    const std::optional<QRectF> visible = visibleContentArea();
    if (!visible)
        return;
    // Read while still maximized, as this is the rectangle to return to later.
    const QRect before = mWindow.normalGeometry();
    QRect target;
    // The desktop may have nudged the zoomed window; its size tells it is still zoomed.
    if (mZoom && before.size() == mZoom->to.size()) {
        target = mZoom->from;
        mZoom.reset();
    } else {
        const QRectF zoomed = mProxy.standardFrame(*visible);
        // The snapped size keeps the zoomed frame's top left corner.
        target = windowRectFor(QRectF(zoomed.topLeft(), rules.snapped(zoomed.size())));
        mZoom = Zoom{before, target};
    }
    // Leaves the maximized state before the geometry is set, so the rectangle applies to a normal
    // window.
    mWindow.showNormal();
    takeWindowRect(target);
}

void WindowChromeInstaller::takeContentSize(QSizeF size)
{
    const QSize target = wholeSize(WindowShapeRules(mProxy.anyShape()).snapped(size));
    const QSize content = mContent.size();
    if (target == content)
        return;
    // The window grows by the content's difference and keeps its top left corner. A 1000 x 700
    // window with 1000 x 660 content and a target of 990 x 660 becomes 990 x 700.
    takeWindowRect(QRect(mWindow.geometry().topLeft(), mWindow.size() + (target - content)));
}

void WindowChromeInstaller::takeWindowRect(const QRect& rect)
{
    if (rect == mWindow.geometry())
        return;
    // Set before setGeometry, whose resize event may arrive during the call. A mere move brings no
    // content resize, so expecting one would swallow the user's next resize; the timer ends the
    // wait if the size is never granted.
    if (rect.size() != mWindow.size()) {
        mExpected = QSizeF(rect.marginsRemoved(contentMargins()).size());
        mQuiet.start();
    }
    mWindow.setGeometry(rect);
    mWindow.update();
}

bool WindowChromeInstaller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &mContent && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        contentResized(QSizeF(resize->oldSize()), QSizeF(resize->size()));
    } else if (watched == &mWindow) {
        switch (event->type()) {
        case QEvent::WindowStateChange: windowStateChanged(); break;
        case QEvent::Show:
            // Resizes count from the launch conform on; those of the first layout do not.
            if (!std::exchange(mConformedAtLaunch, true)) {
                // Runs once the event loop is reached again, after the first Show has been
                // handled; later Shows do not repeat it.
                QTimer::singleShot(0, this, [this] {
                    mReady = true;
                    conformWindowShape();
                });
            }
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// On a window with an installer, the maximized size then passes through settleMaximized after the
// quiet period.
void toggleZoom(QWidget& window)
{
    if (isMaximized(window))
        window.showNormal();
    else
        window.showMaximized();
}

} // namespace corvane
