#pragma once

#include "Corvane/app/window/LiveResizeHold.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace corvane {

class WorkspaceContext;

// Keeps heavy content at the layout it had when the window's live resize began: during the
// drag the content stays at that size and workspace scale, hidden, and the picture shows a
// snapshot of it stretched to the live size; when the drag ends the content lays out once at
// the final size and scale. The content reads its scale from the picture's own context, which
// follows the window's outside a drag.
class LiveResizePicture final : public QWidget {
    Q_OBJECT

public:
    explicit LiveResizePicture(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return mContent; }
    const LiveResizeHold& hold() const { return mHold; }
    // The layout the content has now.
    const DrawnLayout& laidOut() const { return mLaidOut; }
    bool isShowingSnapshot() const { return !mSnapshot.isNull(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followWindow();
    void lay();

    QWidget* mContent;
    WorkspaceContext* mOwn;
    QPointer<WorkspaceContext> mWindow;
    QMetaObject::Connection mScaleConnection;
    QMetaObject::Connection mLiveConnection;
    QMetaObject::Connection mFullScreenConnection;
    LiveResizeHold mHold;
    DrawnLayout mLaidOut;
    QPixmap mSnapshot;
    bool mLaying = false;
};

} // namespace corvane
