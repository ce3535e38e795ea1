/*
 * Moves a toast from the checker to a callback, on each change signal and on the window's first
 * Show; with no toast waiting, nothing happens.
 */
#include "Corvane/views/main/UpdateAfterToast.h"

#include "Corvane/updates/UpdateChecker.h"

#include <QEvent>
#include <QWidget>

namespace corvane {

UpdateAfterToast::UpdateAfterToast(QWidget& window, UpdateChecker& checker, Post post, QObject* parent)
    : QObject(parent), mChecker(&checker), mPost(std::move(post))
{
    connect(&checker, &UpdateChecker::changed, this, &UpdateAfterToast::take);
    window.installEventFilter(this);
}

bool UpdateAfterToast::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        take();
    }
    return false;
}

void UpdateAfterToast::take()
{
    if (!mChecker || !mChecker->afterUpdateToast())
        return;
    // Copied because clearing ends the original, and cleared before posting so that a nested call
    // finds nothing to post twice.
    const ToastSpec toast = *mChecker->afterUpdateToast();
    mChecker->clearAfterUpdateToast();
    mPost(toast);
}

} // namespace corvane
