/*
 * Checks the analysis catalogue, the fixed table of hand-category rows, against hand-written
 * expectations. The first tests compare the row table field by field and its lookup maps with the
 * lists written here. One test then gathers the category keys that the engine and the category-set
 * builders really produce, and requires the catalogue's keys to be among them. The remaining tests
 * feed single keys, counts and settings to the lookup functions and compare the answers. The tests
 * share only the constant list of rows and the helpers in the unnamed namespace, so they can run
 * in any order.
 */
#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/analysis/AnalysisCategorySets.h"
#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::AnalysisCatalog;
using Tier = AnalysisRowHue::Tier;

namespace {

// One line of the expected table. Its position in the list matters as much as its fields, because
// the index is compared with the table and with rowOrder(). A new catalogue row therefore has to
// be inserted here at the same place, not appended.
struct ExpectedRow {
    std::string_view key;
    std::string_view label;
    Section section;
};

// The catalogue in its order, as the Analysis panel names its rows.
const std::vector<ExpectedRow> expectedRows{
    {"boardOnlyStraightFlush", "Straight Flush (board)", Section::boardPlays},
    {"boardOnlyQuads", "Quads (board)", Section::boardPlays},
    {"boardOnlyFullHouse", "Full House (board)", Section::boardPlays},
    {"boardOnlyFlush", "Flush (board)", Section::boardPlays},
    {"boardOnlyStraight", "Straight (board)", Section::boardPlays},
    {"boardOnlyTrips", "Trips (board)", Section::boardPlays},
    {"boardOnlyTwoPair", "Two Pair (board)", Section::boardPlays},
    {"boardOnlyOnePair", "One Pair (board)", Section::boardPlays},
    {"boardOnlyStraightDraw", "Straight draw (board)", Section::boardPlays},
    {"boardOnlyFlushDraw", "Flush draw (board)", Section::boardPlays},
    {"quadsOrBetter", "Quads or Better", Section::made},
    {"royalFlush", "Royal Flush", Section::made},
    {"sfNonRoyal", "Straight Flush", Section::made},
    {"quads", "Quads", Section::made},
    {"fullHouse", "Full House", Section::made},
    {"flush", "Flush", Section::made},
    {"nutFlush", "Nut Flush", Section::made},
    {"nonNutFlush", "Non-nut Flush", Section::made},
    {"straight", "Straight", Section::made},
    {"nutStraight", "Nut Straight", Section::made},
    {"nonNutStraight", "Non-nut Straight", Section::made},
    {"setTrips", "Three of a Kind", Section::made},
    {"set", "Set", Section::made},
    {"trips", "Trips", Section::made},
    {"twoPair", "Two Pair", Section::made},
    {"topTwoPair", "Top Two", Section::made},
    {"topBottomPair", "Top + Bottom", Section::made},
    {"bottomTwoPair", "Bottom Two", Section::made},
    {"onePair", "One Pair", Section::made},
    {"overpair", "Overpair", Section::made},
    {"topPair", "Top Pair", Section::made},
    {"middlePair", "Middle Pair", Section::made},
    {"bottomPair", "Bottom Pair", Section::made},
    {"pocketPair", "Pocket Pair (below top)", Section::made},
    {"comboDraw", "Combo Draw", Section::draws},
    {"comboOESDFD", "OESD + FD", Section::draws},
    {"comboOESDNutFD", "OESD + Nut FD", Section::draws},
    {"comboOESDNonNutFD", "OESD + Non-nut FD", Section::draws},
    {"comboDGFD", "Double Gutshot + FD", Section::draws},
    {"comboDoubleGutshotNutFD", "DG + Nut FD", Section::draws},
    {"comboDoubleGutshotNonNutFD", "DG + Non-nut FD", Section::draws},
    {"comboGutshotFD", "Gutshot + FD", Section::draws},
    {"comboGutshotNutFD", "Gutshot + Nut FD", Section::draws},
    {"comboGutshotNonNutFD", "Gutshot + Non-nut FD", Section::draws},
    {"flushDraw", "Flush Draws", Section::draws},
    {"nutFlushDraw", "Nut FD", Section::draws},
    {"nonNutFlushDraw", "Non-nut FD", Section::draws},
    {"straightDraws", "Straight Draws", Section::draws},
    {"oesd", "OESD", Section::draws},
    {"doubleGutshot", "Double Gutshot", Section::draws},
    {"gutshotSingle", "Gutshot", Section::draws},
    {"backdoorFlushDraw", "Backdoor FD", Section::backdoor},
    {"backdoorStraightDraw", "Backdoor Straight Draw", Section::backdoor},
    {"hcTiersAK", "High Cards", Section::highCards},
    {"hcTiersAKQ", "High Cards", Section::highCards},
    {"aceHigh", "Ace High", Section::highCards},
    {"kingHigh", "King High", Section::highCards},
    {"queenHigh", "Queen High", Section::highCards},
    {"overcardsAny", "Overcards", Section::highCards},
    {"overcards", "Two Overcards", Section::highCards},
    {"oneOvercard", "One Overcard", Section::highCards},
    {"backdoorOnlyDraw", "Backdoor-only Draw", Section::bluff},
    {"straightAndFlushBlockers", "Straight & Flush Blockers", Section::bluff},
    {"flushBlockers", "Flush Blockers", Section::bluff},
    {"straightBlockers", "Straight Blockers", Section::bluff},
    {"noShowdownNoDraw", "Air", Section::bluff},
    {"airExK", "Air", Section::bluff},
    {"airExKQ", "Air", Section::bluff},
    {"drawHistory", "Draw History", Section::history},
    {"bustedFlushDraw", "Busted Flush Draw", Section::history},
    {"bustedOESD", "Busted OESD", Section::history},
    {"bustedBackdoorFD", "Busted Backdoor FD", Section::history},
    {"bustedDoubleGutshot", "Busted Double Gutshot", Section::history},
    {"bustedGutshot", "Busted Gutshot", Section::history},
    {"facet.flushBlockers", "Flush blocker", Section::facet},
    {"facet.straightBlockers", "Straight blocker", Section::facet},
    {"pfPocketPairs", "Pocket Pairs", Section::preflop},
    {"pfPremiumPairs", "Premium Pairs (QQ+)", Section::preflop},
    {"pfMiddlePairs", "Middle Pairs (77–JJ)", Section::preflop},
    {"pfLowPairs", "Low Pairs (22–66)", Section::preflop},
    {"pfBroadway", "Broadway", Section::preflop},
    {"pfSuitedBroadway", "Suited Broadway", Section::preflop},
    {"pfOffsuitBroadway", "Offsuit Broadway", Section::preflop},
    {"pfAx", "Ax", Section::preflop},
    {"pfSuitedAces", "Suited Aces", Section::preflop},
    {"pfSuitedAcePremium", "Premium Aces (AKs–ATs)", Section::preflop},
    {"pfSuitedAceMiddle", "Middle Aces (A9s–A6s)", Section::preflop},
    {"pfSuitedAceWheel", "Wheel Aces (A5s–A2s)", Section::preflop},
    {"pfOffsuitAces", "Offsuit Aces", Section::preflop},
    {"pfOffsuitAcePremium", "Premium Aces (AKo–ATo)", Section::preflop},
    {"pfOffsuitAceMiddle", "Middle Aces (A9o–A6o)", Section::preflop},
    {"pfOffsuitAceWheel", "Wheel Aces (A5o–A2o)", Section::preflop},
    {"pfConnectors", "Connectors", Section::preflop},
    {"pfSuitedConnectors", "Suited Connectors", Section::preflop},
    {"pfOffsuitConnectors", "Offsuit Connectors", Section::preflop},
};

// Takes only the names from the context's category map and ignores the members, so a category that
// no combination falls into still counts as produced. The result is a fresh set, which lets the
// caller merge it straight into its own.
std::set<std::string> keysOf(const FilterContext& context)
{
    std::set<std::string> keys;
    for (const auto& [key, members] : context.categoryMembers)
        keys.insert(key);
    return keys;
}

using corvane::test::card;

// Every category key a filter context can hold: the engine's categorisation and what the
// category-set builders add, over every combination, on a river that has both blocker kinds.
std::set<std::string> everyContextKey()
{
    // The keys come from three sources that are joined in one set: the engine's slots, the preflop
    // context and the postflop builders. Leaving one out would make the key check reject rows that
    // are in fact backed by a category.
    std::set<std::string> keys;
    // Slots whose key is empty are skipped, since an empty string must not pass as a produced
    // category.
    for (int slot = 0; slot < CategoryMap::SLOT_NB; ++slot)
        if (!CategoryMap::keyAt(slot).empty())
            keys.insert(std::string(CategoryMap::keyAt(slot)));

    std::vector<FilterContext::WeightedCombo> all;
    for (int i = 0; i < COMBO_NB; ++i)
        all.emplace_back(HandCombo::fromIndex(i), 1.0);
    // merge moves the keys that are not yet present and leaves duplicates in the temporary set, so
    // overlapping sources do no harm.
    keys.merge(keysOf(
        preflopContext(all, PreflopClassifier(PreflopClassifier::defaultPremium, PreflopClassifier::defaultPlayable))));

    // Three hearts make a flush possible, and 9-8-7 lets J-T, T-6 or 6-5 complete a straight. A
    // board lacking either could leave out one kind of blocker category. A replacement board has
    // to keep both features.
    const std::vector<Card> river{card("Kh"), card("9h"), card("8h"), card("7c"), card("2d")};
    // The calls nest from the inside out: a context with all combinations but no members, then the
    // derived categories, then the blocker facets for this board. The section sets come last and
    // take over the finished context by move, so it must not be read after that.
    FilterContext context = blockerFacets(derivedCategories(FilterContext(all, FilterContext::Members{})), river);
    SectionKeyMap sections = sectionKeyMap({});
    keys.merge(keysOf(sectionSets(std::move(context), sections)));
    return keys;
}

// Every settings combination the section key map can see, with unknown texts too.
std::vector<SectionSettings> everySettingCombination()
{
    // Yields 4 × 2 × 2 × 5 × 4 × 3 × 2 = 1920 settings. The braced initialiser fills
    // SectionSettings by position, so its values must follow the order of the struct's fields.
    // Swapping boardPlays and relMode would still compile, as both are bool, and would only
    // mislabel the cases.
    std::vector<SectionSettings> all;
    for (int street : {0, 3, 4, 5})
        for (bool boardPlays : {false, true})
            for (bool relMode : {false, true})
                for (const char* placement : {"nomade", "sep", "made", "hide", "bluff"})
                    for (const char* rows : {"A", "AK", "AKQ", ""})
                        for (const char* backdoor : {"fold", "sep", "hide"})
                            for (bool backdoorOnly : {false, true})
                                all.push_back({street, boardPlays, relMode, placement, rows, backdoor, backdoorOnly});
    return all;
}

} // namespace

