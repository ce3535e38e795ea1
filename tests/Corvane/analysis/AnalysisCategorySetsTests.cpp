/*
 * Checks the steps that turn a categorised FilterContext into the sets the Analysis shows. Most
 * tests build a small context by hand from weighted combinations and named sets, run it through
 * one function and compare the sets found under the expected keys. Derived categories, blocker
 * facets and section sets take a context and hand back a new one, so the flop test can chain the
 * analyzer's result through two of them. The rest covers unions, category weights, the board-only
 * row and the preflop sets.
 */
#include "Corvane/analysis/AnalysisCategorySets.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

std::vector<Card> boardCards(std::initializer_list<std::string_view> texts)
{
    std::vector<Card> result;
    for (std::string_view text : texts)
        result.push_back(card(text));
    return result;
}

// Descriptions give readable failures. They are compared as text, so an expected name must have
// its two cards in the order description() prints them.
std::set<std::string> namesOf(const ComboSet& set)
{
    std::set<std::string> names;
    for (HandCombo c : set)
        names.insert(c.description());
    return names;
}

// One weight goes to the whole list; a test that needs a different one appends that combination
// itself, as the preflop test does with 3c2d.
std::vector<FilterContext::WeightedCombo> weighted(std::initializer_list<std::string_view> combos, double weight = 1)
{
    std::vector<FilterContext::WeightedCombo> result;
    for (std::string_view text : combos)
        result.emplace_back(combo(text), weight);
    return result;
}

// at() throws on an absent key, so a missing category fails the test instead of passing for an
// empty one. The reference points into the context, so a temporary context may be passed only if
// the set is used up in the same full expression.
const ComboSet& members(const FilterContext& context, const std::string& key)
{
    return context.categoryMembers.at(key);
}

} // namespace

TEST(AnalysisCategorySets, DerivesUnionsAndDifferencesInOrder)
{
    // The range is empty while the sets are filled: derivation works on the sets alone and must
    // not cut them down to the valid combinations.
    const FilterContext engine(weighted({}), FilterContext::Members{
                                                 {"straightFlush", setOf({"9h8h", "AhKh"})},
                                                 {"royalFlush", setOf({"AhKh"})},
                                                 {"noShowdownNoDraw", setOf({"7c6d", "Kc5d", "Qs4c", "Js3d"})},
                                                 {"kingHigh", setOf({"Kc5d"})},
                                                 {"queenHigh", setOf({"Qs4c"})},
                                                 {"gutshot", setOf({"Js3d", "7c6d"})},
                                                 {"doubleGutshot", setOf({"7c6d"})},
                                                 {"oesd", setOf({"9c8c"})},
                                                 {"relBustedOESD", setOf({"5s4s"})},
                                                 {"boardOnlyTrips", setOf({"5s4s"})},
                                             });
    const FilterContext derived = derivedCategories(engine);
    // Two straight flushes less the royal AhKh leave 9h8h.
    EXPECT_EQ(namesOf(members(derived, "sfNonRoyal")), (std::set<std::string>{"9h8h"}));
    EXPECT_EQ(members(derived, "quadsOrBetter"), setOf({"9h8h", "AhKh"}));
    // noShowdownNoDraw has four hands. Taking out kingHigh's Kc5d leaves three, and airExKQ below
    // also loses queenHigh's Qs4c, leaving two.
    EXPECT_EQ(members(derived, "airExK"), setOf({"7c6d", "Qs4c", "Js3d"}));
    EXPECT_EQ(members(derived, "airExKQ"), setOf({"7c6d", "Js3d"}));
    // A union of gutshot and oesd: 7c6d is in doubleGutshot as well but appears once. The next
    // check subtracts doubleGutshot from gutshot, so only Js3d remains.
    EXPECT_EQ(members(derived, "straightDraws"), setOf({"Js3d", "7c6d", "9c8c"}));
    EXPECT_EQ(members(derived, "gutshotSingle"), setOf({"Js3d"}));
    // 5s4s reaches this set through relBustedOESD and the next one through boardOnlyTrips; one
    // filled source is enough for either union.
    EXPECT_EQ(members(derived, "relDrawHistory"), setOf({"5s4s"}));
    EXPECT_EQ(members(derived, "boardPlaysMade"), setOf({"5s4s"}));
    EXPECT_EQ(members(derived, "hcTiersAKQ"), setOf({"Kc5d", "Qs4c"}));
    // Keys the engine left out still get their set, if empty.
    EXPECT_TRUE(members(derived, "comboOESDFD").isEmpty());
    EXPECT_TRUE(members(derived, "relAirExKQ").isEmpty());
    // Deriving adds to the context; the sets it was given stay under their own keys.
    EXPECT_EQ(members(derived, "straightFlush"), members(engine, "straightFlush"));
}

