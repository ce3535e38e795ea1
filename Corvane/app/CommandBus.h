#pragma once

#include "Corvane/app/MenuServices.h"
#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/base/Uuid.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane {

// The named commands that menu items, header buttons and developer rigs post, and that the main
// window, the spot workspace and a few others hear. A command is declared here and nowhere
// else: its case, and its name in the table below at the same position.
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

inline constexpr auto commandNames = rawValueTable<Command>(
    "newHandEntry", "openCommand", "showRangeLibrary", "importRange", "exportRange", "importHandHistory", "saveSpot",
    "saveRange", "selectAll", "clearAll", "invertRange", "customizePanel", "focusHomeSearch", "showSettingsWindow",
    "openHandTableLarge", "takeTheTour", "showShortcuts", "showHome", "showPreviousTab", "showNextTab", "closeTab");
static_assert(commandNames.texts.size() == std::size_t(Command::closeTab) + 1, "a name for every command");

inline constexpr auto allCommands = commandNames.cases();

// The command's name, as rigs and logs write it: "selectAll", "showPreviousTab" ...
QString commandName(Command command);
// The command of exactly this name; nothing for any other text.
std::optional<Command> commandFromName(QStringView name);

// The command bus: every post is heard synchronously on the GUI thread by the listeners of its
// command, so every command has one set of listeners whatever started it. A command that nobody
// hears at that moment has no effect.
class CommandBus final : public QObject {
    Q_OBJECT

public:
    explicit CommandBus(QObject* parent = nullptr);

    // The application's bus.
    static CommandBus& shared();

    // Sends the command to its listeners, then posted(). takeTheTour goes out without tabs.
    void post(Command command);
    // With an argument for the listeners that take one: showSettingsWindow its pane's name,
    // importHandHistory a file URL. post() sends an empty one.
    void post(Command command, const QVariant& argument);
    // takeTheTour with the tabs the tour runs over.
    void postTakeTheTour(MenuTabs* tabs);

    // Runs action on every post of the command while context lives; an action may take the
    // tabs a takeTheTour post carries (none for every other command), or the post's argument.
    template<typename Action>
    QMetaObject::Connection listen(Command command, const QObject* context, Action action)
    {
        return connect(
            this, &CommandBus::heard, context,
            [command, action = std::move(action)](Command posted, MenuTabs* tabs, const QVariant& argument) mutable {
                if (posted != command)
                    return;
                if constexpr (std::is_invocable_v<Action&, MenuTabs*>)
                    action(tabs);
                else if constexpr (std::is_invocable_v<Action&, const QVariant&>)
                    action(argument);
                else
                    action();
            });
    }

    // Holds a command for a spot whose workspace does not listen yet, and posts it once the
    // workspace says it listens; posts at once when it already does.
    void postWhenListening(const Uuid& spot, Command command);
    // A spot workspace calls this once it is connected to the bus: what was held for its spot is
    // posted now, in the order it was held.
    void workspaceListening(const Uuid& spot);
    // The workspace stopped listening (it went away); commands for the spot are held again.
    void workspaceStopped(const Uuid& spot);
    // The spot's tab closed: what was held for it is dropped, so no later workspace takes it.
    void spotClosed(const Uuid& spot);

signals:
    // Every post, to the listeners of listen().
    void heard(corvane::Command command, corvane::MenuTabs* tabs, const QVariant& argument);
    // After every post, for listeners that go by name (rigs, logs).
    void posted(corvane::Command command);

private:
    void emitCommand(Command command, MenuTabs* tabs, const QVariant& argument = {});

    std::unordered_set<Uuid> mListening;
    std::unordered_map<Uuid, std::vector<Command>> mHeld;
};

} // namespace corvane