TEST(AnalysisCatalog, ListsEveryRowInOrderWithItsLabelAndSection)
{
    const auto& table = rows();
    // These two size checks are fatal on purpose: the loop indexes both lists with the same i and
    // would run past the shorter one. The literal 95 also catches a row that was added to or
    // removed from both lists together.
    ASSERT_EQ(table.size(), expectedRows.size());
    ASSERT_EQ(table.size(), 95u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(expectedRows[i].key));
        EXPECT_EQ(table[i].key, expectedRows[i].key);
        EXPECT_EQ(table[i].label, expectedRows[i].label);
        EXPECT_EQ(table[i].section, expectedRows[i].section);
        // The order map must give the row's index in the table. A missing key makes at() throw,
        // which the test framework reports as a failure of this test.
        EXPECT_EQ(rowOrder().at(table[i].key), int(i));
        // Compares addresses, not contents: the map has to point into the table itself. A map that
        // pointed to copies would fail here even if all the fields matched.
        EXPECT_EQ(rowByKey().at(table[i].key), &table[i]);
    }
}

TEST(AnalysisCatalog, GivesBoardOnlyPartsShortNamesAndOwnHuesToTheirRowsOnly)
{
    using Parts = std::vector<std::string_view>;
    // Rows that are absent from this map are expected to have no parts at all, for example
    // topTwoPair, set and nutFlush. The parts are compared as vectors, so for quadsOrBetter the
    // order of its two parts counts too.
    const std::map<std::string_view, Parts> boardOnly{
        {"quadsOrBetter", {"boardOnlyQuads", "boardOnlyStraightFlush"}},
        {"royalFlush", {"boardOnlyStraightFlush"}},
        {"sfNonRoyal", {"boardOnlyStraightFlush"}},
        {"quads", {"boardOnlyQuads"}},
        {"fullHouse", {"boardOnlyFullHouse"}},
        {"flush", {"boardOnlyFlush"}},
        {"nonNutFlush", {"boardOnlyFlush"}},
        {"straight", {"boardOnlyStraight"}},
        {"nutStraight", {"boardOnlyStraight"}},
        {"nonNutStraight", {"boardOnlyStraight"}},
        {"setTrips", {"boardOnlyTrips"}},
        {"trips", {"boardOnlyTrips"}},
        {"twoPair", {"boardOnlyTwoPair"}},
        {"bottomTwoPair", {"boardOnlyTwoPair"}},
        {"onePair", {"boardOnlyOnePair"}},
    };
    // Only the split combo draws have a short name. The row's label stays complete, such as "OESD
    // + Nut FD", while the tree shows just "Nut".
    const std::map<std::string_view, std::string_view> shortNames{
        {"comboOESDNutFD", "Nut"},          {"comboOESDNonNutFD", "Non-nut"},
        {"comboDoubleGutshotNutFD", "Nut"}, {"comboDoubleGutshotNonNutFD", "Non-nut"},
        {"comboGutshotNutFD", "Nut"},       {"comboGutshotNonNutFD", "Non-nut"},
    };
    // Lists only the rows that carry a hue of their own. A row without one may still be coloured:
    // flush is missing here, yet the last test expects the made3 tier for it.
    const std::map<std::string_view, Tier> hues{
        {"twoPair", Tier::made2},       {"topTwoPair", Tier::made2},    {"topBottomPair", Tier::made2},
        {"bottomTwoPair", Tier::made2}, {"onePair", Tier::made1},       {"overpair", Tier::made1},
        {"topPair", Tier::made1},       {"middlePair", Tier::made1},    {"bottomPair", Tier::made1},
        {"pocketPair", Tier::made1},    {"pfPocketPairs", Tier::made1}, {"pfPremiumPairs", Tier::made1},
        {"pfMiddlePairs", Tier::made1}, {"pfLowPairs", Tier::made1},
    };
    // These rows have board-only parts, but their counts cannot be reduced by the matching fields.
    // The single boardOnlyStraight count, for instance, is listed for both nutStraight and
    // nonNutStraight and does not tell how much of it belongs to which.
    const std::set<std::string_view> notSubtracting{"royalFlush", "sfNonRoyal", "nutStraight", "nonNutStraight"};
    for (const Row& row : rows()) {
        SCOPED_TRACE(std::string(row.key));
        const auto parts = boardOnly.find(row.key);
        EXPECT_EQ(row.boardOnly, parts == boardOnly.end() ? Parts{} : parts->second);
        const auto shortName = shortNames.find(row.key);
        EXPECT_EQ(row.shortName, shortName == shortNames.end() ? std::nullopt : std::optional(shortName->second));
        const auto hue = hues.find(row.key);
        EXPECT_EQ(row.ownHue, hue == hues.end() ? std::nullopt : std::optional(AnalysisRowHue(hue->second)));
        // Rows without parts, such as topPair, are expected to have this flag set as well. The
        // flag alone therefore does not mean that there is something to subtract; the parts have
        // to be looked at too.
        EXPECT_EQ(row.subtractsByField, !notSubtracting.contains(row.key));
    }
}

