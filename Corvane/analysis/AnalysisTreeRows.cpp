/*
 * Produces the raw sections and rows of the tree from the hand statistics, the settings and the
 * board. The constructor gathers the board facts and display settings into members, and the const
 * builders then branch on those, so the constructor's order of steps matters. Leaf rows come from
 * four helpers that differ in where count and key come from: row takes a given count, contextRow a
 * set's weight, adjustedRow leaves out board-only hands, and relRow switches to the paired-board
 * fields. Rows with a zero count are left in, since AnalysisTree prunes them later.
 */
#include "Corvane/analysis/AnalysisTreeRows.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/analysis/AnalysisShown.h"
#include "Corvane/analysis/AnalysisTreeSums.h"
#include "Corvane/platform/QStringText.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Field = double HandStats::*;

// The fields the paired-board breakdown counts in place of the plain ones.
constexpr std::array<std::pair<Field, Field>, 15> relFields{{
    {&HandStats::aceHigh, &HandStats::relAceHigh},
    {&HandStats::kingHigh, &HandStats::relKingHigh},
    {&HandStats::queenHigh, &HandStats::relQueenHigh},
    {&HandStats::overcards, &HandStats::relTwoOvercards},
    {&HandStats::oneOvercard, &HandStats::relOneOvercard},
    {&HandStats::noShowdownNoDraw, &HandStats::relNoShowdownNoDraw},
    {&HandStats::straightAndFlushBlockers, &HandStats::relStraightAndFlushBlockers},
    {&HandStats::flushBlockers, &HandStats::relFlushBlockers},
    {&HandStats::straightBlockers, &HandStats::relStraightBlockers},
    {&HandStats::bustedFlushDraw, &HandStats::relBustedFlushDraw},
    {&HandStats::bustedOESD, &HandStats::relBustedOESD},
    {&HandStats::bustedBackdoorFD, &HandStats::relBustedBackdoorFD},
    {&HandStats::bustedDoubleGutshot, &HandStats::relBustedDoubleGutshot},
    {&HandStats::bustedGutshot, &HandStats::relBustedGutshot},
    {&HandStats::backdoorOnlyDraw, &HandStats::relBackdoorOnlyDraw},
}};

// Makes a node a foldable parent. Its count stays as the caller set it and need not equal the sum
// of the children; AnalysisTree shows a gap between their sets as an "other" row.
StatNode withChildren(StatNode node, std::string_view id, std::vector<StatNode> children)
{
    node.id = std::string(id);
    node.children = std::move(children);
    return node;
}

// Adds the nodes' own counts without descending into children. The callers pass lists of leaves,
// and use the sum as the count of the parent they build.
double sumOf(const std::vector<StatNode>& nodes)
{
    double n = 0;
    for (const StatNode& node : nodes)
        n += node.n;
    return n;
}

AnalysisTreeRows::Board boardFacts(const BoardAnalyzer::Board& board)
{
    AnalysisTreeRows::Board facts;
    const int n = int(board.size());
    const bool flopKnown = AnalysisInputs::flopIsKnown(board);
    // Both tests are needed: a board can have three cards without its flop being known.
    facts.hasFlop = flopKnown && n >= 3;
    facts.river = flopKnown && n == 5;
    facts.holdsUnknown = AnalysisInputs::holdsUnknown(board);
    facts.empty = n == 0;
    // The street is the card count, except that a board of two or more cards without a known flop
    // counts as 2. Four cards with a known flop give 4, while three cards without one give 2 and
    // so do not pass for street 3.
    facts.street = flopKnown || n < 2 ? n : 2;
    return facts;
}

} // namespace

