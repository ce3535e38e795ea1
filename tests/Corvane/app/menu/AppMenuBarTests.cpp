/*
 * Builds the real menu bar on a plain window with fake blocks, undo and tabs, then checks its
 * titles, shortcuts, enabling and effects. Menu state goes in through the availability and the
 * welcome and held switches; a triggered item comes out as a command on the bus, a hook call or a
 * changed setting, which the fixture records. The second half opens menus, draws them with
 * tooltips and alerts into images, and compares pixels with the theme's colours.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/AppMenuBar.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanel.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QStringList>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A double ampersand is a literal one and a single one marks the access key. The double is parked
// as character 1 while the single ones are removed, then put back: "Paint && Fill" becomes "Paint
// & Fill", and "&File" becomes "File".
QString plainTitle(QString text)
{
    return text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
}

// Every item of the bar that is not a separator or a submenu, in menu order.
std::vector<QAction*> items(const QMenuBar& bar)
{
    std::vector<QAction*> found;
    // The walk goes down into submenus, so it is a std::function that can call itself. Theme
    // itself is not listed, but System, Light and Dark are, in its place.
    const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                walk(*action->menu());
            else
                found.push_back(action);
        }
    };
    for (QAction* menu : bar.actions())
        walk(*menu->menu());
    return found;
}

// Returns the first item with this title in menu order. A miss records a test failure and returns
// null without ending the test, so a caller that uses the result directly needs the title to
// exist.
QAction* item(const QMenuBar& bar, const QString& title)
{
    for (QAction* action : items(bar))
        if (plainTitle(action->text()) == title)
            return action;
    ADD_FAILURE() << "no item " << title.toStdString();
    return nullptr;
}

// One menu as lines: "Title | Shortcut, Other", "---" for a separator, "Theme >" for a submenu.
QStringList lines(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out << u"---"_s;
            continue;
        }
        QString line = plainTitle(action->text());
        if (action->menu()) {
            out << line + u" >"_s;
            continue;
        }
        QStringList keys;
        // An item may have several shortcuts, and all are written in their own order, which makes
        // the order part of what is compared: "Show Next Tab | Ctrl+Alt+Right, Ctrl+PgDown".
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            line += u" | "_s + keys.join(u", "_s);
        out << line;
    }
    return out;
}

// Holds the objects the menu bar is given together with the records of what it did. Tests change
// the state, blocks, settings or undo fake and then read the items, or trigger items and read the
// records.
class MenuBarTest : public GuiTest {
protected:
    // The order follows the references: the settings take the open preferences, and their callback
    // sets the theme, so both exist first. The menu bar comes last because it is handed nearly
    // everything else.
    void SetUp() override
    {
        GuiTest::SetUp();
        defaults = file.open();
        appTheme = std::make_unique<Theme>();
        // No appearance means follow the system, otherwise the theme is set to dark or light. Each
        // call is also recorded, so a test can tell how often the settings reported a change.
        settings = std::make_unique<AppSettings>(*defaults, [this](std::optional<AppSettings::Appearance> a) {
            appearances.push_back(a);
            appTheme->setMode(!a                                    ? ThemeMode::system
                              : *a == AppSettings::Appearance::dark ? ThemeMode::dark
                                                                    : ThemeMode::light);
        });
        blocks = std::make_unique<menutest::FakeBlocks>(*defaults);
        state = std::make_unique<ShellMenuState>();
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        window->resize(760, 420);
        // The hooks stand in for actions that leave the menu, such as quitting or opening an
        // address. They count or store the call, so triggering Quit in a test does not end the
        // run.
        AppMenuBar::Hooks hooks;
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.showAbout = [this] { ++aboutShown; };
        hooks.quit = [this] { ++quits; };
        hooks.checkForUpdates = [this] { ++updateChecks; };
        hooks.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        hooks.addresses = HelpMenu::Addresses{u"https://corvane.example/start"_s, u"https://x.com/corvane"_s,
                                              u"https://www.reddit.com/r/corvane"_s, u"feedback@corvane.example"_s};
        menus = new AppMenuBar(*window->menuBar(), {*state, bus, *settings, blocks.get(), &undo}, std::move(hooks));
        QObject::connect(&bus, &CommandBus::posted, &bus, [this](Command command) { posted.push_back(command); });
    }
    // The window goes first, with its menu bar, while the state, blocks and settings handed to the
    // menus still exist. The settings go before the theme because their callback uses it. The
    // preferences are not reset here and so outlast the objects that refer to them.
    void TearDown() override
    {
        window.reset();
        state.reset();
        blocks.reset();
        settings.reset();
        appTheme.reset();
        GuiTest::TearDown();
    }

    QMenuBar& bar() { return *window->menuBar(); }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    std::vector<std::optional<AppSettings::Appearance>> appearances;
    std::unique_ptr<Theme> appTheme; // follows the settings, as the application's does
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<menutest::FakeBlocks> blocks;
    menutest::FakeUndo undo;
    std::unique_ptr<ShellMenuState> state;
    CommandBus bus;
    std::unique_ptr<QMainWindow> window;
    // A plain pointer that the fixture never deletes; it must not be used once the window has been
    // reset.
    AppMenuBar* menus = nullptr;

    std::vector<Command> posted;
    std::vector<QUrl> opened;
    int settingsOpened = 0;
    int aboutShown = 0;
    int quits = 0;
    int updateChecks = 0;
};

} // namespace

TEST_F(MenuBarTest, MenusTitlesAndShortcuts)
{
    QStringList titles;
    for (const QAction* menu : bar().actions())
        titles << plainTitle(menu->text());
    EXPECT_EQ(titles, (QStringList{u"File"_s, u"Edit"_s, u"View"_s, u"Range"_s, u"Window"_s, u"Help"_s}));

    const QStringList expected[] = {
        {u"New Spot | Ctrl+N"_s, u"New Spot in New Tab | Ctrl+T"_s, u"New Hand\u2026 | Ctrl+Shift+N"_s,
         u"Open\u2026 | Ctrl+O"_s, u"Range Library\u2026"_s, u"---"_s, u"Import Range\u2026 | Ctrl+Shift+I"_s,
         u"Export Range\u2026 | Ctrl+Shift+E"_s, u"---"_s, u"Import Hand History\u2026"_s, u"---"_s,
         u"Close Tab | Ctrl+W"_s, u"---"_s, u"Save Spot\u2026 | Ctrl+S"_s, u"Save Range\u2026 | Ctrl+Shift+S"_s,
         u"---"_s, u"Quit | Ctrl+Q"_s},
        {u"Undo | Ctrl+Z"_s, u"Redo | Ctrl+Shift+Z"_s, u"---"_s, u"Settings\u2026 | Ctrl+,"_s},
        {u"Board | Ctrl+1"_s, u"Hand | Ctrl+8"_s, u"Analysis | Ctrl+2"_s, u"Filters | Ctrl+3"_s, u"Equity | Ctrl+4"_s,
         u"Dead Cards | Ctrl+5"_s, u"Notes | Ctrl+6"_s, u"Range Adjustments | Ctrl+7"_s, u"Next Card | Ctrl+9"_s,
         u"Reset Layout"_s, u"---"_s, u"Theme >"_s},
        {u"Select All Hands | Ctrl+Shift+A"_s, u"Clear Range | Ctrl+D"_s, u"Invert Range | Ctrl+I"_s},
        {u"Minimize | Ctrl+M"_s, u"Zoom"_s, u"---"_s, u"Show Home | Ctrl+Shift+H"_s,
         u"Show Previous Tab | Ctrl+Alt+Left, Ctrl+PgUp"_s, u"Show Next Tab | Ctrl+Alt+Right, Ctrl+PgDown"_s, u"---"_s,
         u"Corvane Settings"_s},
        {u"Corvane Help"_s, u"Take the Tour"_s, u"Shortcuts | Ctrl+/"_s, u"---"_s, u"Send Feedback\u2026"_s,
         u"Corvane on X"_s, u"Corvane on Reddit"_s, u"---"_s, u"Check for Updates\u2026"_s, u"---"_s,
         u"About Corvane"_s},
    };
    // An assertion that ends the test, because the loop below indexes the expected lists by menu
    // position.
    ASSERT_EQ(bar().actions().size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < bar().actions().size(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        EXPECT_EQ(lines(*bar().actions()[i]->menu()), expected[i]);
    }
    // Theme is found by position, as the last entry of the third menu, so an item added after it
    // in View would break this lookup.
    const QMenu* theme = bar().actions()[2]->menu()->actions().last()->menu();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(lines(*theme), (QStringList{u"System"_s, u"Light"_s, u"Dark"_s}));
}

TEST_F(MenuBarTest, EnablementMatrix)
{
    // Columns: the first-launch sheet up; Home with no tabs; two tabs behind Home; a spot in
    // front; a sheet open over a spot in front.
    struct State {
        MenuAvailability availability;
        bool welcome;
    };
    // Neighbouring states differ in one value, so a wrong row points at its cause. The first two
    // differ in the welcome sheet, the next two in the tab count, then in the first availability
    // value, and the last two in the third one. Close Tab is the row that tells the last two
    // apart.
    const State states[] = {
        {{false, 0, true, false}, true}, {{false, 0, true, false}, false}, {{false, 2, true, false}, false},
        {{true, 2, true, false}, false}, {{true, 2, false, false}, false},
    };
    // Character n is the expected enabling in state n, with 1 for enabled. "01111" is off under
    // the first-launch sheet and on in the other four states.
    const char* const allButWelcome = "01111";
    const char* const withSpot = "00011";
    const char* const always = "11111";
    const std::pair<QString, const char*> rows[] = {
        {u"New Spot"_s, allButWelcome},
        {u"New Spot in New Tab"_s, allButWelcome},
        {u"New Hand\u2026"_s, allButWelcome},
        {u"Open\u2026"_s, allButWelcome},
        {u"Range Library\u2026"_s, allButWelcome},
        {u"Import Range\u2026"_s, allButWelcome},
        {u"Export Range\u2026"_s, withSpot},
        {u"Import Hand History\u2026"_s, allButWelcome},
        {u"Close Tab"_s, "00010"},
        {u"Save Spot\u2026"_s, withSpot},
        {u"Save Range\u2026"_s, withSpot},
        {u"Quit"_s, always},
        {u"Undo"_s, allButWelcome},
        {u"Redo"_s, allButWelcome},
        {u"Settings\u2026"_s, allButWelcome},
        {u"Board"_s, withSpot},
        {u"Hand"_s, withSpot},
        {u"Analysis"_s, withSpot},
        {u"Filters"_s, withSpot},
        {u"Equity"_s, withSpot},
        {u"Dead Cards"_s, withSpot},
        {u"Notes"_s, withSpot},
        {u"Range Adjustments"_s, withSpot},
        {u"Next Card"_s, withSpot},
        {u"Reset Layout"_s, withSpot},
        {u"System"_s, always},
        {u"Light"_s, always},
        {u"Dark"_s, always},
        {u"Select All Hands"_s, withSpot},
        {u"Clear Range"_s, withSpot},
        {u"Invert Range"_s, withSpot},
        {u"Minimize"_s, always},
        {u"Zoom"_s, always},
        {u"Show Home"_s, withSpot},
        {u"Show Previous Tab"_s, "00111"},
        {u"Show Next Tab"_s, "00111"},
        {u"Corvane Settings"_s, allButWelcome},
        {u"Corvane Help"_s, allButWelcome},
        {u"Take the Tour"_s, allButWelcome},
        {u"Shortcuts"_s, allButWelcome},
        {u"Send Feedback\u2026"_s, allButWelcome},
        {u"Corvane on X"_s, allButWelcome},
        {u"Corvane on Reddit"_s, allButWelcome},
        {u"Check for Updates\u2026"_s, allButWelcome},
        {u"About Corvane"_s, allButWelcome},
    };
    // Every item of the bar has its row.
    ASSERT_EQ(items(bar()).size(), std::size(rows));

    for (std::size_t column = 0; column < std::size(states); ++column) {
        // Availability and the welcome flag are separate inputs, so both are set for each state.
        // The items then have to reflect the pair, whatever the previous column left behind.
        state->setAvailability(states[column].availability);
        menus->setWelcomeInFront(states[column].welcome);
        for (const auto& [title, enabled] : rows) {
            SCOPED_TRACE(title.toStdString() + " in state " + std::to_string(column));
            QAction* action = item(bar(), title);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->isEnabled(), enabled[column] == '1');
        }
    }
}

TEST_F(MenuBarTest, ItemsPostTheirCommands)
{
    // A spot in front with one tab enables the items below. That matters because triggering a
    // disabled action does nothing, and the test would then see no command.
    state->setAvailability({true, 1, true, false});
    const std::pair<QString, Command> cases[] = {
        {u"New Hand\u2026"_s, Command::newHandEntry},
        {u"Open\u2026"_s, Command::openCommand},
        {u"Range Library\u2026"_s, Command::showRangeLibrary},
        {u"Import Range\u2026"_s, Command::importRange},
        {u"Export Range\u2026"_s, Command::exportRange},
        {u"Import Hand History\u2026"_s, Command::importHandHistory},
        {u"Close Tab"_s, Command::closeTab},
        {u"Save Spot\u2026"_s, Command::saveSpot},
        {u"Save Range\u2026"_s, Command::saveRange},
        {u"Select All Hands"_s, Command::selectAll},
        {u"Clear Range"_s, Command::clearAll},
        {u"Invert Range"_s, Command::invertRange},
        {u"Show Home"_s, Command::showHome},
        {u"Show Previous Tab"_s, Command::showPreviousTab},
        {u"Show Next Tab"_s, Command::showNextTab},
        {u"Shortcuts"_s, Command::showShortcuts},
    };
    for (const auto& [title, command] : cases) {
        SCOPED_TRACE(title.toStdString());
        // Cleared for each item, so the comparison proves that one trigger posts exactly one
        // command and not merely that the command turns up.
        posted.clear();
        item(bar(), title)->trigger();
        EXPECT_EQ(posted, std::vector<Command>{command});
    }

    posted.clear();
    // These items go to hooks and must leave the bus untouched. Settings and Corvane Settings
    // share one hook, hence the count of 2. Corvane Help is triggered before Send Feedback, so the
    // start page is the first opened address and the mail address the second.
    for (const char16_t* title : {u"Quit", u"Settings\u2026", u"About Corvane", u"Check for Updates\u2026",
                                  u"Corvane Help", u"Send Feedback\u2026", u"Corvane Settings"})
        item(bar(), QString::fromUtf16(title))->trigger();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(settingsOpened, 2);
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(updateChecks, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(u"https://corvane.example/start"_s));
    EXPECT_EQ(opened[1].scheme(), u"mailto"_s);
}

TEST_F(MenuBarTest, ShortcutsReachTheBusOnlyWhileTheirItemIsEnabled)
{
    // Key shortcuts are matched against the active window, so without activation the presses below
    // could fail for a reason that has nothing to do with the menus.
    ASSERT_TRUE(menutest::activate(*window));
    state->setAvailability({false, 1, true, false});
    menutest::press(*window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, u"A"_s);
    menutest::press(*window, Qt::Key_PageUp, Qt::ControlModifier);
    // Home is in front with one tab open. Select All Hands is disabled and its keys post nothing,
    // while Show Previous Tab is enabled and answers.
    EXPECT_EQ(posted, std::vector<Command>{Command::showPreviousTab});

    posted.clear();
    state->setAvailability({true, 1, true, false});
    menutest::press(*window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, u"A"_s);
    menutest::press(*window, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    menutest::press(*window, Qt::Key_PageDown, Qt::ControlModifier);
    // The last two presses are the two shortcuts of the same item, so the command arrives once for
    // each.
    EXPECT_EQ(posted, (std::vector<Command>{Command::selectAll, Command::showNextTab, Command::showNextTab}));

    // The first-launch sheet silences them all; Quit still answers.
    posted.clear();
    menus->setWelcomeInFront(true);
    menutest::press(*window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, u"A"_s);
    menutest::press(*window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuBarTest, WhileHeldNoItemActsNotEvenOneTriggeredFromOutsideTheWindow)
{
    state->setAvailability({true, 2, true, false});
    // Set-up may already have reported an appearance, so the check compares with this count and
    // not with zero. The loop triggers Light and Dark as well, and neither may add to it.
    const std::size_t appearancesBefore = appearances.size();
    menus->setHeld(true);
    for (QAction* action : items(bar())) {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_FALSE(action->isEnabled());
        // As a desktop's menu bar over D-Bus triggers it.
        action->activate(QAction::Trigger);
    }
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_EQ(aboutShown, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(appearances.size(), appearancesBefore);

    // Let go, the items are as the menu state has them now: two tabs behind Home.
    state->setAvailability({false, 2, true, false});
    // The state changed during the hold, so letting go has to work out the enabling afresh. Save
    // Spot was enabled before the hold, and simply restoring the old flags would wrongly turn it
    // back on.
    menus->setHeld(false);
    EXPECT_TRUE(item(bar(), u"New Spot"_s)->isEnabled());
    EXPECT_TRUE(item(bar(), u"Show Next Tab"_s)->isEnabled());
    EXPECT_FALSE(item(bar(), u"Save Spot\u2026"_s)->isEnabled());
    item(bar(), u"Quit"_s)->trigger();
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuBarTest, BlockItemsFollowAndSetTheBlocksVisibility)
{
    state->setAvailability({true, 1, true, false});
    // Dead Cards starts hidden, the others shown.
    for (const QString& title : {u"Board"_s, u"Hand"_s, u"Next Card"_s})
        EXPECT_TRUE(item(bar(), title)->isChecked()) << title.toStdString();
    EXPECT_FALSE(item(bar(), u"Dead Cards"_s)->isChecked());

    // One item goes from off to on and the other from on to off. Both the stored preference and
    // the check mark have to follow.
    item(bar(), u"Dead Cards"_s)->trigger();
    item(bar(), u"Board"_s)->trigger();
    EXPECT_EQ(defaults->boolean(u"blockDeadVisible"_s), true);
    EXPECT_EQ(defaults->boolean(u"blockBoardVisible"_s), false);
    EXPECT_TRUE(item(bar(), u"Dead Cards"_s)->isChecked());
    EXPECT_FALSE(item(bar(), u"Board"_s)->isChecked());

    // A change made elsewhere shows in the menu.
    blocks->setVisible(u"blockNotesVisible"_s, false);
    EXPECT_FALSE(item(bar(), u"Notes"_s)->isChecked());
}

TEST_F(MenuBarTest, ResetLayoutRestoresTheDefaultKeys)
{
    state->setAvailability({true, 1, true, false});
    // The layout is moved away from its defaults in visibility, folding and order, with changes in
    // both directions, so that the reset has something to undo in each.
    defaults->setBoolean(u"blockDeadVisible"_s, true);
    defaults->setBoolean(u"blockEquityVisible"_s, false);
    defaults->setBoolean(u"blockFiltersFolded"_s, false);
    defaults->setBoolean(u"blockBoardFolded"_s, true);
    defaults->setString(u"blockOrder"_s, u"blockNotesVisible,blockBoardVisible"_s);
    // The values were written straight to the preferences, past the blocks object, so the signal
    // is sent by hand to tell the menu about them.
    emit blocks->visibilityChanged();

    item(bar(), u"Reset Layout"_s)->trigger();

    const std::pair<QString, bool> visibility[] = {
        {u"blockBoardVisible"_s, true},   {u"blockHandVisible"_s, true},   {u"blockAnalysisVisible"_s, true},
        {u"blockFiltersVisible"_s, true}, {u"blockEquityVisible"_s, true}, {u"blockDeadVisible"_s, false},
        {u"blockNotesVisible"_s, true},   {u"blockGroupsVisible"_s, true}, {u"blockNextCardVisible"_s, true},
    };
    for (const auto& [key, visible] : visibility) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(defaults->boolean(key), visible);
        // The folded key is derived from the visible one, blockBoardVisible giving
        // blockBoardFolded. A reset must remove these keys and not store a value in them, and the
        // same goes for the order below.
        EXPECT_FALSE(defaults->contains(QString(key).replace(u"Visible"_s, u"Folded"_s)));
    }
    EXPECT_FALSE(defaults->contains(u"blockOrder"_s));
    EXPECT_FALSE(item(bar(), u"Dead Cards"_s)->isChecked());
    EXPECT_TRUE(item(bar(), u"Equity"_s)->isChecked());
}

TEST_F(MenuBarTest, ThemePickerStoresTheChoiceAndSetsTheAppearance)
{
    EXPECT_TRUE(item(bar(), u"System"_s)->isChecked());
    // Drops what set-up reported, so the comparison below shows that one choice in the menu sets
    // the appearance exactly once.
    appearances.clear();

    item(bar(), u"Dark"_s)->trigger();
    EXPECT_EQ(defaults->string(u"themeMode"_s), u"Dark"_s);
    EXPECT_EQ(settings->themeMode(), ThemeMode::dark);
    EXPECT_EQ(appearances, (std::vector<std::optional<AppSettings::Appearance>>{AppSettings::Appearance::dark}));
    EXPECT_TRUE(item(bar(), u"Dark"_s)->isChecked());
    EXPECT_FALSE(item(bar(), u"System"_s)->isChecked());

    // Set elsewhere (the settings window), the check mark follows.
    settings->setThemeMode(ThemeMode::light);
    EXPECT_TRUE(item(bar(), u"Light"_s)->isChecked());
    EXPECT_FALSE(item(bar(), u"Dark"_s)->isChecked());
}

TEST_F(MenuBarTest, UndoItemsCarryTheUndoCentresTitles)
{
    // The two actions are kept by position because their titles change below, and a search by
    // title would no longer find them.
    QAction* undoItem = bar().actions()[1]->menu()->actions()[0];
    QAction* redoItem = bar().actions()[1]->menu()->actions()[1];
    undo.setTitles(u"Undo Board Change"_s, u"Redo Paint & Fill"_s);
    EXPECT_EQ(plainTitle(undoItem->text()), u"Undo Board Change"_s);
    // The ampersand in the title has to be escaped in the action's text. Unescaped, it would count
    // as an access key marker and plainTitle would remove it.
    EXPECT_EQ(plainTitle(redoItem->text()), u"Redo Paint & Fill"_s);

    undoItem->trigger();
    redoItem->trigger();
    redoItem->trigger();
    EXPECT_EQ(undo.undos, 1);
    EXPECT_EQ(undo.redos, 2);
}

TEST_F(MenuBarTest, FollowsTheMenuState)
{
    QWidget other;
    ASSERT_TRUE(menutest::activate(*window));
    menutest::FakeTabs tabs;
    state->attach(&tabs, window.get());
    EXPECT_FALSE(item(bar(), u"Save Spot\u2026"_s)->isEnabled());

    // No signal is sent by hand here: the new spot has to travel from the tabs through the menu
    // state to the items.
    tabs.newSpot();
    EXPECT_TRUE(item(bar(), u"Save Spot\u2026"_s)->isEnabled());
    EXPECT_TRUE(item(bar(), u"Close Tab"_s)->isEnabled());
    EXPECT_TRUE(menus->availability().tabsWindowInFront);

    // Another window in front: Close Tab goes, Save Spot stays.
    ASSERT_TRUE(menutest::activate(other));
    // A change of active window is handled in the event loop, so a few turns are run before the
    // items are read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(item(bar(), u"Close Tab"_s)->isEnabled());
    EXPECT_TRUE(item(bar(), u"Save Spot\u2026"_s)->isEnabled());
}

TEST_F(MenuBarTest, AnInWindowSheetDisablesCloseTabUntilItCloses)
{
    ASSERT_TRUE(menutest::activate(*window));
    menutest::FakeTabs tabs;
    state->attach(&tabs, window.get());
    tabs.newSpot();
    InWindowPanel sheet(InWindowPanel::Kind::sheet, u"Save Spot"_s, *appTheme);
    const auto settleMenus = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    auto* content = new QWidget;
    content->setFixedSize(300, 160);
    // The sheet is shown over the central widget of the window that holds the tabs. The state must
    // therefore count the sheet itself as being in front; the spot behind it is still there, so
    // Save Spot stays enabled.
    sheet.show(content, window->centralWidget());
    settleMenus();
    EXPECT_FALSE(menus->availability().tabsWindowInFront);
    EXPECT_FALSE(item(bar(), u"Close Tab"_s)->isEnabled());
    EXPECT_TRUE(item(bar(), u"Save Spot\u2026"_s)->isEnabled());

    sheet.dismiss();
    settleMenus();
    // Dismissing the sheet has to restore the state by itself, with no new activation of the
    // window by the test.
    EXPECT_TRUE(menus->availability().tabsWindowInFront);
    EXPECT_TRUE(item(bar(), u"Close Tab"_s)->isEnabled());
}

namespace {

// Whether two colours differ by at most tolerance in each channel.
bool closeColor(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The pixel of a rectangle (in logical pixels) that comes closest to a colour.
QColor nearestPixel(const QImage& image, const QRect& logical, const QColor& wanted)
{
    // The rectangle is scaled to device pixels and cut to the image, so at ratio 2 a 10 x 10 area
    // becomes 20 x 20 pixels. Distance is the sum of the three channel differences: (14, 8, 10)
    // against (10, 10, 10) gives 6. The first of equally close pixels wins, and an area outside
    // the image gives an invalid colour.
    const double ratio = image.devicePixelRatio();
    const QRect area = QRect(logical.topLeft() * ratio, logical.size() * ratio).intersected(image.rect());
    QColor best;
    int bestDistance = std::numeric_limits<int>::max();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - wanted.red()) + std::abs(pixel.green() - wanted.green()) +
                                 std::abs(pixel.blue() - wanted.blue());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = pixel;
            }
        }
    }
    return best;
}

QColor logicalPixel(const QImage& image, QPoint point)
{
    // The image is indexed in device pixels, so at ratio 2 the logical point (2, 2) reads pixel
    // (4, 4).
    return image.pixelColor(point * image.devicePixelRatio());
}

// Adds the application-wide palette to the menu fixture, along with helpers that draw widgets into
// images. Drawing tests first choose an appearance, then render, then sample pixels in logical
// coordinates.
class MenuBarRender : public MenuBarTest {
protected:
    // The window with one of its menus open, drawn at the pixel ratio into a PNG.
    void SetUp() override
    {
        MenuBarTest::SetUp();
        // Read before the palette object exists, since that object replaces the application's
        // colours. The last test compares against this value once the object is gone.
        desktopWindow = QApplication::palette().color(QPalette::Window);
        applicationPalette = std::make_unique<ApplicationPalette>(*appTheme);
    }
    void TearDown() override
    {
        // The palette object was built on the theme, which the base class destroys, so it has to
        // go first.
        applicationPalette.reset();
        MenuBarTest::TearDown();
    }

    // Picks the appearance the way a user does, in View > Theme.
    void choose(Appearance appearance)
    {
        item(bar(), appearance == Appearance::dark ? u"Dark"_s : u"Light"_s)->trigger();
        // Widgets take a new application palette on a later turn.
        QCoreApplication::processEvents();
    }

    static QString renderPath(const QString& name)
    {
        // Creates the folder with its parents if needed; one that already exists is fine. The
        // folder macro must be a string literal, because it is pasted into QStringLiteral.
        QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
        return QStringLiteral(CORVANE_RENDER_DIR) + u"/"_s + name + u".png"_s;
    }

    // The window with one of its menus open, drawn at the pixel ratio; the menu's place in it.
    QImage renderOpen(int menuIndex, int pixelRatio, QRect* menuRect = nullptr)
    {
        window->move(0, 0);
        if (!menutest::activate(*window))
            return {};
        QAction* title = bar().actions()[menuIndex];
        // Making a title the active action opens its menu. The popup may need a few event loop
        // turns to appear, so the loop waits for at most five.
        bar().setActiveAction(title);
        QMenu* menu = title->menu();
        for (int i = 0; i < 5 && !menu->isVisible(); ++i)
            QCoreApplication::processEvents();
        if (!menu->isVisible())
            return {};

        // An open menu is a window of its own and is not drawn when the main window is rendered.
        // It is rendered separately, at the distance between the two global origins.
        const QPoint offset = menu->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint());
        // A menu may reach past the window. With the window 420 high, a menu 450 high that starts
        // at 25 needs an image 475 high, or its last items would be cut off.
        const QSize size = window->size().expandedTo(QSize(offset.x() + menu->width(), offset.y() + menu->height()));
        QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        // The part of the image outside the window is painted by neither widget, so it gets a
        // defined colour first.
        image.fill(Palette::canvas.resolve(appTheme->appearance()));
        window->render(&image);
        menu->render(&image, offset);
        if (menuRect)
            *menuRect = QRect(offset, menu->size());
        // Closed again so that the next call starts with no menu open and its wait for visibility
        // means something.
        menu->close();
        return image;
    }

    // The widget by itself, drawn at twice the pixels.
    static QImage renderAlone(QWidget& widget)
    {
        QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // Magenta is far from the theme colours compared in these tests, so an area the widget
        // leaves unpainted fails the comparison.
        image.fill(Qt::magenta);
        widget.render(&image);
        return image;
    }

    QColor desktopWindow;
    std::unique_ptr<ApplicationPalette> applicationPalette;

    QString render(int menuIndex, Appearance appearance, int pixelRatio, const QString& name)
    {
        choose(appearance);
        const QImage image = renderOpen(menuIndex, pixelRatio);
        const QString path = renderPath(u"menubar-"_s + name);
        // An empty path stands for any failure, whether the menu did not open or the file could
        // not be written, so callers test one thing.
        return !image.isNull() && image.save(path) ? path : QString();
    }
};

} // namespace

TEST_F(MenuBarRender, MenusOpenInARunningWindow)
{
    state->setAvailability({true, 2, true, false});
    struct Case {
        int menu;
        Appearance appearance;
        int pixelRatio;
        const char16_t* name;
    };
    // The menu number is its position in the bar: 0 is File, 2 View, 4 Window and 5 Help. Names
    // ending in @2x are drawn at pixel ratio 2.
    const Case cases[] = {
        {0, Appearance::light, 1, u"file-light"},    {0, Appearance::dark, 1, u"file-dark"},
        {0, Appearance::light, 2, u"file-light@2x"}, {0, Appearance::dark, 2, u"file-dark@2x"},
        {2, Appearance::light, 1, u"view-light"},    {2, Appearance::dark, 1, u"view-dark"},
        {4, Appearance::light, 1, u"window-light"},  {5, Appearance::dark, 2, u"help-dark@2x"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(render(c.menu, c.appearance, c.pixelRatio, name).isEmpty());
    }

    // Home with no tabs greys out what needs a spot.
    state->setAvailability({false, 0, true, false});
    EXPECT_FALSE(render(0, Appearance::light, 1, u"file-home-light"_s).isEmpty());
}

TEST_F(MenuBarRender, TheThemeRecoloursTheMenusAlertsAndTooltipsAndBack)
{
    state->setAvailability({true, 2, true, false});
    // Dark comes twice, so each direction of the change is covered and colours left over from the
    // light round would show.
    for (const Appearance appearance : {Appearance::dark, Appearance::light, Appearance::dark}) {
        const QString name = appearance == Appearance::dark ? u"dark"_s : u"light"_s;
        SCOPED_TRACE(name.toStdString());
        choose(appearance);
        // Ends the test if the choice did not take, because the colours below are resolved for the
        // wanted appearance and every comparison would fail with it.
        ASSERT_EQ(appTheme->appearance(), appearance);
        const QColor windowColor = Palette::windowBackground.resolve(appearance);
        const QColor ink = Palette::textPrimary.resolve(appearance);

        // The bar and an open menu: the menu bar's free end is the window colour, the menu a
        // shade of the surface, and both draw their titles in the ink.
        QRect menuRect;
        const QImage open = renderOpen(0, 2, &menuRect);
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open.save(renderPath(u"menubar-theme-"_s + name)));
        const QRect barRect = bar().geometry();
        // Four pixels in from the right end the bar has no titles, so the sample is plain
        // background and must match exactly.
        EXPECT_EQ(logicalPixel(open, QPoint(barRect.right() - 4, barRect.center().y())), windowColor);
        EXPECT_TRUE(closeColor(logicalPixel(open, menuRect.topLeft() + QPoint(2, menuRect.height() / 2)),
                               Palette::surface.resolve(appearance), 12));
        // Smoothed text edges mix ink with background, so the closest pixel in the area is
        // compared, with some tolerance. The menu and tooltip areas are inset to keep their
        // borders from passing as ink.
        EXPECT_TRUE(closeColor(nearestPixel(open, barRect, ink), ink, 24));
        EXPECT_TRUE(closeColor(nearestPixel(open, menuRect.adjusted(2, 2, -2, -2), ink), ink, 24));

        // A tooltip.
        QToolTip::showText(window->mapToGlobal(QPoint(40, 40)), plainToolTip(u"Corvane 0.1.0 \u00B7 Beta"_s));
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Qt's tooltip label is a private class with no public accessor, so it is looked up by
        // class name among the visible top-level widgets.
        const auto tip = std::find_if(tops.begin(), tops.end(), [](QWidget* widget) {
            return widget->inherits("QTipLabel") && widget->isVisible();
        });
        ASSERT_NE(tip, tops.end());
        const QImage tipImage = renderAlone(**tip);
        EXPECT_TRUE(tipImage.save(renderPath(u"tooltip-theme-"_s + name)));
        EXPECT_EQ(logicalPixel(tipImage, QPoint(3, (*tip)->height() / 2)), windowColor);
        EXPECT_TRUE(closeColor(nearestPixel(tipImage, (*tip)->rect().adjusted(3, 3, -3, -3), ink), ink, 24));
        // Qt hides a tooltip on a timer; the label goes now, so that none outlives this application.
        delete *tip;

        // An alert.
        QMessageBox alert(QMessageBox::NoIcon, u"Corvane"_s, u"Corvane could not read the file."_s, QMessageBox::Ok,
                          window.get());
        // Shown with show() and not exec(), which would wait for an answer and block the test.
        alert.show();
        QCoreApplication::processEvents();
        const QImage alertImage = renderAlone(alert);
        EXPECT_TRUE(alertImage.save(renderPath(u"alert-theme-"_s + name)));
        EXPECT_EQ(logicalPixel(alertImage, QPoint(2, 2)), windowColor);
        // The message text is found by the object name Qt gives that label. Its geometry limits
        // the search for ink to the text and leaves out the button.
        const QWidget* label = alert.findChild<QWidget*>(u"qt_msgbox_label"_s);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(closeColor(nearestPixel(alertImage, label->geometry(), ink), ink, 24));
        alert.close();
    }
}

TEST_F(MenuBarRender, SystemFollowsTheDesktopNotOurOwnPalette)
{
    // The offscreen desktop is light: after Dark, System is light again, with light colours.
    choose(Appearance::dark);
    // This confirms that our own dark colours are now the application's palette. Had System taken
    // its answer from that palette, it would stay dark after the next step.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Palette::windowBackground.dark.toQColor());
    item(bar(), u"System"_s)->trigger();
    EXPECT_EQ(appTheme->appearance(), Appearance::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Palette::windowBackground.light.toQColor());
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), Palette::textPrimary.light.toQColor());

    // Gone, it leaves the desktop's palette.
    applicationPalette.reset();
    // Destroying the object must put back the colour saved before it was created, not leave the
    // last theme in place.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktopWindow);
}