TEST(AnalysisCatalog, TwinsTwentyOneRowsWithTheirRelativeKeys)
{
    // The twins cover exactly the rows of the highCards, bluff and history sections, 8 + 7 + 6 =
    // 21. A relative key cannot be built by putting "rel" in front of the plain one, because
    // overcards pairs with relTwoOvercards, so each pair is spelled out.
    const std::vector<std::pair<std::string_view, std::string_view>> twins{
        {"hcTiersAK", "relHcTiersAK"},
        {"hcTiersAKQ", "relHcTiersAKQ"},
        {"aceHigh", "relAceHigh"},
        {"kingHigh", "relKingHigh"},
        {"queenHigh", "relQueenHigh"},
        {"overcardsAny", "relOvercardsAny"},
        {"overcards", "relTwoOvercards"},
        {"oneOvercard", "relOneOvercard"},
        {"backdoorOnlyDraw", "relBackdoorOnlyDraw"},
        {"straightAndFlushBlockers", "relStraightAndFlushBlockers"},
        {"flushBlockers", "relFlushBlockers"},
        {"straightBlockers", "relStraightBlockers"},
        {"noShowdownNoDraw", "relNoShowdownNoDraw"},
        {"airExK", "relAirExK"},
        {"airExKQ", "relAirExKQ"},
        {"drawHistory", "relDrawHistory"},
        {"bustedFlushDraw", "relBustedFlushDraw"},
        {"bustedOESD", "relBustedOESD"},
        {"bustedBackdoorFD", "relBustedBackdoorFD"},
        {"bustedDoubleGutshot", "relBustedDoubleGutshot"},
        {"bustedGutshot", "relBustedGutshot"},
    };
    // Together with the lookups below, the equal sizes show that neither map holds a pair beyond
    // this list. The loop alone would not notice an extra entry.
    EXPECT_EQ(relByKey().size(), twins.size());
    EXPECT_EQ(rowByRel().size(), twins.size());
    for (const auto& [key, rel] : twins) {
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(relByKey().at(key), rel);
        EXPECT_EQ(rowByRel().at(rel)->key, key);
        EXPECT_EQ(rowByKey().at(key)->rel, rel);
    }
}

