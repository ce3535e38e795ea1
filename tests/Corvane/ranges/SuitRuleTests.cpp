/*
 * Checks which card combinations of a starting-hand cell a SuitRule lets through, and the wording,
 * counts, toggling and JSON form built on that choice. A cell is one number, row * 13 + column, on
 * a 13 by 13 grid: the diagonal holds pairs (6 combinations), the cells right of it suited hands
 * (4) and those left of it offsuit hands (12). A rule is a scope with two suit sets, and the scope
 * decides how the sets are read.
 */
#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/SuitRule.h"
#include "CorvaneCore/base/Error.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// Splits the cell number into row and column, so AKo (13) becomes row 1, column 0. The texts stay
// in the order keptCombos gives, and vectors are compared below, so a change of that order fails
// too.
std::vector<std::string> kept(const SuitRule& rule, int cell)
{
    std::vector<std::string> texts;
    for (const HandCombo& c : rule.keptCombos(cell / 13, cell % 13))
        texts.push_back(c.description());
    return texts;
}

SuitRule rule(SuitRuleScope scope, SuitSet suits, SuitSet excluded = {})
{
    return {scope, suits, excluded};
}

} // namespace

TEST(SuitRule, AnEmptyRuleOfAnyScopeAdmitsTheWholeCell)
{
    // With both sets empty there is nothing to ask for or avoid, so the scope must make no
    // difference, not even excludes.
    for (SuitRuleScope scope : allSuitRuleScopes) {
        const SuitRule empty = rule(scope, {});
        EXPECT_EQ(empty.keptCombos(0, 0).size(), 6u);
        EXPECT_EQ(empty.keptCombos(0, 1).size(), 4u);
        EXPECT_EQ(empty.keptCombos(1, 0).size(), 12u);
    }
}

TEST(SuitRule, AdmitsByScope)
{
    using S = Suit;
    struct Case {
        SuitRule rule;
        int cell;
        std::vector<std::string> admitted;
    };
    // Two cards bound the results. A suited hand has one suit, so spade and heart together admit
    // nothing in AKs, and three wanted suits admit nothing anywhere. In a pair either ace counts
    // as the high card, so highCard with hearts keeps the three pairs holding Ah.
    const std::vector<Case> cases{
        {rule(SuitRuleScope::contains, {S::spades}), AA, {"AhAs", "AdAs", "AcAs"}},
        {rule(SuitRuleScope::contains, {S::spades}), AKs, {"AsKs"}},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts}), AKs, {}},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts}), AKo, {"AsKh", "AhKs"}},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts}), AA, {"AhAs"}},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts, S::diamonds}), AKo, {}},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts, S::diamonds}), AA, {}},
        {rule(SuitRuleScope::contains, {S::spades}, {S::hearts}), AA, {"AdAs", "AcAs"}},
        {rule(SuitRuleScope::highCard, {S::hearts}), AKo, {"AhKs", "AhKd", "AhKc"}},
        {rule(SuitRuleScope::highCard, {S::hearts}), AA, {"AhAs", "AdAh", "AcAh"}},
        {rule(SuitRuleScope::highCard, {}, {S::spades}), AKs, {"AhKh", "AdKd", "AcKc"}},
        {rule(SuitRuleScope::excludes, {S::clubs}, {S::diamonds}), AKo, {"AsKh", "AhKs"}},
        {rule(SuitRuleScope::excludes, {S::clubs}, {S::diamonds}), AA, {"AhAs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.phrase().toStdString() + " in cell " + std::to_string(c.cell));
        EXPECT_EQ(kept(c.rule, c.cell), c.admitted);
    }
}

TEST(SuitRule, ContainsWithOneSuitKeepsSixOffsuitCombosWithThatSuit)
{
    // Three combinations have the spade on the ace and three on the king. The suited AsKs belongs
    // to another cell, so nothing is counted twice.
    EXPECT_EQ(rule(SuitRuleScope::contains, {Suit::spades}).keptCombos(1, 0).size(), 6u);
}

