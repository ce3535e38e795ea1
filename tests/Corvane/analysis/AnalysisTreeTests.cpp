/*
 * Checks the analysis tree built from a spot's result: its sections, rows, notes, captions,
 * figures, marks and fold ids. A test sets preferences and spot overrides on the fixture, lands a
 * range on a board so that `spot.shown` holds a result, then calls `tree()` or `foldIDs()` and
 * searches the output with the find helpers. Landing and building each read the settings in force
 * at that moment, so a change that affects the recorded totals needs a new landing, while one that
 * affects just the layout needs a new build. Some tests fill an `AnalysisShown` by hand instead,
 * to choose exact totals or leave the filter context out.
 */
#include "Corvane/analysis/AnalysisTree.h"
#include "Corvane/analysis/AnalysisTreeSums.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/SpotOverrides.h"
#include "tests/Corvane/analysis/AnalysisTreeTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Texts = std::vector<std::string>;

// The notes are compared character for character, so a change of wording or punctuation in the
// tree has to be repeated here.
const QString flopNote = u"Add a flop to see what this range makes."_s;
const QString deadNote = u"All combos dead — dead cards (with the board) remove every combo."_s;
const QString unknownNote = u"Filters and highlights are unavailable while the board has a ? card."_s;

// A spot's override map as its record keeps it.
class StoredOverrides final : public SpotOverrideCarrier {
public:
    // Hands out the member itself, so a test can write to `overrides` directly and the next
    // `settings()` or `source()` call sees the change.
    const SpotOverrides& analysisOverrides() const override { return overrides; }
    void setAnalysisOverrides(SpotOverrides value) override { overrides = std::move(value); }

    SpotOverrides overrides;
};

// The first node of the subtrees, depth first, that passes the test; none when no node does.
const StatNode* findNode(const std::vector<StatNode>& nodes, const std::function<bool(const StatNode&)>& test)
{
    // A node is tested before its children, so when a parent and its sub-row share a key, as the
    // high-card row and its ace tier both use "aceHigh", the parent is returned. The pointer leads
    // into the given vector and is good for as long as that vector is unchanged.
    for (const StatNode& node : nodes) {
        if (test(node))
            return &node;
        if (const StatNode* found = findNode(node.children, test))
            return found;
    }
    return nullptr;
}

// Looks through the sections in tree order and returns the first match. A row without a key never
// matches, because an empty optional differs from every string. The result points into `tree`, so
// the tree has to be kept in a variable while the node is used.
const StatNode* nodeKeyed(const AnalysisTree& tree, std::string_view key)
{
    for (const AnalysisTreeSection& section : tree.sections)
        if (const StatNode* node = findNode(section.rows, [&](const StatNode& n) { return n.key == key; }))
            return node;
    return nullptr;
}

// Finds a row by its id, which stays the same when settings or the board change the row's key:
// "p.twoPair" is keyed "twoPairExBoard" with board plays on and "twoPair" with them off.
const StatNode* nodeWithID(const AnalysisTree& tree, std::string_view id)
{
    for (const AnalysisTreeSection& section : tree.sections)
        if (const StatNode* node = findNode(section.rows, [&](const StatNode& n) { return n.id == id; }))
            return node;
    return nullptr;
}

// Matches the key alone, so the preflop sections, which are known by title, cannot be found this
// way.
const AnalysisTreeSection* sectionKeyed(const AnalysisTree& tree, std::string_view key)
{
    for (const AnalysisTreeSection& section : tree.sections)
        if (section.key == key)
            return &section;
    return nullptr;
}

// Each section's key, or its title when it has none.
Texts sectionNames(const AnalysisTree& tree)
{
    Texts names;
    for (const AnalysisTreeSection& section : tree.sections)
        names.push_back(section.key.value_or(section.title.toStdString()));
    return names;
}

// Lists one level of rows without their children. A row with no key, such as the muted "other"
// row, appears as "-", so its place in the order is still checked.
Texts keysOf(const std::vector<StatNode>& nodes)
{
    Texts keys;
    for (const StatNode& node : nodes)
        keys.push_back(node.key.value_or("-"));
    return keys;
}

// Walks the whole subtree, below unmarked rows too, and adds to what `keys` already holds, so one
// set can gather several sections. Marked rows that share a key count once.
void collectMarked(const std::vector<StatNode>& nodes, std::set<std::string>& keys)
{
    for (const StatNode& node : nodes) {
        if (node.marked)
            keys.insert(node.key.value_or("-"));
        collectMarked(node.children, keys);
    }
}

StatNode leaf(std::string key, double n)
{
    StatNode node;
    // The label is taken from the key before the next line moves the key away; in the other order
    // the label would come from a moved-from string.
    node.label = QString::fromStdString(key);
    node.key = std::move(key);
    node.n = n;
    return node;
}

// Builds on `leaf` and sets the id even when `children` is empty, which is how the fold id tests
// get a row that has an id but nothing to fold.
StatNode parentOf(std::string key, std::string id, double n, std::vector<StatNode> children)
{
    StatNode node = leaf(std::move(key), n);
    node.id = std::move(id);
    node.children = std::move(children);
    return node;
}

// GoogleTest creates a new fixture object for each test, so overrides, groups and results start
// afresh there. Within one test they carry over from case to case, so loops have to set or reset
// whatever a case depends on.
class AnalysisTreeTest : public ::testing::Test {
protected:
    // The app-wide value of a setting.
    void prefer(const QString& key, const QString& value) { prefs->setString(key, value); }
    // A plain string literal as value would choose this overload, since a pointer converts to bool
    // before it converts to QString. Text values are therefore passed as QString.
    void prefer(const QString& key, bool on) { prefs->setBoolean(key, on); }