TEST(AnalysisCategorySets, SetsNoRoyalStraightFlushToEveryStraightFlushAndQuadsOrBetterToNothing)
{
    // With no royalFlush key there is nothing to subtract, so the difference is the whole
    // straightFlush set and 9h8h stays.
    const FilterContext onlyStraightFlush(weighted({}), {{"straightFlush", setOf({"9h8h"})}});
    EXPECT_EQ(members(derivedCategories(onlyStraightFlush), "sfNonRoyal"), setOf({"9h8h"}));
    const FilterContext none = derivedCategories(FilterContext{});
    // Presence is asserted first because members() would throw on an absent key. Even a context
    // without categories must come back with this key.
    ASSERT_TRUE(none.categoryMembers.contains("quadsOrBetter"));
    EXPECT_TRUE(members(none, "quadsOrBetter").isEmpty());
}

TEST(AnalysisCategorySets, TakesTheBoardOnlyPartsOutOfTheExBoardSets)
{
    const FilterContext engine(weighted({}), {
                                                 {"quads", setOf({"AsAh", "KsKh"})},
                                                 {"straightFlush", setOf({"9h8h", "3c2c"})},
                                                 {"boardOnlyQuads", setOf({"KsKh"})},
                                                 {"boardOnlyStraightFlush", setOf({"3c2c"})},
                                                 {"flush", setOf({"Ah2h", "8d7d"})},
                                                 {"boardOnlyFlush", setOf({"8d7d"})},
                                                 {"topPair", setOf({"AcKd"})},
                                                 {"twoPair", setOf({"AcKd"})},
                                             });
    const FilterContext derived = derivedCategories(engine);
    // quads and straightFlush unite to four hands; the two board-only sets then remove KsKh and
    // 3c2c.
    EXPECT_EQ(members(derived, "quadsOrBetterExBoard"), setOf({"AsAh", "9h8h"}));
    EXPECT_EQ(members(derived, "flushExBoard"), setOf({"Ah2h"}));
    EXPECT_EQ(members(derived, "nonNutFlushExBoard"), ComboSet{});
    // The context has no boardOnlyTwoPair set, so twoPair passes through whole.
    EXPECT_EQ(members(derived, "twoPairExBoard"), setOf({"AcKd"}));
    // topPair is filled in the input and still gets no such key: only certain categories have an
    // ex-board version.
    EXPECT_FALSE(derived.categoryMembers.contains("topPairExBoard"));
    EXPECT_FALSE(derived.categoryMembers.contains("setExBoard"));

    // ends_with yields a bool that adds 0 or 1. The total includes keys whose set is empty, such
    // as nonNutFlushExBoard, so adding or dropping an ex-board category changes this number.
    std::size_t exBoardKeys = 0;
    for (const auto& [key, set] : derived.categoryMembers)
        exBoardKeys += key.ends_with("ExBoard");
    EXPECT_EQ(exBoardKeys, 15u);
}

TEST(AnalysisCategorySets, AddsBlockerFacetsOnTheRiverOnly)
{
    // Three hearts; 9-8-7 leaves straights to J-T, T-6 and 6-5.
    const auto river = boardCards({"Kh", "9h", "8h", "7c", "2d"});
    // TsJs and 6c5d are entered as made hands, so they can show that holding a straight card isn't
    // enough to be a blocker.
    const FilterContext context(weighted({"AhQh", "AhQs", "Th2s", "Jc3d", "5s4s", "6c5d", "TsJs"}),
                                {{"straight", setOf({"TsJs"})}, {"straightFlush", setOf({"6c5d"})}});
    const FilterContext faceted = blockerFacets(context, river);
    // One heart blocks the three-heart board. AhQh has two and makes the flush itself, so it is
    // left out.
    EXPECT_EQ(namesOf(members(faceted, "facet.flushBlockers")), (std::set<std::string>{"AhQs", "Th2s"}));
    // Th2s holds a ten, Jc3d a jack and 5s4s a five. TsJs and 6c5d hold such cards too but already
    // have a straight or better.
    EXPECT_EQ(namesOf(members(faceted, "facet.straightBlockers")), (std::set<std::string>{"Th2s", "Jc3d", "5s4s"}));
    // The union of the two facets above; Th2s is in both and counts once.
    EXPECT_EQ(namesOf(members(faceted, "facet.anyBlocker")), (std::set<std::string>{"AhQs", "Th2s", "Jc3d", "5s4s"}));
    EXPECT_EQ(faceted.validCombos, context.validCombos);

    const FilterContext turn = blockerFacets(context, boardCards({"Kh", "9h", "8h", "7c"}));
    // On four cards the facet keys are not added at all, leaving the two categories the context
    // came with.
    EXPECT_EQ(turn.categoryMembers.size(), 2u);

    // No suit thrice and no straight left for hole cards: nothing to block.
    const FilterContext quiet = blockerFacets(context, boardCards({"Ks", "Kh", "2d", "2c", "7s"}));
    EXPECT_EQ(quiet.categoryMembers.size(), 2u);

    // AsAd has no heart and no jack, ten, six or five. Unlike the derived categories, a facet
    // nobody holds gets no key, so a reader must allow for its absence.
    const FilterContext noneHeld = blockerFacets(FilterContext(weighted({"AsAd"}), FilterContext::Members{}), river);
    EXPECT_TRUE(noneHeld.categoryMembers.empty());
}