TEST(AnalysisCatalog, NamesOnlyKeysThatTheEngineOrTheCategorySetsProduce)
{
    // Built once and then reused by all the checks, because collecting the keys runs the builders
    // over all combinations.
    const std::set<std::string> produced = everyContextKey();
    // Uses a non-fatal expectation, so one run reports all unknown keys, and the second argument
    // tells which part of the catalogue named the key.
    const auto check = [&](std::string_view key, const char* where) {
        EXPECT_TRUE(produced.contains(std::string(key))) << where << " key " << key << " is no category";
    };
    for (const Row& row : rows()) {
        check(row.key, "row");
        if (row.rel)
            check(*row.rel, "twin");
        for (std::string_view part : row.boardOnly) {
            check(part, "board-only");
            // A board-only part serves both as a category key and as the name of a HandStats
            // field. An empty HandStats is enough here, since the question is whether the name
            // resolves to a field, not what number it holds.
            EXPECT_TRUE(handStatsValue(HandStats{}, part).has_value()) << part << " is no HandStats field";
        }
        // With board plays shown, a row that has parts goes by its ExBoard key, so flush is
        // checked here as flushExBoard. That category has to exist as well, or the panel would
        // show a key without members.
        check(displayKey(row.key, true), "display");
    }
    for (const auto& [id, text] : sectionLabels())
        check(id, "section");
    for (const auto& [id, text] : groupLabels())
        check(id, "group");
    // The settings decide which keys a section lists: relMode brings in the twins, and the "made"
    // placement adds a high-card row to sec.made. One setting would exercise only a fraction of
    // them, hence the walk over all combinations.
    for (const SectionSettings& settings : everySettingCombination())
        for (const auto& [section, keys] : sectionKeyMap(settings)) {
            check(section, "section");
            for (const std::string& key : keys)
                check(key, "section row");
        }
}

