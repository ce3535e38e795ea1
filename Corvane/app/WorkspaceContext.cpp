/*
 * Stores three window values and announces their changes, while static lookups let a widget read
 * them without a pointer to the context. find() climbs from the widget through its parents and
 * looks among the direct children of each. The climb follows parentWidget(), so it also passes
 * from a dialog to the window that is its parent.
 */
#include "Corvane/app/WorkspaceContext.h"

#include <QWidget>

namespace corvane {

// Being a child of root is what lets find() reach the context, and root deletes it.
WorkspaceContext::WorkspaceContext(QWidget* root) : QObject(root) {}

WorkspaceContext* WorkspaceContext::find(const QWidget* widget)
{
    // Views ask on every measure, through every ancestor's children: the type is final, so
    // one comparison per child tells a context from a widget.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (QObject* child : w->children())
            if (child->metaObject() == &staticMetaObject)
                return static_cast<WorkspaceContext*>(child);
    return nullptr;
}

double WorkspaceContext::scaleOf(const QWidget* widget)
{
    // Without a context the scale is 1.0, so sizes stay unscaled.
    const WorkspaceContext* context = find(widget);
    return context ? context->scale() : 1.0;
}

bool WorkspaceContext::fullScreenOf(const QWidget* widget)
{
    const WorkspaceContext* context = find(widget);
    return context && context->fullScreen();
}

bool WorkspaceContext::liveResizeOf(const QWidget* widget)
{
    const WorkspaceContext* context = find(widget);
    return context && context->liveResize();
}

void WorkspaceContext::setScale(double scale)
{
    if (scale == mScale)
        return;
    // Stored before the signal, so a slot that calls scale() reads the new value.
    mScale = scale;
    emit scaleChanged(scale);
}

void WorkspaceContext::setFullScreen(bool fullScreen)
{
    if (fullScreen == mFullScreen)
        return;
    mFullScreen = fullScreen;
    emit fullScreenChanged(fullScreen);
}

void WorkspaceContext::setLiveResize(bool liveResize)
{
    if (liveResize == mLiveResize)
        return;
    mLiveResize = liveResize;
    emit liveResizeChanged(liveResize);
}

} // namespace corvane
