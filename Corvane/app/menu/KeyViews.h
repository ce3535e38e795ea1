#pragma once

#include "Corvane/app/menu/MenuShortcut.h"

#include <QWidget>

#include <functional>

namespace corvane {

// A view that answers key equivalents: before the menu bar sees a key press, the window offers
// it to the key views inside it, in tree order, until one handles it. Key views are invisible
// zero-size children that never take a mouse click or the focus; placing one in a window is all
// it takes.
class KeyEquivalentView : public QWidget {
    Q_OBJECT

public:
    explicit KeyEquivalentView(QWidget* parent = nullptr);

    // Whether the view handled the event; the base handles nothing.
    virtual bool performKeyEquivalent(const KeyEvent& event);

protected:
    bool event(QEvent* event) override;
};

// Offers a key event to the key views under root (root included) that are not hidden below it,
// in tree order; true once one handled it. An in-window panel offers its content the key events
// it sees before its own keys.
bool offerKeyEquivalent(QWidget* root, const KeyEvent& event);

// Runs its action for the shortcuts entry typed on the physical slash key of a layout where that
// key types another character; Ctrl+/ typed as "/" is left to the menu bar.
class PinnedKeyEquivalent final : public KeyEquivalentView {
    Q_OBJECT

public:
    PinnedKeyEquivalent(MenuShortcut shortcut, std::function<void()> action, QWidget* parent = nullptr);

    MenuShortcut shortcut() const { return mShortcut; }
    // The shortcut stays.
    void setAction(std::function<void()> action);

    bool performKeyEquivalent(const KeyEvent& event) override;

private:
    MenuShortcut mShortcut;
    std::function<void()> mAction;
};

// Closes its window on Ctrl+W, as its close button would; every other key passes on, and so does
// Ctrl+W while the view is in no window.
class ClosesWindowOnCmdW final : public KeyEquivalentView {
    Q_OBJECT

public:
    using KeyEquivalentView::KeyEquivalentView;

    bool performKeyEquivalent(const KeyEvent& event) override;
};

} // namespace corvane