AnalysisTreeRows::AnalysisTreeRows(const AnalysisTreeSource& source, AnalysisTreeSums& sums)
    : mSource(source), mSums(sums)
{
    const auto& shown = source.spot.analysisShown();
    const BoardAnalyzer& analyzer = *source.spot.analyzer();
    // Statistics and board must come from the same place, the published result or the analyzer, or
    // the rows would be chosen for one board and counted on another.
    mStats = shown ? shown->stats : analyzer.stats();
    const BoardAnalyzer::Board& board = shown ? shown->inputs.board : analyzer.board();
    // Must be set before the isLive calls below, which read mBoard.street.
    mBoard = boardFacts(board);

    const AnalysisSettingsReader& settings = source.settings;
    mBoardPlays = settings.isOn("analysisBoardPlays");
    mPairedBoard = boardOnlyRows(AnalysisInputs::placedCards(board));
    // mBreakdown implies that mPairedBoard holds a value, and postflopSections relies on this when
    // it dereferences it.
    mBreakdown = mBoardPlays && settings.isOn("analysisPairedBreakdown") && mPairedBoard;
    mPocketPairRow = settings.isOn("analysisPocketPairRow");
    mHighCardsPlacement = settings.text("analysisHighCardsPlacement");
    mHighCardRows = settings.text("analysisHighCardRows");
    // Where the setting does not apply to the street, the stored choice is ignored and the member
    // keeps its initial value.
    if (isLive("analysisBackdoorPlacement"))
        mBackdoorPlacement = settings.text("analysisBackdoorPlacement");
    // A setting that is on still has no effect on a street it does not apply to.
    mBackdoorOnlyRow = isLive("analysisBackdoorOnlyRow") && settings.isOn("analysisBackdoorOnlyRow");
    mDrawHistory = isLive("analysisDrawHistory") && settings.isOn("analysisDrawHistory");
}

// The order of the push_back calls is the order of the sections on screen, as AnalysisTree keeps
// it.
std::vector<AnalysisTreeRows::Section> AnalysisTreeRows::postflopSections() const
{
    const auto titled = [](std::string_view key) { return toQString(AnalysisCatalog::label(key)); };
    std::vector<Section> sections;
    if (mBoardPlays)
        sections.push_back(
            {titled("sec.board"), "sec.board", std::nullopt, pinned("analysisBoardPlays"), true, boardPlaysRows()});
    sections.push_back({titled("sec.made"), "sec.made", std::nullopt, false, true, madeRows()});
    // The river has no draws section, so backdoor rows folded into the draws cannot appear there
    // either.
    if (!mBoard.river)
        sections.push_back({titled("sec.draws"), "sec.draws", std::nullopt, false, true, drawRows()});
    if (mBackdoorPlacement == "sep")
        sections.push_back({titled("sec.backdoor"), "sec.backdoor", std::nullopt,
                            pinned("analysisBackdoorPlacement") && mBoard.street == 3, true, backdoorRows()});
    // The high-card row has one place at a time: its own section for "sep", the end of the made
    // hands for "made", the start of the unpaired section for "nomade". Any other value leaves it
    // out.
    if (mHighCardsPlacement == "sep") {
        // On the river highCardsRows returns the tiers row alone, so the section takes that row's
        // name as its title.
        const QString title = mBoard.river ? toQString(AnalysisCatalog::treeName("hcTiersAK")) : titled("sec.high");
        sections.push_back(
            {title, "sec.high", std::nullopt, pinned("analysisHighCardsPlacement"), true, highCardsRows()});
    }

    // The pin shows wherever the breakdown setting could matter, that is with board plays on and a
    // paired-board entry present, even if the spot's own choice is to turn the breakdown off.
    Section noMade{titled("unpaired"),
                   "unpaired",
                   std::nullopt,
                   pinned("analysisPairedBreakdown") && mBoardPlays && mPairedBoard,
                   true,
                   noMadeRows()};
    if (mBreakdown) {
        // The key changes along with the row counts: the section is then weighed, and its
        // remainder worked out, against the paired-board set. The title stays the same.
        noMade.key = std::string(mPairedBoard->key);
        noMade.caption = toQString(mPairedBoard->note);
    }
    sections.push_back(std::move(noMade));

    // The last flag keeps this section out of allFoldIDs.
    if (mBoard.river)
        sections.push_back({titled("facet.anyBlocker"), "facet.anyBlocker",
                            u"These hands also appear in the sections above."_s, false, false, blockerRows()});
    return sections;
}

