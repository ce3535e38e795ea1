#pragma once

#include <QKeySequence>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace corvane {

// A key and its modifiers, as menus, tooltips and the shortcut list write it. The key is a
// lower-case character (shift is a modifier of its own) or one of the two arrow keys.
struct KeyboardShortcut {
    // The arrows, as the private-use characters keyboards report for them.
    static constexpr char32_t leftArrow = U'\uF702';
    static constexpr char32_t rightArrow = U'\uF703';

    char32_t key = 0;
    Qt::KeyboardModifiers modifiers;

    bool operator==(const KeyboardShortcut&) const = default;
};

// The shortcuts that in-window panels, tooltips and the shortcut list use besides the menu bar.
enum class MenuShortcut : std::uint8_t {
    saveSpot,
    saveRange,
    exportRange,
    selectAllHands,
    clearRange,
    invertRange,
    settings,
    shortcuts,
    showHome,
    previousTab,
    nextTab,
    closeTab,
};

constexpr std::array<MenuShortcut, 12> allMenuShortcuts{
    MenuShortcut::saveSpot,   MenuShortcut::saveRange,   MenuShortcut::exportRange, MenuShortcut::selectAllHands,
    MenuShortcut::clearRange, MenuShortcut::invertRange, MenuShortcut::settings,    MenuShortcut::shortcuts,
    MenuShortcut::showHome,   MenuShortcut::previousTab, MenuShortcut::nextTab,     MenuShortcut::closeTab,
};

// A key event reduced to what the shortcut test reads, so that it does not depend on the
// windowing system; from(QKeyEvent) adapts Qt's events.
struct KeyEvent {
    enum class Type : std::uint8_t { other = 0, keyDown = 10, keyUp = 11 };

    // Modifier flag bits. Caps lock, the numeric pad and the function key never take part in a match.
    static constexpr std::uint32_t capsLockFlag = 0x10000;
    static constexpr std::uint32_t shiftFlag = 0x20000;
    static constexpr std::uint32_t metaFlag = 0x40000;
    static constexpr std::uint32_t altFlag = 0x80000;
    static constexpr std::uint32_t ctrlFlag = 0x100000;
    static constexpr std::uint32_t numericPadFlag = 0x200000;
    static constexpr std::uint32_t functionFlag = 0x800000;
    static constexpr std::uint32_t shortcutFlagsMask = 0x1E0000;

    // Physical key codes: the key that types "/" on a US layout, Escape, Return, the keypad's Enter,
    // the Down and Up arrows, and a key the table does not know.
    static constexpr std::uint16_t slashKeyCode = 44;
    static constexpr std::uint16_t escapeKeyCode = 53;
    static constexpr std::uint16_t returnKeyCode = 36;
    static constexpr std::uint16_t enterKeyCode = 76;
    static constexpr std::uint16_t downArrowKeyCode = 125;
    static constexpr std::uint16_t upArrowKeyCode = 126;
    static constexpr std::uint16_t unknownKeyCode = 0xFFFF;

    Type type = Type::other;
    std::uint32_t modifierFlags = 0;
    std::optional<QString> characters;
    std::optional<QString> charactersIgnoringModifiers;
    std::uint16_t keyCode = unknownKeyCode;

    static KeyEvent from(const QKeyEvent& event);
};

KeyboardShortcut keyboardShortcut(MenuShortcut shortcut);

// "Ctrl+Alt+Meta+Shift+K": the modifiers in that order, then the key text.
QString displayText(const KeyboardShortcut& shortcut);

// The key part of the display text: "S", ",", "Left", "Right".
QString keyText(const KeyboardShortcut& shortcut);

// The same shortcut for QAction and QShortcut.
QKeySequence keySequence(const KeyboardShortcut& shortcut);

// The flag bits of the modifiers: Ctrl, Alt, Meta and Shift.
std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers);

// Whether a key-down event with exactly the shortcut's modifiers types its key.
bool matches(MenuShortcut shortcut, const KeyEvent& event);

// Ties Ctrl+/ to the physical slash key for layouts where that key types another character;
// Ctrl+/ typed as "/" is left to the menu bar. Holds for the shortcuts entry only.
bool matchesPinned(MenuShortcut shortcut, const KeyEvent& event);

} // namespace corvane
