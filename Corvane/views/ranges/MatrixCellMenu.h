#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
// clang-format on

#include "CorvaneCore/base/Uuid.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

class BlockVisibility;
class MatrixModel;

// The context menu of a grid cell as plain items, and what its commands do to the seat's
// model. A right-click on one of several selected hands acts on the selection, one on any
// other hand on that hand alone.
namespace MatrixCellMenu {

enum class Command : std::uint8_t { groupRange, addTo, adjustFrequency, remove, copyFrequency, pasteFrequency };

struct Item {
    enum class Kind : std::uint8_t { command, submenu, divider };

    Kind kind = Kind::command;
    Command command = Command::groupRange;
    QString title;
    bool destructive = false;
    bool enabled = true;
    // The group an "Add to" entry adds to.
    std::optional<Uuid> group;
    // The entries of a submenu.
    std::vector<Item> children;

    bool operator==(const Item&) const = default;
};

// The cells a group command takes: the cell alone without a selection, the whole selection
// when it holds the cell, none otherwise.
std::optional<std::set<int>> menuCells(const MatrixModel& model, int row, int col);
// At least two hands are selected and the cell is one of them.
bool actsOnSelection(const MatrixModel& model, int row, int col);

// copied: a frequency was copied in this run, which enables the Paste item.
std::vector<Item> items(const MatrixModel& model, int row, int col, bool copied);

// "Group Range": a group of the cells whose card opens, the selection cleared, and the Groups
// block unfolded while it is shown.
void groupRange(MatrixModel& model, const std::set<int>& cells, BlockVisibility& blocks);

// Runs a command of the cell's menu other than Adjust Frequency, which the grid opens itself.
void run(const Item& item, MatrixModel& model, int row, int col, BlockVisibility& blocks);

} // namespace MatrixCellMenu

} // namespace corvane