    // Lays the spot's overrides over the app-wide preferences. It is called afresh for each
    // landing and each build, so edits made in between take effect.
    AnalysisSettingsReader settings() const
    {
        return AnalysisSettingsReader(*prefs, SpotOverrideLayer::lookup(&spotOverrides));
    }

    // Lands the combinations on the board as the pipeline does under the settings now in force.
    void land(const std::vector<std::string_view>& board, const std::vector<WeightedCombination>& combos,
              CardMask dead = 0)
    {
        // The totals and the filter context are recorded under the settings of this moment. A
        // later `prefer` or override reaches `tree()` but leaves these numbers as they are until
        // the next landing.
        spot.shown = recordedResult(treeBoard(board), combos, settings(), dead, groups);
    }
    void land(const std::vector<std::string_view>& board, std::string_view range, CardMask dead = 0)
    {
        land(board, treeCombos(range), dead);
    }

    // Builds from whatever the fixture holds now. The reader and the sums are locals that live
    // until the build returns, and the sums measure against the context of the current result.
    AnalysisTree tree() const
    {
        const AnalysisSettingsReader reader = settings();
        AnalysisTreeSums sums(context());
        return AnalysisTree::build(source(reader), sums);
    }
    // Uses the same inputs as `tree()` but its own sums and no built tree, so its list can be
    // compared with the ids of the rows actually drawn.
    Texts foldIDs() const
    {
        const AnalysisSettingsReader reader = settings();
        AnalysisTreeSums sums(context());
        return AnalysisTree::allFoldIDs(source(reader), sums);
    }

    // Has to be declared before `prefs`, which is initialized by calling `open()` on it. Members
    // are destroyed in reverse order, so the preferences also go away before the file does.
    PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    StoredOverrides spotOverrides;
    RecordedSpot spot;
    StrengthGroupsState groups;
    std::map<QString, bool> typeVisibility;
    bool filterAvailable = true;

private:
    // Gathers the fixture's state for one build. The pinned settings come from the spot's own
    // overrides, not from the merged reader, so a preference alone never puts a mark in the tree.
    AnalysisTreeSource source(const AnalysisSettingsReader& reader) const
    {
        return {spot, reader, SpotAnalysisTree::pinnedSettings(spotOverrides), groups, typeVisibility, filterAvailable};
    }
    // Null before the first result and for a result without a context; the sums then have nothing
    // to measure. The pointer leads into `spot.shown`, so it is fetched again for each build and
    // not kept across a landing.
    const FilterContext* context() const { return spot.shown && spot.shown->context ? &*spot.shown->context : nullptr; }
};

