/*
 * Holds the fixed table of workspace blocks and derives the menu order, shortcuts, preference keys
 * and layout reset from it. Stored order text is read through orderedKeys(), which yields each
 * block exactly once whatever the text holds; movableKeys() and reorderedString() build on that.
 * Only resetLayout() touches the preferences.
 */
#include "Corvane/analysis/WorkspaceBlocks.h"

#include "Corvane/platform/Preferences.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::Blocks {

const QString orderKey = u"blockOrder"_s;
const QString boardKey = u"blockBoardVisible"_s;

const std::array<Entry, count>& all()
{
    // ordered() picks these rows by position, so adding or moving a row means changing its index
    // list too.
    static const std::array<Entry, count> entries{{
        {u"blockBoardVisible"_s, u"Board"_s, true, '1', false},
        {u"blockHandVisible"_s, u"Hand"_s, true, '8', false},
        {u"blockAnalysisVisible"_s, u"Analysis"_s, true, '2', false},
        {u"blockFiltersVisible"_s, u"Filters"_s, true, '3', true},
        {u"blockGroupsVisible"_s, u"Range Adjustments"_s, true, '7', true},
        {u"blockEquityVisible"_s, u"Equity"_s, true, '4', false},
        {u"blockNextCardVisible"_s, u"Next Card"_s, true, '9', false},
        {u"blockDeadVisible"_s, u"Dead Cards"_s, false, '5', false},
        {u"blockNotesVisible"_s, u"Notes"_s, true, '6', false},
    }};
    return entries;
}

const std::array<Entry, count>& ordered()
{
    static const std::array<Entry, count> entries = [] {
        const auto& table = all();
        // Table positions in the View menu's order.
        constexpr std::array<int, count> order{0, 1, 2, 3, 5, 7, 8, 4, 6};
        // Place 4 takes row 5, Equity, while row 4, Range Adjustments, goes to place 7.
        std::array<Entry, count> result;
        for (int i = 0; i < count; ++i)
            result[i] = table[order[i]];
        return result;
    }();
    return entries;
}

const Entry* entry(const QString& key)
{
    const auto& table = all();
    const auto it = std::find_if(table.begin(), table.end(), [&key](const Entry& e) { return e.key == key; });
    // The pointer leads into the static table, so callers do not own it.
    return it == table.end() ? nullptr : &*it;
}

QString foldedKey(const QString& key)
{
    static const QString visible = u"Visible"_s;
    // "blockHandVisible" becomes "blockHandFolded".
    if (key.endsWith(visible))
        return key.chopped(visible.size()) + u"Folded"_s;
    return key + u"Folded"_s;
}

KeyboardShortcut keyboardShortcut(const Entry& entry)
{
    return KeyboardShortcut{char32_t(entry.shortcut), Qt::ControlModifier};
}

QString shortcutHint()
{
    // Only the two ends are shown, so the hint is exact as long as the shortcuts are consecutive
    // digits.
    const auto [lowest, highest] = std::minmax_element(
        ordered().begin(), ordered().end(), [](const Entry& a, const Entry& b) { return a.shortcut < b.shortcut; });
    return displayText(keyboardShortcut(*lowest)) + u'\u2013' + keyText(keyboardShortcut(*highest));
}

QStringList orderedKeys(const QString& stored)
{
    QStringList keys;
    QSet<QString> seen;
    // A key repeated in the text would lay its block out twice; its first place counts.
    for (const QString& piece : stored.split(u',', Qt::SkipEmptyParts))
        if (entry(piece) && !seen.contains(piece)) {
            seen.insert(piece);
            keys << piece;
        }
    // Appending what was not seen keeps a block reachable when the stored text lacks it: empty
    // text gives the plain table order.
    for (const Entry& e : all())
        if (!seen.contains(e.key))
            keys << e.key;
    return keys;
}

QStringList movableKeys(const QString& stored)
{
    QStringList keys = orderedKeys(stored);
    // The Board key may stand anywhere in the stored text, so it is removed by value, not by
    // position.
    keys.removeAll(boardKey);
    return keys;
}

QString reorderedString(const QStringList& newOrder, const QString& stored)
{
    QStringList keys = orderedKeys(stored);
    const QSet<QString> moved(newOrder.begin(), newOrder.end());
    auto next = newOrder.begin();
    // Each place whose old key is in the moved set takes the next new key: with Hand, Analysis,
    // Filters stored and Filters, Hand as newOrder, the result begins Filters, Analysis, Hand.
    // newOrder must hold known keys without repeats, or a key could be pushed out of the text.
    for (QString& key : keys)
        if (next != newOrder.end() && moved.contains(key))
            key = *next++;
    return keys.join(u',');
}

void resetLayout(Preferences& defaults)
{
    // Visibility is written out, while the folded flag is removed, so defaultFolded is not stored
    // here.
    for (const Entry& e : all()) {
        defaults.setBoolean(e.key, e.defaultVisible);
        defaults.remove(foldedKey(e.key));
    }
    defaults.remove(orderKey);
}

} // namespace corvane::Blocks