TEST(AnalysisCatalog, LabelsSectionAndGroupIds)
{
    // The maps are compared as a whole, so an added, removed or reworded entry fails. The ids are
    // not row keys: gutshot is a group here, while the catalogue row is called gutshotSingle.
    const KeyMap sections{
        {"sec.board", "Playing the Board"},
        {"sec.made", "Made Hands"},
        {"sec.draws", "Draws"},
        {"sec.backdoor", "Backdoor Draws"},
        {"sec.high", "Overcards & High Cards"},
        {"unpaired", "No Made Hands"},
        {"p.bluffCands", "Bluff Candidates"},
        {"facet.anyBlocker", "Holding Blockers"},
    };
    const KeyMap groups{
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
    EXPECT_EQ(sectionLabels(), sections);
    EXPECT_EQ(groupLabels(), groups);
}

TEST(AnalysisCatalog, ReadsSectionsFromTheirRawValuesOnly)
{
    // The round trip passes whatever the texts are, as long as they are distinct. The literal
    // check on highCards below pins one actual text.
    for (Section section : sectionTexts.cases())
        EXPECT_EQ(sectionFromRaw(rawValue(section)), section);
    EXPECT_EQ(rawValue(Section::highCards), "highCards");
    // The match is exact: a capitalised spelling gives no section instead of the nearest one.
    EXPECT_EQ(sectionFromRaw("Made"), std::nullopt);
    EXPECT_EQ(sectionFromRaw(""), std::nullopt);
}

TEST(AnalysisCatalog, FindsTheRowOfPlainTwinAndExBoardKeys)
{
    // The ending is removed only when what remains is a plain row key. relAceHighExBoard finds
    // nothing, because dropping the ending and following a twin are not combined, and section ids
    // are not rows either.
    const struct {
        std::string_view key;
        std::optional<std::string_view> row;
    } cases[] = {
        {"topPair", "topPair"},
        {"relBustedOESD", "bustedOESD"},
        {"relAceHigh", "aceHigh"},
        // "overpair" has no board-only parts, so the ending means nothing and is dropped.
        {"overpairExBoard", "overpair"},
        {"flushExBoard", "flush"},
        {"quadsOrBetterExBoard", "quadsOrBetter"},
        {"nothingExBoard", std::nullopt},
        {"ExBoard", std::nullopt},
        {"relAceHighExBoard", std::nullopt},
        {"sec.made", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        const Row* found = row(c.key);
        EXPECT_EQ(found ? std::optional(found->key) : std::nullopt, c.row);
    }
}

TEST(AnalysisCatalog, LabelsAnyKey)
{
    // Section ids, group ids, rows, twins and ExBoard keys each resolve to their label. A key that
    // none of them knows comes back unchanged, with its ending, so madeUpExBoard is not shortened
    // to madeUp.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"sec.high", "Overcards & High Cards"},
        {"gutshot", "Gutshot (all)"},
        {"relAirExK", "Air"},
        {"relAceHigh", "Ace High"},
        {"flushExBoard", "Flush"},
        {"pfPremium", "Premium"},
        {"pfBucket2", "pfBucket2"},
        {"madeUp", "madeUp"},
        {"madeUpExBoard", "madeUpExBoard"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(label(key), text) << key;
}

TEST(AnalysisCatalog, DropsOnlyAMeaninglessExBoardEnding)
{
    // The ending goes only if the rest is a row without board-only parts: setExBoard becomes set,
    // while flushExBoard stays because flush has parts. Unknown keys and twins keep the ending.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"flushExBoard", "flushExBoard"},
        {"madeUpExBoard", "madeUpExBoard"},
        {"setExBoard", "set"},
        {"relAceHighExBoard", "relAceHighExBoard"},
        {"topPair", "topPair"},
        {"ExBoard", "ExBoard"},
    };
    for (const auto& [key, canonical] : cases)
        EXPECT_EQ(canonicalKey(key), canonical) << key;
}

TEST(AnalysisCatalog, ShowsRowsWithBoardOnlyPartsUnderTheirExBoardKeyWhileBoardPlaysAreShown)
{
    // royalFlush gets the ending although its count cannot be subtracted by field, so having parts
    // is what decides, not subtractsByField. A key that already has the ending does not get a
    // second one.
    EXPECT_EQ(displayKey("royalFlush", true), "royalFlushExBoard");
    EXPECT_EQ(displayKey("royalFlush", false), "royalFlush");
    EXPECT_EQ(displayKey("topPair", true), "topPair");
    EXPECT_EQ(displayKey("relAceHigh", true), "relAceHigh");
    EXPECT_EQ(displayKey("flushExBoard", true), "flushExBoard");
    EXPECT_EQ(displayKey("madeUp", true), "madeUp");
}

TEST(AnalysisCatalog, SubtractsTheBoardOnlyCountsWhereSubtractionHolds)
{
    // The numbers are exact in binary, so the results can be compared without a tolerance.
    // quadsOrBetter takes off both its parts, 5 − 1.5 − 0.25 = 3.25.
    HandStats stats;
    stats.boardOnlyTwoPair = 4;
    stats.boardOnlyQuads = 1.5;
    stats.boardOnlyStraightFlush = 0.25;
    stats.boardOnlyStraight = 3;
    stats.boardOnlyOnePair = 2;
    const struct {
        std::string_view key;
        double count;
        std::optional<double> value;
    } cases[] = {
        {"twoPair", 10, 6},
        {"quadsOrBetter", 5, 3.25},
        {"onePair", 2, 0},
        {"straight", 3.5, 0.5},
        {"royalFlush", 3, std::nullopt},
        {"nutStraight", 3, std::nullopt},
        {"topPair", 10, std::nullopt},
        {"relAceHigh", 10, std::nullopt},
        {"twoPairExBoard", 10, std::nullopt},
        {"madeUp", 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exBoardValue(c.key, stats, c.count), c.value) << c.key;
}

TEST(AnalysisCatalog, PicksTheAirRowByTheHighCardRowsThatLeaveIt)
{
    // Hands shown in a high-card row must not be counted as air again, so "AK" leads to airExK and
    // "AKQ" to airExKQ. With "hide" no such row takes hands away, and the full air row is used
    // whatever the rows text says. The same row is the fallback for "A" and for an unlisted text
    // like "KQ".
    const struct {
        std::string_view placement, rows, air;
    } cases[] = {
        {"hide", "AKQ", "noShowdownNoDraw"},  {"hide", "AK", "noShowdownNoDraw"}, {"sep", "AK", "airExK"},
        {"nomade", "AKQ", "airExKQ"},         {"made", "AKQ", "airExKQ"},         {"nomade", "A", "noShowdownNoDraw"},
        {"nomade", "KQ", "noShowdownNoDraw"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(airRowKey(c.placement, c.rows), c.air) << c.placement << " " << c.rows;
}

TEST(AnalysisCatalog, MapsTheSectionsOfAnUnpairedFlopWithTheDefaultSettings)
{
    // Only the street is set, so the expected map also pins the defaults: board plays shown, plain
    // instead of relative keys, aceHigh as the high-card row and backdoor draws folded into
    // sec.draws. The backdoor rows then appear both there and in sec.backdoor.
    SectionSettings flop;
    flop.street = 3;
    const SectionKeyMap expected{
        {"sec.made",
         {"quadsOrBetterExBoard", "fullHouseExBoard", "flushExBoard", "straightExBoard", "setTripsExBoard",
          "twoPairExBoard", "onePairExBoard"}},
        {"sec.board", {"boardPlaysMade", "boardOnlyStraightDraw", "boardOnlyFlushDraw"}},
        {"sec.draws", {"comboDraw", "flushDraw", "straightDraws", "backdoorFlushDraw", "backdoorStraightDraw"}},
        {"sec.backdoor", {"backdoorFlushDraw", "backdoorStraightDraw"}},
        {"sec.high", {"overcardsAny", "aceHigh"}},
        {"p.bluffCands", {"straightAndFlushBlockers", "flushBlockers", "straightBlockers", "noShowdownNoDraw"}},
    };
    EXPECT_EQ(sectionKeyMap(flop), expected);
}

TEST(AnalysisCatalog, FollowsTheSettingsInEachSection)
{
    using Keys = std::vector<std::string>;
    SectionSettings turn;
    turn.street = 4;
    // On the turn the backdoor rows leave sec.draws. The parentheses around Keys keep the
    // preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(sectionKeyMap(turn).at("sec.draws"), (Keys{"comboDraw", "flushDraw", "straightDraws"}));
    // The option has no effect on this street: the list still ends with the air row, whereas on
    // the flop below it ends with the backdoor-only row.
    turn.backdoorOnlyRow = true;
    EXPECT_EQ(sectionKeyMap(turn).at("p.bluffCands").back(), "noShowdownNoDraw");

    SectionSettings plays;
    plays.street = 3;
    // Turning board plays off changes the keys in sec.made to their plain form, but sec.board
    // keeps its content. The "sep" placement takes the backdoor rows out of sec.draws and leaves
    // them in sec.backdoor.
    plays.boardPlays = false;
    plays.backdoorPlacement = "sep";
    const SectionKeyMap map = sectionKeyMap(plays);
    EXPECT_EQ(map.at("sec.made"),
              (Keys{"quadsOrBetter", "fullHouse", "flush", "straight", "setTrips", "twoPair", "onePair"}));
    EXPECT_EQ(map.at("sec.draws"), (Keys{"comboDraw", "flushDraw", "straightDraws"}));
    EXPECT_EQ(map.at("sec.backdoor"), (Keys{"backdoorFlushDraw", "backdoorStraightDraw"}));
    EXPECT_EQ(map.at("sec.board"), (Keys{"boardPlaysMade", "boardOnlyStraightDraw", "boardOnlyFlushDraw"}));

    SectionSettings paired;
    paired.street = 3;
    paired.relMode = true;
    paired.highCardRows = "AKQ";
    paired.backdoorOnlyRow = true;
    const SectionKeyMap rel = sectionKeyMap(paired);
    // Relative mode swaps in the twin keys, and "AKQ" replaces the ace-high row with the tiers row
    // and picks the matching air row.
    EXPECT_EQ(rel.at("sec.high"), (Keys{"relOvercardsAny", "relHcTiersAKQ"}));
    EXPECT_EQ(rel.at("p.bluffCands"), (Keys{"relStraightAndFlushBlockers", "relFlushBlockers", "relStraightBlockers",
                                            "relAirExKQ", "relBackdoorOnlyDraw"}));
    // Seven is the count without a high-card row. The "made" placement set next adds one at the
    // end, and the same object is then changed further, so the order of these assignments matters.
    EXPECT_EQ(rel.at("sec.made").size(), 7u);

    paired.highCardsPlacement = "made";
    EXPECT_EQ(sectionKeyMap(paired).at("sec.made").back(), "relHcTiersAKQ");
    paired.relMode = false;
    paired.highCardRows = "AK";
    EXPECT_EQ(sectionKeyMap(paired).at("sec.made").back(), "hcTiersAK");
    EXPECT_EQ(sectionKeyMap(paired).at("p.bluffCands").back(), "backdoorOnlyDraw");

    SectionSettings hidden;
    hidden.street = 5;
    // Hiding the high cards does not empty sec.high, which still lists its rows. It shows in the
    // bluff candidates instead, where the full air row stands despite "AKQ".
    hidden.highCardsPlacement = "hide";
    hidden.highCardRows = "AKQ";
    const SectionKeyMap river = sectionKeyMap(hidden);
    EXPECT_EQ(river.at("sec.high"), (Keys{"overcardsAny", "hcTiersAKQ"}));
    EXPECT_EQ(river.at("p.bluffCands").back(), "noShowdownNoDraw");
}

TEST(AnalysisCatalog, ColoursAndNamesKeysAsTheTreeShowsThem)
{
    // Variants take the tier of their row, so flushExBoard matches flush. Board-only rows, section
    // ids and unknown keys fall to noMade. The tree name prefers the short name, which turns
    // comboGutshotNonNutFD into "Non-nut", and otherwise equals the label.
    const struct {
        std::string_view key;
        Tier tier;
        std::string_view name;
    } cases[] = {
        {"flush", Tier::made3, "Flush"},
        {"flushExBoard", Tier::made3, "Flush"},
        {"twoPair", Tier::made2, "Two Pair"},
        {"pfLowPairs", Tier::made1, "Low Pairs (22–66)"},
        {"oesd", Tier::draw, "OESD"},
        {"comboGutshotNonNutFD", Tier::draw, "Non-nut"},
        {"backdoorFlushDraw", Tier::draw, "Backdoor FD"},
        {"relAceHigh", Tier::noMade, "Ace High"},
        {"boardOnlyTrips", Tier::noMade, "Trips (board)"},
        {"pfAx", Tier::noMade, "Ax"},
        {"sec.made", Tier::noMade, "Made Hands"},
        {"madeUp", Tier::noMade, "madeUp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(hue(c.key), AnalysisRowHue(c.tier));
        EXPECT_EQ(treeName(c.key), c.name);
    }
}
