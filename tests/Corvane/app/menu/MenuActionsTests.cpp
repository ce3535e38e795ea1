/*
 * Checks what choosing a menu item does: post a command on the bus, open a tab, open a link or
 * reset the panel layout. The fixture records the commands posted on its bus, and fakes stand in
 * for tabs and panel blocks, so a test can compare commands with side effects. Import Range chosen
 * without a spot in front is the one flow spread over several event loop turns: the draft opens
 * first and the command follows when its workspace listens.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/MenuActions.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Gives each test a fresh bus and a log of the commands posted on it, in posting order.
class MenuActions : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Connected before the test body runs, so the log misses nothing. The bus is sender and
        // context at once, so the connection ends with it.
        QObject::connect(&bus, &CommandBus::posted, &bus, [this](Command command) { posted.push_back(command); });
    }

    CommandBus bus;
    std::vector<Command> posted;
};

// Both lambdas hold references, so the vector and the counter must outlive the returned actions.
// The addresses come in the order help, X, Reddit, feedback.
HelpMenu::Actions recordingActions(std::vector<QUrl>& opened, int& checks)
{
    HelpMenu::Addresses addresses{u"https://corvane.example/start"_s, u"https://x.com/corvane"_s,
                                  u"https://www.reddit.com/r/corvane"_s, u"feedback@corvane.example"_s};
    return HelpMenu::Actions{addresses, [&checks] { ++checks; }, [&opened](const QUrl& url) { opened.push_back(url); }};
}

} // namespace

TEST_F(MenuActions, FileItemsPostTheirCommands)
{
    ShellMenuState state;
    menutest::FakeTabs tabs;
    tabs.open(1, 0);
    state.attach(&tabs, nullptr);
    const std::pair<FileMenu::Item, Command> cases[] = {
        {FileMenu::Item::newHand, Command::newHandEntry},
        {FileMenu::Item::open, Command::openCommand},
        {FileMenu::Item::rangeLibrary, Command::showRangeLibrary},
        {FileMenu::Item::importRange, Command::importRange},
        {FileMenu::Item::exportRange, Command::exportRange},
        {FileMenu::Item::importHandHistory, Command::importHandHistory},
    };
    for (const auto& [item, command] : cases) {
        SCOPED_TRACE(FileMenu::title(item).toStdString());
        // Cleared for each case, so the comparison sees this item's command alone and would also
        // catch a second post.
        posted.clear();
        FileMenu::perform(item, state, bus);
        EXPECT_EQ(posted, std::vector<Command>{command});
    }
    // With a spot in front Import Range opens no tab.
    EXPECT_EQ(tabs.spotTabCount(), 1);
}

TEST_F(MenuActions, NewSpotOpensADraftThroughTheTabsAndNothingWithout)
{
    ShellMenuState state;
    // No tabs are attached yet, so there is nowhere to open a draft and the item does nothing.
    FileMenu::perform(FileMenu::Item::newSpot, state, bus);
    EXPECT_TRUE(posted.empty());

    menutest::FakeTabs tabs;
    state.attach(&tabs, nullptr);
    FileMenu::perform(FileMenu::Item::newSpot, state, bus);
    FileMenu::perform(FileMenu::Item::newSpotInNewTab, state, bus);
    EXPECT_EQ(tabs.spotTabCount(), 2);
    // Tab indexes start at 0, so 1 is the second draft: the newest one comes to the front.
    EXPECT_EQ(tabs.active, 1);
    EXPECT_TRUE(posted.empty());

    // Without tabs Import Range can only post.
    state.detach();
    FileMenu::perform(FileMenu::Item::importRange, state, bus);
    EXPECT_EQ(posted, std::vector<Command>{Command::importRange});
}

// A command posted before the workspace listens would be lost. The test therefore delays the
// listener and expects the post to wait for it: nothing right after the choice, exactly one import
// later.
TEST_F(MenuActions, ImportRangeFromHomeReachesTheNewDraftsWorkspace)
{
    ShellMenuState state;
    menutest::FakeTabs tabs;
    state.attach(&tabs, nullptr);

    // The main window builds the draft's workspace a few turns after the tab opened.
    int imports = 0;
    QObject workspace;
    // The workspace object is the context of the connection and of both timers. It is destroyed
    // before the locals they refer to, so no late callback can touch those.
    QObject::connect(&tabs, &menutest::FakeTabs::tabsChanged, &workspace, [&] {
        const Uuid draft = tabs.spots.at(std::size_t(tabs.active));
        // Each zero timer waits for the event loop, so nesting two puts the listener behind the
        // return of perform(). The draft id is captured by value because it is gone once this
        // handler returns.
        QTimer::singleShot(0, &workspace, [&, draft] {
            QTimer::singleShot(0, &workspace, [&, draft] {
                // The listener must be in place before workspaceListening announces the draft, or
                // the command could be posted with nobody to hear it.
                bus.listen(Command::importRange, &workspace, [&] { ++imports; });
                bus.workspaceListening(draft);
            });
        });
    });

    FileMenu::perform(FileMenu::Item::importRange, state, bus);
    EXPECT_EQ(tabs.spotTabCount(), 1);
    EXPECT_TRUE(tabs.hasActiveSpot());
    EXPECT_TRUE(posted.empty());

    // The nested timers need two turns; the others leave room for work queued behind them.
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(posted, std::vector<Command>{Command::importRange});

    // With the draft in front it is answered at once, without a new tab.
    EXPECT_FALSE(importRangeFromHome(tabs, bus));
    EXPECT_EQ(tabs.spotTabCount(), 1);
}

TEST(HelpMenuLinks, OnlyHttpsWebLinks)
{
    const std::pair<QString, bool> cases[] = {
        {u"https://corvane.example/start"_s, true},
        {u"https://www.reddit.com/r/corvane"_s, true},
        {u"http://corvane.example/start"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"mailto:someone@corvane.example"_s, false},
        {u"https://"_s, false},
        {u"corvane.example"_s, false},
        {u""_s, false},
    };
    for (const auto& [address, opens] : cases) {
        SCOPED_TRACE(address.toStdString());
        const std::optional<QUrl> link = HelpMenu::webLink(address);
        EXPECT_EQ(link.has_value(), opens);
        if (link) {
            // An accepted address must come back unchanged, with nothing added or normalized.
            EXPECT_EQ(link->toString(), address);
        }
    }
}

TEST(HelpMenuLinks, FeedbackIsAMailtoLinkWithTheEncodedBody)
{
    // Without an address, or with white space alone, there is no link at all rather than a mailto
    // with no recipient.
    EXPECT_EQ(HelpMenu::feedbackLink(u"", u"Corvane 1.2 (34) \u00B7 Beta", u"Debian 12"), std::nullopt);
    EXPECT_EQ(HelpMenu::feedbackLink(u"  ", u"Corvane 1.2 (34) \u00B7 Beta", u"Debian 12"), std::nullopt);

    const std::optional<QUrl> link =
        HelpMenu::feedbackLink(u"feedback@corvane.example", u"Corvane 1.2 (34) \u00B7 Beta", u"Debian 12");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->scheme(), u"mailto"_s);
    // The body opens with two encoded line breaks (%0D%0A each), which leave room to write above
    // the version lines. The middle dot U+00B7 becomes its UTF-8 bytes, %C2%B7. FullyEncoded is
    // needed because the default form of toString() decodes part of this.
    EXPECT_EQ(link->toString(QUrl::FullyEncoded),
              u"mailto:feedback@corvane.example?subject=Corvane%20feedback"
              "&body=%0D%0A%0D%0ACorvane%201.2%20%2834%29%20%C2%B7%20Beta%0D%0ADebian%2012"_s);
}

TEST_F(MenuActions, HelpItemsOpenTheirLinksAndPost)
{
    std::vector<QUrl> opened;
    int checks = 0;
    const HelpMenu::Actions actions = recordingActions(opened, checks);

    HelpMenu::perform(HelpMenu::Item::help, actions, nullptr, bus);
    HelpMenu::perform(HelpMenu::Item::onX, actions, nullptr, bus);
    HelpMenu::perform(HelpMenu::Item::onReddit, actions, nullptr, bus);
    HelpMenu::perform(HelpMenu::Item::sendFeedback, actions, nullptr, bus);
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], QUrl(u"https://corvane.example/start"_s));
    EXPECT_EQ(opened[1], QUrl(u"https://x.com/corvane"_s));
    EXPECT_EQ(opened[2], QUrl(u"https://www.reddit.com/r/corvane"_s));
    EXPECT_TRUE(opened[3]
                    .toString(QUrl::FullyEncoded)
                    .startsWith(u"mailto:feedback@corvane.example?subject=Corvane%20feedback&body="_s));
    // Links go straight to the opener callback and leave the bus alone.
    EXPECT_TRUE(posted.empty());

    HelpMenu::perform(HelpMenu::Item::checkForUpdates, actions, nullptr, bus);
    EXPECT_EQ(checks, 1);

    // The tour needs tabs; the shortcut list does not.
    HelpMenu::perform(HelpMenu::Item::takeTheTour, actions, nullptr, bus);
    HelpMenu::perform(HelpMenu::Item::shortcuts, actions, nullptr, bus);
    // The tour was asked for first but with null tabs, so it left no entry in the log.
    EXPECT_EQ(posted, std::vector<Command>{Command::showShortcuts});
    menutest::FakeTabs tabs;
    MenuTabs* tourTabs = nullptr;
    // The listener receives the tabs pointer given to perform(), so the tour can run in the window
    // where it was chosen.
    bus.listen(Command::takeTheTour, &bus, [&](MenuTabs* t) { tourTabs = t; });
    HelpMenu::perform(HelpMenu::Item::takeTheTour, actions, &tabs, bus);
    EXPECT_EQ(tourTabs, &tabs);
}

TEST_F(MenuActions, HelpAddressesThatAreNotLinksOpenNothing)
{
    std::vector<QUrl> opened;
    HelpMenu::Actions actions{HelpMenu::Addresses{u""_s, u"http://x.com/corvane"_s, u"javascript:alert(1)"_s, u""_s},
                              {},
                              [&opened](const QUrl& url) { opened.push_back(url); }};
    // Runs through the shown items with an empty address, plain http, a script scheme and no
    // feedback address. None of them may reach the opener.
    for (HelpMenu::Item item : HelpMenu::shownItems)
        HelpMenu::perform(item, actions, nullptr, bus);
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuActions, TabAndPanelItems)
{
    for (TabMenu::Item item : TabMenu::allItems)
        TabMenu::post(item, bus);
    // The log follows the order of allItems, so this pins the menu order as well as the commands.
    EXPECT_EQ(posted, (std::vector<Command>{Command::showHome, Command::showPreviousTab, Command::showNextTab,
                                            Command::closeTab}));

    const QList<PanelMenu::Item> items = PanelMenu::shownItems({u"blockBoardVisible"_s, u"blockHandVisible"_s});
    // Two blocks, then divider, customize and reset: 2 + 3 = 5, which puts the divider at index 2.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], PanelMenu::Item::block(u"blockBoardVisible"_s));
    EXPECT_EQ(items[2].kind, PanelMenu::Item::Kind::divider);
    EXPECT_EQ(items[3].kind, PanelMenu::Item::Kind::customize);
    EXPECT_EQ(items[4].kind, PanelMenu::Item::Kind::reset);

    preferencestest::PreferencesFile file;
    auto defaults = file.open();
    // Stores an order first, so that the reset has something to remove. The fake blocks use the
    // same store, which makes the removal visible here.
    defaults->setString(u"blockOrder"_s, u"blockNotesVisible"_s);
    menutest::FakeBlocks blocks(*defaults);
    posted.clear();
    PanelMenu::perform(items[3], bus, &blocks);
    PanelMenu::perform(items[0], bus, &blocks);
    // The block item was performed too, but it posts no command; only customize does.
    EXPECT_EQ(posted, std::vector<Command>{Command::customizePanel});
    PanelMenu::perform(items[4], bus, &blocks);
    EXPECT_FALSE(defaults->contains(u"blockOrder"_s));

    MenuAvailability welcome;
    welcome.welcomeInFront = true;
    for (const PanelMenu::Item& item : items) {
        // Normally everything but the divider can be chosen. With the welcome screen in front
        // nothing can.
        EXPECT_EQ(PanelMenu::isEnabled(item, MenuAvailability{}), item.kind != PanelMenu::Item::Kind::divider);
        EXPECT_FALSE(PanelMenu::isEnabled(item, welcome));
    }
}