TEST(AnalysisCategorySets, GivesEachSectionTheUnionOfItsRowsOnAnUnpairedFlop)
{
    const auto flop = boardCards({"Ah", "8h", "3c"});
    const auto range = weighted({"AsKd", "KhQh", "5c4c", "QsJd", "9d9c", "KsQd"});
    AnalysisCatalog::SectionSettings settings;
    settings.street = 3;
    const auto keyMap = AnalysisCatalog::sectionKeyMap(settings);
    // The order matters: the section sets are unions over row keys, so the derived categories must
    // be in the context before sectionSets reads them.
    const FilterContext context = sectionSets(derivedCategories(BoardAnalyzer::filterContext(flop, range, {})), keyMap);

    for (const auto& [section, keys] : keyMap) {
        SCOPED_TRACE(section);
        EXPECT_EQ(members(context, section), categoryUnion(keys, context.categoryMembers));
    }
    EXPECT_TRUE(members(context, "sec.made").contains(combo("AsKd")));
    EXPECT_TRUE(members(context, "sec.made").contains(combo("9d9c")));
    // KhQh has four hearts with the flop. 5c4c makes A-3-4-5 with the ace and the three, lacking
    // only a deuce.
    EXPECT_TRUE(members(context, "sec.draws").contains(combo("KhQh")));
    EXPECT_TRUE(members(context, "sec.draws").contains(combo("5c4c")));
    EXPECT_FALSE(members(context, "sec.made").contains(combo("KhQh")));
    // The section exists but is empty on an unpaired flop, which is why its weight is 0 and not
    // nullopt.
    EXPECT_TRUE(members(context, "sec.board").isEmpty());
    EXPECT_EQ(categoryWeight("sec.board", &context), 0.0);
}

TEST(AnalysisCategorySets, UnitesCategoriesLeavingAbsentKeysOut)
{
    const FilterContext::Members map{{"a", setOf({"AsKs"})}, {"b", setOf({"AsKs", "QdJd"})}};
    // AsKs is in both sets and appears once; the key missing from the map adds nothing instead of
    // failing.
    EXPECT_EQ(categoryUnion(std::vector<std::string>{"a", "b", "missing"}, map), setOf({"AsKs", "QdJd"}));
    EXPECT_EQ(categoryUnion(std::vector<std::string>{"missing"}, map), ComboSet{});
    EXPECT_EQ(categoryUnion({}, map), ComboSet{});
}

TEST(AnalysisCategorySets, WeighsACategoryOnlyWhereTheContextKnowsIt)
{
    const FilterContext context(weighted({"AsKs", "QdJd", "7c7d"}, 0.5),
                                {{"topPair", setOf({"AsKs", "QdJd", "2c2d"})}, {"empty", ComboSet{}}});
    // AsKs and QdJd weigh 0.5 each, giving 1.0. 2c2d is in the category but not in the range, so
    // it adds nothing.
    EXPECT_EQ(categoryWeight("topPair", &context), 1.0);
    EXPECT_EQ(categoryWeight("empty", &context), 0.0);
    // nullopt says the context can't tell, while 0 says the category is known and nobody holds it.
    // A null context and one without members also count as unknown.
    EXPECT_EQ(categoryWeight("unknown", &context), std::nullopt);
    EXPECT_EQ(categoryWeight("topPair", nullptr), std::nullopt);
    const FilterContext noMembers(weighted({"AsKs"}), FilterContext::Members{});
    EXPECT_EQ(categoryWeight("topPair", &noMembers), std::nullopt);
    const FilterContext noCombos(weighted({}), {{"sec.made", setOf({"AsKs"})}});
    EXPECT_EQ(categoryWeight("sec.made", &noCombos), 0.0);
}

