/*
 * Holds the shortcut table and uses it in two directions: outwards as a key sequence or display
 * text, inwards by testing a key event against an entry. KeyEvent::from first reduces a Qt event
 * to flags, texts and a key code, and matches and matchesPinned read only that record. Both
 * directions share the table's lower-case characters, so an entry written in upper case would not
 * match a typed key.
 */
#include "Corvane/app/menu/MenuShortcut.h"

#include <QKeyCombination>
#include <QKeyEvent>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// X11 and Wayland report a key's evdev code plus 8; KEY_SLASH is 53.
constexpr quint32 slashScanCode = 53 + 8;

QString characterText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// For a character, U's' becomes "S", 0x53, which is Qt::Key_S; a comma has no upper case and stays
// 0x2C, Qt::Key_Comma. The arrows are mapped by hand because Qt gives them key codes outside the
// characters.
int qtKey(char32_t key)
{
    switch (key) {
    case KeyboardShortcut::leftArrow: return Qt::Key_Left;
    case KeyboardShortcut::rightArrow: return Qt::Key_Right;
    default:
        // Qt names a character key by the upper-case character.
        return int(characterText(key).toUpper().toUcs4().value(0));
    }
}

bool hasCharacters(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

bool modifiersMatch(MenuShortcut shortcut, const KeyEvent& event)
{
    // The masked flags must equal the entry's, not merely contain them; this keeps saveSpot on
    // Ctrl+S apart from saveRange on Ctrl+Shift+S.
    return (event.modifierFlags & KeyEvent::shortcutFlagsMask) == modifierFlags(keyboardShortcut(shortcut).modifiers);
}

} // namespace

KeyboardShortcut keyboardShortcut(MenuShortcut shortcut)
{
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    switch (shortcut) {
    case MenuShortcut::saveSpot: return {U's', ctrl};
    case MenuShortcut::saveRange: return {U's', ctrlShift};
    case MenuShortcut::exportRange: return {U'e', ctrlShift};
    case MenuShortcut::selectAllHands: return {U'a', ctrlShift};
    case MenuShortcut::clearRange: return {U'd', ctrl};
    // Import Range in the File menu is Ctrl+Shift+I, so only Shift separates the two; check both
    // when changing either.
    case MenuShortcut::invertRange: return {U'i', ctrl};
    case MenuShortcut::settings: return {U',', ctrl};
    case MenuShortcut::shortcuts: return {U'/', ctrl};
    case MenuShortcut::showHome: return {U'h', ctrlShift};
    case MenuShortcut::previousTab: return {KeyboardShortcut::leftArrow, ctrlAlt};
    case MenuShortcut::nextTab: return {KeyboardShortcut::rightArrow, ctrlAlt};
    case MenuShortcut::closeTab: return {U'w', ctrl};
    }
    return {};
}

QString keyText(const KeyboardShortcut& shortcut)
{
    if (shortcut.key == KeyboardShortcut::leftArrow || shortcut.key == KeyboardShortcut::rightArrow)
        return QKeySequence(qtKey(shortcut.key)).toString(QKeySequence::NativeText);
    return characterText(shortcut.key).toUpper();
}

QString displayText(const KeyboardShortcut& shortcut)
{
    // Ctrl first, as the menus write it, then Alt, Meta and Shift.
    QStringList parts;
    if (shortcut.modifiers & Qt::ControlModifier)
        parts << u"Ctrl"_s;
    if (shortcut.modifiers & Qt::AltModifier)
        parts << u"Alt"_s;
    if (shortcut.modifiers & Qt::MetaModifier)
        parts << u"Meta"_s;
    if (shortcut.modifiers & Qt::ShiftModifier)
        parts << u"Shift"_s;
    parts << keyText(shortcut);
    // For saveRange the parts are Ctrl, Shift and S, which read "Ctrl+Shift+S".
    return parts.join(u'+');
}

QKeySequence keySequence(const KeyboardShortcut& shortcut)
{
    return QKeySequence(QKeyCombination(shortcut.modifiers, Qt::Key(qtKey(shortcut.key))));
}

