/*
 * Checks how UndoCenter picks the history that a menu's undo or redo acts on, and how its titles
 * and enabled state follow that choice. A focused text field's own typing comes first, then the
 * panel's history while its window is key, then the active spot's. The tests steer this through a
 * fake window system, so key window and focus are plain data rather than the desktop's state.
 * Histories are filled by a helper whose steps register their own inverse, and the results are
 * read from two integers. The last two tests send keys, first as KeyEvent values and then through
 * real widgets.
 */
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/spots/UndoCenter.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Windows whose key status and focus the test sets.
class FakeWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return key; }
    QWidget* focusWidget(const QWidget* window) const override
    {
        // A window without an entry has no focused widget, so tests need to set up only the
        // windows where focus matters.
        const auto found = focus.find(window);
        return found == focus.end() ? nullptr : found->second;
    }
    // Erasing the entry makes the next focusWidget() call for this window return null, which is
    // how a test sees that focus was dropped.
    void clearFocus(QWidget* window) override { focus.erase(window); }

    void makeKey(QWidget* window)
    {
        // The pointer is set before the signal goes out, so a listener that asks keyWindow() while
        // handling it gets the new window.
        key = window;
        emit keyWindowChanged();
    }

    QWidget* key = nullptr;
    std::map<const QWidget*, QWidget*> focus;
};

// An edit the way models make them: the inverse is registered, then the value changes.
void change(UndoManager& manager, int& value, int to, const QString& name)
{
    const int before = value;
    // The step calls change() again, so running an undo registers the step that redoes it. With
    // value 0 and to 1, the step holds before = 0; undoing it registers a step back to 1 and then
    // sets 0. The manager and the value are captured by reference and must still exist whenever a
    // step runs.
    manager.registerUndo(nullptr, [&manager, &value, before, name] { change(manager, value, before, name); });
    manager.setActionName(name);
    value = to;
}

// Ignoring the close event makes QWidget::close() fail and leaves the window open, which stands
// for a window that turns down the request to close.
class RefusesToClose final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The main window with a spot, the strength-groups panel window with its brush history, each
// with a text field.
struct Desk {
    Desk()
    {
        mainField = new QLineEdit(&main);
        panelField = new QLineEdit(&panel);
        // The spot is active and the main window key from the start, so a test begins in the
        // ordinary state and changes just what it is about.
        center.setActive(&spot);
        windows.makeKey(&main);
    }

    // Declared ahead of the center, which is constructed from it. Members are destroyed in
    // reverse, so the widgets go first, then both histories, while the center and its window
    // system still exist.
    FakeWindows windows;
    UndoCenter center{windows};
    UndoManager spot{200};
    UndoManager brush{50};
    QWidget main;
    QWidget panel;
    QLineEdit* mainField = nullptr;
    QLineEdit* panelField = nullptr;
    int board = 0;
    int strokes = 0;
};

// Builds the desk after the base class's SetUp() and destroys it before the base's TearDown(), so
// its widgets live entirely within the GUI set-up.
class UndoCenterTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        desk.emplace();
    }
    void TearDown() override
    {
        desk.reset();
        GuiTest::TearDown();
    }

    // Optional so that construction waits for SetUp() instead of happening along with the fixture
    // object.
    std::optional<Desk> desk;
};

KeyEvent plainKeyDown(std::uint32_t flags, const QString& characters)
{
    // The characters without modifiers are the lower-cased ones, so Shift or Caps Lock giving "Z"
    // still carries "z" there.
    return KeyEvent{KeyEvent::Type::keyDown, flags, characters, characters.toLower(), KeyEvent::unknownKeyCode};
}

} // namespace

TEST_F(UndoCenterTest, WithoutHistoriesNothingUndoesAndTheTitlesArePlain)
{
    FakeWindows windows;
    UndoCenter center(windows);
    // With neither an active spot nor a pane there is no target, and both calls must simply do
    // nothing.
    center.undo();
    center.redo();
    EXPECT_EQ(center.undoTitle(), u"Undo"_s);
    EXPECT_EQ(center.redoTitle(), u"Redo"_s);
    EXPECT_FALSE(center.canUndo());
    EXPECT_FALSE(center.canRedo());
    EXPECT_EQ(center.current(), nullptr);
}