// Neither section has a key, so AnalysisTree gives them no total, no figures and no top-level
// "other" row, and draws them if at least one row survives the pruning.
std::vector<AnalysisTreeRows::Section> AnalysisTreeRows::preflopSections() const
{
    return {
        {u"Strength"_s, std::nullopt, u"Each hand in one row · set in Settings"_s, false, true, strengthRows()},
        {u"Type"_s, std::nullopt, u"A hand can be in several rows"_s, false, true, typeRows()},
    };
}

// Tells that the spot overrides the setting, not that the setting has an effect here, so callers
// add their own conditions on board or placement.
bool AnalysisTreeRows::pinned(std::string_view settingKey) const
{
    return mSource.pinned.contains(settingKey);
}

bool AnalysisTreeRows::isLive(std::string_view settingKey) const
{
    // The key must be one the catalog lists, since the setting found is dereferenced without a
    // check.
    const AnalysisCatalog::Setting* setting = AnalysisCatalog::settingByKey().at(settingKey);
    return setting->appliesToStreet(mBoard.street);
}

// Label, hue and filter key all derive from one key. Callers whose row filters by another set
// replace node.key afterwards and keep the label.
StatNode AnalysisTreeRows::row(std::string_view key, double n) const
{
    StatNode node;
    node.label = toQString(AnalysisCatalog::treeName(key));
    node.n = n;
    node.hue = AnalysisCatalog::hue(key);
    node.key = std::string(key);
    return node;
}

// The count is the weight of the very set the row filters by, so the two cannot drift apart.
StatNode AnalysisTreeRows::contextRow(std::string_view key) const
{
    return row(key, mSums.weight(key));
}

// With board plays shown, a row that holds board-only hands leaves them to the Board plays
// section and filters under its "ExBoard" key.
StatNode AnalysisTreeRows::adjustedRow(std::string_view key, double count) const
{
    std::string shownKey = AnalysisCatalog::displayKey(key, mBoardPlays);
    if (shownKey != key) {
        // The count comes from the first source that has it: the weight of the adjusted set, then
        // the value worked out from the statistics, then the plain count passed in.
        if (mSums.hasSet(shownKey))
            count = mSums.weight(shownKey);
        else
            count = AnalysisCatalog::exBoardValue(key, mStats, count).value_or(count);
    }
    // Built with the original key, so the row keeps its usual name and hue while the key below
    // points at the adjusted set.
    StatNode node = row(key, count);
    node.key = std::move(shownKey);
    return node;
}

// Count and key both switch on mBreakdown. If just one did, the row would show the number of one
// set and filter by another.
StatNode AnalysisTreeRows::relRow(std::string_view key, Field field) const
{
    StatNode node = row(key, relCount(field));
    node.key = relKey(key);
    return node;
}

double AnalysisTreeRows::relCount(Field field) const
{
    // Finds the paired-board twin by comparing member pointers. A field that is not in relFields
    // falls through to its plain count, so a new relRow field with a twin needs an entry there.
    if (mBreakdown)
        for (const auto& [plain, rel] : relFields)
            if (plain == field)
                return mStats.*rel;
    return mStats.*field;
}

std::string AnalysisTreeRows::relKey(std::string_view key) const
{
    if (mBreakdown) {
        const auto& relByKey = AnalysisCatalog::relByKey();
        // A key without a paired-board counterpart stays as it is.
        if (const auto it = relByKey.find(key); it != relByKey.end())
            return std::string(it->second);
    }
    return std::string(key);
}