TEST(AnalysisCategorySets, NamesTheBoardOnlyRowABoardMakesByItself)
{
    const std::optional<BoardOnlyRow> pair = BoardOnlyRow{"nothing beyond the board’s pair", "boardOnlyOnePair"};
    const std::optional<BoardOnlyRow> twoPair = BoardOnlyRow{"nothing beyond the board’s two pair", "boardOnlyTwoPair"};
    const std::optional<BoardOnlyRow> trips =
        BoardOnlyRow{"nothing beyond the board’s trips — two kickers play", "boardOnlyTrips"};
    const std::optional<BoardOnlyRow> quads =
        BoardOnlyRow{"nothing beyond the board’s quads — the kicker decides everything", "boardOnlyQuads"};
    // The two-card KK board has no row since rows start at three cards. Later unpaired cards leave
    // the row as it was, and KKK77 has none because the board is a full house.
    const struct {
        std::vector<Card> cards;
        std::optional<BoardOnlyRow> row;
    } cases[] = {
        {boardCards({}), std::nullopt},
        {boardCards({"Ks", "Kh"}), std::nullopt},
        {boardCards({"Ks", "Qh", "7d"}), std::nullopt},
        {boardCards({"Ks", "Kh", "7d"}), pair},
        {boardCards({"Ks", "Kh", "7d", "5c", "2s"}), pair},
        {boardCards({"Ks", "Kh", "7d", "7c"}), twoPair},
        {boardCards({"Ks", "Kh", "7d", "7c", "2s"}), twoPair},
        {boardCards({"Ks", "Kh", "Kd"}), trips},
        {boardCards({"Ks", "Kh", "Kd", "7c", "2s"}), trips},
        {boardCards({"Ks", "Kh", "Kd", "Kc"}), quads},
        {boardCards({"Ks", "Kh", "Kd", "Kc", "2s"}), quads},
        {boardCards({"Ks", "Kh", "Kd", "7c", "7s"}), std::nullopt},
    };
    for (const auto& c : cases) {
        // Spells out the board, so that a failing case can be told from the others.
        std::string text;
        for (Card k : c.cards)
            text += k.description();
        EXPECT_EQ(boardOnlyRows(c.cards), c.row) << text;
    }
}

TEST(AnalysisCategorySets, SortsPreflopCombinationsIntoBucketStrengthAndTypeCategories)
{
    const PreflopClassifier classifier(PreflopClassifier::defaultPremium, PreflopClassifier::defaultPlayable);
    auto combos = weighted({"AhKh", "Ac5d", "7s6s", "9d9c"});
    // Weight 0 must neither drop a combination from the context nor keep it out of its categories:
    // 3c2d is expected among the trash and the connectors.
    combos.emplace_back(combo("3c2d"), 0.0);
    const FilterContext context = preflopContext(combos, classifier);
    EXPECT_EQ(context.validCombos, combos);

    // The whole map is compared, so a category no hand falls into must be absent, not empty. One
    // hand may be in many: AhKh is in nine of these.
    const std::map<std::string, ComboSet> expected{
        {"pfBucket0", setOf({"AhKh"})},
        {"pfBucket1", setOf({"7s6s", "9d9c"})},
        {"pfBucket2", setOf({"Ac5d", "3c2d"})},
        {"pfPremium", setOf({"AhKh"})},
        {"pfPlayable", setOf({"7s6s", "9d9c"})},
        {"pfTrash", setOf({"Ac5d", "3c2d"})},
        {"pfBroadway", setOf({"AhKh"})},
        {"pfSuitedBroadway", setOf({"AhKh"})},
        {"pfAx", setOf({"AhKh", "Ac5d"})},
        {"pfSuitedAces", setOf({"AhKh"})},
        {"pfSuitedAcePremium", setOf({"AhKh"})},
        {"pfOffsuitAces", setOf({"Ac5d"})},
        {"pfOffsuitAceWheel", setOf({"Ac5d"})},
        {"pfConnectors", setOf({"AhKh", "7s6s", "3c2d"})},
        {"pfSuitedConnectors", setOf({"AhKh", "7s6s"})},
        {"pfOffsuitConnectors", setOf({"3c2d"})},
        {"pfPocketPairs", setOf({"9d9c"})},
        {"pfMiddlePairs", setOf({"9d9c"})},
    };
    const std::map<std::string, ComboSet> actual(context.categoryMembers.begin(), context.categoryMembers.end());
    EXPECT_EQ(actual, expected);
}