TEST_F(UndoCenterTest, TheTitlesNameTheSpotsLastStep)
{
    Desk& d = *desk;
    QSignalSpy titles(&d.center, &MenuUndo::titlesChanged);
    change(d.spot, d.board, 1, u"Board Change"_s);
    EXPECT_EQ(d.center.undoTitle(), u"Undo Board Change"_s);
    EXPECT_EQ(d.center.redoTitle(), u"Redo"_s);
    EXPECT_TRUE(d.center.canUndo());
    EXPECT_FALSE(d.center.canRedo());
    // At least one signal is required; how many the center sends for one change is left open.
    EXPECT_GE(titles.count(), 1);

    d.center.undo();
    EXPECT_EQ(d.board, 0);
    EXPECT_EQ(d.center.undoTitle(), u"Undo"_s);
    // Undoing moved the name to the other title, because the step registered its inverse under the
    // same action name while it ran.
    EXPECT_EQ(d.center.redoTitle(), u"Redo Board Change"_s);
    EXPECT_FALSE(d.center.canUndo());
    EXPECT_TRUE(d.center.canRedo());

    d.center.redo();
    EXPECT_EQ(d.board, 1);
    EXPECT_EQ(d.center.undoTitle(), u"Undo Board Change"_s);

    // Home: no spot, plain titles.
    d.center.setActive(nullptr);
    EXPECT_EQ(d.center.undoTitle(), u"Undo"_s);
    EXPECT_FALSE(d.center.canUndo());
}

TEST_F(UndoCenterTest, SettingTheSameSpotAgainRefreshesNothing)
{
    Desk& d = *desk;
    // A step still being built tells no one, so only a refresh can see it.
    d.spot.beginGroup();
    // The group stays open, so the manager itself can already undo while the center still holds
    // its earlier answer.
    d.spot.registerUndo(nullptr, [] {});
    ASSERT_TRUE(d.spot.canUndo());

    // Passing the pointer that is already active must return without a refresh, so canUndo() stays
    // at its old false.
    d.center.setActive(&d.spot);
    EXPECT_FALSE(d.center.canUndo());

    // Going through null makes the second call a real change, and the refresh then finds the step
    // in the open group.
    d.center.setActive(nullptr);
    d.center.setActive(&d.spot);
    EXPECT_TRUE(d.center.canUndo());
}

TEST_F(UndoCenterTest, AClosedSpotTakesItsTitlesWithIt)
{
    // Uses its own center and a spot on the heap, because the spot has to be destroyed while the
    // center is still alive.
    FakeWindows windows;
    UndoCenter center(windows);
    auto spot = std::make_unique<UndoManager>(200);
    int board = 0;
    center.setActive(spot.get());
    change(*spot, board, 1, u"Board Change"_s);
    ASSERT_EQ(center.undoTitle(), u"Undo Board Change"_s);

    spot.reset();
    EXPECT_EQ(center.activeManager(), nullptr);
    EXPECT_EQ(center.undoTitle(), u"Undo"_s);
    EXPECT_FALSE(center.canUndo());
    // After the spot is gone this must find no target instead of reaching the destroyed manager.
    center.undo();
}

TEST_F(UndoCenterTest, ThePanelsHistoryRoutesOnlyWhileItsWindowIsKey)
{
    Desk& d = *desk;
    change(d.spot, d.board, 1, u"Board Change"_s);
    change(d.brush, d.strokes, 1, u"Paint Groups"_s);
    d.center.setPane(&d.brush, &d.panel);

    // Registered but not key: the menu undoes the spot.
    EXPECT_EQ(d.center.current(), &d.spot);
    EXPECT_EQ(d.center.undoTitle(), u"Undo Board Change"_s);
    d.center.undo();
    EXPECT_EQ(d.board, 0);
    EXPECT_EQ(d.strokes, 1);

    // The key change alone switches the titles to the strokes.
    d.windows.makeKey(&d.panel);
    EXPECT_EQ(d.center.current(), &d.brush);
    EXPECT_EQ(d.center.undoTitle(), u"Undo Paint Groups"_s);
    d.center.undo();
    EXPECT_EQ(d.strokes, 0);
    EXPECT_EQ(d.center.redoTitle(), u"Redo Paint Groups"_s);

    // The spot's redo step dates from the undo made before the panel became key; undoing a stroke
    // in between did not touch it.
    d.windows.makeKey(&d.main);
    EXPECT_EQ(d.center.redoTitle(), u"Redo Board Change"_s);

    // A manager without its window is no registration.
    d.center.setPane(&d.brush, nullptr);
    // The panel is key here, so the missing window in the registration is the one reason the spot
    // is chosen.
    d.windows.makeKey(&d.panel);
    EXPECT_EQ(d.center.current(), &d.spot);
}

