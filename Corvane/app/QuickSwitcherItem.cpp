/*
 * Maps the kind of a chosen entry to an action and carries over its id or its text, whichever that
 * kind uses.
 */
#include "Corvane/app/QuickSwitcherItem.h"

namespace corvane {

QuickSwitcherAction QuickSwitcherAction::choosing(const QuickSwitcherItem& item, bool newTab)
{
    using Item = QuickSwitcherItem::Kind;
    switch (item.kind) {
    case Item::spot: return {newTab ? Kind::openSpotInNewTab : Kind::openSpot, item.id, {}};
    case Item::range: return {Kind::loadRange, item.id, {}};
    case Item::preset: return {Kind::loadPreset, {}, item.text};
    case Item::folder: return {Kind::showFolderOnHome, item.id, {}};
    case Item::handHistories: return {Kind::searchHome, {}, item.text};
    }
    // Reached only when kind holds a value outside its enumerators.
    return {Kind::openSpot, item.id, {}};
}

} // namespace corvane
