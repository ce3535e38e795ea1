#pragma once

#include "Corvane/app/MenuServices.h"
#include "CorvaneCore/base/Uuid.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane {

// The named commands that menu items, header buttons and developer rigs post, and that the main
// window, the spot workspace and a few others hear.
enum class Command : std::uint8_t {
    newHandEntry,
    openCommand,
    showRangeLibrary,
    importRange,
    exportRange,
    importHandHistory,
    saveSpot,
    saveRange,
    selectAll,
    clearAll,
    invertRange,
    customizePanel,
    focusHomeSearch,
    showSettingsWindow,
    openHandTableLarge,
    takeTheTour,
    showShortcuts,
    showHome,
    showPreviousTab,
    showNextTab,
    closeTab,
};

constexpr std::array<Command, 21> allCommands{
    Command::newHandEntry,    Command::openCommand,        Command::showRangeLibrary,
    Command::importRange,     Command::exportRange,        Command::importHandHistory,
    Command::saveSpot,        Command::saveRange,          Command::selectAll,
    Command::clearAll,        Command::invertRange,        Command::customizePanel,
    Command::focusHomeSearch, Command::showSettingsWindow, Command::openHandTableLarge,
    Command::takeTheTour,     Command::showShortcuts,      Command::showHome,
    Command::showPreviousTab, Command::showNextTab,        Command::closeTab,
};

// The command's name, as rigs and logs write it: "selectAll", "showPreviousTab" ...
QString commandName(Command command);
// The command of exactly this name; nothing for any other text.
std::optional<Command> commandFromName(QStringView name);

// The command bus: one signal per command, emitted synchronously on the GUI thread by post(), so
// every command has one set of listeners whatever started it. A command that nobody hears at
// that moment has no effect.
class CommandBus final : public QObject {
    Q_OBJECT

public:
    explicit CommandBus(QObject* parent = nullptr);

    // The application's bus.
    static CommandBus& shared();

    // Emits the command's signal, then posted(). takeTheTour goes out without tabs.
    void post(Command command);
    // takeTheTour with the tabs the tour runs over.
    void postTakeTheTour(MenuTabs* tabs);

    // Holds a command for a spot whose workspace does not listen yet, and posts it once the
    // workspace says it listens; posts at once when it already does.
    void postWhenListening(const Uuid& spot, Command command);
    // A spot workspace calls this once it is connected to the bus: what was held for its spot is
    // posted now, in the order it was held.
    void workspaceListening(const Uuid& spot);
    // The workspace stopped listening (it went away); commands for the spot are held again.
    void workspaceStopped(const Uuid& spot);

signals:
    void newHandEntry();
    void openCommand();
    void showRangeLibrary();
    void importRange();
    void exportRange();
    void importHandHistory();
    void saveSpot();
    void saveRange();
    void selectAll();
    void clearAll();
    void invertRange();
    void customizePanel();
    void focusHomeSearch();
    void showSettingsWindow();
    void openHandTableLarge();
    void takeTheTour(corvane::MenuTabs* tabs);
    void showShortcuts();
    void showHome();
    void showPreviousTab();
    void showNextTab();
    void closeTab();

    // After every post, for listeners that go by name (rigs, logs).
    void posted(corvane::Command command);

private:
    void emitCommand(Command command, MenuTabs* tabs);

    std::unordered_set<Uuid> mListening;
    std::unordered_map<Uuid, std::vector<Command>> mHeld;
};

} // namespace corvane