TEST_F(UndoCenterTest, ClosingThePanelWindowClearsItsRegistration)
{
    Desk& d = *desk;
    change(d.spot, d.board, 1, u"Board Change"_s);
    change(d.brush, d.strokes, 1, u"Paint Groups"_s);

    RefusesToClose stubborn;
    stubborn.show();
    d.center.setPane(&d.brush, &stubborn);
    d.windows.makeKey(&stubborn);
    stubborn.close();
    // The close was refused, so the window is still there and its history must stay registered.
    // Clearing on the mere request to close would fail here.
    EXPECT_EQ(d.center.paneManager(), &d.brush);
    EXPECT_EQ(d.center.undoTitle(), u"Undo Paint Groups"_s);

    d.panel.show();
    d.center.setPane(&d.brush, &d.panel);
    d.windows.makeKey(&d.panel);
    ASSERT_EQ(d.center.undoTitle(), u"Undo Paint Groups"_s);
    d.panel.close();
    EXPECT_EQ(d.center.paneManager(), nullptr);
    EXPECT_EQ(d.center.paneWindow(), nullptr);
    // The fake still reports the panel as key; the titles return to the spot because the
    // registration is gone, not because the key window changed.
    EXPECT_EQ(d.center.undoTitle(), u"Undo Board Change"_s);
}

TEST_F(UndoCenterTest, AFocusedFieldUndoesItsTypingBeforeAnyHistory)
{
    Desk& d = *desk;
    change(d.spot, d.board, 1, u"Board Change"_s);
    // insert() leaves an undoable edit in the field, whereas setText() would clear the field's
    // undo history and leave nothing to test.
    d.mainField->insert(u"QQ+"_s);
    d.windows.focus[&d.main] = d.mainField;
    ASSERT_EQ(d.center.focusedTextView(), d.mainField);
    // Created after the typing, so the count covers just what the undo sends.
    QSignalSpy changed(d.mainField, &QLineEdit::textChanged);

    d.center.undo();
    EXPECT_EQ(d.mainField->text(), QString());
    EXPECT_EQ(d.board, 1);
    // The field said so itself, so it is not told a second time.
    EXPECT_EQ(changed.count(), 1);

    d.center.redo();
    EXPECT_EQ(d.mainField->text(), u"QQ+"_s);
    EXPECT_EQ(d.board, 1);
}

TEST_F(UndoCenterTest, AFieldWithNothingToUndoStopsThereOutsideThePanel)
{
    Desk& d = *desk;
    change(d.spot, d.board, 1, u"Board Change"_s);
    d.windows.focus[&d.main] = d.mainField;
    d.center.undo();
    // The empty, editable field is focused and takes the undo without effect, so the board keeps
    // its 1.
    EXPECT_EQ(d.board, 1);

    // A read-only field keeps no typing of its own: the spot undoes.
    d.mainField->setReadOnly(true);
    d.center.undo();
    EXPECT_EQ(d.board, 0);
}

