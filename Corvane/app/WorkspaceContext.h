#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

// What the main window tells every view inside it: the workspace scale, whether the window
// is in full screen and whether a live resize is under way. It sits on the window's root
// widget; a view reads the nearest one above it, and a window without one reads the defaults.
// Each change signal fires only when the value really changes. A context stays on the widget it
// was made for; finding it walks the widget's ancestors only, never their children.
class WorkspaceContext final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(bool liveResize READ liveResize WRITE setLiveResize NOTIFY liveResizeChanged)

public:
    explicit WorkspaceContext(QWidget* root);
    ~WorkspaceContext() override;

    // The context of the widget itself or of its nearest ancestor that has one.
    static WorkspaceContext* find(const QWidget* widget);
    static double scaleOf(const QWidget* widget);
    static bool fullScreenOf(const QWidget* widget);
    static bool liveResizeOf(const QWidget* widget);

    double scale() const { return mScale; }
    bool fullScreen() const { return mFullScreen; }
    bool liveResize() const { return mLiveResize; }

    void setScale(double scale);
    void setFullScreen(bool fullScreen);
    void setLiveResize(bool liveResize);

signals:
    void scaleChanged(double scale);
    void fullScreenChanged(bool fullScreen);
    void liveResizeChanged(bool liveResize);

private:
    // The widget the context was made on: its key among the contexts, and its parent while both live.
    const QWidget* mKey = nullptr;
    QPointer<QWidget> mRoot;
    double mScale = 1.0;
    bool mFullScreen = false;
    bool mLiveResize = false;
};

} // namespace corvane
