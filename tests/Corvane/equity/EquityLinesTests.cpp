/*
 * Checks the small texts and figures around an equity: the price of a call, the win, tie and loss
 * legend, and the line for one hero combo. The EquitySides tests cover how a regime is read from
 * its raw value and which cards count as exactly known. All of them are plain calls on values,
 * with no state carried from test to test.
 */
#include "Corvane/equity/EquityLines.h"
#include "Corvane/equity/EquitySides.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

TEST(EquityLinesTest, PriceLinesCompareTheEquityWithThePrice)
{
    // The pot already includes the call, so the need is 25 / 100 = 25% and not 25 / 125. Mark and
    // fill are the same percentages as fractions of the bar.
    const auto lines = priceLines(EquityPrice{25, 100, 2}, u"30.0%"_s, 30);
    EXPECT_EQ(lines.need, u"You need 25.0% to call"_s);
    EXPECT_EQ(lines.have, u"you have 30.0%"_s);
    EXPECT_DOUBLE_EQ(lines.mark, 0.25);
    EXPECT_DOUBLE_EQ(lines.fill, 0.3);
    EXPECT_TRUE(lines.reaches);

    EXPECT_FALSE(priceLines(EquityPrice{25, 100, 2}, u"20%"_s, 20).reaches);
    // An equity above 100 is capped, so the fill cannot run past the end of the bar.
    EXPECT_DOUBLE_EQ(priceLines(EquityPrice{25, 100, 2}, u"120%"_s, 120).fill, 1.0);
}

TEST(EquityLinesTest, CallLinesReadInBigBlindsOrInChipsWithoutOne)
{
    // Call and pot are divided by the third number: 250 / 100 gives 2.5, 12345 / 100 = 123.45 is
    // rounded to 123.5, and 1 / 3 keeps two decimals.
    const std::array<std::pair<EquityPrice, QString>, 4> cases{{
        {{250, 1000, 100}, u"Call 2.5 bb into 10 bb"_s},
        {{50, 12345, 100}, u"Call 0.5 bb into 123.5 bb"_s},
        {{1, 3, 3}, u"Call 0.33 bb into 1 bb"_s},
        {{25000, 60000, 0}, u"Call 25,000 bb into 60,000 bb"_s},
    }};
    for (const auto& [price, expected] : cases)
        EXPECT_EQ(priceLines(price, u"1%"_s, 1).call, expected);
}

TEST(EquityLinesTest, AnEmptyPotNeedsNothing)
{
    // A pot of 0 cannot be divided by, so the need is set to 0. An equity of 0 then reaches it,
    // because an equal equity is enough.
    const auto lines = priceLines(EquityPrice{10, 0, 2}, u"0%"_s, 0);
    EXPECT_EQ(lines.need, u"You need 0.0% to call"_s);
    EXPECT_EQ(lines.mark, 0.0);
    EXPECT_TRUE(lines.reaches);
}

TEST(EquityLinesTest, TheLegendIsWinTieLossAndLabelsTheParts)
{
    const auto& legend = EquityReadout::legend();
    EXPECT_EQ(legend[0].label, u"Win"_s);
    EXPECT_EQ(legend[1].label, u"Tie"_s);
    EXPECT_EQ(legend[2].label, u"Loss"_s);
    EXPECT_EQ(legend[0].outcome, EquityReadout::Outcome::win);
    EXPECT_EQ(legend[1].outcome, EquityReadout::Outcome::tie);
    EXPECT_EQ(legend[2].outcome, EquityReadout::Outcome::loss);
    // The same address both times: the legend is one shared object, not built anew for each call.
    EXPECT_EQ(&legend, &EquityReadout::legend());

    const auto parts = EquityReadout::parts({u"40.0%"_s, u"1.0%"_s, u"59.0%"_s});
    EXPECT_EQ(parts[2], (EquityReadout::Part{u"Loss"_s, u"59.0%"_s, EquityReadout::Outcome::loss}));
}

TEST(EquityLinesTest, HeroComboLineCountsTheVillainsCombos)
{
    // The singular is used for exactly 1; a weighted count such as 6.5 keeps its fraction.
    EXPECT_EQ(heroComboLine(u"A♥K♥"_s, u"Villain 1"_s, 1), u"Hero A♥K♥ vs Villain 1 · 1 combo"_s);
    EXPECT_EQ(heroComboLine(u"6 combos"_s, u"QQ"_s, 6.5), u"Hero 6 combos vs QQ · 6.5 combos"_s);
}

TEST(EquitySidesTest, RegimesReadOnlyTheirRawValues)
{
    EXPECT_EQ(equityVillainRegime("range"), EquityVillainRegime::range);
    EXPECT_EQ(equityVillainRegime("hand"), EquityVillainRegime::hand);
    // The match is case-sensitive, and an unknown value gives nothing instead of a default.
    EXPECT_EQ(equityVillainRegime("Hand"), std::nullopt);
    EXPECT_EQ(rawValue(EquityVillainRegime::hand), "hand");
}

TEST(EquitySidesTest, ExactCardsAreHeroCardsAndAVillainHandsCards)
{
    EquitySides sides;
    sides.heroCard1 = card("Ah");
    sides.villain = {EquityVillainRegime::range, card("Qd"), card("Js")};
    // The villain's two cards are set but ignored while his regime is a range.
    EXPECT_EQ(equityExactCards(sides), cards({"Ah"}));
    sides.villain.regime = EquityVillainRegime::hand;
    sides.villain.card2.reset();
    EXPECT_EQ(equityExactCards(sides), cards({"Ah", "Qd"}));
    // Hero's card stays stored but no longer counts once he is a range.
    sides.heroIsRange = true;
    EXPECT_EQ(equityExactCards(sides), cards({"Qd"}));
}

} // namespace
