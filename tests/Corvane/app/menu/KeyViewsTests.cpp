/*
 * Checks two zero-size widgets that answer a key chord before the menu bar does: one pinned to a
 * menu entry's physical key, one that closes its window on Ctrl+W. Some tests press keys in a real
 * window while a menu item holds the same shortcut, so counters show which side took the key.
 * Others build a KeyEvent by hand and pass it to performKeyEquivalent or offerKeyEquivalent, where
 * the returned bool tells whether the key was taken.
 */
#include "Corvane/app/menu/KeyViews.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// X11 and Wayland report the physical slash key as evdev 53 plus 8.
constexpr quint32 slashScanCode = 61;

class KeyViews : public GuiTest {};

// A window with a menu item for a shortcut, as the menu bar has it.
struct MenuWindow {
    explicit MenuWindow(const QKeySequence& keys)
    {
        window.setCentralWidget(new QWidget);
        action = window.menuBar()->addMenu(u"Menu"_s)->addAction(u"Item"_s);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        // The lambda keeps a pointer to this struct. The QMainWindow member rules out copies, so
        // the pointer holds until destruction.
        QObject::connect(action, &QAction::triggered, action, [this] { ++triggered; });
    }

    QMainWindow window;
    QAction* action = nullptr;
    int triggered = 0;
};

// The key code starts out unknown. A test that means a physical key sets keyCode afterwards.
KeyEvent ctrlKey(const QString& characters)
{
    return KeyEvent{KeyEvent::Type::keyDown, KeyEvent::ctrlFlag, std::nullopt, characters, KeyEvent::unknownKeyCode};
}

} // namespace

TEST_F(KeyViews, PinnedShortcutAnswersThePhysicalSlashKeyOnOtherLayouts)
{
    MenuWindow menu(keySequence(keyboardShortcut(MenuShortcut::shortcuts)));
    int shown = 0;
    auto* pinned = new PinnedKeyEquivalent(
        MenuShortcut::shortcuts, [&] { ++shown; }, menu.window.centralWidget());
    ASSERT_TRUE(menutest::activate(menu.window));

    // A layout where that key types "-": the view answers, the menu item is not involved.
    menutest::press(menu.window, Qt::Key_Minus, Qt::ControlModifier, u"-"_s, slashScanCode);
    EXPECT_EQ(shown, 1);

    // Ctrl+/ typed as "/" on the same key is left to the menu bar.
    menutest::press(menu.window, Qt::Key_Slash, Qt::ControlModifier, u"/"_s, slashScanCode);
    menutest::press(menu.window, Qt::Key_Slash, Qt::ControlModifier, u"/"_s);
    EXPECT_EQ(shown, 1);
    // One trigger for each of the two "/" presses, with and without the scan code; the "-" press
    // before them added none.
    EXPECT_EQ(menu.triggered, 2);

    // The action can be replaced; the shortcut stays.
    int replaced = 0;
    pinned->setAction([&] { ++replaced; });
    menutest::press(menu.window, Qt::Key_Minus, Qt::ControlModifier, u"-"_s, slashScanCode);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pinned->shortcut(), MenuShortcut::shortcuts);
}

TEST_F(KeyViews, PinnedViewForAnotherEntryNeverAnswers)
{
    int runs = 0;
    PinnedKeyEquivalent pinned(MenuShortcut::saveSpot, [&] { ++runs; });
    KeyEvent slashKey = ctrlKey(u"-"_s);
    slashKey.keyCode = KeyEvent::slashKeyCode;
    EXPECT_FALSE(pinned.performKeyEquivalent(slashKey));
    // Refusing means returning false without running the action, so a key meant for another entry
    // can still be offered elsewhere.
    EXPECT_FALSE(pinned.performKeyEquivalent(ctrlKey(u"s"_s)));
    EXPECT_EQ(runs, 0);
}

TEST_F(KeyViews, CtrlWClosesTheViewsWindowBeforeTheMenuSeesIt)
{
    // The item has application-wide context, so Ctrl+W could trigger it even while the other
    // window is active. A count of 0 at the end therefore shows that the view got the key first.
    MenuWindow menu(keySequence(keyboardShortcut(MenuShortcut::closeTab)));
    QWidget settings;
    auto* field = new QLineEdit(&settings);
    new ClosesWindowOnCmdW(&settings);
    menu.window.show();
    ASSERT_TRUE(menutest::activate(settings));
    field->setFocus();

    // Other keys pass on to the field.
    menutest::press(settings, Qt::Key_X, Qt::NoModifier, u"x"_s);
    EXPECT_EQ(field->text(), u"x"_s);
    EXPECT_TRUE(settings.isVisible());

    menutest::press(settings, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(settings.isVisible());
    EXPECT_EQ(menu.triggered, 0);
    EXPECT_EQ(field->text(), u"x"_s);
}

TEST_F(KeyViews, CtrlWOutsideAnyWindowPassesOn)
{
    // Without a parent there is no surrounding window to close, so even the matching key is
    // refused.
    ClosesWindowOnCmdW alone;
    EXPECT_FALSE(alone.performKeyEquivalent(ctrlKey(u"w"_s)));

    QWidget window;
    auto* inWindow = new ClosesWindowOnCmdW(&window);
    window.show();
    EXPECT_FALSE(inWindow->performKeyEquivalent(ctrlKey(u"s"_s)));
    EXPECT_TRUE(window.isVisible());
    // Only the press counts: the release of the same Ctrl+W is refused and the window stays open.
    KeyEvent up = ctrlKey(u"w"_s);
    up.type = KeyEvent::Type::keyUp;
    EXPECT_FALSE(inWindow->performKeyEquivalent(up));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KeyViews, OfferGoesInTreeOrderAndSkipsHiddenPages)
{
    QWidget root;
    auto* hiddenPage = new QWidget(&root);
    auto* shownPage = new QWidget(&root);
    std::vector<int> runs;
    new PinnedKeyEquivalent(
        MenuShortcut::shortcuts, [&] { runs.push_back(0); }, hiddenPage);
    new PinnedKeyEquivalent(
        MenuShortcut::shortcuts, [&] { runs.push_back(1); }, shownPage);
    new PinnedKeyEquivalent(
        MenuShortcut::shortcuts, [&] { runs.push_back(2); }, shownPage);
    // The root is never shown, so isVisible() is false for both pages. Only this explicit hide()
    // tells them apart.
    hiddenPage->hide();

    KeyEvent slashKey = ctrlKey(u"-"_s);
    slashKey.keyCode = KeyEvent::slashKeyCode;
    EXPECT_TRUE(offerKeyEquivalent(&root, slashKey));
    // View 0 is skipped with its page, view 1 takes the key, and view 2 is not asked once the key
    // is taken.
    EXPECT_EQ(runs, std::vector<int>{1});

    EXPECT_FALSE(offerKeyEquivalent(&root, ctrlKey(u"w"_s)));
    EXPECT_FALSE(offerKeyEquivalent(nullptr, slashKey));
}

TEST_F(KeyViews, KeyViewsTakeNoClicksAndNoFocus)
{
    QWidget window;
    window.resize(200, 100);
    auto* view = new ClosesWindowOnCmdW(&window);
    view->move(50, 50);
    window.show();
    EXPECT_TRUE(view->size().isEmpty());
    // The view sits at this very point, yet no child is found there, so a click reaches the window
    // itself.
    EXPECT_EQ(window.childAt(50, 50), nullptr);
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}
