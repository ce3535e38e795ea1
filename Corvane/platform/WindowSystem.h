#pragma once

#include <QObject>

class QWidget;

namespace corvane {

// What the models ask of the desktop's windows: which window takes the keys, what has the
// keyboard focus in a window, and when the window that takes the keys changes. The application
// runs on Qt's (QtWindowSystem); tests hand in their own, since offscreen windows cannot be
// relied on to become active.
class WindowSystem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The top-level window that receives key presses; none while another program is in front.
    virtual QWidget* keyWindow() const = 0;
    // The widget of window that has the keyboard focus, or gets it back when window is next
    // active; none when nothing in it does.
    virtual QWidget* focusWidget(const QWidget* window) const = 0;
    // Takes the focus from whatever holds it in window, which ends a text edit there.
    virtual void clearFocus(QWidget* window) = 0;

signals:
    // Some window became the key window or stopped being it.
    void keyWindowChanged();
};

// The application's windows, as Qt reports them.
class QtWindowSystem final : public WindowSystem {
    Q_OBJECT

public:
    // Needs the QApplication; follows it for as long as both live.
    explicit QtWindowSystem(QObject* parent = nullptr);

    QWidget* keyWindow() const override;
    QWidget* focusWidget(const QWidget* window) const override;
    void clearFocus(QWidget* window) override;
};

} // namespace corvane