// These rows use row, not adjustedRow: they are where the board-only hands go when adjustedRow
// takes them out of the other sections.
std::vector<StatNode> AnalysisTreeRows::boardPlaysRows() const
{
    const HandStats& s = mStats;
    return {
        row("boardOnlyStraightFlush", s.boardOnlyStraightFlush),
        row("boardOnlyQuads", s.boardOnlyQuads),
        row("boardOnlyFullHouse", s.boardOnlyFullHouse),
        row("boardOnlyFlush", s.boardOnlyFlush),
        row("boardOnlyStraight", s.boardOnlyStraight),
        row("boardOnlyTrips", s.boardOnlyTrips),
        row("boardOnlyTwoPair", s.boardOnlyTwoPair),
        row("boardOnlyOnePair", s.boardOnlyOnePair),
        row("boardOnlyStraightDraw", s.boardOnlyStraightDraw),
        row("boardOnlyFlushDraw", s.boardOnlyFlushDraw),
    };
}

std::vector<StatNode> AnalysisTreeRows::madeRows() const
{
    const HandStats& s = mStats;
    std::vector<StatNode> pairs{row("overpair", s.overpair), row("topPair", s.topPair), row("middlePair", s.middlePair),
                                row("bottomPair", s.bottomPair)};
    // With this row off, whatever part of the onePair set the four pairs above leave uncovered
    // shows up in the "other" row that AnalysisTree adds.
    if (mPocketPairRow) {
        pairs.push_back(row("pocketPair", s.pocketPair));
        pairs.back().marked = pinned("analysisPocketPairRow");
    }

    // straightFlush includes the royal flushes, so the non-royal row subtracts them. With
    // straightFlush 3, royalFlush 1 and quads 4 the parent holds 7 and its rows 1, 2 and 4. These
    // are the plain counts; adjustedRow may replace them when board plays are shown.
    std::vector<StatNode> rows{
        withChildren(adjustedRow("quadsOrBetter", s.straightFlush + s.quads), "p.qob",
                     {adjustedRow("royalFlush", s.royalFlush),
                      adjustedRow("sfNonRoyal", s.straightFlush - s.royalFlush), adjustedRow("quads", s.quads)}),
        adjustedRow("fullHouse", s.fullHouse),
        withChildren(adjustedRow("flush", s.flush), "p.flush",
                     {adjustedRow("nutFlush", s.nutFlush), adjustedRow("nonNutFlush", s.nonNutFlush)}),
        withChildren(adjustedRow("straight", s.straight), "p.straight",
                     {adjustedRow("nutStraight", s.nutStraight), adjustedRow("nonNutStraight", s.nonNutStraight)}),
        withChildren(adjustedRow("setTrips", s.set + s.trips), "p.trips",
                     {adjustedRow("set", s.set), adjustedRow("trips", s.trips)}),
        withChildren(adjustedRow("twoPair", s.twoPair), "p.twoPair",
                     {adjustedRow("topTwoPair", s.topTwoPair), adjustedRow("topBottomPair", s.topBottomPair),
                      adjustedRow("bottomTwoPair", s.bottomTwoPair)}),
        withChildren(adjustedRow("onePair", s.onePair), "p.onePair", std::move(pairs)),
    };
    // This placement brings the tiers row alone; the overcards row goes along only with "sep" and
    // "nomade".
    if (mHighCardsPlacement == "made")
        rows.push_back(highCardRow());
    return rows;
}

