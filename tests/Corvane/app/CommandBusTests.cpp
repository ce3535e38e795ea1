#include "Corvane/app/CommandBus.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

#include <map>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using BusSignal = void (CommandBus::*)();

// Every command but takeTheTour, which carries the tabs, with the signal it goes out on.
const std::map<Command, BusSignal>& plainSignals()
{
    static const std::map<Command, BusSignal> table = {
        {Command::newHandEntry, &CommandBus::newHandEntry},
        {Command::openCommand, &CommandBus::openCommand},
        {Command::showRangeLibrary, &CommandBus::showRangeLibrary},
        {Command::importRange, &CommandBus::importRange},
        {Command::exportRange, &CommandBus::exportRange},
        {Command::importHandHistory, &CommandBus::importHandHistory},
        {Command::saveSpot, &CommandBus::saveSpot},
        {Command::saveRange, &CommandBus::saveRange},
        {Command::selectAll, &CommandBus::selectAll},
        {Command::clearAll, &CommandBus::clearAll},
        {Command::invertRange, &CommandBus::invertRange},
        {Command::customizePanel, &CommandBus::customizePanel},
        {Command::focusHomeSearch, &CommandBus::focusHomeSearch},
        {Command::showSettingsWindow, &CommandBus::showSettingsWindow},
        {Command::openHandTableLarge, &CommandBus::openHandTableLarge},
        {Command::showShortcuts, &CommandBus::showShortcuts},
        {Command::showHome, &CommandBus::showHome},
        {Command::showPreviousTab, &CommandBus::showPreviousTab},
        {Command::showNextTab, &CommandBus::showNextTab},
        {Command::closeTab, &CommandBus::closeTab},
    };
    return table;
}

// Counts the posts of one spot's workspace.
struct Workspace {
    Workspace(CommandBus& bus, const Uuid& spot) : bus(bus), spot(spot)
    {
        QObject::connect(&bus, &CommandBus::importRange, &context, [this] { ++imports; });
        bus.workspaceListening(spot);
    }

    CommandBus& bus;
    Uuid spot;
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
    ASSERT_EQ(std::size(names), allCommands.size());
    for (std::size_t i = 0; i < allCommands.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const QString name = QString::fromLatin1(names[i]);
        EXPECT_EQ(commandName(allCommands[i]), name);
        EXPECT_EQ(commandFromName(name), allCommands[i]);
    }
    for (const QString& other : {u""_s, u"SelectAll"_s, u"selectAll "_s, u"showTab"_s})
        EXPECT_EQ(commandFromName(other), std::nullopt) << other.toStdString();
}

TEST(CommandBus, EachPostGoesOutOnItsOwnSignalOnlyAndAtOnce)
{
    CommandBus bus;
    std::map<Command, int> heard;
    std::vector<Command> posted;
    for (const auto& [command, signal] : plainSignals()) {
        // The signal carries the command's name.
        EXPECT_EQ(QString::fromLatin1(QMetaMethod::fromSignal(signal).name()), commandName(command));
        QObject::connect(&bus, signal, &bus, [&heard, command = command] { ++heard[command]; });
    }
    MenuTabs* tourTabs = nullptr;
    int tours = 0;
    QObject::connect(&bus, &CommandBus::takeTheTour, &bus, [&](MenuTabs* tabs) {
        ++tours;
        tourTabs = tabs;
    });
    QObject::connect(&bus, &CommandBus::posted, &bus, [&](Command command) { posted.push_back(command); });

    for (Command command : allCommands) {
        SCOPED_TRACE(commandName(command).toStdString());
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
    EXPECT_EQ(posted, std::vector<Command>(allCommands.begin(), allCommands.end()));
}

TEST(CommandBus, HeldCommandsWaitForTheirSpotsWorkspace)
{
    CommandBus bus;
    const Uuid draft = Uuid::random();
    const Uuid other = Uuid::random();
    int heardBeforeAnyWorkspace = 0;
    QObject::connect(&bus, &CommandBus::importRange, &bus, [&] { ++heardBeforeAnyWorkspace; });

    bus.postWhenListening(draft, Command::importRange);
    EXPECT_EQ(heardBeforeAnyWorkspace, 0);

    // Another spot's workspace does not take the draft's command.
    Workspace otherWorkspace(bus, other);
    EXPECT_EQ(otherWorkspace.imports, 0);

    Workspace workspace(bus, draft);
    EXPECT_EQ(workspace.imports, 1);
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
    bus.workspaceListening(draft);
    EXPECT_EQ(workspace.imports, 3);
}