TEST_F(UndoCenterTest, AFieldWithNothingToUndoInTheKeyPanelUndoesTheStroke)
{
    Desk& d = *desk;
    change(d.spot, d.board, 1, u"Board Change"_s);
    change(d.brush, d.strokes, 1, u"Paint Groups"_s);
    d.center.setPane(&d.brush, &d.panel);
    d.windows.makeKey(&d.panel);
    d.windows.focus[&d.panel] = d.panelField;
    // The main window's field is no concern while the panel is key.
    d.mainField->insert(u"AKs"_s);
    d.windows.focus[&d.main] = d.mainField;

    d.center.undo();
    // The focused panel field has no typing to undo, so the undo passes on to the brush history,
    // unlike in the main window.
    EXPECT_EQ(d.strokes, 0);
    EXPECT_EQ(d.board, 1);
    EXPECT_EQ(d.mainField->text(), u"AKs"_s);

    // With typing to undo, the typing goes first.
    d.panelField->insert(u"22+"_s);
    // The field can undo but has nothing to redo, so the redo falls through to the stroke and
    // strokes goes from 0 to 1. The undo that follows finds the typing and stops there.
    d.center.redo();
    EXPECT_EQ(d.strokes, 1);
    d.center.undo();
    EXPECT_EQ(d.panelField->text(), QString());
    EXPECT_EQ(d.strokes, 1);
}

TEST_F(UndoCenterTest, AStrokeEndsTheTextEditOfThePanel)
{
    Desk& d = *desk;
    // A second editor of another class, never focused, shows that the stroke clears typing
    // throughout the panel and not just in the focused field. The panel owns it.
    auto* other = new QPlainTextEdit(&d.panel);
    other->insertPlainText(u"ab"_s);
    d.panelField->insert(u"JJ"_s);
    // Position 1 lies between the two letters, so a cursor thrown to the start (0) or the end (2)
    // would be noticed.
    d.panelField->setCursorPosition(1);
    d.center.setPane(&d.brush, &d.panel);
    d.windows.focus[&d.panel] = d.panelField;

    // Another history's stroke changes nothing.
    UndoManager stranger(50);
    d.center.paneStrokeWillBegin(&stranger);
    EXPECT_EQ(d.windows.focusWidget(&d.panel), d.panelField);
    EXPECT_TRUE(d.panelField->isUndoAvailable());

    QSignalSpy changed(d.panelField, &QLineEdit::textChanged);
    d.center.paneStrokeWillBegin(&d.brush);
    EXPECT_EQ(d.windows.focusWidget(&d.panel), nullptr);
    EXPECT_FALSE(d.panelField->isUndoAvailable());
    EXPECT_FALSE(other->document()->isUndoAvailable());
    // Dropping the undo history must not show: the text and cursor stay, and no textChanged goes
    // out that could pass for an edit.
    EXPECT_EQ(d.panelField->text(), u"JJ"_s);
    EXPECT_EQ(d.panelField->cursorPosition(), 1);
    EXPECT_EQ(other->toPlainText(), u"ab"_s);
    EXPECT_EQ(changed.count(), 0);

    // Without a focused field the panel's typing is left alone.
    d.panelField->insert(u"+"_s);
    // The previous stroke already removed the panel's focus entry, so this call finds no focused
    // field and the "+" stays undoable.
    d.center.paneStrokeWillBegin(&d.brush);
    EXPECT_TRUE(d.panelField->isUndoAvailable());
}

