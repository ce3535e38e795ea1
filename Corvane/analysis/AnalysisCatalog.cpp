/*
 * Keeps one fixed table of analysis rows and answers from it what a category key means: its row,
 * label, colour tier, tree name and count without the board's own part. A row can be reached by
 * its catalogue key, by its paired-board twin's key, or by its key with a board-excluded ending.
 * The functions label, hue and treeName go through row, which normalises the key and tries those
 * forms in turn, while displayKey and exBoardValue know the catalogue key alone. The row maps are
 * derived from rows() on first use, and sectionKeyMap uses the same helpers to turn settings into
 * ordered key lists.
 */
#include "Corvane/analysis/AnalysisCatalog.h"

#include <array>
#include <utility>

namespace corvane::AnalysisCatalog {

namespace {

// The ending that displayKey adds and exBoardBase takes off. Both use this one constant, so the
// two directions cannot drift apart.
constexpr std::string_view exBoard = "ExBoard";

using Tier = AnalysisRowHue::Tier;

// The base of the other builders. The values are positional and must follow the field order of
// Row: short name, board-only parts, subtractsByField, twin, own hue. The key and label are kept
// as views, so they must be literals or other text that lasts for the whole run.
Row plain(std::string_view key, std::string_view label, Section section)
{
    return Row{key, label, section, std::nullopt, {}, true, std::nullopt, std::nullopt};
}

// Such a row is put in the made section. Its non-empty boardOnly list is also what makes
// displayKey, canonicalView and row accept the "ExBoard" form of the key, even when
// subtractsByField is false.
Row withBoardOnly(std::string_view key, std::string_view label, std::vector<std::string_view> boardOnly,
                  bool subtractsByField = true)
{
    Row row = plain(key, label, Section::made);
    row.boardOnly = std::move(boardOnly);
    row.subtractsByField = subtractsByField;
    return row;
}

// Wraps the result of another builder, so a row can have both board-only parts and its own tier.
// Without it a made row would take made3 from its section, and a preflop row noMade.
Row withHue(Row row, Tier tier)
{
    row.ownHue = AnalysisRowHue(tier);
    return row;
}

// For draws nested under a parent that already names the draw: "OESD + Nut FD" is just "Nut" in
// treeName, while label still gives the full text.
Row withShort(std::string_view key, std::string_view label, std::string_view shortName)
{
    Row row = plain(key, label, Section::draws);
    row.shortName = shortName;
    return row;
}

// The twin key becomes an entry of both relByKey and rowByRel, so it must differ from every other
// twin key; emplace would keep only the first of two equal ones.
Row withRel(std::string_view key, std::string_view label, Section section, std::string_view rel)
{
    Row row = plain(key, label, section);
    row.rel = rel;
    return row;
}

// The order of this list is the catalogue order that rowOrder numbers. Keys must be unique, but
// labels need not be: three rows are labelled "Air" and two "High Cards", so a row cannot be
// identified by its label.
std::vector<Row> buildRows()
{
    using enum Section;
    return {
        plain("boardOnlyStraightFlush", "Straight Flush (board)", boardPlays),
        plain("boardOnlyQuads", "Quads (board)", boardPlays),
        plain("boardOnlyFullHouse", "Full House (board)", boardPlays),
        plain("boardOnlyFlush", "Flush (board)", boardPlays),
        plain("boardOnlyStraight", "Straight (board)", boardPlays),
        plain("boardOnlyTrips", "Trips (board)", boardPlays),
        plain("boardOnlyTwoPair", "Two Pair (board)", boardPlays),
        plain("boardOnlyOnePair", "One Pair (board)", boardPlays),
        plain("boardOnlyStraightDraw", "Straight draw (board)", boardPlays),
        plain("boardOnlyFlushDraw", "Flush draw (board)", boardPlays),

        withBoardOnly("quadsOrBetter", "Quads or Better", {"boardOnlyQuads", "boardOnlyStraightFlush"}),
        // The board's straight flush need not be a royal one, nor one below it, so
        // subtracting it would take away hands these rows never held.
        withBoardOnly("royalFlush", "Royal Flush", {"boardOnlyStraightFlush"}, false),
        withBoardOnly("sfNonRoyal", "Straight Flush", {"boardOnlyStraightFlush"}, false),
        withBoardOnly("quads", "Quads", {"boardOnlyQuads"}),
        withBoardOnly("fullHouse", "Full House", {"boardOnlyFullHouse"}),
        withBoardOnly("flush", "Flush", {"boardOnlyFlush"}),
        plain("nutFlush", "Nut Flush", made),
        withBoardOnly("nonNutFlush", "Non-nut Flush", {"boardOnlyFlush"}),
        withBoardOnly("straight", "Straight", {"boardOnlyStraight"}),
        // Likewise the board's straight may be the nut one or not.
        withBoardOnly("nutStraight", "Nut Straight", {"boardOnlyStraight"}, false),
        withBoardOnly("nonNutStraight", "Non-nut Straight", {"boardOnlyStraight"}, false),
        withBoardOnly("setTrips", "Three of a Kind", {"boardOnlyTrips"}),
        plain("set", "Set", made),
        withBoardOnly("trips", "Trips", {"boardOnlyTrips"}),
        withHue(withBoardOnly("twoPair", "Two Pair", {"boardOnlyTwoPair"}), Tier::made2),
        withHue(plain("topTwoPair", "Top Two", made), Tier::made2),
        withHue(plain("topBottomPair", "Top + Bottom", made), Tier::made2),
        withHue(withBoardOnly("bottomTwoPair", "Bottom Two", {"boardOnlyTwoPair"}), Tier::made2),
        withHue(withBoardOnly("onePair", "One Pair", {"boardOnlyOnePair"}), Tier::made1),
        withHue(plain("overpair", "Overpair", made), Tier::made1),
        withHue(plain("topPair", "Top Pair", made), Tier::made1),
        withHue(plain("middlePair", "Middle Pair", made), Tier::made1),
        withHue(plain("bottomPair", "Bottom Pair", made), Tier::made1),
        withHue(plain("pocketPair", "Pocket Pair (below top)", made), Tier::made1),

        plain("comboDraw", "Combo Draw", draws),
        plain("comboOESDFD", "OESD + FD", draws),
        withShort("comboOESDNutFD", "OESD + Nut FD", "Nut"),
        withShort("comboOESDNonNutFD", "OESD + Non-nut FD", "Non-nut"),
        plain("comboDGFD", "Double Gutshot + FD", draws),
        withShort("comboDoubleGutshotNutFD", "DG + Nut FD", "Nut"),
        withShort("comboDoubleGutshotNonNutFD", "DG + Non-nut FD", "Non-nut"),
        plain("comboGutshotFD", "Gutshot + FD", draws),
        withShort("comboGutshotNutFD", "Gutshot + Nut FD", "Nut"),
        withShort("comboGutshotNonNutFD", "Gutshot + Non-nut FD", "Non-nut"),
        plain("flushDraw", "Flush Draws", draws),
        plain("nutFlushDraw", "Nut FD", draws),
        plain("nonNutFlushDraw", "Non-nut FD", draws),
        plain("straightDraws", "Straight Draws", draws),
        plain("oesd", "OESD", draws),
        plain("doubleGutshot", "Double Gutshot", draws),
        plain("gutshotSingle", "Gutshot", draws),

        plain("backdoorFlushDraw", "Backdoor FD", backdoor),
        plain("backdoorStraightDraw", "Backdoor Straight Draw", backdoor),

        withRel("hcTiersAK", "High Cards", highCards, "relHcTiersAK"),
        withRel("hcTiersAKQ", "High Cards", highCards, "relHcTiersAKQ"),
        withRel("aceHigh", "Ace High", highCards, "relAceHigh"),
        withRel("kingHigh", "King High", highCards, "relKingHigh"),
        withRel("queenHigh", "Queen High", highCards, "relQueenHigh"),
        withRel("overcardsAny", "Overcards", highCards, "relOvercardsAny"),
        withRel("overcards", "Two Overcards", highCards, "relTwoOvercards"),
        withRel("oneOvercard", "One Overcard", highCards, "relOneOvercard"),

        withRel("backdoorOnlyDraw", "Backdoor-only Draw", bluff, "relBackdoorOnlyDraw"),
        withRel("straightAndFlushBlockers", "Straight & Flush Blockers", bluff, "relStraightAndFlushBlockers"),
        withRel("flushBlockers", "Flush Blockers", bluff, "relFlushBlockers"),
        withRel("straightBlockers", "Straight Blockers", bluff, "relStraightBlockers"),
        withRel("noShowdownNoDraw", "Air", bluff, "relNoShowdownNoDraw"),
        withRel("airExK", "Air", bluff, "relAirExK"),
        withRel("airExKQ", "Air", bluff, "relAirExKQ"),

        withRel("drawHistory", "Draw History", history, "relDrawHistory"),
        withRel("bustedFlushDraw", "Busted Flush Draw", history, "relBustedFlushDraw"),
        withRel("bustedOESD", "Busted OESD", history, "relBustedOESD"),
        withRel("bustedBackdoorFD", "Busted Backdoor FD", history, "relBustedBackdoorFD"),
        withRel("bustedDoubleGutshot", "Busted Double Gutshot", history, "relBustedDoubleGutshot"),
        withRel("bustedGutshot", "Busted Gutshot", history, "relBustedGutshot"),

        plain("facet.flushBlockers", "Flush blocker", facet),
        plain("facet.straightBlockers", "Straight blocker", facet),

        withHue(plain("pfPocketPairs", "Pocket Pairs", preflop), Tier::made1),
        withHue(plain("pfPremiumPairs", "Premium Pairs (QQ+)", preflop), Tier::made1),
        withHue(plain("pfMiddlePairs", "Middle Pairs (77–JJ)", preflop), Tier::made1),
        withHue(plain("pfLowPairs", "Low Pairs (22–66)", preflop), Tier::made1),
        plain("pfBroadway", "Broadway", preflop),
        plain("pfSuitedBroadway", "Suited Broadway", preflop),
        plain("pfOffsuitBroadway", "Offsuit Broadway", preflop),
        plain("pfAx", "Ax", preflop),
        plain("pfSuitedAces", "Suited Aces", preflop),
        plain("pfSuitedAcePremium", "Premium Aces (AKs–ATs)", preflop),
        plain("pfSuitedAceMiddle", "Middle Aces (A9s–A6s)", preflop),
        plain("pfSuitedAceWheel", "Wheel Aces (A5s–A2s)", preflop),
        plain("pfOffsuitAces", "Offsuit Aces", preflop),
        plain("pfOffsuitAcePremium", "Premium Aces (AKo–ATo)", preflop),
        plain("pfOffsuitAceMiddle", "Middle Aces (A9o–A6o)", preflop),
        plain("pfOffsuitAceWheel", "Wheel Aces (A5o–A2o)", preflop),
        plain("pfConnectors", "Connectors", preflop),
        plain("pfSuitedConnectors", "Suited Connectors", preflop),
        plain("pfOffsuitConnectors", "Offsuit Connectors", preflop),
    };
}

// The HandStats fields a board-only key names; any other key subtracts nothing.
constexpr std::array<std::pair<std::string_view, double HandStats::*>, 8> boardOnlyFields{{
    {"boardOnlyOnePair", &HandStats::boardOnlyOnePair},
    {"boardOnlyTwoPair", &HandStats::boardOnlyTwoPair},
    {"boardOnlyTrips", &HandStats::boardOnlyTrips},
    {"boardOnlyStraight", &HandStats::boardOnlyStraight},
    {"boardOnlyFlush", &HandStats::boardOnlyFlush},
    {"boardOnlyFullHouse", &HandStats::boardOnlyFullHouse},
    {"boardOnlyQuads", &HandStats::boardOnlyQuads},
    {"boardOnlyStraightFlush", &HandStats::boardOnlyStraightFlush},
}};

// A key missing from boardOnlyFields counts as 0, without any error. A new board-only category
// therefore needs an entry there before a row that lists it can have it subtracted.
double boardOnlyCount(const HandStats& stats, std::string_view key)
{
    for (const auto& [name, member] : boardOnlyFields)
        if (name == key)
            return stats.*member;
    return 0;
}

// The key less its "ExBoard" ending when it has one.
std::optional<std::string_view> exBoardBase(std::string_view key)
{
    if (!key.ends_with(exBoard))
        return std::nullopt;
    // For "flushExBoard" this takes 12 - 7 = 5 characters and gives "flush". The result is a view
    // into the caller's text and copies nothing.
    return key.substr(0, key.size() - exBoard.size());
}

// Finds catalogue keys only, neither twins nor "ExBoard" forms. The canonicalising step relies on
// this lookup rather than on row, which itself canonicalises first and would recurse.
const Row* plainRow(std::string_view key)
{
    const auto& byKey = rowByKey();
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}

// An absent key gives nothing instead of an empty text, so callers can fall through to their next
// table.
std::optional<std::string_view> lookUp(const KeyMap& map, std::string_view key)
{
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

// "nutFlushExBoard" becomes "nutFlush", because that row has no board-only parts. "flushExBoard"
// stays whole, since there the ending does change the count, and so does a key whose base names no
// row. The result views the argument's characters and must not outlive them.
std::string_view canonicalView(std::string_view key)
{
    if (const auto base = exBoardBase(key))
        if (const Row* row = plainRow(*base); row && row->boardOnly.empty())
            return *base;
    return key;
}

// In twin mode "aceHigh" becomes "relAceHigh". A key without a twin keeps its own name, so callers
// need not check first.
std::string relOf(std::string_view key, bool relMode)
{
    if (relMode)
        if (const auto rel = lookUp(relByKey(), key))
            return std::string(*rel);
    return std::string(key);
}

} // namespace

// The maps hold pointers to these elements. They stay valid because the vector is const and is
// never resized after it is built.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = buildRows();
    return table;
}

// Calling rows() inside the initialiser makes sure the table exists before the map that points
// into it, and is destroyed after it.
const std::unordered_map<std::string_view, const Row*>& rowByKey()
{
    static const auto map = [] {
        std::unordered_map<std::string_view, const Row*> byKey;
        for (const Row& row : rows())
            byKey.emplace(row.key, &row);
        return byKey;
    }();
    return map;
}

// Rows without a twin are skipped, so a failed search here says nothing about whether the key is a
// catalogue key.
const std::unordered_map<std::string_view, const Row*>& rowByRel()
{
    static const auto map = [] {
        std::unordered_map<std::string_view, const Row*> byRel;
        for (const Row& row : rows())
            if (row.rel)
                byRel.emplace(*row.rel, &row);
        return byRel;
    }();
    return map;
}

const KeyMap& relByKey()
{
    static const auto map = [] {
        KeyMap byKey;
        for (const Row& row : rows())
            if (row.rel)
                byKey.emplace(row.key, *row.rel);
        return byKey;
    }();
    return map;
}

const std::unordered_map<std::string_view, int>& rowOrder()
{
    static const auto map = [] {
        std::unordered_map<std::string_view, int> order;
        // The size is read before the insertion, so the first row gets 0 and "quadsOrBetter",
        // after the ten board rows, gets 10. This matches the index in rows() only while keys are
        // unique: a duplicate would not grow the map, and every later position would be one too
        // low.
        for (const Row& row : rows())
            order.emplace(row.key, int(order.size()));
        return order;
    }();
    return map;
}

// These ids have no row. The label function reaches them only after the row search fails, so an id
// that equals a row's key or twin would never show its text from here.
const KeyMap& sectionLabels()
{
    static const KeyMap map{
        {"sec.board", "Playing the Board"},
        {"sec.made", "Made Hands"},
        {"sec.draws", "Draws"},
        {"sec.backdoor", "Backdoor Draws"},
        {"sec.high", "Overcards & High Cards"},
        {"unpaired", "No Made Hands"},
        {"p.bluffCands", "Bluff Candidates"},
        {"facet.anyBlocker", "Holding Blockers"},
    };
    return map;
}

// Searched last by label, after rows and sections. Near-equal keys are distinct: "gutshot" is the
// group "Gutshot (all)", while "gutshotSingle" is the row "Gutshot".
const KeyMap& groupLabels()
{
    static const KeyMap map{
        {"straightFlush", "Straight Flush"},
        {"otherTwoPair", "Other Two Pair"},
        {"highCard", "No Made Hand"},
        {"gutshot", "Gutshot (all)"},
        {"twoCardFlushDraw", "2-card FD"},
        {"oneCardFlushDraw", "1-card FD"},
        {"twoCardOESD", "2-card OESD"},
        {"oneCardOESD", "1-card OESD"},
        {"aceHighShowdown", "Ace-high (showdown)"},
        {"boardPlaysMade", "Board plays (made)"},
        {"pfPremium", "Premium"},
        {"pfPlayable", "Playable"},
        {"pfTrash", "Trash"},
    };
    return map;
}

// Returns a copy, so unlike the view from canonicalView the result may outlive the argument.
std::string canonicalKey(std::string_view key)
{
    return std::string(canonicalView(key));
}

// Null means the key names no row, as with section ids, group ids and unknown text. A non-null
// pointer refers to the shared table and stays valid for the run, so callers do not own it.
const Row* row(std::string_view key)
{
    const std::string_view k = canonicalView(key);
    if (const Row* row = plainRow(k))
        return row;
    const auto& byRel = rowByRel();
    if (const auto it = byRel.find(k); it != byRel.end())
        return it->second;
    // Reached by keys such as "flushExBoard", which canonicalView leaves whole: the row found is
    // that of "flush". A twin key with the ending finds nothing, because the base is looked up
    // among catalogue keys only.
    if (const auto base = exBoardBase(k))
        if (const Row* row = plainRow(*base); row && !row->boardOnly.empty())
            return row;
    return nullptr;
}

// Since row comes first, "flushExBoard" is labelled "Flush" just as "flush" is. An id that no
// table knows is shown as its raw text.
std::string label(std::string_view key)
{
    if (const Row* found = row(key))
        return std::string(found->label);
    const std::string_view k = canonicalView(key);
    if (const auto text = lookUp(sectionLabels(), k))
        return std::string(*text);
    if (const auto text = lookUp(groupLabels(), k))
        return std::string(*text);
    return std::string(k);
}

// With board plays shown "flush" becomes "flushExBoard", while "comboDraw" stays as it is. A key
// that already has the ending is no catalogue key, so it is never given a second one.
std::string displayKey(std::string_view key, bool boardPlays)
{
    if (boardPlays)
        if (const Row* row = plainRow(key); row && !row->boardOnly.empty())
            return std::string(key) + std::string(exBoard);
    return std::string(key);
}

// Takes the bare catalogue key: the "ExBoard" form or a twin gives nothing, as does a row without
// board-only parts or one whose parts cannot simply be subtracted. The count passed in must still
// include the board-only part and come from the same stats, because the result is not clamped at
// zero.
std::optional<double> exBoardValue(std::string_view key, const HandStats& stats, double count)
{
    const Row* row = plainRow(key);
    if (!row || row->boardOnly.empty() || !row->subtractsByField)
        return std::nullopt;
    // For "quadsOrBetter" with a count of 12, 3 board quads and 1 board straight flush, this
    // leaves 12 - 3 - 1 = 8.
    for (std::string_view part : row->boardOnly)
        count -= boardOnlyCount(stats, part);
    return count;
}

std::string_view airRowKey(std::string_view placement, std::string_view highCardRows)
{
    // Hidden high cards keep no tier rows, so only ace high leaves Air.
    if (placement == "hide")
        highCardRows = "A";
    // Any value other than "AK" and "AKQ" falls through to the ace-high form, so "hide" with "AKQ"
    // ends at "noShowdownNoDraw".
    if (highCardRows == "AK")
        return "airExK";
    if (highCardRows == "AKQ")
        return "airExKQ";
    return "noShowdownNoDraw";
}

// The six sections are always in the result, whatever the placements say, so finding a section
// here does not mean it is meant to be shown. The order within each list is the order of the rows.
SectionKeyMap sectionKeyMap(const SectionSettings& s)
{
    std::vector<std::string> made;
    for (std::string_view key : {"quadsOrBetter", "fullHouse", "flush", "straight", "setTrips", "twoPair", "onePair"})
        made.push_back(displayKey(key, s.boardPlays));

    // Exactly one tier row is chosen, and any unrecognised setting means ace high. With "AK" in
    // twin mode the key becomes "relHcTiersAK"; it goes into the high-card list and, when the
    // placement is "made", to the end of the made list too.
    std::string_view tier = "aceHigh";
    if (s.highCardRows == "AK")
        tier = "hcTiersAK";
    else if (s.highCardRows == "AKQ")
        tier = "hcTiersAKQ";
    const std::string tierKey = relOf(tier, s.relMode);
    if (s.highCardsPlacement == "made")
        made.push_back(tierKey);

    std::vector<std::string> draws;
    for (std::string_view key : {"comboDraw", "flushDraw", "straightDraws"})
        draws.push_back(displayKey(key, s.boardPlays));
    // A backdoor draw needs both the turn and the river, so it exists only on the flop. When
    // folded in, the two keys stand in the draws list as well as in the backdoor section below.
    if (s.street == 3 && s.backdoorPlacement == "fold") {
        draws.emplace_back("backdoorFlushDraw");
        draws.emplace_back("backdoorStraightDraw");
    }

    std::vector<std::string> bluff;
    // The literals are wrapped in string_view because airRowKey returns one, and a braced list in
    // a range-for must have a single element type.
    for (std::string_view key : {std::string_view("straightAndFlushBlockers"), std::string_view("flushBlockers"),
                                 std::string_view("straightBlockers"), airRowKey(s.highCardsPlacement, s.highCardRows)})
        bluff.push_back(relOf(key, s.relMode));
    if (s.street == 3 && s.backdoorOnlyRow)
        bluff.push_back(relOf("backdoorOnlyDraw", s.relMode));

    std::vector<std::string> high{relOf("overcardsAny", s.relMode), tierKey};

    return {
        {"sec.made", std::move(made)},
        {"sec.board", {"boardPlaysMade", "boardOnlyStraightDraw", "boardOnlyFlushDraw"}},
        {"sec.draws", std::move(draws)},
        {"sec.backdoor", {"backdoorFlushDraw", "backdoorStraightDraw"}},
        {"sec.high", std::move(high)},
        {"p.bluffCands", std::move(bluff)},
    };
}

// The row's own tier must be tested before the section: "onePair" is in the made section but is
// made1, not made3. Going through row gives "flushExBoard" and twin keys the same tier as their
// base row.
AnalysisRowHue hue(std::string_view key)
{
    const Row* found = row(key);
    if (!found)
        return Tier::noMade;
    if (found->ownHue)
        return *found->ownHue;
    switch (found->section) {
    case Section::made: return Tier::made3;
    case Section::draws:
    case Section::backdoor: return Tier::draw;
    // Takes in board plays, high cards, bluff, history, facets and preflop. A section added later
    // also lands here unless it gets its own case.
    default: return Tier::noMade;
    }
}

// "comboOESDNutFD" gives "Nut" here and "OESD + Nut FD" from label. Short names repeat between
// parents, so the result only makes sense beneath its parent row.
std::string treeName(std::string_view key)
{
    if (const Row* found = row(key))
        return std::string(found->shortName.value_or(found->label));
    return label(key);
}

} // namespace corvane::AnalysisCatalog
