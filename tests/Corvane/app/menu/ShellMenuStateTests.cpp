/*
 * Checks the record that tells the menus what is available: whether a spot is in front, how many
 * spot tabs there are, and whether the tabs' window is the one in front. ShellMenuState takes a
 * new snapshot when the attached tabs report a change, when the focus window changes or when
 * refresh() is called, and emits availabilityChanged only if the result differs. Tab changes act
 * at once, but focus changes act on a later turn of the event loop, so tests that move the focus
 * call settle() before they read the record. Attaching comes first: without tabs the initial
 * record stays.
 */
#include "Corvane/app/menu/ShellMenuState.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace {

// Gives each test a fresh state and keeps every record it emits in published, in order, so tests
// can count emissions as well as read the latest value.
class ShellMenuStateTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        state = std::make_unique<ShellMenuState>();
        QObject::connect(state.get(), &ShellMenuState::availabilityChanged, state.get(),
                         [this](const MenuAvailability& a) { published.push_back(a); });
    }
    void TearDown() override
    {
        // The state goes before the base class tears down, and while published still exists. Left
        // to member destruction, published would go first, as it is declared last, with the
        // connection that writes to it still in place.
        state.reset();
        GuiTest::TearDown();
    }

    // Runs several passes because handling one event can post another, such as a refresh put off
    // until the next turn.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<ShellMenuState> state;
    std::vector<MenuAvailability> published;
};

MenuAvailability availability(bool spotInFront, int spotTabs, bool tabsWindowInFront)
{
    return MenuAvailability{spotInFront, spotTabs, tabsWindowInFront, false};
}

} // namespace

TEST_F(ShellMenuStateTest, StartsAtTheInitialRecord)
{
    // The initial record counts the tabs' window as in front although no window is attached.
    EXPECT_EQ(state->availability(), availability(false, 0, true));
    EXPECT_EQ(state->tabs(), nullptr);
    EXPECT_EQ(state->window(), nullptr);
}

TEST_F(ShellMenuStateTest, SnapshotsTheTabsAndTheActiveWindow)
{
    QWidget window;
    ASSERT_TRUE(menutest::activate(window));
    menutest::FakeTabs tabs;
    // An active index of -1 means that no spot tab is in front.
    tabs.open(2, -1);

    // Home in front of two spot tabs.
    state->attach(&tabs, &window);
    EXPECT_EQ(state->availability(), availability(false, 2, true));

    // The tabs' changes refresh at once.
    tabs.active = 1;
    emit tabs.tabsChanged();
    EXPECT_EQ(state->availability(), availability(true, 2, true));

    // Without a window nothing is in front of the tabs.
    EXPECT_EQ(MenuAvailability::snapshot(tabs, nullptr), availability(true, 2, false));
}

TEST_F(ShellMenuStateTest, PublishesOnlyRecordsThatDiffer)
{
    menutest::FakeTabs tabs;
    tabs.open(1, 0);
    state->attach(&tabs, nullptr);
    // Attaching publishes at once here, because without a window the record becomes (true, 1,
    // false) and the initial one was (false, 0, true).
    ASSERT_EQ(published.size(), 1u);

    // Three routes lead to the record already held: a refresh, a signal from the tabs and a direct
    // set. None of them may publish.
    state->refresh();
    emit tabs.tabsChanged();
    state->setAvailability(availability(true, 1, false));
    EXPECT_EQ(published.size(), 1u);

    state->setAvailability(availability(true, 1, true));
    EXPECT_EQ(published.size(), 2u);
}

TEST_F(ShellMenuStateTest, AnotherActiveWindowTakesTheTabsWindowOutOfFrontOneTurnLater)
{
    QWidget window;
    QWidget settings;
    ASSERT_TRUE(menutest::activate(window));
    menutest::FakeTabs tabs;
    tabs.open(1, 0);
    state->attach(&tabs, &window);
    ASSERT_TRUE(state->availability().tabsWindowInFront);

    // When the focus moves, the record is still the old one; it is read again on a later turn.
    std::vector<bool> inFrontWhenFocusMoved;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, state.get(),
                     [&] { inFrontWhenFocusMoved.push_back(state->availability().tabsWindowInFront); });
    ASSERT_TRUE(menutest::activate(settings));
    settle();
    ASSERT_FALSE(inFrontWhenFocusMoved.empty());
    // Only the first entry is checked, since the focus may move more than once during an
    // activation and later entries may already see the new record.
    EXPECT_TRUE(inFrontWhenFocusMoved.front());
    EXPECT_EQ(state->availability(), availability(true, 1, false));

    ASSERT_TRUE(menutest::activate(window));
    settle();
    EXPECT_EQ(state->availability(), availability(true, 1, true));
}