// Other Qt modifiers are dropped, the keypad one among them; KeyEvent::from adds that flag itself.
std::uint32_t modifierFlags(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= KeyEvent::ctrlFlag;
    if (modifiers & Qt::AltModifier)
        flags |= KeyEvent::altFlag;
    if (modifiers & Qt::MetaModifier)
        flags |= KeyEvent::metaFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= KeyEvent::shiftFlag;
    return flags;
}

KeyEvent KeyEvent::from(const QKeyEvent& event)
{
    KeyEvent key;
    switch (event.type()) {
    case QEvent::KeyPress:
    // An override counts as a key down because Qt sends it ahead of the press, and the key views
    // are offered the key at that point.
    case QEvent::ShortcutOverride: key.type = Type::keyDown; break;
    case QEvent::KeyRelease: key.type = Type::keyUp; break;
    default: break;
    }
    // The namespace is spelled out because the member of the same name hides the function here.
    key.modifierFlags = corvane::modifierFlags(event.modifiers());
    if (event.modifiers() & Qt::KeypadModifier)
        key.modifierFlags |= numericPadFlag;

    // With Ctrl held, X11 types a control character ("\x13" for Ctrl+S): that is no text.
    const QString text = event.text();
    if (!text.isEmpty() && !(text.size() == 1 && text.front().category() == QChar::Other_Control))
        key.characters = text;

    const int qtKeyCode = event.key();
    // Key codes from 0x20 up to Qt::Key_Escape stand for characters, so Qt::Key_S, 0x53, gives
    // "s". Function keys and other named keys lie above that range and, arrows left and right
    // aside, leave the field unset.
    if (qtKeyCode == Qt::Key_Left)
        key.charactersIgnoringModifiers = characterText(KeyboardShortcut::leftArrow);
    else if (qtKeyCode == Qt::Key_Right)
        key.charactersIgnoringModifiers = characterText(KeyboardShortcut::rightArrow);
    else if (qtKeyCode >= 0x20 && qtKeyCode < Qt::Key_Escape)
        key.charactersIgnoringModifiers = characterText(char32_t(qtKeyCode)).toLower();

    // The slash key is known by its place on the keyboard, whatever the layout types with it, so
    // it is tested before the keys that go by Qt's code.
    if (event.nativeScanCode() == slashScanCode)
        key.keyCode = slashKeyCode;
    else if (qtKeyCode == Qt::Key_Escape)
        key.keyCode = escapeKeyCode;
    else if (qtKeyCode == Qt::Key_Return)
        key.keyCode = returnKeyCode;
    else if (qtKeyCode == Qt::Key_Enter)
        key.keyCode = enterKeyCode;
    else if (qtKeyCode == Qt::Key_Down)
        key.keyCode = downArrowKeyCode;
    else if (qtKeyCode == Qt::Key_Up)
        key.keyCode = upArrowKeyCode;
    return key;
}

bool matches(MenuShortcut shortcut, const KeyEvent& event)
{
    if (event.type != KeyEvent::Type::keyDown || !modifiersMatch(shortcut, event))
        return false;
    // The typed text is tried first, then the key without its modifiers. When Ctrl+S arrives as a
    // control character, from leaves the text unset and the second test finds "s".
    const QString key = characterText(keyboardShortcut(shortcut).key);
    if (hasCharacters(event.characters) && event.characters->toLower() == key)
        return true;
    return hasCharacters(event.charactersIgnoringModifiers) && event.charactersIgnoringModifiers->toLower() == key;
}

bool matchesPinned(MenuShortcut shortcut, const KeyEvent& event)
{
    if (event.type != KeyEvent::Type::keyDown || shortcut != MenuShortcut::shortcuts ||
        event.keyCode != KeyEvent::slashKeyCode || !modifiersMatch(shortcut, event))
        return false;
    // With no character known, the position alone decides. Where the key gives "-", Ctrl with it
    // matches; where it gives "/", the answer is false and the ordinary shortcut applies.
    if (!hasCharacters(event.charactersIgnoringModifiers))
        return true;
    return *event.charactersIgnoringModifiers != u"/"_s;
}

} // namespace corvane
