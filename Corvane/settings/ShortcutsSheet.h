#pragma once

#include <QString>

#include <vector>

namespace corvane {

// The shortcuts and mouse gestures the Shortcuts sheet lists, in two columns of titled groups.
// Key texts are the menus' own ("Ctrl+Shift+S"); gestures are fixed words ("Shift-click").
namespace ShortcutsSheet {

struct Row {
    QString keys;
    QString what;
    bool operator==(const Row&) const = default;
};

struct Group {
    QString title; // as written; the sheet shows it upper-cased
    std::vector<Row> rows;
    bool operator==(const Group&) const = default;
};

using Column = std::vector<Group>;

// The grid, the board and the tabs; then Analysis and the commands that work everywhere.
std::vector<Column> columns();

} // namespace ShortcutsSheet

} // namespace corvane
