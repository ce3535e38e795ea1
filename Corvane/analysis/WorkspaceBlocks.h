#pragma once

#include "Corvane/app/menu/MenuShortcut.h"

#include <QString>
#include <QStringList>

#include <array>

namespace corvane {

class Preferences;

// The nine blocks of the spot workspace with their defaults and View-menu shortcuts, and the
// rules for the stored block order and for resetting the layout. The settings are app-wide.
namespace Blocks {

struct Entry {
    // Also the preference that holds the block's visible flag.
    QString key;
    // The name in menus and in the Customize Panel sheet.
    QString title;
    bool defaultVisible = true;
    // With Ctrl, toggles the block from the View menu.
    char shortcut = 0;
    bool defaultFolded = false;

    bool operator==(const Entry&) const = default;
};

inline constexpr int count = 9;

// The preference that holds the user's block order, keys joined with ",".
extern const QString orderKey;
// The Board block, which the workspace lays out first and which never moves.
extern const QString boardKey;

// Board, Hand, Analysis, Filters, Range Adjustments, Equity, Next Card, Dead Cards, Notes.
const std::array<Entry, count>& all();
// The View menu's order: Board, Hand, Analysis, Filters, Equity, Dead Cards, Notes, Range
// Adjustments, Next Card.
const std::array<Entry, count>& ordered();

// The entry with this key; null for any other text.
const Entry* entry(const QString& key);

// The preference of a block's folded flag: the key with its ending "Visible" made "Folded",
// or "Folded" appended to a key without that ending.
QString foldedKey(const QString& key);

KeyboardShortcut keyboardShortcut(const Entry& entry);
// The range of the blocks' shortcuts, as the shortcut list shows it: "Ctrl+1–9".
QString shortcutHint();

// The block keys in the stored order, then those the text lacks in table order. Pieces that
// are no block key, empty pieces and repeats are skipped.
QStringList orderedKeys(const QString& stored);
// The same without the Board block.
QStringList movableKeys(const QString& stored);
// The order text to store after some keys (the movable ones, after a move) took the order
// newOrder: their places in the full order are filled from newOrder in turn, every other
// key keeps its place.
QString reorderedString(const QStringList& newOrder, const QString& stored);

// Reset Layout: every block's default visibility, no folded flag and no stored order.
void resetLayout(Preferences& defaults);

} // namespace Blocks

} // namespace corvane
