#include "Corvane/platform/WindowSystem.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace corvane {

QtWindowSystem::QtWindowSystem(QObject* parent) : WindowSystem(parent)
{
    // Qt has made the new window the active one by the time it reports the change.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &WindowSystem::keyWindowChanged);
}

QWidget* QtWindowSystem::keyWindow() const
{
    return QApplication::activeWindow();
}

QWidget* QtWindowSystem::focusWidget(const QWidget* window) const
{
    return window ? window->focusWidget() : nullptr;
}

void QtWindowSystem::clearFocus(QWidget* window)
{
    if (QWidget* focused = focusWidget(window))
        focused->clearFocus();
}

} // namespace corvane
