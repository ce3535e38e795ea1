/*
 * Checks how a key event is turned into a menu shortcut, and how a shortcut is turned into text
 * and a Qt key sequence. Two paths are covered: matches() compares modifiers and characters
 * against the table in allMenuShortcuts, while matchesPinned() looks at the physical key code and
 * covers keyboard layouts whose slash key types something else. Most events are built by hand as
 * KeyEvent values, and the last test starts from QKeyEvent and goes through KeyEvent::from()
 * first. No application object is created, since the events are passed straight to the functions
 * and not through an event loop.
 */
#include "Corvane/app/menu/MenuShortcut.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Collects every match in table order rather than stopping at the first, so two shortcuts that
// answer to the same event show up as a longer vector and fail the comparison.
std::vector<MenuShortcut> matching(const KeyEvent& event)
{
    std::vector<MenuShortcut> found;
    for (MenuShortcut shortcut : allMenuShortcuts)
        if (matches(shortcut, event))
            found.push_back(shortcut);
    return found;
}

// The key code defaults to unknownKeyCode, so a match made from such an event can rest on the
// characters and modifiers alone.
KeyEvent keyDown(std::uint32_t flags, std::optional<QString> characters, std::optional<QString> ignoringModifiers,
                 std::uint16_t keyCode = KeyEvent::unknownKeyCode)
{
    return KeyEvent{KeyEvent::Type::keyDown, flags, std::move(characters), std::move(ignoringModifiers), keyCode};
}

// Arrow keys are held as single code points, so they travel through the same character fields as
// letters do.
QString arrow(char32_t key)
{
    return QString::fromUcs4(&key, 1);
}

} // namespace

TEST(MenuShortcut, TableAndDisplayTexts)
{
    struct Case {
        MenuShortcut shortcut;
        const char* text;
    };
    const Case cases[] = {
        {MenuShortcut::saveSpot, "Ctrl+S"},          {MenuShortcut::saveRange, "Ctrl+Shift+S"},
        {MenuShortcut::exportRange, "Ctrl+Shift+E"}, {MenuShortcut::selectAllHands, "Ctrl+Shift+A"},
        {MenuShortcut::clearRange, "Ctrl+D"},        {MenuShortcut::invertRange, "Ctrl+I"},
        {MenuShortcut::settings, "Ctrl+,"},          {MenuShortcut::shortcuts, "Ctrl+/"},
        {MenuShortcut::showHome, "Ctrl+Shift+H"},    {MenuShortcut::previousTab, "Ctrl+Alt+Left"},
        {MenuShortcut::nextTab, "Ctrl+Alt+Right"},   {MenuShortcut::closeTab, "Ctrl+W"},
    };
    // This has to be an ASSERT: the loop indexes cases by a position in allMenuShortcuts and would
    // read past the array if the table were longer. A shortcut added to the table needs a row
    // above, at the same position.
    ASSERT_EQ(std::size(cases), allMenuShortcuts.size());
    for (std::size_t i = 0; i < allMenuShortcuts.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        // Pins the order of the table as well as its contents.
        EXPECT_EQ(allMenuShortcuts[i], cases[i].shortcut);
        const KeyboardShortcut shortcut = keyboardShortcut(cases[i].shortcut);
        EXPECT_EQ(displayText(shortcut), QString::fromLatin1(cases[i].text));
        // The same text Qt writes for the menu item, and the same key sequence Qt reads from it.
        EXPECT_EQ(keySequence(shortcut).toString(QKeySequence::NativeText), displayText(shortcut));
        EXPECT_EQ(keySequence(shortcut), QKeySequence::fromString(QString::fromLatin1(cases[i].text)));
        // Keys are lower case; Shift is a modifier of its own.
        EXPECT_FALSE(QString::fromUcs4(&shortcut.key, 1).front().isUpper());
    }
}

TEST(MenuShortcut, DisplayTextOfAnyShortcut)
{
    // The text lists modifiers in one fixed order, Ctrl, Alt, Meta, Shift, and shows the lower
    // case key as a capital.
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
    EXPECT_EQ(displayText({U'k', all}), u"Ctrl+Alt+Meta+Shift+K"_s);
    EXPECT_EQ(displayText({U'w', Qt::ControlModifier}), u"Ctrl+W"_s);
    // With no modifiers there is no leading "+".
    EXPECT_EQ(displayText({U'n', {}}), u"N"_s);
    EXPECT_EQ(keyText({KeyboardShortcut::leftArrow, Qt::ControlModifier}), u"Left"_s);
    EXPECT_EQ(keyText({U',', Qt::ControlModifier}), u","_s);
}

