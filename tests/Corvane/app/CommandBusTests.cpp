/*
 * Tests the bus that carries menu commands to their listeners. A plain post reaches the listeners
 * of that command before it returns. A post addressed to a spot is held until that spot's
 * workspace reports that it listens, and is dropped if the spot is closed first. The tests count
 * deliveries with listeners bound to a context object, whose lifetime bounds the listening.
 */
#include "Corvane/app/CommandBus.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Counts the posts of one spot's workspace.
struct Workspace {
    Workspace(CommandBus& bus, const Uuid& spot) : bus(bus), spot(spot)
    {
        // The listener must be registered before the workspace is announced: the announcement
        // delivers held commands at once, and in the other order they would be gone before
        // anything here could count them.
        bus.listen(Command::importRange, &context, [this] { ++imports; });
        bus.workspaceListening(spot);
    }

    CommandBus& bus;
    Uuid spot;
    // The listener captures this object and is tied to this member, so it ends when the workspace
    // is destroyed.
    QObject context;
    int imports = 0;
};

} // namespace

TEST(CommandBus, TheTwentyOneNames)
{
    const char* names[] = {
        "newHandEntry",      "openCommand",    "showRangeLibrary", "importRange",        "exportRange",
        "importHandHistory", "saveSpot",       "saveRange",        "selectAll",          "clearAll",
        "invertRange",       "customizePanel", "focusHomeSearch",  "showSettingsWindow", "openHandTableLarge",
        "takeTheTour",       "showShortcuts",  "showHome",         "showPreviousTab",    "showNextTab",
        "closeTab",
    };
    // Both lists are walked with one index below, so differing lengths have to stop the test
    // first. The names must be in the same order as the commands.
    ASSERT_EQ(std::size(names), allCommands.size());
    for (std::size_t i = 0; i < allCommands.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const QString name = QString::fromLatin1(names[i]);
        EXPECT_EQ(commandName(allCommands[i]), name);
        EXPECT_EQ(commandFromName(name), allCommands[i]);
    }
    // Lookup is exact: empty text, another case, a trailing space and an unknown name all give no
    // command.
    for (const QString& other : {u""_s, u"SelectAll"_s, u"selectAll "_s, u"showTab"_s})
        EXPECT_EQ(commandFromName(other), std::nullopt) << other.toStdString();
}

TEST(CommandBus, EachPostReachesTheListenersOfItsCommandOnlyAndAtOnce)
{
    CommandBus bus;
    std::map<Command, int> heard;
    std::vector<Command> posted;
    // The tour is left out of this loop because its listener takes an argument and is registered
    // separately below.
    for (Command command : allCommands)
        if (command != Command::takeTheTour)
            bus.listen(command, &bus, [&heard, command] { ++heard[command]; });
    MenuTabs* tourTabs = nullptr;
    int tours = 0;
    bus.listen(Command::takeTheTour, &bus, [&](MenuTabs* tabs) {
        ++tours;
        tourTabs = tabs;
    });
    QObject::connect(&bus, &CommandBus::posted, &bus, [&](Command command) { posted.push_back(command); });

    for (Command command : allCommands) {
        SCOPED_TRACE(commandName(command).toStdString());
        // Cleared for each command, so the comparison with a one-entry map also catches a delivery
        // to some other command's listener.
        heard.clear();
        tours = 0;
        bus.post(command);
        if (command == Command::takeTheTour) {
            EXPECT_EQ(tours, 1);
            EXPECT_EQ(tourTabs, nullptr);
            EXPECT_TRUE(heard.empty());
        } else {
            EXPECT_EQ(tours, 0);
            EXPECT_EQ(heard, (std::map<Command, int>{{command, 1}}));
        }
    }
    // The signal comes once for each post, the tour included, in the order of posting.
    EXPECT_EQ(posted, std::vector<Command>(allCommands.begin(), allCommands.end()));
}

TEST(CommandBus, AListenerGoesWithItsContext)
{
    CommandBus bus;
    int heard = 0;
    {
        QObject context;
        bus.listen(Command::saveSpot, &context, [&] { ++heard; });
        bus.post(Command::saveSpot);
    }
    // The context was destroyed with the block above, so this second post finds no listener and
    // the count stays at 1.
    bus.post(Command::saveSpot);
    EXPECT_EQ(heard, 1);
}

TEST(CommandBus, HeldCommandsWaitForTheirSpotsWorkspace)
{
    CommandBus bus;
    const Uuid draft = Uuid::random();
    const Uuid other = Uuid::random();
    int heardBeforeAnyWorkspace = 0;
    // Bound to the bus and not to a spot, this listener hears every delivery of the command,
    // whichever workspace triggers it.
    bus.listen(Command::importRange, &bus, [&] { ++heardBeforeAnyWorkspace; });

    bus.postWhenListening(draft, Command::importRange);
    EXPECT_EQ(heardBeforeAnyWorkspace, 0);

    // Another spot's workspace does not take the draft's command.
    Workspace otherWorkspace(bus, other);
    EXPECT_EQ(otherWorkspace.imports, 0);

    Workspace workspace(bus, draft);
    EXPECT_EQ(workspace.imports, 1);
    // One delivery in total: neither the held post itself nor the other spot's workspace let the
    // command through earlier.
    EXPECT_EQ(heardBeforeAnyWorkspace, 1);

    // Delivered once; a workspace that listens already gets the next one at once.
    bus.workspaceListening(draft);
    EXPECT_EQ(workspace.imports, 1);
    bus.postWhenListening(draft, Command::importRange);
    EXPECT_EQ(workspace.imports, 2);

    // Once it stopped, commands are held again.
    bus.workspaceStopped(draft);
    bus.postWhenListening(draft, Command::importRange);
    EXPECT_EQ(workspace.imports, 2);
    // The workspace's listener stayed registered throughout; stopping and listening again only
    // switches between holding and delivering. The command held meanwhile raises the count from 2
    // to 3.
    bus.workspaceListening(draft);
    EXPECT_EQ(workspace.imports, 3);
}

TEST(CommandBus, WhatWasHeldForAClosedSpotIsDropped)
{
    CommandBus bus;
    const Uuid closed = Uuid::random();
    bus.postWhenListening(closed, Command::importRange);
    bus.spotClosed(closed);

    // Uses the same spot as the held command, so it would receive the import if closing had not
    // discarded it.
    Workspace late(bus, closed);
    EXPECT_EQ(late.imports, 0) << "nothing is delivered after the close";
    Workspace next(bus, Uuid::random());
    EXPECT_EQ(next.imports, 0);
}