std::vector<StatNode> AnalysisTreeRows::drawRows() const
{
    const HandStats& s = mStats;
    // gutshot includes the double gutshots, so they are subtracted for the single row and not
    // added again to the parent. With oesd 8, gutshot 6 and doubleGutshot 2 the straight draws
    // hold 14, split into 8, 2 and 4. The combo draws nest one level deeper, and their three
    // middle parents are sums of the nut and non-nut fields.
    std::vector<StatNode> rows{
        withChildren(
            adjustedRow("comboDraw", s.comboDraw), "p.comboDraw",
            {withChildren(adjustedRow("comboOESDFD", s.comboOESDNutFD + s.comboOESDNonNutFD), "p.cOESD",
                          {adjustedRow("comboOESDNutFD", s.comboOESDNutFD),
                           adjustedRow("comboOESDNonNutFD", s.comboOESDNonNutFD)}),
             withChildren(adjustedRow("comboDGFD", s.comboDoubleGutshotNutFD + s.comboDoubleGutshotNonNutFD), "p.cDG",
                          {adjustedRow("comboDoubleGutshotNutFD", s.comboDoubleGutshotNutFD),
                           adjustedRow("comboDoubleGutshotNonNutFD", s.comboDoubleGutshotNonNutFD)}),
             withChildren(adjustedRow("comboGutshotFD", s.comboGutshotNutFD + s.comboGutshotNonNutFD), "p.cGut",
                          {adjustedRow("comboGutshotNutFD", s.comboGutshotNutFD),
                           adjustedRow("comboGutshotNonNutFD", s.comboGutshotNonNutFD)})}),
        withChildren(adjustedRow("flushDraw", s.nutFlushDraw + s.nonNutFlushDraw), "p.flushDraws",
                     {adjustedRow("nutFlushDraw", s.nutFlushDraw), adjustedRow("nonNutFlushDraw", s.nonNutFlushDraw)}),
        withChildren(adjustedRow("straightDraws", s.oesd + s.gutshot), "p.straightDraws",
                     {adjustedRow("oesd", s.oesd), adjustedRow("doubleGutshot", s.doubleGutshot),
                      adjustedRow("gutshotSingle", s.gutshot - s.doubleGutshot)}),
    };
    // The backdoor rows join as siblings of the draws, not under a parent. There is then no
    // section of their own to carry the pin, so each row is marked instead, and only on street 3.
    if (mBackdoorPlacement == "fold") {
        const bool marked = pinned("analysisBackdoorPlacement") && mBoard.street == 3;
        for (StatNode& backdoor : backdoorRows()) {
            backdoor.marked = marked;
            rows.push_back(std::move(backdoor));
        }
    }
    return rows;
}

// Serves both the separate section and the folded placement, so the two show the same counts.
std::vector<StatNode> AnalysisTreeRows::backdoorRows() const
{
    return {row("backdoorFlushDraw", mStats.backdoorFlushDraw),
            row("backdoorStraightDraw", mStats.backdoorStraightDraw)};
}

std::vector<StatNode> AnalysisTreeRows::highCardsRows() const
{
    std::vector<StatNode> rows{highCardRow()};
    // Overcards are left out on the river, which is why the section title changes there as well.
    if (!mBoard.river)
        rows.push_back(overcardsRow());
    return rows;
}

std::vector<StatNode> AnalysisTreeRows::noMadeRows() const
{
    std::vector<StatNode> rows;
    // The high-card rows go first, so they must be in the list before the bluff candidates are
    // appended.
    if (mHighCardsPlacement == "nomade")
        rows = highCardsRows();
    rows.push_back(bluffCandidatesRow());
    if (mDrawHistory)
        rows.push_back(drawHistoryRow());
    return rows;
}

// These counts are weights of the facet sets, whereas the blocker rows among the bluff candidates
// come from fields of the statistics.
std::vector<StatNode> AnalysisTreeRows::blockerRows() const
{
    return {contextRow("facet.flushBlockers"), contextRow("facet.straightBlockers")};
}

std::vector<StatNode> AnalysisTreeRows::strengthRows() const
{
    const StrengthGroupsState& groups = mSource.strengthGroups;
    std::vector<QString> names;
    for (const StrengthGroupsState::Bucket& bucket : groups.buckets)
        names.push_back(bucket.name);
    // The remainder takes the last place and so the highest bucket number: three buckets give
    // pfBucket0 to pfBucket2, and the remainder is pfBucket3. Without buckets it is pfBucket0.
    names.push_back(groups.remainderName);

    std::vector<StatNode> rows;
    const int count = int(names.size());
    for (int i = 0; i < count; ++i) {
        // Position alone links a name to its set, so the names must stay in the order in which the
        // buckets are numbered.
        StatNode node = contextRow("pfBucket" + std::to_string(i));
        // Replaces the catalog's label with the user's group name; the hue likewise depends on the
        // place among all rows, the remainder included.
        node.label = names[std::size_t(i)];
        node.hue = AnalysisRowHue::strength(i, count);
        rows.push_back(std::move(node));
    }
    return rows;
}

