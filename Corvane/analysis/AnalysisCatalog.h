#pragma once

#include "Corvane/analysis/AnalysisRowHue.h"
#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/board/HandStats.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The vocabulary of the Analysis: every row it can show with its label and section, the
// board-only categories inside a row, each row's paired-board twin, the labels of section and
// group ids, the nine Analysis settings, and the rule that turns resolved settings into the
// rows of each section. The tables are built once, on first use, and never change; every
// function is pure and may run on any thread.
namespace corvane::AnalysisCatalog {

enum class Section : std::uint8_t { boardPlays, made, draws, backdoor, highCards, bluff, history, facet, preflop };

inline constexpr auto sectionTexts = rawValueTable<Section>("boardPlays", "made", "draws", "backdoor", "highCards",
                                                            "bluff", "history", "facet", "preflop");

constexpr std::string_view rawValue(Section section)
{
    return sectionTexts.text(section);
}
// The section whose raw value this is exactly; nothing for any other text.
constexpr std::optional<Section> sectionFromRaw(std::string_view text)
{
    return sectionTexts.find(text);
}

struct Row {
    // The category key the row counts; unique in the catalogue.
    std::string_view key;
    std::string_view label;
    Section section;
    // What the tree shows instead of the label where the parent row gives the context.
    std::optional<std::string_view> shortName;
    // Board-only categories whose combinations are inside the row as well.
    std::vector<std::string_view> boardOnly;
    // Whether the row's count less its board-only part is its count minus theirs.
    bool subtractsByField = true;
    // The paired-board twin's key; unique among rows.
    std::optional<std::string_view> rel;
    // The row's colour tier where it differs from its section's.
    std::optional<AnalysisRowHue> ownHue;
};

// Section id -> the ordered row keys of that section.
using SectionKeyMap = std::map<std::string, std::vector<std::string>, std::less<>>;

// The resolved settings that decide which rows the sections hold.
struct SectionSettings {
    // Placed board cards: 3 flop, 4 turn, 5 river.
    int street = 0;
    bool boardPlays = true;
    // The paired-board breakdown is active: rows with a twin show under the twin's key.
    bool relMode = false;
    // "nomade", "sep", "made" or "hide".
    std::string highCardsPlacement = "nomade";
    // "A", "AK" or "AKQ".
    std::string highCardRows = "A";
    // "fold", "sep" or "hide".
    std::string backdoorPlacement = "fold";
    bool backdoorOnlyRow = false;

    bool operator==(const SectionSettings&) const = default;
};

using KeyMap = std::unordered_map<std::string_view, std::string_view>;

// The 95 rows in catalogue order.
const std::vector<Row>& rows();
const std::unordered_map<std::string_view, const Row*>& rowByKey();
// Over the rows that have a twin.
const std::unordered_map<std::string_view, const Row*>& rowByRel();
const KeyMap& relByKey();
// Row key -> position in rows(), 0 to 94.
const std::unordered_map<std::string_view, int>& rowOrder();
// The ids of the Analysis sections and of the section-like nodes, with their labels.
const KeyMap& sectionLabels();
// Category keys the tree shows as group nodes without a row, with their labels.
const KeyMap& groupLabels();

// The key without an "ExBoard" ending that means nothing: the base names a row that has no
// board-only parts. Any other key comes back unchanged.
std::string canonicalKey(std::string_view key);
// The row of a key, also of its paired-board twin and of its "ExBoard" form.
const Row* row(std::string_view key);
// The row's label, else the label of a section or group id, else the key itself.
std::string label(std::string_view key);
// The key the row shows and filters under: with board plays shown, a row with board-only
// parts gets "ExBoard".
std::string displayKey(std::string_view key, bool boardPlays);
// The row's count less its board-only part; nothing where subtraction cannot give it.
std::optional<double> exBoardValue(std::string_view key, const HandStats& stats, double count);
// The key of the air row of Bluff Candidates.
std::string_view airRowKey(std::string_view placement, std::string_view highCardRows);
SectionKeyMap sectionKeyMap(const SectionSettings& settings);

// How the tree colours and names a key: the row's own tier, else its section's; the short
// name, else the label. A key without a row is drawn as no made hand, under label(key).
AnalysisRowHue hue(std::string_view key);
std::string treeName(std::string_view key);

struct Choice {
    std::string_view raw;
    std::string_view label;

    bool operator==(const Choice&) const = default;
};

struct Setting {
    // The preferences key of the app-wide value and the key of the spot's override.
    std::string_view key;
    // The heading the setting is listed under.
    std::string_view section;
    std::string_view title;
    std::optional<std::string_view> caption;
    // "true" or "false" for an on/off setting, else the raw value of one choice.
    std::string_view defaultRaw;
    // Empty for an on/off setting.
    std::vector<Choice> choices;
    // Board sizes the setting applies on.
    std::set<int> streets;

    bool isOnOff() const { return choices.empty(); }
    bool appliesToStreet(int boardSize) const { return streets.contains(boardSize); }
};

// The nine settings in table order.
const std::vector<Setting>& settings();
const std::unordered_map<std::string_view, const Setting*>& settingByKey();
// Whether the setting's default is on; false for a key that names no setting.
bool settingIsOn(std::string_view key);
// Why the high-card rows setting is disabled while high cards are hidden.
const std::string& needsHighCardsText();

} // namespace corvane::AnalysisCatalog
