#include "Corvane/app/menu/ShellMenuState.h"

#include "Corvane/app/OpenSheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace corvane {

ShellMenuState::ShellMenuState(QObject* parent) : QObject(parent)
{
    // Another window (a dialog, the settings window) becoming active, or none being active.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &ShellMenuState::scheduleRefresh);
    // One of our in-window sheets opened or closed.
    connect(&OpenSheets::shared(), &OpenSheets::countChanged, this, [this](QWidget* window) {
        if (window == mWindow)
            scheduleRefresh();
    });
}

ShellMenuState& ShellMenuState::shared()
{
    static ShellMenuState state;
    return state;
}

void ShellMenuState::attach(MenuTabs* tabs, QWidget* window)
{
    disconnect(mTabsConnection);
    mTabs = tabs;
    if (tabs)
        mTabsConnection = connect(tabs, &MenuTabs::tabsChanged, this, &ShellMenuState::refresh);
    watchWindow(window);
    refresh();
}

void ShellMenuState::detach()
{
    disconnect(mTabsConnection);
    mTabs = nullptr;
    watchWindow(nullptr);
    setAvailability(MenuAvailability{});
}

void ShellMenuState::refresh()
{
    if (!mTabs)
        return;
    setAvailability(MenuAvailability::snapshot(*mTabs, mWindow));
}

void ShellMenuState::setAvailability(const MenuAvailability& availability)
{
    if (availability == mAvailability)
        return;
    mAvailability = availability;
    emit availabilityChanged(mAvailability);
}

bool ShellMenuState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mWindow) {
        switch (event->type()) {
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
        case QEvent::ActivationChange: scheduleRefresh(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShellMenuState::scheduleRefresh()
{
    // Window changes arrive in bursts (one window resigns, another becomes active, a dialog
    // blocks): the record is read once they have settled, on a later turn.
    if (mRefreshScheduled)
        return;
    mRefreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        Q_ASSERT(QThread::currentThread() == thread());
        mRefreshScheduled = false;
        refresh();
    });
}

void ShellMenuState::watchWindow(QWidget* window)
{
    if (mWindow == window)
        return;
    if (mWindow)
        mWindow->removeEventFilter(this);
    mWindow = window;
    if (window)
        window->installEventFilter(this);
}

} // namespace corvane
