#pragma once

#include <QString>

#include <functional>

class QMenu;

namespace corvane {

// The menu of one workspace block, as its block card hands it to the block's title row. An
// absent move action means the block cannot move that way; a block that never moves (the
// Board) has no move entries at all.
struct BlockMenu {
    QString title;
    std::function<void()> onMoveUp;
    std::function<void()> onMoveDown;
    std::function<void()> onHide;
    std::function<void()> onCustomize;
    bool movable = true;
};

// The entries of a block menu: "Move Up", "Move Down" and a divider for a movable block, then
// "Hide “<title>”", a divider, "Customize Panel…". A move entry without its action is shown
// switched off.
namespace BlockMenuItems {

void fill(QMenu& menu, const BlockMenu& blockMenu);

} // namespace BlockMenuItems

} // namespace corvane
