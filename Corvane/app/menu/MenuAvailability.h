#pragma once

class QWidget;

namespace corvane {

class MenuTabs;

// What the menu commands may act on, from which every item's enablement is decided.
struct MenuAvailability {
    bool spotInFront = false;      // a spot tab is active, not Home
    int spotTabs = 0;              // open spot tabs
    bool tabsWindowInFront = true; // the main window is active and no sheet is open on it
    bool welcomeInFront = false;   // the first-launch sheet is showing

    // The record for these tabs and window; welcomeInFront is left false for the menu bar to set.
    static MenuAvailability snapshot(const MenuTabs& tabs, const QWidget* window);

    bool operator==(const MenuAvailability&) const = default;
};

// Whether a sheet is open on the window: one of our in-window sheets (OpenSheets), a visible
// window-modal dialog or a visible window of the sheet type whose parent, or transient parent, is
// this window.
bool hasOpenSheet(const QWidget* window);

} // namespace corvane