TEST_F(UndoCenterTest, TheKeyTableTakesCtrlZAndCtrlShiftZOnly)
{
    Desk& d = *desk;
    struct Case {
        const char* what;
        KeyEvent event;
        bool taken;
        int boardAfter; // from 1, with one step to undo and none to redo
    };
    const std::uint32_t ctrl = KeyEvent::ctrlFlag;
    const std::uint32_t shift = KeyEvent::shiftFlag;
    KeyEvent keyUp = plainKeyDown(ctrl, u"z"_s);
    keyUp.type = KeyEvent::Type::keyUp;
    KeyEvent noCharacters = plainKeyDown(ctrl, u"z"_s);
    // Leaves the optional without a value, as for a key that yields no character; Ctrl alone must
    // not count as a match.
    noCharacters.charactersIgnoringModifiers.reset();
    const std::vector<Case> cases{
        {"Ctrl+Z", plainKeyDown(ctrl, u"z"_s), true, 0},
        {"Ctrl+Z with Caps Lock", plainKeyDown(ctrl | KeyEvent::capsLockFlag, u"Z"_s), true, 0},
        {"Ctrl+Z on the keypad flag", plainKeyDown(ctrl | KeyEvent::numericPadFlag, u"z"_s), true, 0},
        {"Ctrl+Shift+Z", plainKeyDown(ctrl | shift, u"Z"_s), true, 1},
        {"Alt+Ctrl+Z", plainKeyDown(ctrl | KeyEvent::altFlag, u"z"_s), false, 1},
        {"Meta+Ctrl+Z", plainKeyDown(ctrl | KeyEvent::metaFlag, u"z"_s), false, 1},
        {"Alt+Ctrl+Shift+Z", plainKeyDown(ctrl | shift | KeyEvent::altFlag, u"z"_s), false, 1},
        {"Z alone", plainKeyDown(0, u"z"_s), false, 1},
        {"Shift+Z", plainKeyDown(shift, u"Z"_s), false, 1},
        {"Ctrl+Y", plainKeyDown(ctrl, u"y"_s), false, 1},
        {"Ctrl+Z released", keyUp, false, 1},
        {"Ctrl with no character", noCharacters, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Board and history are both reset so that cases don't leak into one another. Were board
        // left at 1 by the case before, change() would capture 1 as the old value and an undo
        // could not bring back 0.
        d.board = 0;
        d.spot.removeAll();
        change(d.spot, d.board, 1, u"Board Change"_s);
        EXPECT_EQ(d.center.handleKeyEquivalent(c.event), c.taken);
        // For Ctrl+Shift+Z the key is taken yet the board stays 1, as there is no step to redo.
        EXPECT_EQ(d.board, c.boardAfter);
    }

    // Taken even when there is nothing to redo.
    EXPECT_TRUE(d.center.handleKeyEquivalent(plainKeyDown(ctrl | shift, u"Z"_s)));
}

TEST_F(UndoCenterTest, ThePanelsKeyViewTakesTheKeysBeforeItsFocusedField)
{
    Desk& d = *desk;
    QWidget& panel = d.panel;
    // Owned by the panel. It lets the mouse through and takes no focus, so it can sit in the
    // window without getting between the user and the field.
    auto* view = new UndoKeyEquivalents(d.center, &panel);
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    // The menu's item, in the other window as the menu bar has it.
    auto* menuUndo = new QAction(&d.main);
    menuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // An application-wide shortcut can also fire while the panel is active, so menuRuns staying 0
    // there proves that the view got the key first.
    menuUndo->setShortcutContext(Qt::ApplicationShortcut);
    d.main.addAction(menuUndo);
    int menuRuns = 0;
    QObject::connect(menuUndo, &QAction::triggered, [&] { ++menuRuns; });
    d.main.show();

    change(d.brush, d.strokes, 1, u"Paint Groups"_s);
    change(d.brush, d.strokes, 2, u"Paint Groups"_s);
    d.center.setPane(&d.brush, &panel);
    ASSERT_TRUE(menutest::activate(panel));
    d.panelField->setFocus();
    d.windows.makeKey(&panel);
    // Focus is set twice on purpose: setFocus() is for Qt's key delivery, this entry for the
    // center, which asks the fake.
    d.windows.focus[&panel] = d.panelField;

    // With Ctrl held, X11 types no text.
    menutest::press(panel, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    menutest::press(panel, Qt::Key_Z, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(d.strokes, 2);
    ASSERT_EQ(d.panelField->text(), QString());

    // The field has nothing to undo, so the stroke undoes; the field is left as it was.
    menutest::press(panel, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.strokes, 1);
    EXPECT_EQ(d.panelField->text(), QString());
    menutest::press(panel, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.strokes, 2);

    // Typing undoes before the strokes.
    d.panelField->insert(u"T9s"_s);
    menutest::press(panel, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.panelField->text(), QString());
    EXPECT_EQ(d.strokes, 2);
    EXPECT_EQ(menuRuns, 0);

    // Keys typed in another window are the menu's (its field would claim them for itself).
    delete std::exchange(d.mainField, nullptr);
    ASSERT_TRUE(menutest::activate(d.main));
    menutest::press(d.main, Qt::Key_Z, Qt::ControlModifier);
    // The fake still names the panel as key window, so strokes staying at 2 shows that the panel's
    // view did not act on a key sent to the main window.
    EXPECT_EQ(menuRuns, 1);
    EXPECT_EQ(d.strokes, 2);
}