TEST(SuitRule, AvoidedSuitsAreBothSetsOnlyUnderExcludes)
{
    // Under excludes a suit is avoided whichever set it is in. Under contains the first set is
    // wanted, so only the second one is avoided.
    EXPECT_EQ(rule(SuitRuleScope::excludes, {Suit::clubs}, {Suit::diamonds}).avoidedSuits(),
              (SuitSet{Suit::clubs, Suit::diamonds}));
    EXPECT_EQ(rule(SuitRuleScope::contains, {Suit::clubs}, {Suit::diamonds}).avoidedSuits(), SuitSet{Suit::diamonds});
}

TEST(SuitRule, PhrasesNameTheSuitsInSuitOrder)
{
    using S = Suit;
    // The order inside a set does not matter: hearts before spades still reads "a spade and a
    // heart". Under excludes both sets merge into one list, so clubs with excluded diamonds reads
    // "without a diamond or a club".
    const std::vector<std::pair<SuitRule, QString>> cases{
        {rule(SuitRuleScope::contains, {S::spades}), u"with a spade"_s},
        {rule(SuitRuleScope::contains, {S::hearts, S::spades}), u"with a spade and a heart"_s},
        {rule(SuitRuleScope::contains, {S::spades}, {S::hearts, S::diamonds}),
         u"with a spade and no heart or diamond"_s},
        {rule(SuitRuleScope::contains, {}, {S::clubs}), u"with no club"_s},
        {rule(SuitRuleScope::contains, {S::spades, S::hearts, S::clubs}), u"with a spade, a heart and a club"_s},
        {rule(SuitRuleScope::highCard, {S::spades, S::hearts}), u"whose high card is a spade or a heart"_s},
        {rule(SuitRuleScope::highCard, {S::hearts}, {S::clubs}), u"whose high card is a heart and not a club"_s},
        {rule(SuitRuleScope::excludes, {S::hearts}, {S::spades}), u"without a spade or a heart"_s},
        {rule(SuitRuleScope::excludes, {S::clubs}, {S::diamonds}), u"without a diamond or a club"_s},
        {rule(SuitRuleScope::excludes, {S::spades, S::hearts, S::clubs}), u"without a spade, a heart or a club"_s},
    };
    for (const auto& [r, phrase] : cases)
        EXPECT_EQ(r.phrase(), phrase);
}

TEST(SuitRule, SummaryLineCountsTheAdmittedCombosOfTheCells)
{
    // An empty rule gives the invitation to click instead of a count, whatever its scope.
    EXPECT_EQ(SuitRule{}.summaryLine({AKo}), u"Every suit. Click a suit to keep only some combos."_s);
    EXPECT_EQ(rule(SuitRuleScope::excludes, {}).summaryLine({AKo}),
              u"Every suit. Click a suit to keep only some combos."_s);
    EXPECT_EQ(rule(SuitRuleScope::contains, {Suit::spades, Suit::hearts, Suit::diamonds}).summaryLine({AKo}),
              u"Only combos with a spade, a heart and a diamond \u00B7 0 of 12 combos"_s);

    // The first 33 suited cells: 132 combinations, one of each holding a spade.
    std::set<int> suited;
    // Row 0 has 12 suited cells, row 1 has 11 and row 2 has 10, which makes 33 cells and 33 * 4 =
    // 132 combinations.
    for (int r = 0; r < 13 && suited.size() < 33; ++r)
        for (int c = r + 1; c < 13 && suited.size() < 33; ++c)
            suited.insert(r * 13 + c);
    EXPECT_EQ(rule(SuitRuleScope::contains, {Suit::spades}).summaryLine(suited),
              u"Only combos with a spade \u00B7 33 of 132 combos"_s);
}