// Builds one branch per visible family, with all counts taken from set weights. Hiding a family
// drops its whole branch, and nothing stands in for it, because the section has no key to work out
// a remainder from.
std::vector<StatNode> AnalysisTreeRows::typeRows() const
{
    const auto shows = [this](const QString& family) {
        const auto it = mSource.typeVisibility.find(family);
        // A family without an entry shows, so one that has just been added needs no stored value.
        return it == mSource.typeVisibility.end() || it->second;
    };
    const auto rowsOf = [this](std::initializer_list<std::string_view> keys) {
        std::vector<StatNode> rows;
        for (std::string_view key : keys)
            rows.push_back(contextRow(key));
        return rows;
    };

    std::vector<StatNode> rows;
    if (shows(u"Pocket Pairs"_s))
        rows.push_back(withChildren(contextRow("pfPocketPairs"), "p.pfPP",
                                    rowsOf({"pfPremiumPairs", "pfMiddlePairs", "pfLowPairs"})));
    if (shows(u"Broadway"_s))
        rows.push_back(
            withChildren(contextRow("pfBroadway"), "p.pfBW", rowsOf({"pfSuitedBroadway", "pfOffsuitBroadway"})));
    // The one family with three levels: suited and offsuit are parents with fold ids of their own.
    if (shows(u"Aces"_s))
        rows.push_back(
            withChildren(contextRow("pfAx"), "p.pfAx",
                         {withChildren(contextRow("pfSuitedAces"), "p.pfSA",
                                       rowsOf({"pfSuitedAcePremium", "pfSuitedAceMiddle", "pfSuitedAceWheel"})),
                          withChildren(contextRow("pfOffsuitAces"), "p.pfOA",
                                       rowsOf({"pfOffsuitAcePremium", "pfOffsuitAceMiddle", "pfOffsuitAceWheel"}))}));
    if (shows(u"Connectors"_s))
        rows.push_back(
            withChildren(contextRow("pfConnectors"), "p.pfCN", rowsOf({"pfSuitedConnectors", "pfOffsuitConnectors"})));
    return rows;
}

// Ace high alone, or the ace and king (and queen) tiers under one row that always reads as
// the tiers' row.
StatNode AnalysisTreeRows::highCardRow() const
{
    // "AKQ" includes the kings, so the tiers build on each other; any other value leaves ace high
    // alone.
    const bool kings = mHighCardRows == "AK" || mHighCardRows == "AKQ";
    const bool queens = mHighCardRows == "AKQ";
    const bool tiersMarked = pinned("analysisHighCardRows") && mHighCardsPlacement != "hide";
    // The ace tier is present under each choice, so the pin mark goes on just the king and queen
    // tiers that the setting adds.
    std::vector<StatNode> tiers{relRow("aceHigh", &HandStats::aceHigh)};
    if (kings) {
        tiers.push_back(relRow("kingHigh", &HandStats::kingHigh));
        tiers.back().marked = tiersMarked;
    }
    if (queens) {
        tiers.push_back(relRow("queenHigh", &HandStats::queenHigh));
        tiers.back().marked = tiersMarked;
    }

    // The sum must be taken before the tiers are moved into the node below.
    StatNode node = row("hcTiersAK", sumOf(tiers));
    // The key follows the tiers shown while the label does not. With aces 20, kings 12 and queens
    // 6, "AKQ" gives 38 under hcTiersAKQ, "AK" gives 32 under hcTiersAK, and otherwise it is 20
    // under aceHigh; relKey may then swap in the paired-board key.
    node.key = relKey(queens ? "hcTiersAKQ" : kings ? "hcTiersAK" : "aceHigh");
    // Marks the row where it sits inside another section. For "sep" the section itself carries the
    // pin.
    node.marked =
        pinned("analysisHighCardsPlacement") && (mHighCardsPlacement == "nomade" || mHighCardsPlacement == "made");
    return withChildren(std::move(node), "p.hcFold", std::move(tiers));
}

