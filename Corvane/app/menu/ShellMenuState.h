#pragma once

#include "Corvane/app/MenuServices.h"
#include "Corvane/app/menu/MenuAvailability.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane {

// Keeps the menus' MenuAvailability current for the main window. The main window attaches its
// tabs and itself when it is first shown (and again when its window changes) and detaches when
// it goes away. Changes of the active window, dialogs that block the main window and in-window
// sheets opening or closing on it refresh the record one event-loop turn later; a refresh that
// finds the same record publishes nothing. welcomeInFront is always false here: the menu bar adds
// the first-launch state itself.
class ShellMenuState final : public QObject {
    Q_OBJECT

public:
    explicit ShellMenuState(QObject* parent = nullptr);

    // The application's menu state.
    static ShellMenuState& shared();

    const MenuAvailability& availability() const { return mAvailability; }
    // Both are held weakly: either may be gone.
    MenuTabs* tabs() const { return mTabs; }
    QWidget* window() const { return mWindow; }

    // Sets the tabs and the window and refreshes. The tabs' changes refresh at once.
    void attach(MenuTabs* tabs, QWidget* window);
    // Forgets the tabs and the window and publishes the initial record.
    void detach();

    // Recomputes the record from the tabs and the window; does nothing without tabs.
    void refresh();
    // Publishes the record when at least one field differs from the current one.
    void setAvailability(const MenuAvailability& availability);

signals:
    void availabilityChanged(const corvane::MenuAvailability& availability);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    void watchWindow(QWidget* window);

    MenuAvailability mAvailability;
    QPointer<MenuTabs> mTabs;
    QPointer<QWidget> mWindow;
    QMetaObject::Connection mTabsConnection;
    bool mRefreshScheduled = false;
};

} // namespace corvane
