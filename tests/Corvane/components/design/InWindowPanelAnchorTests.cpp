/*
 * Drives a panel through its anchor, whose presented flag opens and closes it, and through the
 * values that content inside the panel can look up to close it, handle its keys or ask for field
 * focus. The fixture's sheet() attaches an anchor to a presenting widget and records the form its
 * builder makes. The tests then change the flag, press keys or hide the presenting widget, and
 * compare the flag with what the panel shows. Some effects come at once and others need settle()
 * first, and the order of the checks pins down which is which.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// A sheet's content: a heading, a name field and a button that closes the panel.
class NameForm : public QWidget {
public:
    // Built without a parent, before the panel takes it in, so nothing here may depend on the
    // panel yet.
    explicit NameForm(bool opensOnField)
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new QLabel(u"Save Spot"_s));
        name = new QLineEdit;
        column->addWidget(name);
        done = new QPushButton(u"Done"_s);
        column->addWidget(done);
        // The close value is looked up on the click, not here, because the form has no panel
        // around it while it is being constructed.
        connect(done, &QPushButton::clicked, this, [this] { InWindowPanelClose::of(this).action(); });
        if (opensOnField)
            new OpensOnFieldModifier(this);
    }

    QLineEdit* name = nullptr;
    QPushButton* done = nullptr;
};

class InWindowPanelAnchorTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::dark);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        context = new WorkspaceContext(window.get());
        // A scale other than 1 lets a test tell a value read from this context from a plain
        // default.
        context->setScale(1.5);
        presenting = new QWidget(window.get());
        presenting->setGeometry(100, 100, 300, 200);
        activate(*window);
    }
    void TearDown() override
    {
        // The window goes before the theme because the sheets were given the theme by reference.
        window.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // The builder runs when the panel is presented, not when the anchor is made, so form is only
    // valid after setPresented(true). Each run points form at the newest content.
    InWindowPanelAnchor* sheet(bool opensOnField = false)
    {
        return inWindowSheet(presenting, false, u"Save Spot"_s, *theme, [this, opensOnField] {
            form = new NameForm(opensOnField);
            return form;
        });
    }

    std::unique_ptr<Theme> theme;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    QWidget* presenting = nullptr;
    // A guarded pointer, so it turns null when the panel deletes the content and the tests can
    // check for that.
    QPointer<NameForm> form;
};

} // namespace

TEST_F(InWindowPanelAnchorTest, TheFlagShowsAndClosesThePanel)
{
    InWindowPanelAnchor* anchor = sheet();
    int changes = 0;
    // Counts both directions of the flag: presenting gives one change and closing another, hence
    // the 2 at the end. Setting the label in between must not add one.
    QObject::connect(anchor, &InWindowPanelAnchor::presentedChanged, [&](bool) { ++changes; });
    anchor->setPresented(true);
    ASSERT_TRUE(anchor->panel().isShown());
    EXPECT_EQ(anchor->panel().kind(), InWindowPanel::Kind::sheet);
    EXPECT_EQ(anchor->panel().content(), form);
    EXPECT_EQ(anchor->panel().card()->accessibleName(), u"Save Spot"_s);

    // Updating while presented keeps the same panel and content.
    const QPointer<QWidget> card = anchor->panel().card();
    anchor->setLabel(u"Rename Spot"_s);
    EXPECT_EQ(anchor->panel().card(), card);
    EXPECT_EQ(anchor->panel().content(), form);
    EXPECT_EQ(card->accessibleName(), u"Rename Spot"_s);

    anchor->setPresented(false);
    EXPECT_FALSE(anchor->panel().isShown());
    // The content may outlive the close until pending deletions have run, so form is checked only
    // after this.
    settle();
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(changes, 2);
}

TEST_F(InWindowPanelAnchorTest, TheCloseValueDismissesAndTurnsTheFlagFalse)
{
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    // click() runs the form's close action before it returns, so the flag and the panel can be
    // checked without settling.
    form->done->click();
    EXPECT_FALSE(anchor->panel().isShown());
    EXPECT_FALSE(anchor->isPresented());

    // Presenting again builds fresh content.
    const QPointer<NameForm> first = form;
    settle();
    anchor->setPresented(true);
    EXPECT_TRUE(anchor->panel().isShown());
    // By now first is null if the old form was deleted. Had the builder not run again, form would
    // be null as well and the two would compare equal.
    EXPECT_NE(form, first);
}

TEST_F(InWindowPanelAnchorTest, EscapeTurnsTheFlagFalseUnlessTheAnchorHandlesIt)
{
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_FALSE(anchor->isPresented());

    int escapes = 0;
    // With a handler set, Escape calls it and leaves the flag alone; closing is then up to the
    // handler.
    anchor->setOnEscape([&] { ++escapes; });
    anchor->setPresented(true);
    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_TRUE(anchor->isPresented());
    EXPECT_EQ(escapes, 1);
}

TEST_F(InWindowPanelAnchorTest, OpensOnItsFieldOnlyWithTheModifier)
{
    InWindowPanelAnchor* plain = sheet(false);
    plain->setPresented(true);
    EXPECT_NE(QApplication::focusWidget(), form->name);
    // Without the modifier the card itself takes the focus, so keys still reach the panel although
    // no field is active.
    EXPECT_EQ(QApplication::focusWidget(), plain->panel().card());
    plain->setPresented(false);

    InWindowPanelAnchor* named = sheet(true);
    named->setPresented(true);
    // The second builder run has replaced form, so this is the new sheet's field and not the one
    // closed above.
    EXPECT_EQ(QApplication::focusWidget(), form->name);
}

TEST_F(InWindowPanelAnchorTest, ContentReadsThePresentingViewsWorkspaceValues)
{
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(form->name), 1.5);
    // Changed while the panel is open: a copy of the values taken on presenting would still read
    // 1.5 below.
    context->setScale(1.25);
    context->setFullScreen(true);
    context->setLiveResize(true);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(form->name), 1.25);
    EXPECT_TRUE(WorkspaceContext::fullScreenOf(form->name));
    EXPECT_TRUE(WorkspaceContext::liveResizeOf(form->name));
}

TEST_F(InWindowPanelAnchorTest, OutsideAPanelTheValuesDoNothing)
{
    // A field with no panel around it, and a null widget further down, must both yield values that
    // can be called without effect.
    QLineEdit loose;
    InWindowPanelClose::of(&loose).action();
    InWindowPanelKeys::of(&loose).set([](const KeyEvent&) { return true; });
    InWindowPanelOpensOnField::of(&loose).request();
    InWindowPanelClose::of(nullptr).action();

    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    // The presenting widget owns the sheet's anchor but does not lie inside the card, so closing
    // from it must not touch the open panel.
    InWindowPanelClose::of(presenting).action();
    EXPECT_TRUE(anchor->isPresented());
    EXPECT_TRUE(anchor->panel().isShown());
}

TEST_F(InWindowPanelAnchorTest, TheKeysValueInstallsAndRemovesTheHandler)
{
    int saves = 0;
    auto* save = new QAction(window.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window->addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });

    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    int handled = 0;
    // The handler's result decides who gets the key: true consumes it, so the window's save action
    // stays untriggered and saves remains 0.
    InWindowPanelKeys::of(form->name).set([&](const KeyEvent& key) {
        handled += matches(MenuShortcut::saveSpot, key);
        return matches(MenuShortcut::saveSpot, key);
    });
    form->name->setFocus();
    pressKey(Qt::Key_S, Qt::ControlModifier, u"\x13"_s);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(saves, 0);

    // Clearing the handler lets the same key through to the window's shortcut, which also proves
    // that the action worked all along.
    InWindowPanelKeys::of(form->name).set(nullptr);
    pressKey(Qt::Key_S, Qt::ControlModifier, u"\x13"_s);
    EXPECT_EQ(saves, 1);
}

TEST_F(InWindowPanelAnchorTest, TearingTheAnchorDownClosesThePanelWithoutADismissal)
{
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    const QPointer<QWidget> card = anchor->panel().card();
    bool reported = false;
    QObject::connect(anchor, &InWindowPanelAnchor::presentedChanged, [&](bool) { reported = true; });
    // Deleting the anchor hides the card at once, while the card and its content are deleted by
    // the time settle() returns. The flag's signal must stay silent throughout.
    delete anchor;
    EXPECT_FALSE(card->isVisible());
    settle();
    EXPECT_EQ(card, nullptr);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(reported);
}

TEST_F(InWindowPanelAnchorTest, ThePresentingViewLeavingItsWindowDismissesOnTheNextTurn)
{
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    presenting->hide();
    EXPECT_FALSE(anchor->panel().isShown());
    // The panel is already gone but the flag still reads true; it follows only after settle().
    // Code that reads the flag right after hiding must expect this gap.
    EXPECT_TRUE(anchor->isPresented());
    settle();
    EXPECT_FALSE(anchor->isPresented());
}

TEST_F(InWindowPanelAnchorTest, APanelAskedForWhileHiddenWaitsForThePresentingView)
{
    presenting->hide();
    InWindowPanelAnchor* anchor = sheet();
    anchor->setPresented(true);
    // The flag may be true while nothing is shown: the request is kept, and showing the presenting
    // widget opens the panel without another call.
    EXPECT_TRUE(anchor->panel().isWaiting());
    EXPECT_FALSE(anchor->panel().isShown());
    presenting->show();
    EXPECT_TRUE(anchor->panel().isShown());
    EXPECT_TRUE(anchor->isPresented());
}

TEST_F(InWindowPanelAnchorTest, AClosingFadeKeepsTheSheetUntilItEnds)
{
    std::function<void()> finish;
    bool closed = false;
    InWindowPanel::ClosingFade fade;
    fade.onClosed = [&] { closed = true; };
    // Stands in for the animation and keeps its completion, so the test decides when the fade ends
    // and can look at the state in between.
    fade.animate = [&](double, std::function<void(double)> setOpacity, std::function<void()> completion) {
        setOpacity(0.5);
        finish = std::move(completion);
    };
    InWindowPanelAnchor* anchor = inWindowSheet(
        presenting, true, u"Welcome"_s, *theme, [] { return new NameForm(false); }, {}, fade);
    anchor->setPresented(true);
    anchor->setPresented(false);
    EXPECT_TRUE(anchor->panel().isShown());
    EXPECT_TRUE(anchor->panel().isFading());
    EXPECT_FALSE(closed);
    // Only the completion takes the panel down and reports onClosed; until then it counts as shown
    // although the flag is already false.
    finish();
    EXPECT_FALSE(anchor->panel().isShown());
    EXPECT_TRUE(closed);
}

TEST_F(InWindowPanelAnchorTest, TheSwitcherClosesOnAClickOutside)
{
    InWindowPanelAnchor* anchor =
        inWindowSwitcher(presenting, u"Quick Switcher"_s, *theme, [] { return new NameForm(false); });
    anchor->setPresented(true);
    ASSERT_NE(anchor->panel().shield(), nullptr);
    ASSERT_NE(anchor->panel().scrim(), nullptr);
    QWidget* shield = anchor->panel().shield();
    // Uses the right button, so a shield that heeds only left clicks would fail here.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), shield->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(shield, &press);
    EXPECT_FALSE(anchor->isPresented());
}
