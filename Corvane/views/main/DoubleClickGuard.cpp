/*
 * Arming puts an event filter on the whole application and starts a single-shot timer. The
 * swallowed release, a fresh press in the window or the timer, whichever comes first, takes the
 * filter off again. mArmed mirrors whether the filter is installed, so that installing and
 * removing stay paired.
 */
#include "Corvane/views/main/DoubleClickGuard.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStyleHints>

namespace corvane {

DoubleClickGuard::DoubleClickGuard(QWidget& window) : QObject(&window), mWindow(&window)
{
    mExpiry.setSingleShot(true);
    connect(&mExpiry, &QTimer::timeout, this, &DoubleClickGuard::disarm);
}

DoubleClickGuard::~DoubleClickGuard()
{
    if (mArmed)
        qApp->removeEventFilter(this);
}

void DoubleClickGuard::arm()
{
    if (!mArmed)
        qApp->installEventFilter(this);
    mArmed = true;
    // Arming again while armed forgets a release still awaited and starts the interval over.
    mSwallowRelease = false;
    mExpiry.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void DoubleClickGuard::disarm()
{
    if (!mArmed)
        return;
    mArmed = false;
    mSwallowRelease = false;
    mExpiry.stop();
    qApp->removeEventFilter(this);
}

bool DoubleClickGuard::inWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // window() climbs to the top-level widget, so a press on a nested control counts, while events
    // sent to objects that are not widgets pass through.
    return widget && mWindow && widget->window() == mWindow->window();
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (!inWindow(watched))
            break;
        // The release may come a while later; should it never come, the wait still ends.
        mSwallowRelease = true;
        mExpiry.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return true;
    case QEvent::MouseButtonRelease:
        if (!mSwallowRelease || !inWindow(watched))
            break;
        disarm();
        return true;
    case QEvent::MouseButtonPress:
        if (inWindow(watched))
            disarm();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
