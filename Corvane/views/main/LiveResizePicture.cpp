/*
 * Swaps a widget for a stretched snapshot of itself while the window is being resized live. Size,
 * scale and live-resize changes all lead to lay(), which asks mHold whether the layout is held and
 * then either grabs and hides the content or lays it out and shows it. paintEvent() draws only
 * while a snapshot exists.
 */
#include "Corvane/views/main/LiveResizePicture.h"

#include "Corvane/app/WorkspaceContext.h"

#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <cmath>

namespace corvane {

LiveResizePicture::LiveResizePicture(QWidget* content, QWidget* parent)
    : QWidget(parent), mContent(content), mOwn(new WorkspaceContext(this))
{
    content->setParent(this);
    followWindow();
}

void LiveResizePicture::followWindow()
{
    WorkspaceContext* window = parentWidget() ? WorkspaceContext::find(parentWidget()) : nullptr;
    // Without a window it goes on, so that connections to a former one are dropped.
    if (window == mWindow && window)
        return;
    disconnect(mScaleConnection);
    disconnect(mLiveConnection);
    disconnect(mFullScreenConnection);
    mWindow = window;
    if (window) {
        mScaleConnection = connect(window, &WorkspaceContext::scaleChanged, this, &LiveResizePicture::lay);
        mLiveConnection = connect(window, &WorkspaceContext::liveResizeChanged, this, &LiveResizePicture::lay);
        mFullScreenConnection =
            connect(window, &WorkspaceContext::fullScreenChanged, mOwn, &WorkspaceContext::setFullScreen);
        mOwn->setFullScreen(window->fullScreen());
    }
    lay();
}

void LiveResizePicture::lay()
{
    // Only layouts that were drawn count: a hidden picture just keeps its content in step.
    if (!isVisible() || mLaying) {
        if (!mHold.held())
            mContent->setGeometry(rect());
        return;
    }
    const QScopedValueRollback laying(mLaying, true);
    const bool live = mWindow && mWindow->liveResize();
    const double zoom = mWindow ? mWindow->scale() : 1.0;
    const DrawnLayout layout = mHold.layout(live, QSizeF(size()), zoom);
    mOwn->setLiveResize(live);
    const bool held = mHold.held().has_value();
    // Grabbed once per hold: later steps of the same drag find the snapshot set and only repaint
    // it.
    if (held && mSnapshot.isNull()) {
        // The last layout drawn, as it was drawn, before the content stops following.
        mSnapshot = mContent->grab();
        mContent->hide();
    }
    if (!held) {
        mSnapshot = QPixmap();
        // The scale is set before the geometry and show(), so the content reappears at the final
        // zoom.
        mOwn->setScale(layout.zoom);
        mContent->setGeometry(rect());
        mContent->show();
    }
    mLaidOut = held ? *mHold.held() : layout;
    update();
}

bool LiveResizePicture::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        followWindow();
    else if (event->type() == QEvent::Show)
        lay();
    return QWidget::event(event);
}

void LiveResizePicture::resizeEvent(QResizeEvent*)
{
    lay();
}

void LiveResizePicture::paintEvent(QPaintEvent*)
{
    if (mSnapshot.isNull())
        return;
    const QSizeF from = mLaidOut.size;
    const LiveResizeHold::Stretch stretch = LiveResizeHold::stretch(from, QSizeF(size()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched about the top-leading corner, each axis on its own.
    painter.scale(stretch.x, stretch.y);
    // The target is in widget units, the source in the pixmap's pixels: 800 by 600 grabbed at a
    // pixel ratio of 2 is 1600 by 1200.
    painter.drawPixmap(QRectF(QPointF(0, 0), from), mSnapshot, QRectF(mSnapshot.rect()));
}

} // namespace corvane
