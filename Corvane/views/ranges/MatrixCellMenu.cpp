/*
 * Builds a grid cell's menu as plain data and later carries out the picked item. Both steps work
 * out their target from the model's current selection and the clicked cell, not from anything
 * stored in the item, so the selection must stay the same between them for a title such as
 * "Remove" with a hand count to match its effect.
 */
#include "Corvane/views/ranges/MatrixCellMenu.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/MatrixModel.h"

using namespace Qt::StringLiterals;

namespace corvane::MatrixCellMenu {

namespace {

const QString groupsBlockKey = u"blockGroupsVisible"_s;

Item command(Command which, QString title, bool destructive = false, bool enabled = true)
{
    Item item;
    item.command = which;
    item.title = std::move(title);
    item.destructive = destructive;
    item.enabled = enabled;
    return item;
}

Item divider()
{
    Item item;
    item.kind = Item::Kind::divider;
    return item;
}

} // namespace

// Without a selection the clicked cell stands alone; a click inside the selection takes all of it.
// A click outside an existing selection gives nullopt, which drops the group commands from the
// menu.
std::optional<std::set<int>> menuCells(const MatrixModel& model, int row, int col)
{
    const std::set<int>& selected = model.selectedCells();
    const int index = row * GRID_SIZE + col;
    if (selected.empty())
        return std::set<int>{index};
    if (selected.contains(index))
        return selected;
    return std::nullopt;
}

// A selection of one counts as a plain cell, so titles carry a count from two hands on.
bool actsOnSelection(const MatrixModel& model, int row, int col)
{
    const std::set<int>& selected = model.selectedCells();
    return selected.size() >= 2 && selected.contains(row * GRID_SIZE + col);
}

std::vector<Item> items(const MatrixModel& model, int row, int col, bool copied)
{
    std::vector<Item> menu;
    if (menuCells(model, row, col)) {
        menu.push_back(command(Command::groupRange, u"Group Range"_s));
        if (!model.groups().empty()) {
            Item addTo = command(Command::addTo, u"Add to"_s);
            addTo.kind = Item::Kind::submenu;
            for (const RangeGroup& group : model.groups()) {
                // The entries share one command and differ only by group id, which run needs to
                // pick the target.
                Item entry = command(Command::addTo, group.name);
                entry.group = group.id;
                addTo.children.push_back(std::move(entry));
            }
            menu.push_back(std::move(addTo));
        }
        menu.push_back(divider());
    }
    if (actsOnSelection(model, row, col)) {
        const QString hands = pluralized(u"hand", std::int64_t(model.selectedCells().size()));
        menu.push_back(command(Command::adjustFrequency, u"Adjust Frequency ("_s + hands + u")\u2026"_s));
        menu.push_back(command(Command::remove, u"Remove "_s + hands, true));
        menu.push_back(divider());
        menu.push_back(command(Command::copyFrequency, u"Copy Frequency"_s));
        // Without a copied frequency the entry stays in the menu but is disabled.
        menu.push_back(command(Command::pasteFrequency, u"Paste Frequency ("_s + hands + u')', false, copied));
    } else {
        menu.push_back(command(Command::adjustFrequency, u"Adjust Frequency\u2026"_s));
        menu.push_back(command(Command::remove, u"Remove"_s, true));
        menu.push_back(divider());
        menu.push_back(command(Command::copyFrequency, u"Copy Frequency"_s));
        menu.push_back(command(Command::pasteFrequency, u"Paste Frequency"_s, false, copied));
    }
    return menu;
}

void groupRange(MatrixModel& model, const std::set<int>& cells, BlockVisibility& blocks)
{
    // The group is kept by value, so its id stays usable whatever the later calls do to the model.
    const RangeGroup group = model.createGroup(cells);
    model.clearSelection();
    model.setOpenGroup(group.id);
    // Unfolds the block only if it is visible; a hidden block stays hidden and its fold state is
    // left alone.
    if (blocks.isVisible(groupsBlockKey))
        blocks.setFolded(groupsBlockKey, false);
}

void run(const Item& item, MatrixModel& model, int row, int col, BlockVisibility& blocks)
{
    const bool onSelection = actsOnSelection(model, row, col);
    switch (item.command) {
    case Command::groupRange:
        if (const std::optional<std::set<int>> cells = menuCells(model, row, col))
            groupRange(model, *cells, blocks);
        return;
    case Command::addTo:
        // menuCells returns a copy of the selection, so clearing it afterwards does not touch
        // these cells.
        if (const std::optional<std::set<int>> cells = menuCells(model, row, col); cells && item.group) {
            model.addCells(*cells, *item.group);
            model.clearSelection();
        }
        return;
    // Changes nothing here: this command needs a value that run is not given.
    case Command::adjustFrequency: return;
    case Command::remove:
        if (onSelection) {
            // The model's lock check refuses the locked hands; the selection goes either way.
            model.paintSelection(model.selectedCellList(), false);
            model.clearSelection();
        } else {
            model.removeCell(row, col);
        }
        return;
    case Command::copyFrequency: model.copyFrequency(row, col); return;
    case Command::pasteFrequency:
        if (onSelection) {
            model.pasteFrequency(model.selectedCellList());
        } else {
            const MatrixModel::Cell cell{row, col};
            // Passes the local cell as a list of one, so a single cell and a selection go through
            // the same model call.
            model.pasteFrequency({&cell, 1});
        }
        return;
    }
}

} // namespace corvane::MatrixCellMenu
