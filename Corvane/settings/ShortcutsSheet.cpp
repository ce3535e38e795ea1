/*
 * Pairs key and gesture texts with what they do and sorts the pairs into five titled groups, which
 * columns() copies into two columns. Most command keys are asked of the menu code, so they follow
 * its bindings, while gestures and descriptions are literals that have to be edited by hand when
 * the behaviour they describe changes. Four groups are function statics, built at first use and
 * kept; the group of commands that work everywhere is built again at each call.
 */
#include "Corvane/settings/ShortcutsSheet.h"

#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/app/menu/MenuShortcut.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace corvane::ShortcutsSheet {

namespace {

// Takes the binding from the menu and formats it with displayText, the same formatter the other
// overload uses, so all menu keys on the sheet are spelled alike.
QString keys(MenuShortcut shortcut)
{
    return displayText(keyboardShortcut(shortcut));
}

QString keys(FileMenu::Item item)
{
    // A file item may have no shortcut. Its row then stays in the list with an empty key text, as
    // nothing here drops rows.
    const std::optional<KeyboardShortcut> shortcut = FileMenu::shortcut(item);
    return shortcut ? displayText(*shortcut) : QString();
}

// A tab step with the Ctrl+PgUp or Ctrl+PgDn the menu also answers to, as window managers often
// keep Ctrl+Alt and the arrows for themselves.
QString tabStepKeys(MenuShortcut shortcut, Qt::Key page)
{
    // Only the first half comes from the menu. The page key is passed in by the caller and joined
    // with Ctrl here, so a change to that second binding in the menu has to be repeated in tabs().
    // NativeText spells it the way the platform does.
    return keys(shortcut) + u" or "_s + QKeySequence(Qt::CTRL | page).toString(QKeySequence::NativeText);
}

const Group& grid()
{
    static const Group group{u"The grid"_s,
                             {
                                 {u"Click"_s, u"Put a hand in the range, or take it out"_s},
                                 {u"Drag"_s, u"Paint hands in or out; the first cell decides which"_s},
                                 {u"Ctrl-click"_s, u"This hand and every stronger one"_s},
                                 {u"Shift-click"_s, u"Select hands to change together"_s},
                                 {u"Shift-drag"_s, u"Select several at once"_s},
                                 {u"Right-click"_s, u"Set a hand’s frequency; copy or paste it"_s},
                                 {u"Click a row or column letter"_s, u"All its hands; drag for several"_s},
                                 {u"Esc"_s, u"Clear the selection"_s},
                             }};
    return group;
}

const Group& board()
{
    static const Group group{u"The board"_s,
                             {
                                 {u"Click a slot"_s, u"Pick its card"_s},
                                 {u"Point at a card, then ✕"_s, u"Take it off the board"_s},
                                 {u"Esc"_s, u"Close the picker"_s},
                             }};
    return group;
}

const Group& tabs()
{
    // The key texts are read once, on the first call. A binding that changed while the program
    // runs would not show here, though it would in everywhere().
    static const Group group{
        u"Tabs"_s,
        {
            {keys(MenuShortcut::showHome), u"Show Home"_s},
            {tabStepKeys(MenuShortcut::previousTab, Qt::Key_PageUp), u"Previous tab, Home first"_s},
            {tabStepKeys(MenuShortcut::nextTab, Qt::Key_PageDown), u"Next tab"_s},
        }};
    return group;
}

const Group& analysis()
{
    static const Group group{u"Analysis"_s,
                             {
                                 {u"Click a row"_s, u"Keep its hands; again, delete them; again, clear"_s},
                                 {u"Alt-click"_s, u"Delete at once"_s},
                                 {u"Ctrl-click"_s, u"Light several rows on the grid"_s},
                                 {u"Right-click"_s, u"Keep, Delete or Clear"_s},
                                 {u"Point at a row"_s, u"See its hands on the grid"_s},
                                 {u"Click a section’s title"_s, u"Light the whole section"_s},
                             }};
    return group;
}

Group everywhere()
{
    // Returned by value and built per call, so each opening of the sheet reads the bindings
    // afresh. The block hint comes ready-made from Blocks and does not go through keys().
    return {u"Everywhere"_s,
            {
                {keys(FileMenu::Item::newSpot), u"New spot"_s},
                {keys(FileMenu::Item::newHand), u"New hand"_s},
                {keys(FileMenu::Item::open), u"Open a spot, range or folder"_s},
                {keys(MenuShortcut::saveSpot), u"Save the spot"_s},
                {keys(MenuShortcut::saveRange), u"Save the range to the Range Library"_s},
                {keys(FileMenu::Item::importRange), u"Import a .crange file"_s},
                {keys(MenuShortcut::exportRange), u"Export a .crange file"_s},
                {keys(MenuShortcut::selectAllHands), u"Select every hand"_s},
                {keys(MenuShortcut::clearRange), u"Clear the range"_s},
                {keys(MenuShortcut::invertRange), u"Invert the range"_s},
                {Blocks::shortcutHint(), u"Show or hide a block"_s},
                {keys(MenuShortcut::settings), u"Settings"_s},
                {keys(MenuShortcut::shortcuts), u"This list"_s},
            }};
}

} // namespace

std::vector<Column> columns()
{
    // The outer braces are the columns and the inner ones the groups from top to bottom: three on
    // the left, two on the right. The groups are copied, so a caller may change its result without
    // touching the statics.
    return {{grid(), board(), tabs()}, {analysis(), everywhere()}};
}

} // namespace corvane::ShortcutsSheet
