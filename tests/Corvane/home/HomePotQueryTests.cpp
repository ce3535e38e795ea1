/*
 * Checks how the search text is split into words and pot filters, how filters are compared with a
 * spot's pot, and how the stored search scopes load. predicate() judges one token, parse() applies
 * that to a whole query, and passes() takes the resulting list. Limits are held in tenths of a big
 * blind, so no floating point is involved.
 */
#include "Corvane/home/HomePotQuery.h"
#include "Corvane/home/HomeSearchScopes.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Op = HomePotQuery::Predicate::Op;
using Preds = std::vector<HomePotQuery::Predicate>;

} // namespace

TEST(HomePotQuery, FiltersReadInTenthsAndEveryOtherTokenIsAWord)
{
    struct Case {
        QString token;
        std::optional<HomePotQuery::Predicate> expected;
    };
    // 2.5 becomes 25 and 20 becomes 200. The largest 64-bit value, 9223372036854775807, is exactly
    // 922337203685477580.7 in tenths, so .8 no longer fits and the token falls back to a word. A
    // filter needs ASCII digits, at least one before the point and exactly one after it, and no
    // sign.
    const std::vector<Case> cases{
        {u"pot>20"_s, HomePotQuery::Predicate{Op::gt, 200}},
        {u"POT>=2.5"_s, HomePotQuery::Predicate{Op::ge, 25}},
        {u"pot<0"_s, HomePotQuery::Predicate{Op::lt, 0}},
        {u"pot<=5.5"_s, HomePotQuery::Predicate{Op::le, 55}},
        {u"pot>922337203685477580.7"_s, HomePotQuery::Predicate{Op::gt, std::numeric_limits<std::int64_t>::max()}},
        {u"pot>922337203685477580.8"_s, std::nullopt},
        {u"pot>922337203685477581"_s, std::nullopt},
        {u"pot>99999999999999999999"_s, std::nullopt},
        {u"pot>2.55"_s, std::nullopt},
        {u"pot>.5"_s, std::nullopt},
        {u"pot>5."_s, std::nullopt},
        {u"pot>1.2.3"_s, std::nullopt},
        {u"pot>1e3"_s, std::nullopt},
        {u"pot>-5"_s, std::nullopt},
        {u"pot>+5"_s, std::nullopt},
        {u"pot>\u0665"_s, std::nullopt},
        {u"pot>"_s, std::nullopt},
        {u"pot=5"_s, std::nullopt},
        {u"potato"_s, std::nullopt},
        {u"pan>5"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomePotQuery::predicate(c.token), c.expected) << c.token.toStdString();
}

TEST(HomePotQuery, WordsKeepTheirSpacesUnlessAFilterIsTyped)
{
    const auto both = HomePotQuery::parse(u"btn pot>=2.5 pot<10"_s);
    EXPECT_EQ(both.text, u"btn"_s);
    EXPECT_EQ(both.predicates, (Preds{{Op::ge, 25}, {Op::lt, 100}}));

    EXPECT_EQ(HomePotQuery::parse(u"btn  vs"_s).text, u"btn  vs"_s);
    EXPECT_TRUE(HomePotQuery::parse(u"btn  vs"_s).predicates.empty());
    // Once a filter is present the remaining words are rejoined with single spaces, so the double
    // space is lost; without one the text is kept as typed.
    EXPECT_EQ(HomePotQuery::parse(u"btn  vs\npot>1"_s).text, u"btn vs"_s);

    const auto alone = HomePotQuery::parse(u"pot>20"_s);
    EXPECT_EQ(alone.text, QString());
    EXPECT_EQ(alone.predicates, (Preds{{Op::gt, 200}}));
}

TEST(HomePotQuery, PotsCompareExactlyAndASpotWithoutAHandFailsEveryFilter)
{
    // A pot of 30 with a blind of 10 is 3 big blinds. Against a limit of 30 tenths this means
    // comparing 30 × 10 with 30 × 10, which are equal, so ge passes and gt fails. All filters must
    // hold.
    const HomeSpotSort::PotRatio threeBB{30, 10};
    EXPECT_TRUE(HomePotQuery::passes({{Op::ge, 30}}, threeBB));
    EXPECT_FALSE(HomePotQuery::passes({{Op::gt, 30}}, threeBB));
    EXPECT_TRUE(HomePotQuery::passes({{Op::le, 30}, {Op::gt, 29}}, threeBB));
    EXPECT_FALSE(HomePotQuery::passes({{Op::gt, 10}, {Op::lt, 20}}, threeBB));
    EXPECT_TRUE(HomePotQuery::passes({}, std::nullopt));
    // Even a limit that any pot would meet fails when there is no ratio; only an empty filter list
    // passes.
    EXPECT_FALSE(HomePotQuery::passes({{Op::ge, 0}}, std::nullopt));

    // Both products beyond 64 bits and still unequal.
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const HomeSpotSort::PotRatio hugePot{huge, 1};
    EXPECT_TRUE(HomePotQuery::passes({{Op::gt, huge - 1}}, hugePot));
    EXPECT_FALSE(HomePotQuery::passes({{Op::lt, huge}}, HomeSpotSort::PotRatio{huge, 2}));
    // Ten times huge / 5 is just under twice huge, while the limit side is three times huge, so lt
    // holds and ge does not.
    EXPECT_TRUE(HomePotQuery::passes({{Op::lt, huge}}, HomeSpotSort::PotRatio{huge / 5, 3}));
    EXPECT_FALSE(HomePotQuery::passes({{Op::ge, huge}}, HomeSpotSort::PotRatio{huge / 5, 3}));
}

TEST(HomeSearchScopes, AStoredListNeverTurnsBothOff)
{
    preferencestest::PreferencesFile file;
    EXPECT_EQ(HomeSearchScopes::load(*file.open()), (HomeSearchScopes{true, true}));
    struct Case {
        QStringList stored;
        HomeSearchScopes expected;
    };
    // The first flag is spots, the second folders. An empty list, or one with only unknown names,
    // loads as both on.
    const std::vector<Case> cases{
        {{}, {true, true}},
        {{u"folders"_s}, {false, true}},
        {{u"spots"_s}, {true, false}},
        {{u"spots"_s, u"folders"_s}, {true, true}},
        {{u"other"_s}, {true, true}},
    };
    for (const Case& c : cases) {
        file.open()->setStringList(u"homeSearchScopes"_s, c.stored);
        EXPECT_EQ(HomeSearchScopes::load(*file.open()), c.expected) << c.stored.join(u',').toStdString();
    }
    // The value is read back through further open() calls rather than from the object that saved
    // it.
    HomeSearchScopes{false, true}.save(*file.open());
    EXPECT_EQ(file.open()->stringList(u"homeSearchScopes"_s), QStringList{u"folders"_s});
    EXPECT_EQ(HomeSearchScopes::load(*file.open()), (HomeSearchScopes{false, true}));
}
