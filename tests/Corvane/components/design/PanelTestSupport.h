#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace corvane::test {

// Shows a window and makes it the active one, as the desktop does when the user clicks it.
inline void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
}

// Presses a key on the focused widget. Qt offers a key sent from code to the shortcuts first,
// as a ShortcutOverride and then the shortcut map, the way the platform delivers a real one.
inline void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

// Runs the posted events, deferred deletions included.
inline void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace corvane::test