TEST_F(ShellMenuStateTest, ASheetOnTheWindowTakesItOutOfFrontUntilItEnds)
{
    QWidget window;
    ASSERT_TRUE(menutest::activate(window));
    menutest::FakeTabs tabs;
    tabs.open(1, 0);
    state->attach(&tabs, &window);

    QDialog sheet(&window);
    // open() makes the dialog window-modal and returns at once, so the test can go on while the
    // sheet is up.
    sheet.open();
    settle();
    EXPECT_TRUE(hasOpenSheet(&window));
    EXPECT_FALSE(state->availability().tabsWindowInFront);

    sheet.reject();
    settle();
    EXPECT_FALSE(hasOpenSheet(&window));
    // Ending the sheet need not hand the focus back by itself, so the window is activated again
    // before the record is read.
    ASSERT_TRUE(menutest::activate(window));
    settle();
    EXPECT_TRUE(state->availability().tabsWindowInFront);
}

TEST_F(ShellMenuStateTest, WhatCountsAsASheet)
{
    QWidget window;
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_FALSE(hasOpenSheet(&window));
    EXPECT_FALSE(hasOpenSheet(nullptr));

    // A sheet window that names the window its parent only through its transient parent.
    QWidget sheet(nullptr, Qt::Sheet);
    // Asking for the window id creates the native window; before that, windowHandle() is null and
    // could not take a transient parent.
    sheet.winId();
    sheet.windowHandle()->setTransientParent(window.windowHandle());
    EXPECT_FALSE(hasOpenSheet(&window)) << "hidden";
    sheet.show();
    EXPECT_TRUE(hasOpenSheet(&window));
    // Hidden again so that it does not count in the checks below.
    sheet.hide();

    // A plain window beside it and a non-modal dialog are no sheets.
    QWidget tool(&window, Qt::Tool);
    tool.show();
    QDialog dialog(&window);
    dialog.show();
    EXPECT_FALSE(hasOpenSheet(&window));

    // A window-modal dialog opened from a widget inside the window is one.
    QWidget inner(&window);
    QDialog modal(&inner);
    // show() alone would leave the dialog non-modal, like the one above, so the modality is set
    // first.
    modal.setWindowModality(Qt::WindowModal);
    modal.show();
    EXPECT_TRUE(hasOpenSheet(&window));
}

TEST_F(ShellMenuStateTest, WithoutTabsNotificationsChangeNothing)
{
    QWidget window;
    QWidget other;
    ASSERT_TRUE(menutest::activate(window));
    ASSERT_TRUE(menutest::activate(other));
    settle();
    state->refresh();
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(state->availability(), availability(false, 0, true));
}

TEST_F(ShellMenuStateTest, DetachingPublishesTheInitialRecord)
{
    QWidget window;
    ASSERT_TRUE(menutest::activate(window));
    menutest::FakeTabs tabs;
    tabs.open(3, 2);
    state->attach(&tabs, &window);
    ASSERT_EQ(state->availability(), availability(true, 3, true));

    // The record goes from (true, 3, true) back to the initial one, and both pointers are cleared
    // with it.
    state->detach();
    EXPECT_EQ(state->availability(), availability(false, 0, true));
    EXPECT_EQ(state->tabs(), nullptr);
    EXPECT_EQ(state->window(), nullptr);

    // Tabs that go away leave the record alone.
    state->attach(&tabs, &window);
    // Cleared after attaching, so the count below covers only what follows.
    published.clear();
    {
        menutest::FakeTabs gone;
        state->attach(&gone, &window);
    }
    state->refresh();
    EXPECT_EQ(state->tabs(), nullptr);
    // The one record comes from attaching the short-lived tabs. Their destruction clears the
    // pointer without publishing, and the refresh after it finds no tabs to read.
    EXPECT_EQ(published.size(), 1u);
}
