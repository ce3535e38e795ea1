#pragma once

#include "Corvane/app/QuickSwitcherItem.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/preflop/SavedRange.h"

#include <QMetaObject>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

class RangeLibrary;

// The rows of the quick switcher, grouped as it lists them, and the small texts they show.
namespace QuickSwitcher {

using Item = QuickSwitcherItem;
using Action = QuickSwitcherAction;
using Grid = std::vector<std::vector<double>>;

// In the order the groups are listed.
enum class Section : std::uint8_t { recentSpots, spots, ranges, folders, handHistories };

// One row, known by its item. Names and details are plain text.
struct Row {
    Item item;
    QString name;
    QString detail;
    // A spot's stored board slots; empty for every other row.
    std::vector<std::string> boardSlots;
    // The 13x13 cell weights of a range or preset row.
    std::optional<Grid> weights;

    bool operator==(const Row&) const = default;
};

struct Group {
    Section section = Section::recentSpots;
    std::vector<Row> rows;

    bool operator==(const Group&) const = default;
};

struct List {
    std::vector<Group> groups;
    std::optional<QString> noMatchLine;

    // The rows of every group, group after group: what the lit index counts in.
    std::vector<Row> rows() const;
    std::size_t rowCount() const;
    // The row at that index of rows(), without copying; none past the end.
    const Row* row(std::size_t index) const;

    bool operator==(const List&) const = default;
};

struct Run {
    QString text;
    bool bold = false;

    bool operator==(const Run&) const = default;
};

// The name cut at each occurrence of the text, the occurrences bold: a literal search that
// ignores letter case only (no locale, no folding of accents). Without a text, one plain run.
std::vector<Run> runs(QStringView name, const std::optional<QString>& text);

// "Search 12,000 hands for “btn”"; query: trimmed of spaces and tabs.
QString handHistoriesTitle(std::int64_t count, QStringView query);

// The built-in presets the switcher lists and loads: the open raises, then the defence ranges.
std::vector<SavedRange> builtInPresets();

} // namespace QuickSwitcher

// The saved ranges as the switcher reads them. The list is built again on every keystroke, so
// each range's grid and detail are made once, when its row is first shown, and kept until the
// library announces a change. GUI thread only; the library must outlive it.
class QuickSwitcherRanges final {
public:
    struct Facts {
        QuickSwitcher::Grid weights;
        QString detail;
    };

    explicit QuickSwitcherRanges(const RangeLibrary& library);
    ~QuickSwitcherRanges();
    QuickSwitcherRanges(const QuickSwitcherRanges&) = delete;
    QuickSwitcherRanges& operator=(const QuickSwitcherRanges&) = delete;

    // The saved ranges by id and name in the library's order, for the Home search, which reads
    // only names: their weights are left empty.
    std::vector<SavedRange> searched() const;
    // The grid and detail of the saved range with that id; none when the library no longer
    // holds it.
    const Facts* facts(const Uuid& id);

private:
    const RangeLibrary& mLibrary;
    QMetaObject::Connection mChanged;
    std::unordered_map<Uuid, Facts> mFacts;
};

} // namespace corvane