TEST(MenuShortcut, ModifierFlags)
{
    EXPECT_EQ(modifierFlags(Qt::ControlModifier), 0x100000u);
    EXPECT_EQ(modifierFlags(Qt::AltModifier), 0x80000u);
    EXPECT_EQ(modifierFlags(Qt::MetaModifier), 0x40000u);
    EXPECT_EQ(modifierFlags(Qt::ShiftModifier), 0x20000u);
    // The four bits are distinct and together make 0x1e0000, so the mask holds these modifiers and
    // nothing else.
    EXPECT_EQ(modifierFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier),
              KeyEvent::shortcutFlagsMask);
    // Qt modifiers without a shortcut flag are dropped rather than passed on. The keypad does get
    // a flag when a whole event is read, as ReadsQtKeyEvents shows.
    EXPECT_EQ(modifierFlags(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
}

TEST(MenuShortcut, MatchesKeyEvents)
{
    using S = MenuShortcut;
    constexpr auto ctrl = KeyEvent::ctrlFlag;
    struct Case {
        const char* event;
        KeyEvent key;
        std::vector<MenuShortcut> expected;
    };
    // Extra Alt or Meta rules a match out, while Caps Lock, the numeric pad and Fn do not count.
    // Letter case does not decide either: a capital S with Shift held still finds saveRange, whose
    // key is a lower case "s", and Shift is what separates it from saveSpot.
    const Case cases[] = {
        {"Ctrl+Shift with a capital S", keyDown(ctrl | KeyEvent::shiftFlag, u"S"_s, u"S"_s), {S::saveRange}},
        {"Ctrl+S with Caps Lock", keyDown(ctrl | KeyEvent::capsLockFlag, u"S"_s, u"s"_s), {S::saveSpot}},
        {"Ctrl+Alt+S", keyDown(ctrl | KeyEvent::altFlag, u"s"_s, u"s"_s), {}},
        {"Ctrl+Meta+S", keyDown(ctrl | KeyEvent::metaFlag, u"s"_s, u"s"_s), {}},
        {"key-up of Ctrl+S", KeyEvent{KeyEvent::Type::keyUp, ctrl, u"s"_s, u"s"_s, 1}, {}},
        {"Ctrl+Alt+Left",
         keyDown(ctrl | KeyEvent::altFlag, arrow(KeyboardShortcut::leftArrow), arrow(KeyboardShortcut::leftArrow)),
         {S::previousTab}},
        {"Ctrl+Alt+Right without characters",
         keyDown(ctrl | KeyEvent::altFlag, std::nullopt, arrow(KeyboardShortcut::rightArrow)),
         {S::nextTab}},
        {"Ctrl+W on the numeric pad with Fn",
         keyDown(ctrl | KeyEvent::numericPadFlag | KeyEvent::functionFlag, u"w"_s, u"w"_s),
         {S::closeTab}},
        // The characters ignoring modifiers decide when the typed ones differ.
        {"Ctrl+, typed as something else", keyDown(ctrl, u";"_s, u","_s), {S::settings}},
        {"S without Ctrl", keyDown(0, u"s"_s, u"s"_s), {}},
        {"Ctrl with no characters", keyDown(ctrl, std::nullopt, std::nullopt), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Comparing whole vectors makes an unexpected second match fail as surely as a missing
        // one.
        EXPECT_EQ(matching(c.key), c.expected);
    }
}

TEST(MenuShortcut, PinsTheShortcutListToThePhysicalSlashKey)
{
    constexpr auto ctrl = KeyEvent::ctrlFlag;
    constexpr auto slash = KeyEvent::slashKeyCode;
    // A German layout types "-" on that key; a US layout types "/", which the menu bar handles.
    EXPECT_TRUE(matchesPinned(MenuShortcut::shortcuts, keyDown(ctrl, u"-"_s, u"-"_s, slash)));
    // The pinned path gives way when the key does type "/", so one key press is not claimed by
    // both paths.
    EXPECT_FALSE(matchesPinned(MenuShortcut::shortcuts, keyDown(ctrl, u"/"_s, u"/"_s, slash)));
    // Missing characters count as "not a slash", so the physical key still decides.
    EXPECT_TRUE(matchesPinned(MenuShortcut::shortcuts, keyDown(ctrl, std::nullopt, std::nullopt, slash)));
    // The same character from another key code does not match: the position of the key matters,
    // not what it types.
    EXPECT_FALSE(matchesPinned(MenuShortcut::shortcuts, keyDown(ctrl, u"-"_s, u"-"_s, 27)));
    // Ctrl has to be the only shortcut modifier, even on the right key.
    EXPECT_FALSE(matchesPinned(MenuShortcut::shortcuts, keyDown(ctrl | KeyEvent::shiftFlag, u"_"_s, u"_"_s, slash)));
    EXPECT_FALSE(matchesPinned(MenuShortcut::shortcuts, KeyEvent{KeyEvent::Type::keyUp, ctrl, u"-"_s, u"-"_s, slash}));
    // No other shortcut has a pinned key, so an event that opens the shortcut list cannot trigger
    // a second command.
    for (MenuShortcut other : allMenuShortcuts) {
        if (other != MenuShortcut::shortcuts) {
            EXPECT_FALSE(matchesPinned(other, keyDown(ctrl, u"-"_s, u"-"_s, slash)));
        }
    }
}

TEST(MenuShortcut, ReadsQtKeyEvents)
{
    // X11 types a control character with Ctrl held; the key itself still names the S.
    const QKeyEvent ctrlShiftS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 39 + 8, 0, 0,
                               u"\x13"_s);
    const KeyEvent saveRange = KeyEvent::from(ctrlShiftS);
    EXPECT_EQ(saveRange.type, KeyEvent::Type::keyDown);
    EXPECT_EQ(saveRange.modifierFlags, KeyEvent::ctrlFlag | KeyEvent::shiftFlag);
    // The control character is dropped, not passed on as typed text.
    EXPECT_EQ(saveRange.characters, std::nullopt);
    // The letter comes from the Qt key and is lower case although Shift is held; Shift survives
    // only as a flag.
    EXPECT_EQ(saveRange.charactersIgnoringModifiers, u"s"_s);
    EXPECT_EQ(saveRange.keyCode, KeyEvent::unknownKeyCode);
    EXPECT_EQ(matching(saveRange), std::vector{MenuShortcut::saveRange});

    // The release carries the same key and modifier as a press, so only the event type keeps it
    // from matching saveSpot.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, 0, 0, 0, u"\x13"_s);
    EXPECT_TRUE(matching(KeyEvent::from(release)).empty());

    // Qt sends ShortcutOverride ahead of a key press, and it is read like one. There is no text
    // here, so the arrow has to come from the Qt key.
    const QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, 0, 0, 0);
    EXPECT_EQ(matching(KeyEvent::from(override)), std::vector{MenuShortcut::previousTab});

    const QKeyEvent keypadW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::KeypadModifier, 0, 0, 0);
    const KeyEvent closeTab = KeyEvent::from(keypadW);
    EXPECT_EQ(closeTab.modifierFlags, KeyEvent::ctrlFlag | KeyEvent::numericPadFlag);
    EXPECT_EQ(matching(closeTab), std::vector{MenuShortcut::closeTab});

    // The physical slash key (evdev 53) on a German layout, where it types "-".
    const QKeyEvent germanSlash(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier, 53 + 8, 0, 0, u"\x1f"_s);
    // X11 key codes are the evdev codes plus 8, so the scan code 61 is turned back into 53, the
    // slash key.
    const KeyEvent pinned = KeyEvent::from(germanSlash);
    EXPECT_EQ(pinned.keyCode, KeyEvent::slashKeyCode);
    EXPECT_TRUE(matchesPinned(MenuShortcut::shortcuts, pinned));
    const QKeyEvent usSlash(QEvent::KeyPress, Qt::Key_Slash, Qt::ControlModifier, 53 + 8, 0, 0, u"\x1f"_s);
    // Same scan code as above, but the Qt key now names "/", so the pinned path refuses it and the
    // table lookup below takes it.
    EXPECT_FALSE(matchesPinned(MenuShortcut::shortcuts, KeyEvent::from(usSlash)));
    EXPECT_EQ(matching(KeyEvent::from(usSlash)), std::vector{MenuShortcut::shortcuts});

    // Escape types no text, so only its key code tells it apart.
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9 + 8, 0, 0, u"\x1b"_s);
    const KeyEvent escapeKey = KeyEvent::from(escape);
    EXPECT_EQ(escapeKey.keyCode, KeyEvent::escapeKeyCode);
    EXPECT_EQ(escapeKey.characters, std::nullopt);
}
