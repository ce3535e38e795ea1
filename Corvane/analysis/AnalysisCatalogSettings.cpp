/*
 * Holds the fixed table of analysis settings and the lookups over it. The table is built once, on
 * the first call of settings(), and the key index points into it, so both hand out references
 * instead of copies. Nothing here reads a stored preference: the values are defaults, over which a
 * settings reader lays the stored and per-spot values.
 */
#include "Corvane/analysis/AnalysisCatalog.h"

namespace corvane::AnalysisCatalog {

namespace {

// Streets are written as the number of board cards: 3 for the flop, 4 for the turn, 5 for the
// river.
const std::set<int> everyStreet{3, 4, 5};

// Leaves the choice list empty. The default text should be "true" or "false", since it is compared
// with "true" and any other text counts as off.
Setting onOff(std::string_view key, std::string_view section, std::string_view title, std::string_view caption,
              std::string_view defaultRaw, std::set<int> streets = everyStreet)
{
    return Setting{key, section, title, caption, defaultRaw, {}, std::move(streets)};
}

// Each choice pairs a raw text with its label, and the default of a setting with choices is one of
// those raw texts, as "fold" is for the backdoor draws.
std::vector<Setting> buildSettings()
{
    std::vector<Setting> table{
        onOff("analysisPercentageBars", "Rows", "Percentage bars", "Off: rows show only their share and combos.",
              "true"),
        onOff("analysisBoardPlays", "Board plays", "Board plays section",
              "Hands that only play the board get their own section, and the other rows leave them out.", "true"),
        onOff("analysisPairedBreakdown", "Board plays", "Paired-board breakdown",
              "On a paired board, No Made Hands is split by kicker.", "true"),
        onOff("analysisPocketPairRow", "Pairs", "Pocket Pair (below top) row",
              "A row for pocket pairs below top pair. Off: One Pair’s rows don’t add up to it.", "false"),
        Setting{"analysisHighCardsPlacement",
                "High cards",
                "Overcards and high cards",
                std::nullopt,
                "nomade",
                {{"nomade", "In No Made Hands"}, {"sep", "Own section"}, {"made", "In Made Hands"}, {"hide", "Hide"}},
                everyStreet},
        Setting{"analysisHighCardRows",
                "High cards",
                "High-card rows",
                "Hands in these rows leave Air in Bluff Candidates. Ace high always does.",
                "A",
                {{"A", "Ace high"}, {"AK", "Ace and king high"}, {"AKQ", "Ace, king and queen high"}},
                everyStreet},
        onOff("analysisDrawHistory", "Draws", "Draw history (river)",
              "On the river, a Draw History row shows the draws that missed. Its hands count in their own "
              "rows too.",
              "false", {5}),
        Setting{"analysisBackdoorPlacement",
                "Backdoor draws",
                "Backdoor draws",
                std::nullopt,
                "fold",
                {{"fold", "In Draws"}, {"sep", "Own section"}, {"hide", "Hide"}},
                {3}},
        onOff("analysisBackdoorOnlyRow", "Backdoor draws", "Backdoor-only hands row (flop)",
              "A row for hands whose only draw is a backdoor one. They count in the backdoor rows either way.", "false",
              {3}),
    };
    return table;
}

} // namespace

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> table = buildSettings();
    return table;
}

const std::unordered_map<std::string_view, const Setting*>& settingByKey()
{
    static const auto map = [] {
        std::unordered_map<std::string_view, const Setting*> byKey;
        // The stored pointers stay valid because settings() returns its one static table; indexing
        // a local copy would leave them dangling. If two settings shared a key, emplace would keep
        // the first.
        for (const Setting& setting : settings())
            byKey.emplace(setting.key, &setting);
        return byKey;
    }();
    return map;
}

// Answers from the table's default alone, not from the user's choice. An unknown key is off, and
// so is a setting with choices, whose default is a text such as "nomade".
bool settingIsOn(std::string_view key)
{
    const auto& byKey = settingByKey();
    const auto it = byKey.find(key);
    return it != byKey.end() && it->second->defaultRaw == "true";
}

// Gives "Needs Overcards and high cards shown", built from the title so that the two can't drift
// apart. at() throws if the table no longer has the key.
const std::string& needsHighCardsText()
{
    static const std::string text =
        "Needs " + std::string(settingByKey().at("analysisHighCardsPlacement")->title) + " shown";
    return text;
}

} // namespace corvane::AnalysisCatalog
