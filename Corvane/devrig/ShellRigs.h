#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QRect>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QProcessEnvironment;

namespace corvane {

class CommandBus;
class SpotStore;
class TabManager;

// The start-up rigs of the main window: developer switches in the environment that open a
// sheet, size the window, open the gallery or the settings, or hand on to the rigs that drive
// the tabs. Each acts once, at its time after start-up, and ends by itself.
namespace ShellRigs {

// How the rigs act on the main window, filled by the window's start-up from its own state.
struct Hooks {
    TabManager& tabs;
    SpotStore& store;
    CommandBus& bus;
    // Opens the import sheet, preloaded with the file when one is given.
    std::function<void(const std::optional<QUrl>& file)> stageHHImport;
    // Opens the manual hand setup sheet, with this many players when a count is given.
    std::function<void(std::optional<int> players)> stageHandEntry;
    // Puts the tab of this session into rename mode.
    std::function<void(const Uuid& tab)> beginRename;
    std::function<void()> openGallery;
    // Gives the main window the frame the window switch asks for, as it is: the window's shape
    // rules do not answer it. Does nothing without a window.
    std::function<void(const QRect& frame)> frameWindow;
    // Ends the event loop through the quit gate, with this exit status.
    std::function<void(int status)> quit;
};

// Runs the work once after the delay on the GUI thread; a QTimer in a real run.
using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;
Scheduler timerScheduler();

// Whether this launch is a rig run, which starts on a fresh draft: some "CORVANE_" name
// other than the settings is present, and none of the switches that open a sheet or drive the
// tabs themselves.
bool isRigRun(const QProcessEnvironment& environment);

// Whether a Home page rig is asked for (the drag wash, the tag editor, the selection): the
// start-up rigs then bring Home to the front, the draft of a rig run kept behind it in its tab.
bool stagesHome(const QProcessEnvironment& environment);

// A decimal whole number: an optional sign, then digits and nothing else; none when it does
// not read or overflows 64 bits.
std::optional<std::int64_t> wholeNumber(const QString& value);
// CORVANE_HH_ENTRY: a signed decimal whole number from 2 to 9, else none.
std::optional<int> playerCount(const QString& value);
// CORVANE_HH_IMPORT: none for "1", else the value as a path against the current folder.
std::optional<QUrl> importFile(const QString& value);
// CORVANE_WINDOW: "<width>x<height>", both numbers; none unless exactly two pieces read.
std::optional<QSizeF> windowSize(const QString& value);

// The frame the window switch gives the main window: this corner, the parsed size.
inline constexpr int windowLeft = 40;
inline constexpr int windowTop = 60;

// The delays from start-up.
inline constexpr std::chrono::milliseconds galleryDelay{1000};
inline constexpr std::chrono::milliseconds windowDelay{1000};
inline constexpr std::chrono::milliseconds tabStripDelay{1500};
inline constexpr std::chrono::milliseconds settingsDelay{2000};
inline constexpr std::chrono::milliseconds loopDelay{2000};
inline constexpr std::chrono::milliseconds highlightDelay{2500};

// Called once, last in the window's start-up, after the remembered tabs are back. Returns at
// once: whatever waits is scheduled. Outside an isolated run only the settings act.
void runStartupRigs(const QProcessEnvironment& environment, const Hooks& hooks, const Scheduler& schedule);

} // namespace ShellRigs

} // namespace corvane