TEST(SuitRule, KeptCountSkipsCellsOffTheGrid)
{
    const SuitRule spade = rule(SuitRuleScope::contains, {Suit::spades});
    // AA keeps 3 of 6, AKs 1 of 4 and AKo 6 of 12, together 10 of 22. The grid ends at cell 168,
    // so the other three numbers add to neither count.
    EXPECT_EQ(spade.keptCount({AA, AKs, AKo, 169, -1, 4000}), (SuitRule::KeptCount{10, 22}));
    EXPECT_TRUE(spade.keptCombos(13, 0).empty());
}

TEST(SuitRule, AdmittedCombosCountsOnlyLiveOnes)
{
    std::vector<HandCombo> aa;
    for (const int index : ClassMeta::cellCombos(0, 0))
        aa.push_back(HandCombo::fromIndex(index));
    // The second argument is the set of dead cards, 0 for none. A combination touching one leaves
    // both counts, not just the admitted one.
    const SuitRule spade = rule(SuitRuleScope::contains, {Suit::spades});
    EXPECT_EQ(spade.admittedCombos(aa, 0), (SuitRule::AdmittedCount{3, 6}));
    // The ace of hearts on the board leaves AsAd, AsAc, AdAc: two of them hold a spade.
    EXPECT_EQ(spade.admittedCombos(aa, cards({"Ah"})), (SuitRule::AdmittedCount{2, 3}));
}

TEST(SuitRule, ToggleAddsAndRemovesByScope)
{
    // Under contains the click moves an excluded suit over to the wanted set, so it is never in
    // both. The second click removes it altogether.
    SuitRule contains = rule(SuitRuleScope::contains, {}, {Suit::hearts});
    contains.toggle(Suit::hearts);
    EXPECT_EQ(contains, rule(SuitRuleScope::contains, {Suit::hearts}, {}));
    contains.toggle(Suit::hearts);
    EXPECT_EQ(contains, rule(SuitRuleScope::contains, {}, {}));

    // Under excludes a suit in the second set is already avoided, so the first click lifts it. The
    // next click puts it in the first set, not back where it was.
    SuitRule excludes = rule(SuitRuleScope::excludes, {}, {Suit::diamonds});
    excludes.toggle(Suit::diamonds);
    EXPECT_EQ(excludes, rule(SuitRuleScope::excludes, {}, {}));
    excludes.toggle(Suit::diamonds);
    EXPECT_EQ(excludes, rule(SuitRuleScope::excludes, {Suit::diamonds}, {}));
}

TEST(SuitRule, KeyedFormRoundTripsAndRefusesDamage)
{
    const SuitRule original = rule(SuitRuleScope::highCard, {Suit::clubs, Suit::spades}, {Suit::hearts});
    const nlohmann::json j = original;
    // The suits are written as numbers in ascending order, although the rule was built with clubs
    // (3) before spades (0).
    EXPECT_EQ(j, nlohmann::json::parse(R"({"scope":"highCard","suits":[0,3],"excluded":[1]})"));
    EXPECT_EQ(j.get<SuitRule>(), original);

    // In turn: each key missing, an unknown scope, suit numbers just outside 0 to 3, a string in
    // place of a list, and a list in place of the object. Each must surface as DataCorrupted
    // rather than as the JSON library's own exception.
    for (const char* damaged :
         {R"({"suits":[],"excluded":[]})", R"({"scope":"contains","excluded":[]})",
          R"({"scope":"contains","suits":[]})", R"({"scope":"other","suits":[],"excluded":[]})",
          R"({"scope":"contains","suits":[4],"excluded":[]})", R"({"scope":"contains","suits":[-1],"excluded":[]})",
          R"({"scope":"contains","suits":"s","excluded":[]})", R"([])"}) {
        SCOPED_TRACE(damaged);
        EXPECT_THROW(nlohmann::json::parse(damaged).get<SuitRule>(), DataCorrupted);
    }
}
