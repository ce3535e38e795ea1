#include "Corvane/app/CommandBus.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace corvane {

QString commandName(Command command)
{
    switch (command) {
    case Command::newHandEntry: return u"newHandEntry"_s;
    case Command::openCommand: return u"openCommand"_s;
    case Command::showRangeLibrary: return u"showRangeLibrary"_s;
    case Command::importRange: return u"importRange"_s;
    case Command::exportRange: return u"exportRange"_s;
    case Command::importHandHistory: return u"importHandHistory"_s;
    case Command::saveSpot: return u"saveSpot"_s;
    case Command::saveRange: return u"saveRange"_s;
    case Command::selectAll: return u"selectAll"_s;
    case Command::clearAll: return u"clearAll"_s;
    case Command::invertRange: return u"invertRange"_s;
    case Command::customizePanel: return u"customizePanel"_s;
    case Command::focusHomeSearch: return u"focusHomeSearch"_s;
    case Command::showSettingsWindow: return u"showSettingsWindow"_s;
    case Command::openHandTableLarge: return u"openHandTableLarge"_s;
    case Command::takeTheTour: return u"takeTheTour"_s;
    case Command::showShortcuts: return u"showShortcuts"_s;
    case Command::showHome: return u"showHome"_s;
    case Command::showPreviousTab: return u"showPreviousTab"_s;
    case Command::showNextTab: return u"showNextTab"_s;
    case Command::closeTab: return u"closeTab"_s;
    }
    return {};
}

std::optional<Command> commandFromName(QStringView name)
{
    for (Command command : allCommands)
        if (commandName(command) == name)
            return command;
    return std::nullopt;
}

CommandBus::CommandBus(QObject* parent) : QObject(parent) {}

CommandBus& CommandBus::shared()
{
    static CommandBus bus;
    return bus;
}

void CommandBus::post(Command command)
{
    emitCommand(command, nullptr);
}

void CommandBus::postTakeTheTour(MenuTabs* tabs)
{
    emitCommand(Command::takeTheTour, tabs);
}

void CommandBus::postWhenListening(const Uuid& spot, Command command)
{
    if (mListening.contains(spot))
        post(command);
    else
        mHeld[spot].push_back(command);
}

void CommandBus::workspaceListening(const Uuid& spot)
{
    mListening.insert(spot);
    const auto held = mHeld.find(spot);
    if (held == mHeld.end())
        return;
    // Taken out first: a listener may hold further commands while these are posted.
    const std::vector<Command> commands = std::move(held->second);
    mHeld.erase(held);
    for (Command command : commands)
        post(command);
}

void CommandBus::workspaceStopped(const Uuid& spot)
{
    mListening.erase(spot);
}

void CommandBus::emitCommand(Command command, MenuTabs* tabs)
{
    // Listeners run synchronously and touch widgets, so posts come from the GUI thread only.
    Q_ASSERT(QThread::currentThread() == thread());
    switch (command) {
    case Command::newHandEntry: emit newHandEntry(); break;
    case Command::openCommand: emit openCommand(); break;
    case Command::showRangeLibrary: emit showRangeLibrary(); break;
    case Command::importRange: emit importRange(); break;
    case Command::exportRange: emit exportRange(); break;
    case Command::importHandHistory: emit importHandHistory(); break;
    case Command::saveSpot: emit saveSpot(); break;
    case Command::saveRange: emit saveRange(); break;
    case Command::selectAll: emit selectAll(); break;
    case Command::clearAll: emit clearAll(); break;
    case Command::invertRange: emit invertRange(); break;
    case Command::customizePanel: emit customizePanel(); break;
    case Command::focusHomeSearch: emit focusHomeSearch(); break;
    case Command::showSettingsWindow: emit showSettingsWindow(); break;
    case Command::openHandTableLarge: emit openHandTableLarge(); break;
    case Command::takeTheTour: emit takeTheTour(tabs); break;
    case Command::showShortcuts: emit showShortcuts(); break;
    case Command::showHome: emit showHome(); break;
    case Command::showPreviousTab: emit showPreviousTab(); break;
    case Command::showNextTab: emit showNextTab(); break;
    case Command::closeTab: emit closeTab(); break;
    }
    emit posted(command);
}

} // namespace corvane
