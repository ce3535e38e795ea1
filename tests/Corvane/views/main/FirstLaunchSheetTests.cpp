/*
 * Drives the first-launch sheet through a real ContentView window and checks how the model, the
 * panel and the header move together. SetUp hands the view a FirstLaunch that starts at its
 * welcome step and takes the presenter from the view. The tests then press the sheet's buttons or
 * keys and read the result from firstLaunch (step and answer), from the presenter's anchor (panel
 * state) and from the header (gate and menu). The step runs from welcome to question to closed,
 * and the panel goes on fading for a while after the model is closed.
 */
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/FirstLaunchSheet.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

// The main window's content on a first start: the first-launch sheet is due.
class FirstLaunchSheetTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The base goes first, as it prepares what the widgets below need; TearDown undoes the two
        // in the opposite order.
        GuiTest::SetUp();
        ContentView::Services services = models.services();
        // The view gets only a pointer, so firstLaunch has to outlive content.
        services.firstLaunch = &firstLaunch;
        // Counts the requests to open the settings, so a test can tell a click that got through
        // from one that was held back.
        services.openSettings = [this] { ++settingsOpened; };
        content = std::make_unique<ContentView>(services);
        content->resize(1240, 860);
        content->tabs().setStore(models.store.get());
        content->show();
        content->activateWindow();
        // Keyboard focus is given only in an active window, and the key tests depend on it, so the
        // set-up stops here when activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
        presenter = content->firstLaunchSheet();
        ASSERT_TRUE(presenter);
    }

    void TearDown() override
    {
        // The view goes while the models and firstLaunch it points to still exist, and before the
        // base tears down.
        content.reset();
        GuiTest::TearDown();
    }

    // A click as the desktop sends it, to the window at the control's centre, so the window
    // finds the widget that takes it.
    void clickThroughWindow(QWidget* control) const
    {
        // The position is mapped from the control into the content, as the window expects its own
        // coordinates. Sending the click straight to the control would pass by anything lying over
        // it.
        QTest::mouseClick(content->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(content.get(), control->rect().center()));
    }

    // The panel items' enabled flags, as the open menu shows them.
    std::vector<bool> panelItemsEnabled() const
    {
        // One flag for each matching item in menu order, so comparing with a two-element list also
        // proves that both items are there.
        std::vector<bool> enabled;
        for (QAction* action : content->header()->panelMenu()->actions())
            if (action->text() == u"Customize Panel…"_s || action->text() == u"Reset Layout"_s)
                enabled.push_back(action->isEnabled());
        return enabled;
    }

    // Declared first because firstLaunch is built on models.defaults, and members are built in
    // this order and destroyed in reverse.
    WindowModels models;
    FirstLaunch firstLaunch{FirstLaunch::Step::welcome, *models.defaults, {}};
    std::unique_ptr<ContentView> content;
    FirstLaunchPresenter* presenter = nullptr;
    int settingsOpened = 0;
};

} // namespace

TEST_F(FirstLaunchSheetTest, ADimmedSheetThatOnlyTheModelClosesFadesOutBeforeItsClosingHookRuns)
{
    // Attached before anything closes, so that each closing signal of the test is counted.
    QSignalSpy closed(presenter, &FirstLaunchPresenter::closed);
    InWindowPanelAnchor& anchor = presenter->anchor();
    ASSERT_TRUE(anchor.isPresented());
    // Being presented holds at once, while being shown may take some turns of the event loop,
    // hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchor.panel().isShown(); }));
    EXPECT_EQ(anchor.panel().kind(), InWindowPanel::Kind::dimmedSheet);
    EXPECT_EQ(anchor.panel().label(), u"Welcome to Corvane"_s);

    // A dismissal by the window brings it back while it is owed.
    anchor.panel().dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] { return anchor.isPresented() && anchor.panel().isShown(); }));

    // Continue only moves the model on: the same sheet stays up and the panel's label changes to
    // the question without a wait.
    ASSERT_TRUE(presenter->sheet());
    QTest::mouseClick(presenter->sheet()->continueButton(), Qt::LeftButton);
    EXPECT_EQ(firstLaunch.step(), FirstLaunch::Step::question);
    EXPECT_EQ(anchor.panel().label(), u"Where did you hear about Corvane?"_s);
    EXPECT_TRUE(presenter->sheet()->answerButtons().first()->isVisible());

    // Escape goes to whichever widget has the focus, as a real key press would, and to the sheet
    // itself when none has.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : presenter->sheet();
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_EQ(firstLaunch.step(), FirstLaunch::Step::closed);
    EXPECT_EQ(firstLaunch.answered(), HeardFrom::skipped);
    // Closing also clears the stored flag that marks the sheet as pending.
    EXPECT_FALSE(models.defaults->readsAsTrue(u"firstLaunchSheetPending"_s));
    // The model is closed already, but the panel is still fading and the signal must not have come
    // yet. These two checks run before the event loop turns again, so the fade can't finish
    // between them.
    EXPECT_TRUE(anchor.panel().isFading());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(anchor.panel().isShown());
    // The duration is in seconds and qWait takes milliseconds. Waiting one more full fade would
    // reveal a second closing signal.
    QTest::qWait(int(FirstLaunchPresenter::fadeDuration * 1000));
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FirstLaunchSheetTest, TheHeadersTrailingControlsWaitUntilTheSheetIsClosed)
{
    HeaderBar& header = *content->header();
    clickThroughWindow(header.settingsButton());
    EXPECT_EQ(settingsOpened, 0);
    // The gate is a state of the header itself, so the menu items are held back as well as the
    // button.
    EXPECT_TRUE(header.isGated());
    EXPECT_EQ(panelItemsEnabled(), (std::vector<bool>{false, false}));

    ASSERT_TRUE(presenter->sheet());
    QTest::mouseClick(presenter->sheet()->continueButton(), Qt::LeftButton);
    QTest::mouseClick(presenter->sheet()->answerButtons().first(), Qt::LeftButton);
    EXPECT_EQ(firstLaunch.answered(), HeardFrom::search);
    // Read with no wait after the answer: the gate lifts with the model's closing, not at the end
    // of the fade.
    EXPECT_FALSE(header.isGated());
    clickThroughWindow(header.settingsButton());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(panelItemsEnabled(), (std::vector<bool>{true, true}));
}

TEST_F(FirstLaunchSheetTest, ContinueHasTheKeysAndTakesReturnAndThenTheFirstAnswerHasThem)
{
    InWindowPanelAnchor& anchor = presenter->anchor();
    // Focus is looked at only once the panel is shown, so a failure here ends the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anchor.panel().isShown(); }));
    FirstLaunchSheet* sheet = presenter->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == sheet->continueButton(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(firstLaunch.step(), FirstLaunch::Step::question);
    ASSERT_FALSE(sheet->answerButtons().isEmpty());
    // No wait here: the focus has to be on the first answer as soon as Return has been handled, or
    // the next Return would go elsewhere.
    EXPECT_EQ(QApplication::focusWidget(), sheet->answerButtons().first());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(firstLaunch.step(), FirstLaunch::Step::closed);
    // The first chip's answer, not a skip.
    EXPECT_NE(firstLaunch.answered(), HeardFrom::skipped);
    // An empty answer also differs from skipped, so the check above would pass without one; this
    // one demands that an answer was recorded.
    EXPECT_NE(firstLaunch.answered(), std::nullopt);
}
