/*
 * Sends every post through emitCommand, which raises heard and then posted, and queues commands
 * for spots that are not ready. mListening tells which spots take commands at once; mHeld keeps
 * the rest in order. workspaceListening empties a spot's queue, workspaceStopped makes it queue
 * again, and spotClosed forgets the spot in both.
 */
#include "Corvane/app/CommandBus.h"

#include <QThread>

namespace corvane {

QString commandName(Command command)
{
    return QString::fromLatin1(commandNames.text(command));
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

void CommandBus::post(Command command, const QVariant& argument)
{
    emitCommand(command, nullptr, argument);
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
    // Marked before the queue is posted, so a command that a listener sends to this spot meanwhile
    // goes out at once instead of being held with nothing left to release it.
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
    // mHeld is left alone, so a later workspace for the same spot still gets what is waiting.
    mListening.erase(spot);
}

void CommandBus::spotClosed(const Uuid& spot)
{
    mHeld.erase(spot);
    mListening.erase(spot);
}

void CommandBus::emitCommand(Command command, MenuTabs* tabs, const QVariant& argument)
{
    // Listeners run synchronously and touch widgets, so posts come from the GUI thread only.
    Q_ASSERT(QThread::currentThread() == thread());
    emit heard(command, tabs, argument);
    emit posted(command);
}

} // namespace corvane