StatNode AnalysisTreeRows::overcardsRow() const
{
    std::vector<StatNode> overcards{relRow("overcards", &HandStats::overcards),
                                    relRow("oneOvercard", &HandStats::oneOvercard)};
    // The parent is the sum of both rows as counted, so it follows the paired-board fields
    // whenever they do.
    StatNode node = row("overcardsAny", sumOf(overcards));
    node.key = relKey("overcardsAny");
    return withChildren(std::move(node), "p.overcards", std::move(overcards));
}

StatNode AnalysisTreeRows::bluffCandidatesRow() const
{
    std::vector<StatNode> rows;
    if (mBackdoorOnlyRow) {
        rows.push_back(relRow("backdoorOnlyDraw", &HandStats::backdoorOnlyDraw));
        // The row and its mark have separate conditions: the row follows the setting's value, the
        // mark the spot's override of it.
        rows.back().marked = pinned("analysisBackdoorOnlyRow") && mBoard.street == 3;
    }
    if (mBoard.river) {
        rows.push_back(relRow("straightAndFlushBlockers", &HandStats::straightAndFlushBlockers));
        rows.push_back(relRow("flushBlockers", &HandStats::flushBlockers));
        rows.push_back(relRow("straightBlockers", &HandStats::straightBlockers));
    }
    // Added under all settings, so the parent has at least one sub-row before pruning.
    rows.push_back(airRow());

    // Put together by hand instead of through row because the name comes from the catalog's label,
    // not its treeName. No hue is set, and the same text serves as key and fold id.
    StatNode node;
    node.label = toQString(AnalysisCatalog::label("p.bluffCands"));
    node.n = sumOf(rows);
    node.key = "p.bluffCands";
    return withChildren(std::move(node), "p.bluffCands", std::move(rows));
}

// Air leaves out the high-card tiers that have rows of their own; only the context knows
// those hands, so without it Air counts as a whole.
StatNode AnalysisTreeRows::airRow() const
{
    // The catalog picks the set by where the high cards are placed and which tiers are shown, so a
    // tier with its own row is not counted in Air too.
    std::string key = relKey(AnalysisCatalog::airRowKey(mHighCardsPlacement, mHighCardRows));
    // Both sides go through relKey, so the comparison holds with the paired-board breakdown on as
    // well as off.
    const bool plainAir = key == relKey("noShowdownNoDraw");
    StatNode node = row("noShowdownNoDraw",
                        plainAir || !mSums.hasSet(key) ? relCount(&HandStats::noShowdownNoDraw) : mSums.weight(key));
    node.key = std::move(key);
    return node;
}

StatNode AnalysisTreeRows::drawHistoryRow() const
{
    std::vector<StatNode> busted{relRow("bustedFlushDraw", &HandStats::bustedFlushDraw),
                                 relRow("bustedOESD", &HandStats::bustedOESD),
                                 relRow("bustedBackdoorFD", &HandStats::bustedBackdoorFD),
                                 relRow("bustedDoubleGutshot", &HandStats::bustedDoubleGutshot),
                                 relRow("bustedGutshot", &HandStats::bustedGutshot)};
    // Summed before the rows are moved into the parent, which therefore shows the same fields as
    // its sub-rows, paired-board ones included.
    StatNode node = row("drawHistory", sumOf(busted));
    node.key = relKey("drawHistory");
    node.marked = pinned("analysisDrawHistory") && mBoard.street == 5;
    return withChildren(std::move(node), "p.history", std::move(busted));
}

} // namespace corvane
