#include "Corvane/app/WorkspaceContext.h"

#include <QHash>
#include <QWidget>

namespace corvane {

namespace {

// The widgets that carry a context, GUI thread only. Views ask for the scale while they paint
// and measure every row, and a search among each ancestor's children costs as many casts as
// the ancestor has children: a list with a widget per row made every paint quadratic.
QHash<const QWidget*, WorkspaceContext*>& contexts()
{
    static QHash<const QWidget*, WorkspaceContext*> byRoot;
    return byRoot;
}

} // namespace

WorkspaceContext::WorkspaceContext(QWidget* root) : QObject(root), mKey(root), mRoot(root)
{
    // The first context made on a widget is the one its views read.
    if (mKey && !contexts().contains(mKey))
        contexts().insert(mKey, this);
}

WorkspaceContext::~WorkspaceContext()
{
    const auto found = mKey ? contexts().constFind(mKey) : contexts().cend();
    if (found == contexts().cend() || *found != this)
        return;
    contexts().erase(found);
    if (!mRoot)
        return;
    // Another context made on the same widget takes over.
    for (QObject* child : mRoot->children())
        if (auto* other = qobject_cast<WorkspaceContext*>(child); other && other != this && other->mKey == mKey) {
            contexts().insert(mKey, other);
            break;
        }
}

WorkspaceContext* WorkspaceContext::find(const QWidget* widget)
{
    const QHash<const QWidget*, WorkspaceContext*>& byRoot = contexts();
    if (byRoot.isEmpty())
        return nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto found = byRoot.constFind(w); found != byRoot.cend())
            return *found;
    return nullptr;
}

double WorkspaceContext::scaleOf(const QWidget* widget)
{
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