// Covers the three notes and the cases without one. A bare board with a live range gets sections,
// but a bare board with an empty range gets the flop note. An Unknown card among the first three
// asks for a flop, while one on the turn keeps the sections beside its note.
TEST_F(AnalysisTreeTest, ANoteStandsInForTheSectionsUntilTheBoardHasAFlopAndTheRangeIsAlive)
{
    // In the dead card cases one ace is left and no pair can be formed: on As 7d 2c the aces Ah,
    // Ad and Ac remain, and dead Ah and Ad leave Ac alone.
    const struct {
        const char* name;
        std::vector<std::string_view> board;
        const char* range;
        CardMask dead;
        bool landed;
        std::optional<QString> note;
        bool sections;
    } cases[] = {
        {"a flop before the first result", {"As", "7d", "2c"}, "AA", 0, false, std::nullopt, false},
        {"a bare board before the first result", {}, "AA", 0, false, std::nullopt, false},
        {"one card before the first result", {"Kd"}, "AA", 0, false, flopNote, false},
        {"two cards", {"Kd", "Qh"}, "AA", 0, true, flopNote, false},
        {"an Unknown first flop card", {"?", "Kd", "Qh"}, "AA", 0, true, flopNote, false},
        {"a bare board and an empty range", {}, "", 0, true, flopNote, false},
        {"a bare board and a live range", {}, "AA", 0, true, std::nullopt, true},
        {"a flop", {"As", "7d", "2c"}, "AA", 0, true, std::nullopt, true},
        {"dead cards that take every combo, on a flop",
         {"As", "7d", "2c"},
         "AA",
         cards({"Ah", "Ad"}),
         true,
         deadNote,
         false},
        {"dead cards that take every combo, on a bare board",
         {},
         "AA",
         cards({"As", "Ah", "Ad"}),
         true,
         deadNote,
         false},
        {"an Unknown turn", {"As", "7d", "2c", "?"}, "AA,KQs", 0, true, unknownNote, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's result. Without this a case that does not land would still
        // show the count line of the case before it.
        spot.shown.reset();
        if (c.landed)
            land(c.board, c.range, c.dead);
        else
            spot.analyzer()->setBoard(treeBoard(c.board));
        const AnalysisTree built = tree();
        // The count line depends on there being a result and on nothing else here: it is present
        // even when a note replaces the sections.
        EXPECT_EQ(built.countLine.has_value(), c.landed);
        EXPECT_EQ(built.note, c.note);
        EXPECT_EQ(!built.sections.empty(), c.sections);
    }
}

// With an Unknown turn the rows are still drawn from the totals, but whatever needs the filter
// context is absent: keys to filter by, section totals, figures and "other" rows.
TEST_F(AnalysisTreeTest, AnUnknownTurnLeavesTheSectionsWithoutFiguresFiltersOrHeaderKeys)
{
    // Landing a board does not touch this flag, so the test turns it off itself to match the
    // Unknown card.
    filterAvailable = false;
    land({"Ks", "Kd", "7c", "?"}, "AA,KQs,98s,A7s,QJo");
    const AnalysisTree built = tree();
    ASSERT_EQ(built.note, unknownNote);
    ASSERT_EQ(sectionNames(built), (Texts{"sec.board", "sec.made", "sec.draws", "boardOnlyOnePair"}));
    for (const AnalysisTreeSection& section : built.sections) {
        SCOPED_TRACE(section.title.toStdString());
        EXPECT_EQ(section.headerKey, std::nullopt);
        EXPECT_EQ(section.filterKey, std::nullopt);
        EXPECT_EQ(section.total, std::nullopt);
        EXPECT_EQ(section.figures, std::nullopt);
    }
    // Without a context no section gets an "other" row, and the caption stays for the title line.
    for (const AnalysisTreeSection& section : built.sections)
        EXPECT_EQ(findNode(section.rows, [](const StatNode& node) { return node.muted; }), nullptr);
    EXPECT_EQ(built.sections.back().caption, u"nothing beyond the board’s pair"_s);
    // The made rows leave the board's part out by the totals alone.
    const HandStats& stats = spot.shown->stats;
    // Found by id, since the key depends on which kinds of hand have combinations: it is
    // "setTripsExBoard" here and "tripsExBoard" where sets are too few to be drawn.
    const StatNode* trips = nodeWithID(built, "p.trips");
    ASSERT_TRUE(trips);
    EXPECT_EQ(trips->key, "setTripsExBoard");
    EXPECT_EQ(trips->n, stats.set + stats.trips - stats.boardOnlyTrips);
    // Makes the check above meaningful: with nothing to subtract it would pass whether or not the
    // board's part is left out.
    EXPECT_GT(stats.boardOnlyTrips, 0);
}

// Follows one range across the streets. The turn loses the backdoor section, the river loses the
// draws as well, shortens the high card title and adds the blockers at the end.
TEST_F(AnalysisTreeTest, SectionsComeInTheirOrderOverFlopTurnAndRiver)
{
    // Both placements are set to "sep" so that backdoor draws and high cards get sections of their
    // own; by default they are rows inside other sections.
    prefer(u"analysisBackdoorPlacement"_s, u"sep"_s);
    prefer(u"analysisHighCardsPlacement"_s, u"sep"_s);
    const QString blockersCaption = u"These hands also appear in the sections above."_s;
    const struct {
        std::vector<std::string_view> board;
        Texts keys;
        std::vector<QString> titles;
    } cases[] = {
        {{"Kh", "Kd", "9h"},
         {"sec.board", "sec.made", "sec.draws", "sec.backdoor", "sec.high", "boardOnlyOnePair"},
         {u"Playing the Board"_s, u"Made Hands"_s, u"Draws"_s, u"Backdoor Draws"_s, u"Overcards & High Cards"_s,
          u"No Made Hands"_s}},
        {{"Kh", "Kd", "9h", "8s"},
         {"sec.board", "sec.made", "sec.draws", "sec.high", "boardOnlyOnePair"},
         {u"Playing the Board"_s, u"Made Hands"_s, u"Draws"_s, u"Overcards & High Cards"_s, u"No Made Hands"_s}},
        {{"Kh", "Kd", "9h", "8s", "7c"},
         {"sec.board", "sec.made", "sec.high", "boardOnlyOnePair", "facet.anyBlocker"},
         {u"Playing the Board"_s, u"Made Hands"_s, u"High Cards"_s, u"No Made Hands"_s, u"Holding Blockers"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        land(c.board, fullRangeCombos());
        const AnalysisTree built = tree();
        EXPECT_EQ(built.note, std::nullopt);
        EXPECT_EQ(sectionNames(built), c.keys);
        std::vector<QString> titles;
        for (const AnalysisTreeSection& section : built.sections) {
            titles.push_back(section.title);
            EXPECT_EQ(section.headerKey, section.key);
            // Asserted and not just expected, because the next line reads through the figures and
            // the total.
            ASSERT_TRUE(section.figures);
            EXPECT_EQ(section.figures->count, u"("_s + NumberFormat::number(*section.total).toQString() + u")"_s);
        }
        EXPECT_EQ(titles, c.titles);
        const bool river = c.board.size() == 5;
        EXPECT_EQ(sectionKeyed(built, "boardOnlyOnePair")->caption, u"nothing beyond the board’s pair"_s);
        if (river) {
            EXPECT_EQ(built.sections.back().caption, blockersCaption);
        }
        // The river drops the overcards row and gives the bluff candidates their blocker rows.
        EXPECT_EQ(nodeWithID(built, "p.overcards") != nullptr, !river);
        const StatNode* bluff = nodeWithID(built, "p.bluffCands");
        ASSERT_TRUE(bluff);
        EXPECT_EQ(nodeKeyed(built, "relStraightBlockers") != nullptr, river);
        // On the river the row adds three blocker counts to the hands with neither showdown value
        // nor a draw; on earlier streets it holds the latter alone.
        EXPECT_EQ(bluff->n, river ? spot.shown->stats.relStraightAndFlushBlockers + spot.shown->stats.relFlushBlockers +
                                        spot.shown->stats.relStraightBlockers + spot.shown->stats.relNoShowdownNoDraw
                                  : spot.shown->stats.relNoShowdownNoDraw);
    }
}

// No preference is set, so this pins down the default layout: high cards sit in No Made Hands, and
// the backdoor rows close the Draws section.
TEST_F(AnalysisTreeTest, TheDefaultSettingsKeepHighCardsAndBackdoorDrawsInsideOtherSections)
{
    land({"9h", "7h", "2c"}, fullRangeCombos());
    const AnalysisTree built = tree();
    EXPECT_EQ(sectionNames(built), (Texts{"sec.made", "sec.draws", "unpaired"}));
    const AnalysisTreeSection& noMade = built.sections.back();
    EXPECT_EQ(noMade.caption, std::nullopt);
    // The last entry, "-", is the row without a key for the hands that the three rows before it
    // leave over.
    EXPECT_EQ(keysOf(noMade.rows), (Texts{"aceHigh", "overcardsAny", "p.bluffCands", "-"}));
    EXPECT_TRUE(noMade.rows.back().muted);
    const AnalysisTreeSection& draws = *sectionKeyed(built, "sec.draws");
    EXPECT_EQ(keysOf(draws.rows),
              (Texts{"comboDraw", "flushDraw", "straightDraws", "backdoorFlushDraw", "backdoorStraightDraw"}));
}

// Runs the turn under both placements, since a backdoor draw needs two more cards and just one is
// to come. The flop part then checks that the two rows stand last, flush before straight.
TEST_F(AnalysisTreeTest, BackdoorRowsEndTheDrawsOnTheFlopAndAppearNowhereOnTheTurn)
{
    for (const QString& placement : {u"fold"_s, u"sep"_s}) {
        SCOPED_TRACE(placement.toStdString());
        prefer(u"analysisBackdoorPlacement"_s, placement);
        land({"9h", "7d", "2c", "Ks"}, fullRangeCombos());
        const AnalysisTree built = tree();
        EXPECT_EQ(nodeKeyed(built, "backdoorFlushDraw"), nullptr);
        EXPECT_EQ(nodeKeyed(built, "backdoorStraightDraw"), nullptr);
        EXPECT_EQ(sectionKeyed(built, "sec.backdoor"), nullptr);
    }

    prefer(u"analysisBackdoorPlacement"_s, u"fold"_s);
    // AhKh and the 9h make three hearts, so the range has a backdoor flush draw on a flop of three
    // different suits.
    land({"9h", "7d", "2c"}, exactCombos({"AhKh", "QsJs", "6s5c"}));
    const AnalysisTree built = tree();
    const HandStats& stats = spot.shown->stats;
    const AnalysisTreeSection& draws = *sectionKeyed(built, "sec.draws");
    // Guards the index below: `size()` is unsigned, so subtracting 2 from a shorter list would
    // wrap round to a huge number.
    ASSERT_GE(draws.rows.size(), 2u);
    const StatNode& flushDraws = draws.rows[draws.rows.size() - 2];
    const StatNode& straightDraws = draws.rows.back();
    EXPECT_EQ(flushDraws.key, "backdoorFlushDraw");
    EXPECT_EQ(flushDraws.label, u"Backdoor FD"_s);
    EXPECT_EQ(flushDraws.n, stats.backdoorFlushDraw);
    EXPECT_EQ(straightDraws.key, "backdoorStraightDraw");
    EXPECT_EQ(straightDraws.n, stats.backdoorStraightDraw);
    EXPECT_EQ(flushDraws.hue, AnalysisRowHue(AnalysisRowHue::Tier::draw));
}

// Lands once and rebuilds for each setting, as the tiers change the layout and not the totals. The
// row's key names the tiers and its count adds them up: "AK" gives "hcTiersAK" with ace high plus
// king high. The value "Ace" gives the same single tier as "A".
TEST_F(AnalysisTreeTest, TheHighCardRowCarriesTheTiersTheSettingAsksFor)
{
    land({"9h", "7d", "2c"}, "AKo,AQs,KQs,KJo,QJs");
    const HandStats& stats = spot.shown->stats;
    const struct {
        const char* rows;
        const char* key;
        double n;
        Texts children;
    } cases[] = {
        {"A", "aceHigh", stats.aceHigh, {"aceHigh"}},
        {"AK", "hcTiersAK", stats.aceHigh + stats.kingHigh, {"aceHigh", "kingHigh"}},
        {"AKQ", "hcTiersAKQ", stats.aceHigh + stats.kingHigh + stats.queenHigh, {"aceHigh", "kingHigh", "queenHigh"}},
        {"Ace", "aceHigh", stats.aceHigh, {"aceHigh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        prefer(u"analysisHighCardRows"_s, QString::fromUtf8(c.rows));
        const AnalysisTree built = tree();
        const StatNode* row = nodeWithID(built, "p.hcFold");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->key, c.key);
        EXPECT_EQ(row->label, u"High Cards"_s);
        EXPECT_EQ(row->n, c.n);
        EXPECT_EQ(keysOf(row->children), c.children);
        EXPECT_EQ(row->children.front().n, stats.aceHigh);
    }
    // With empty king or queen tiers the sums for "A", "AK" and "AKQ" would be equal, and the
    // cases could not tell them apart.
    EXPECT_GT(stats.kingHigh, 0);
    EXPECT_GT(stats.queenHigh, 0);
}

// On the paired board the no-made-hand rows use the "rel" counts and keys. The second half turns
// board plays off for the spot and expects the plain keys back, with the hands that just play the
// board's pair counted in One Pair again.
TEST_F(AnalysisTreeTest, APairedBoardBreaksNoMadeHandsDownUnderTheBoardOnlyKeyAndRelativeCounts)
{
    // The draw history row is needed for the "p.history" check below.
    prefer(u"analysisDrawHistory"_s, true);
    land({"Kh", "Kd", "7c", "8s", "9d"}, fullRangeCombos());
    const HandStats& stats = spot.shown->stats;
    AnalysisTree built = tree();
    const AnalysisTreeSection* noMade = sectionKeyed(built, "boardOnlyOnePair");
    ASSERT_TRUE(noMade);
    EXPECT_EQ(noMade->title, u"No Made Hands"_s);
    EXPECT_EQ(noMade->caption, u"nothing beyond the board’s pair"_s);
    EXPECT_EQ(noMade->total, categoryWeight("boardOnlyOnePair", &*spot.shown->context));
    EXPECT_EQ(nodeKeyed(built, "relAceHigh")->n, stats.relAceHigh);
    EXPECT_EQ(nodeKeyed(built, "relStraightBlockers")->n, stats.relStraightBlockers);
    EXPECT_EQ(nodeKeyed(built, "relNoShowdownNoDraw")->n, stats.relNoShowdownNoDraw);
    EXPECT_EQ(nodeKeyed(built, "relNoShowdownNoDraw")->label, u"Air"_s);
    EXPECT_EQ(nodeWithID(built, "p.history")->key, "relDrawHistory");
    // Shows that the two counts differ on this board, so the "relAceHigh" check could not pass
    // with the plain count.
    EXPECT_NE(stats.relAceHigh, stats.aceHigh);
    // With board plays the made rows leave the board's pair out and filter under "ExBoard".
    EXPECT_EQ(nodeWithID(built, "p.twoPair")->key, "twoPairExBoard");
    EXPECT_EQ(nodeWithID(built, "p.twoPair")->n, categoryWeight("twoPairExBoard", &*spot.shown->context));

    // The spot turns board plays off although the preference keeps them on.
    spotOverrides.overrides["analysisBoardPlays"] = "false";
    // The board is landed again because the recorded totals depend on whether board plays are on;
    // building anew would reuse the old ones.
    land({"Kh", "Kd", "7c", "8s", "9d"}, fullRangeCombos());
    built = tree();
    EXPECT_EQ(sectionKeyed(built, "sec.board"), nullptr);
    EXPECT_EQ(sectionKeyed(built, "boardOnlyOnePair"), nullptr);
    EXPECT_EQ(nodeWithID(built, "p.twoPair")->key, "twoPair");
    EXPECT_EQ(nodeWithID(built, "p.twoPair")->n, spot.shown->stats.twoPair);
    // One Pair takes the hands that only play the board's pair back.
    EXPECT_EQ(nodeWithID(built, "p.onePair")->key, "onePair");
    EXPECT_EQ(nodeWithID(built, "p.onePair")->n, spot.shown->stats.onePair);
    // There are hands that just play the board's pair, so taking them back into One Pair does make
    // a difference.
    EXPECT_GT(spot.shown->stats.boardOnlyOnePair, 0);
}

// One pair, two pair, trips and quads on the board each bring their own section key and caption.
// An unpaired board and the full house of three sevens and two kings keep the plain "unpaired"
// section with no caption.
TEST_F(AnalysisTreeTest, OnlyABoardThatPairsBelowAFullHouseBreaksNoMadeHandsDown)
{
    const struct {
        std::vector<std::string_view> board;
        const char* key;
        std::optional<QString> caption;
        const char* highCardKey;
        double highCards;
    } cases[] = {
        {{"Kh", "Qd", "7c", "5s", "2h"}, "unpaired", std::nullopt, "aceHigh", 2},
        {{"Kh", "Kd", "7c", "5s", "2h"}, "boardOnlyOnePair", u"nothing beyond the board’s pair"_s, "relAceHigh", 3},
        {{"Kh", "Kd", "7c", "7s", "2h"}, "boardOnlyTwoPair", u"nothing beyond the board’s two pair"_s, "relAceHigh", 3},
        {{"Kh", "Kd", "Kc", "7s", "2h"},
         "boardOnlyTrips",
         u"nothing beyond the board’s trips — two kickers play"_s,
         "relAceHigh",
         3},
        {{"Kh", "Kd", "Kc", "Ks", "2h"},
         "boardOnlyQuads",
         u"nothing beyond the board’s quads — the kicker decides everything"_s,
         "relAceHigh",
         3},
        {{"Kh", "Kd", "7c", "7s", "7h"}, "unpaired", std::nullopt, "aceHigh", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Filled by hand with no context. Ace high is 2 and relative ace high is 3, so the row's
        // count alone tells which of the two was read. The other categories are left unset, so one
        // section is expected.
        AnalysisShown shown;
        shown.inputs.board = treeBoard(c.board);
        shown.inputs.rangeEmpty = false;
        shown.stats.totalCombos = 5;
        shown.stats.aceHigh = 2;
        shown.stats.relAceHigh = 3;
        spot.shown = shown;
        const AnalysisTree built = tree();
        ASSERT_EQ(built.sections.size(), 1u);
        EXPECT_EQ(built.sections[0].key, c.key);
        EXPECT_EQ(built.sections[0].caption, c.caption);
        EXPECT_EQ(built.sections[0].rows[0].key, c.highCardKey);
        EXPECT_EQ(built.sections[0].rows[0].n, c.highCards);
    }
}

// On a bare board the range is split twice: by strength, where a hand falls in one row, and by
// type, where it can fall in several. Neither section has a key, so they are found by title or
// position.
TEST_F(AnalysisTreeTest, ThePreflopSectionsSortTheRangeByStrengthAndByType)
{
    // Sets the groups explicitly before landing, because the landing passes them on with the
    // result.
    const StrengthGroupsState::Preset preset = StrengthGroupsState::builtInPresets().front();
    groups.buckets = preset.buckets;
    groups.remainderName = preset.remainderName;
    land({}, "AA,KK,55,AKs,A5s,T9s,72o");
    AnalysisTree built = tree();
    ASSERT_EQ(sectionNames(built), (Texts{"Strength", "Type"}));
    const AnalysisTreeSection& strength = built.sections[0];
    const AnalysisTreeSection& type = built.sections[1];
    EXPECT_EQ(strength.caption, u"Each hand in one row · set in Settings"_s);
    EXPECT_EQ(type.caption, u"A hand can be in several rows"_s);
    for (const AnalysisTreeSection* section : {&strength, &type}) {
        EXPECT_EQ(section->headerKey, std::nullopt);
        EXPECT_EQ(section->figures, std::nullopt);
    }

    // One more than the buckets, for the remainder row, whose index is therefore the last one,
    // `count - 1`.
    const int count = int(preset.buckets.size()) + 1;
    double strengthTotal = 0;
    for (const StatNode& row : strength.rows) {
        ASSERT_TRUE(row.key && row.key->starts_with("pfBucket"));
        // Skips the eight letters of "pfBucket" to read the row's index, so "pfBucket3" gives 3.
        // The assertion above makes sure that the prefix is there.
        const int index = std::stoi(row.key->substr(8));
        SCOPED_TRACE(index);
        EXPECT_EQ(row.label, index < count - 1 ? preset.buckets[std::size_t(index)].name : preset.remainderName);
        EXPECT_EQ(row.hue, AnalysisRowHue::strength(index, count));
        EXPECT_TRUE(row.children.empty());
        // The rows have to add up to the whole range, here 6 + 6 + 6 + 4 + 4 + 4 + 12 = 42; a hand
        // counted twice or left out would show in the sum.
        strengthTotal += row.n;
    }
    // Each hand sits in one strength row.
    EXPECT_EQ(strengthTotal, spot.shown->stats.totalCombos);

    EXPECT_EQ(keysOf(type.rows), (Texts{"pfPocketPairs", "pfBroadway", "pfAx", "pfConnectors"}));
    const StatNode& aces = type.rows[2];
    // Four combos of AKs and four of A5s. The six of AA are not part of this row.
    EXPECT_EQ(aces.n, 8);
    EXPECT_EQ(keysOf(aces.children), (Texts{"pfSuitedAces"}));
    EXPECT_EQ(keysOf(aces.children.front().children), (Texts{"pfSuitedAcePremium", "pfSuitedAceWheel"}));
    // A parent's id comes before those of its sub-rows, so "p.pfSA" follows "p.pfAx" and precedes
    // the next top row.
    EXPECT_EQ(foldIDs(), (Texts{"p.pfPP", "p.pfBW", "p.pfAx", "p.pfSA", "p.pfCN"}));

    // Switching a type off takes its row, the rows below it and their fold ids out of the tree. A
    // type switched on is drawn just like one with no entry in the map. No new landing is needed.
    typeVisibility[u"Aces"_s] = false;
    typeVisibility[u"Broadway"_s] = true;
    built = tree();
    EXPECT_EQ(keysOf(built.sections[1].rows), (Texts{"pfPocketPairs", "pfBroadway", "pfConnectors"}));
    EXPECT_EQ(nodeWithID(built, "p.pfSA"), nullptr);
    EXPECT_EQ(foldIDs(), (Texts{"p.pfPP", "p.pfBW", "p.pfCN"}));

    // Strength rows without combinations are not drawn.
    land({}, "AA");
    EXPECT_EQ(tree().sections[0].rows.size(), 1u);
}

// The limit itself does not count: 1e-9 is pruned, and the next double above it is kept. NaN is
// pruned as well. A parent at the limit goes together with its children, even when a child such as
// "orphan" has a full combo.
TEST_F(AnalysisTreeTest, ARowIsDrawnOnlyAboveOneBillionthOfACombo)
{
    const double tiny = 1e-9;
    const double justAbove = std::nextafter(tiny, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<StatNode> pruned = AnalysisTree::prunedNodes({
        leaf("zero", 0),
        leaf("exact", tiny),
        leaf("notANumber", nan),
        leaf("above", justAbove),
        parentOf("parent", "p.parent", 2, {leaf("exactChild", tiny), leaf("child", 1)}),
        parentOf("goneParent", "p.gone", tiny, {leaf("orphan", 1)}),
    });
    EXPECT_EQ(keysOf(pruned), (Texts{"above", "parent"}));
    EXPECT_EQ(keysOf(pruned[1].children), (Texts{"child"}));

    // Through a whole build: the counts come straight from the totals without a context.
    AnalysisShown shown;
    // Sets get exactly the limit and trips just over it. The set row disappears, yet the parent's
    // count still includes its amount, because pruning takes rows away without changing the counts
    // above them.
    shown.inputs.board = treeBoard({"As", "7d", "2c"});
    shown.inputs.rangeEmpty = false;
    shown.stats.totalCombos = 1;
    shown.stats.set = tiny;
    shown.stats.trips = justAbove;
    spot.shown = shown;
    const AnalysisTree built = tree();
    EXPECT_EQ(nodeKeyed(built, "set"), nullptr);
    ASSERT_TRUE(nodeKeyed(built, "tripsExBoard"));
    EXPECT_EQ(nodeWithID(built, "p.trips")->n, tiny + justAbove);
    EXPECT_EQ(foldIDs(), (Texts{"p.trips"}));
}

// The "pairs" category weighs 1 + 0.5 + 0.25 = 1.75. Its sub-rows cover 1 and 0.5, so the "other"
// row shows 0.25, the weight of QsQh. The row takes the hue of the first sub-row and has neither
// key nor id.
TEST_F(AnalysisTreeTest, AParentWithHandsBeyondItsSubRowsGetsAMutedOtherRow)
{
    FilterContext context({{combo("AsAh"), 1.0}, {combo("KsKh"), 0.5}, {combo("QsQh"), 0.25}, {combo("JsJh"), 1}},
                          FilterContext::Members{
                              {"pairs", setOf({"AsAh", "KsKh", "QsQh"})},
                              {"aces", setOf({"AsAh"})},
                              {"kings", setOf({"KsKh"})},
                              {"jacks", setOf({"JsJh"})},
                          });
    // Added after construction to give the "tens" category a weight of exactly 1e-9, the amount
    // that is still too small for a row.
    context.validCombos.emplace_back(combo("TsTh"), 1e-9);
    context.categoryMembers["tens"] = setOf({"TsTh"});
    AnalysisTreeSums sums(&context);

    StatNode aces = leaf("aces", 1);
    // Gives the first sub-row a hue that differs from its sibling's, so that the check below shows
    // where the "other" row takes its own from.
    aces.hue = AnalysisRowHue(AnalysisRowHue::Tier::made1);
    const std::vector<StatNode> completed = AnalysisTree::withOtherRows(
        {parentOf("pairs", "p.pairs", 1.75, {aces, leaf("kings", 0.5)}), leaf("jacks", 1)}, std::nullopt, sums);
    ASSERT_EQ(completed.size(), 2u);
    const StatNode& pairs = completed[0];
    ASSERT_EQ(keysOf(pairs.children), (Texts{"aces", "kings", "-"}));
    StatNode other;
    other.label = u"other"_s;
    other.n = 0.25;
    other.hue = aces.hue;
    other.muted = true;
    EXPECT_EQ(pairs.children.back(), other);
    // A leaf stays a leaf, and no section key means no "other" row at the top.
    EXPECT_TRUE(completed[1].children.empty());

    // Under a section key the top level is completed too; 1e-9 is no remainder.
    EXPECT_EQ(keysOf(AnalysisTree::withOtherRows({leaf("aces", 1)}, "pairs", sums)), (Texts{"aces", "-"}));
    // With no rows above it there is no hue to take over, so the "other" row has the default one.
    EXPECT_EQ(AnalysisTree::withOtherRows({}, "pairs", sums).front().hue, AnalysisRowHue());
    EXPECT_EQ(keysOf(AnalysisTree::withOtherRows({}, "tens", sums)), Texts{});
    // A section key that the context does not know adds no row and leaves the given ones alone.
    EXPECT_EQ(keysOf(AnalysisTree::withOtherRows({leaf("aces", 1)}, "missing", sums)), (Texts{"aces"}));

    // Without a context there is nothing to measure.
    AnalysisTreeSums none(nullptr);
    EXPECT_EQ(keysOf(AnalysisTree::withOtherRows({leaf("aces", 1)}, "pairs", none)), (Texts{"aces"}));
}

// Fives have six combos and none of them is on the board. With the pocket pair row off they match
// no sub-row of One Pair and all six land in "other"; with it on they move to that row, which also
// gives One Pair something to fold.
TEST_F(AnalysisTreeTest, OnePairShowsPocketPairsBelowTopAsOtherUnlessItsRowIsOn)
{
    land({"As", "7d", "2c"}, "55");
    AnalysisTree built = tree();
    const StatNode* onePair = nodeWithID(built, "p.onePair");
    ASSERT_TRUE(onePair);
    ASSERT_EQ(onePair->children.size(), 1u);
    EXPECT_EQ(onePair->children[0].label, u"other"_s);
    EXPECT_EQ(onePair->children[0].n, 6);
    EXPECT_EQ(onePair->children[0].hue, AnalysisRowHue(AnalysisRowHue::Tier::made1));
    EXPECT_TRUE(onePair->children[0].muted);
    // Its sub-rows are all pruned, so it lists no fold id although it draws the "other" row.
    EXPECT_EQ(foldIDs(), Texts{});

    // Just the layout changes here, so the tree is rebuilt from the same result.
    prefer(u"analysisPocketPairRow"_s, true);
    built = tree();
    onePair = nodeWithID(built, "p.onePair");
    EXPECT_EQ(keysOf(onePair->children), (Texts{"pocketPair"}));
    EXPECT_EQ(onePair->children[0].n, 6);
    EXPECT_EQ(foldIDs(), (Texts{"p.onePair"}));
}

// The made section weighs 1 while the range total is not filled in. The share has to come out as
// zero percent and not as the result of a division by zero, and the count still shows the weight.
TEST_F(AnalysisTreeTest, SharesAreZeroWhenNothingIsInRange)
{
    FilterContext context({{combo("AsAh"), 1.0}},
                          FilterContext::Members{{"sec.made", setOf({"AsAh"})}, {"setTripsExBoard", setOf({"AsAh"})}});
    AnalysisShown shown;
    shown.inputs.board = treeBoard({"Ad", "7d", "2c"});
    shown.inputs.rangeEmpty = false;
    shown.stats.set = 1;
    shown.context = context;
    spot.shown = shown;
    const AnalysisTree built = tree();
    const AnalysisTreeSection* made = sectionKeyed(built, "sec.made");
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->figures);
    EXPECT_EQ(made->figures->share, NumberFormat::percent(0).toQString());
    EXPECT_EQ(made->figures->count, u"(1)"_s);
}

// Compares two ways to the same list: `allFoldIDs` from the inputs, and the ids of each row of the
// built tree, section by section.
TEST_F(AnalysisTreeTest, FoldIDsListEveryDrawnParentInTreeOrderWithoutBlockers)
{
    prefer(u"analysisHighCardsPlacement"_s, u"sep"_s);
    land({"Kh", "Qh", "7c", "8s", "9d"}, fullRangeCombos());
    const Texts ids = foldIDs();
    EXPECT_EQ(ids, (Texts{"p.straight", "p.trips", "p.twoPair", "p.onePair", "p.hcFold", "p.bluffCands"}));
    const AnalysisTree built = tree();
    // Makes sure that the blocker section is in the tree. The loop below walks it too, so equal
    // lists show that its rows add no fold ids.
    ASSERT_TRUE(sectionKeyed(built, "facet.anyBlocker"));
    Texts drawn;
    for (const AnalysisTreeSection& section : built.sections)
        for (const StatNode& row : section.rows)
            for (const std::string& id : AnalysisTree::foldIDs(row))
                drawn.push_back(id);
    EXPECT_EQ(drawn, ids);
}

// A row is listed when it has both an id and children. "p.childless" is left out for want of
// children, and the row without an id is passed over while "p.i" below it is still found.
TEST_F(AnalysisTreeTest, FoldIDsOfANodeRunDepthFirstFromItsOwn)
{
    StatNode nameless = parentOf("nameless", "", 1, {parentOf("i", "p.i", 1, {leaf("j", 1)})});
    // `parentOf` always sets an id, and an empty string is still an id, so it has to be cleared to
    // get a row without one.
    nameless.id.reset();
    const StatNode root = parentOf("a", "p.a", 3,
                                   {parentOf("b", "p.b", 1, {leaf("c", 1)}), leaf("d", 1),
                                    parentOf("e", "p.e", 1, {parentOf("f", "p.f", 1, {leaf("g", 1)})}),
                                    parentOf("childless", "p.childless", 1, {}), nameless});
    EXPECT_EQ(AnalysisTree::foldIDs(root), (Texts{"p.a", "p.b", "p.e", "p.f", "p.i"}));
    EXPECT_EQ(AnalysisTree::foldIDs(parentOf("childless", "p.childless", 1, {})), Texts{});
}

// A section is pinned, or a row marked, when an override of the spot put it in the tree. Having
// the override is enough: "board plays" is set to true over a preference that is true already, and
// "sec.board" is still pinned. An override that hides something, or has no effect on this board,
// marks nothing, and the "AK" setting marks the king row alone.
TEST_F(AnalysisTreeTest, MarksShowOnlyWhereTheSpotsOwnSettingShapesTheTree)
{
    const std::vector<std::string_view> flop{"9h", "7d", "2c"};
    const std::vector<std::string_view> pairedFlop{"9h", "9d", "2c"};
    const std::vector<std::string_view> river{"9h", "7d", "2c", "Ks", "3s"};
    const struct {
        const char* name;
        SpotOverrides overrides;
        std::vector<std::string_view> board;
        bool boardPlaysPreferred;
        std::set<std::string> pinnedSections;
        std::set<std::string> markedRows;
    } cases[] = {
        {"the paired breakdown on a paired board",
         {{"analysisPairedBreakdown", "true"}},
         pairedFlop,
         true,
         {"boardOnlyOnePair"},
         {}},
        {"the paired breakdown on an unpaired board", {{"analysisPairedBreakdown", "true"}}, flop, true, {}, {}},
        {"the paired breakdown without board plays", {{"analysisPairedBreakdown", "true"}}, pairedFlop, false, {}, {}},
        {"percentage bars", {{"analysisPercentageBars", "false"}}, pairedFlop, true, {}, {}},
        {"board plays", {{"analysisBoardPlays", "true"}}, pairedFlop, true, {"sec.board"}, {}},
        {"board plays turned off", {{"analysisBoardPlays", "false"}}, pairedFlop, true, {}, {}},
        {"the pocket pair row", {{"analysisPocketPairRow", "true"}}, flop, true, {}, {"pocketPair"}},
        {"backdoor draws in Draws",
         {{"analysisBackdoorPlacement", "fold"}},
         flop,
         true,
         {},
         {"backdoorFlushDraw", "backdoorStraightDraw"}},
        {"backdoor draws apart", {{"analysisBackdoorPlacement", "sep"}}, flop, true, {"sec.backdoor"}, {}},
        {"high cards in Made hands", {{"analysisHighCardsPlacement", "made"}}, flop, true, {}, {"aceHigh"}},
        {"high cards apart", {{"analysisHighCardsPlacement", "sep"}}, flop, true, {"sec.high"}, {}},
        {"high cards hidden", {{"analysisHighCardsPlacement", "hide"}}, flop, true, {}, {}},
        {"the king tier", {{"analysisHighCardRows", "AK"}}, flop, true, {}, {"kingHigh"}},
        {"the backdoor-only row", {{"analysisBackdoorOnlyRow", "true"}}, flop, true, {}, {"backdoorOnlyDraw"}},
        {"the backdoor-only row on the river", {{"analysisBackdoorOnlyRow", "true"}}, river, true, {}, {}},
        {"the draw history on the river", {{"analysisDrawHistory", "true"}}, river, true, {}, {"drawHistory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, since one of them turns the preference off and the value would
        // otherwise stay for the cases after it.
        prefer(u"analysisBoardPlays"_s, c.boardPlaysPreferred);
        // Replaces the whole map, which drops the previous case's override, and comes before the
        // landing so that the totals are recorded under it.
        spotOverrides.overrides = c.overrides;
        land(c.board, fullRangeCombos());
        const AnalysisTree built = tree();
        // Sets, because these cases check which sections and rows are marked, not their order.
        std::set<std::string> pinned, marked;
        for (const AnalysisTreeSection& section : built.sections) {
            if (section.pinned)
                pinned.insert(section.key.value_or("-"));
            collectMarked(section.rows, marked);
        }
        EXPECT_EQ(pinned, c.pinnedSections);
        EXPECT_EQ(marked, c.markedRows);
    }
}

} // namespace
