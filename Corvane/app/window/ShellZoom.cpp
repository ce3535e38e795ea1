/*
 * Writes the scale into the context once at construction and again on each resize of the root,
 * which it watches as an event filter.
 */
#include "Corvane/app/window/ShellZoom.h"

#include "Corvane/app/WorkspaceContext.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace corvane {

ShellZoom::ShellZoom(QWidget* root, WorkspaceContext* context) : QObject(root), mRoot(root), mContext(context)
{
    root->installEventFilter(this);
    // The filter only sees later resizes, so the present size is applied here.
    context->setScale(scale(root->size()));
}

double ShellZoom::scale(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h))
        return 1;
    const double byWidth = w / 949;
    const double byHeight = h / 1050;
    // The smaller ratio wins so that both dimensions fit: 1898 × 1575 gives 2 and 1.5, hence 1.5.
    const double s = byWidth < byHeight ? byWidth : byHeight;
    return s >= 1 ? s : 1;
}

bool ShellZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mRoot && event->type() == QEvent::Resize && mContext)
        mContext->setScale(scale(mRoot->size()));
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
