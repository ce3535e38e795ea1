#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
#include <Qt>
// clang-format on

#include "Corvane/analysis/AnalysisFolding.h"
#include "CorvaneCore/board/StatFilterMode.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class FilterModel;
class HighlightModel;
class Preferences;
class TourStepHook;

// What a row hands its gestures: its category key, its fold id when it has sub-rows, and the
// fold ids of it and of every parent below it, its own first, depth first.
struct AnalysisRowClick {
    std::optional<std::string> key;
    std::optional<std::string> foldID;
    std::vector<std::string> subtree;

    bool operator==(const AnalysisRowClick&) const = default;
};

// The modifiers a gesture reads when it runs: Option is Alt, Command is Ctrl; Shift and Meta
// mean nothing here.
struct AnalysisModifiers {
    bool option = false;
    bool command = false;

    static AnalysisModifiers from(Qt::KeyboardModifiers modifiers);
};

// An item of a row's context menu; a divider has no title.
struct AnalysisMenuItem {
    QString title;
    bool checkable = false;
    bool checked = false;

    bool operator==(const AnalysisMenuItem&) const = default;
};

// What the Analysis rows and section headers do with a click, a hover or the menu, over the
// active seat's filter and the spot's highlight. No gesture registers an undo step; while the
// filter is unavailable none changes a mode or a highlight, while folding still works.
namespace AnalysisGestures {

// A plain click and a header click: none → keep → delete → none.
StatFilterMode cycled(StatFilterMode mode);
// An Option-click: delete → none, anything else → delete.
StatFilterMode optionToggled(StatFilterMode mode);

// A click on a row. Command only toggles the highlight, Option with it too; otherwise the mode
// moves on, and a row that has just become kept tells a running tour.
void select(const AnalysisRowClick& click, AnalysisModifiers modifiers, FilterModel& filter, HighlightModel& highlight,
            TourStepHook* tour);
// A click on a section header's figures cycles the section's mode; modifiers mean nothing.
void cycleSection(const std::string& key, FilterModel& filter);
// The pointer entered or left a row or header with a key.
void hover(const std::string& key, bool inside, FilterModel& filter, HighlightModel& highlight);
// The pointer left the whole tree: a hovered key goes, and the highlight recomputes.
void clearHover(HighlightModel& highlight);

// "Keep", "Delete", a divider and "Clear" for a row with a key while filters can be used;
// nothing otherwise.
std::vector<AnalysisMenuItem> menu(const std::optional<std::string>& key, const FilterModel& filter);
// Choosing a menu item: a toggle turned on sets its mode, turned off or "Clear" sets none.
void chooseFromMenu(const QString& title, bool checked, const std::string& key, FilterModel& filter,
                    TourStepHook* tour);

} // namespace AnalysisGestures

// How the Analysis tree's folds answer clicks, over the stored open ids.
namespace AnalysisFolding {

std::set<std::string> removeIDs(const std::vector<std::string>& ids, std::set<std::string> open);

// A click on a row's disclosure: the row alone flips, with Option its whole subtree follows
// the row's new state. A click without a fold id changes nothing.
std::set<std::string> toggled(const AnalysisRowClick& click, AnalysisModifiers modifiers, std::set<std::string> open);
void toggleFold(const AnalysisRowClick& click, AnalysisModifiers modifiers, Preferences& defaults);

// No parent of the tree is open; ids the tree does not show do not count.
bool allClosed(const std::vector<std::string>& parents, const std::set<std::string>& open);
// The fold button: opens every parent when all are closed, else closes them; other ids stay.
std::set<std::string> toggledAll(const std::vector<std::string>& parents, std::set<std::string> open);

} // namespace AnalysisFolding

} // namespace corvane
