#pragma once

#include "Corvane/devrig/ShellRigs.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace corvane {

// CORVANE_P10_SWITCHLOOP: a scripted check of the main window while two stored spots are
// opened and their tabs switched twenty times. After every step the window must show no
// toolbar items and keep the program's title; once the second spot is in front, a key typed
// into the window must not reach the first spot's notes. Prints a line per check and a verdict,
// then quits with 0 (pass), 2 (fail) or 3 (fewer than two stored spots: nothing to check).
namespace TabSwitchLoop {

inline constexpr auto sentinel = "P102-SENTINEL";
inline constexpr auto expectedTitle = "Corvane";
inline constexpr int passStatus = 0;
inline constexpr int failStatus = 2;
inline constexpr int notRunStatus = 3;
inline constexpr int switches = 20;

// The first shown top-level window that is not a tool window or a popup.
QWidget* firstWindow();
// The identifiers of the window's toolbar items: its toolbars' actions' object names.
QStringList toolbarItemIDs(const QWidget& window);

// Starts the loop; its first step runs after the loop delay.
void start(const ShellRigs::Hooks& hooks, const ShellRigs::Scheduler& schedule);

} // namespace TabSwitchLoop

} // namespace corvane
