/*
 * Checks how opening and editing the equity sides of a SpotSession seeds Hero's cards, updates the
 * exact cards and asks for rounds. The fixture gives the session a compute function that stores
 * its request and returns an empty result, so the tests look at what was asked and not at any
 * equity. Hero's cards come from a played hand's plan if there is one, otherwise from the sample,
 * and a separate counter follows the exact-cards signal.
 */
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

// A spot whose rounds run inline and note the request they were given.
class SpotEquitySidesTest : public ::testing::Test {
protected:
    SpotEquitySidesTest()
        : session(
              executor,
              [this](const EquityCalcInputs& inputs, const EquityRunContext&) {
                  computed.push_back(inputs);
                  return EquityRoundResult{};
              },
              AnalyticsRecorder{})
    {
        session.setVillainsPresent({true, false, false});
        WeightedRange range;
        range.set(combo("QsQd"), 1.0);
        session.seatModel(1)->setWeighted(range);
        session.seatModel(1)->recompose();
        // Connected last, so changes made while setting up the villain are not counted.
        QObject::connect(&session, &SpotSession::equityExactCardsChanged, [this] { ++exactCardChanges; });
    }

    // Declared before the session, like computed, because the session is built with the executor
    // and its callback writes to computed; both must also outlive it.
    InlineExecutor executor;
    std::vector<EquityCalcInputs> computed;
    SpotSession session;
    int exactCardChanges = 0;
    const std::array<Card, 2> sample{card("Jh"), card("Jd")};
};

} // namespace

TEST_F(SpotEquitySidesTest, FirstOpeningSeedsTheSampleHandOnceAndRequestsARound)
{
    session.openEquitySides(std::nullopt, sample);

    const EquityLiveModel& live = session.liveEquity();
    EXPECT_TRUE(live.sidesOpened());
    EXPECT_EQ(live.sides().heroCard1, card("Jh"));
    EXPECT_EQ(live.sides().heroCard2, card("Jd"));
    EXPECT_EQ(session.equityExactCards(), cards({"Jh", "Jd"}));
    ASSERT_EQ(computed.size(), 1u);
    EXPECT_EQ(computed[0], session.equityInputs());
    EXPECT_EQ(computed[0].hero, (EquityCalcInputs::HeroSide{EquityCalcInputs::Hand{card("Jh"), card("Jd")}}));

    // The user clears Hero's cards; a later opening keeps them cleared and only asks again.
    EquitySides cleared = live.sides();
    cleared.heroCard1.reset();
    cleared.heroCard2.reset();
    session.updateLiveEquitySides(cleared);
    // The exact cards are a set held as a number, and 0 is the empty set.
    EXPECT_EQ(session.equityExactCards(), 0u);
    session.openEquitySides(std::nullopt, sample);
    EXPECT_EQ(live.sides(), cleared);
    // Clearing and reopening together add one round to the first.
    EXPECT_EQ(computed.size(), 2u);
}

TEST_F(SpotEquitySidesTest, APlayedHandSeedsHeroFromItsHoleCardsUnlessHeroIsAbsent)
{
    SpotReplayStore::Plan plan;
    plan.players = {SpotReplayStore::PlayerPlan{"me", 1, "BB", 100, true, {"Ac", "Ad"}, {}}};
    // The plan's A♣ A♦ must win over the sample jacks passed along with it.
    session.openEquitySides(plan, sample);
    EXPECT_EQ(session.liveEquity().sides().heroCard1, card("Ac"));
    EXPECT_EQ(session.equityExactCards(), cards({"Ac", "Ad"}));

    SpotSession absent(executor, {}, AnalyticsRecorder{});
    absent.setHeroPresent(false);
    EquitySides picked;
    // A card picked beforehand shows that opening removes Hero's cards when he is absent, and does
    // not merely skip the seeding.
    picked.heroCard1 = card("2c");
    absent.liveEquity().setSides(picked);
    absent.openEquitySides(plan, sample);
    EXPECT_FALSE(absent.liveEquity().sides().heroCard1);
    EXPECT_FALSE(absent.liveEquity().sides().heroCard2);
}

TEST_F(SpotEquitySidesTest, SidesThatKeepTheSameCardsLeaveTheExactCardsAlone)
{
    EquitySides sides;
    sides.heroCard1 = card("Ah");
    sides.heroCard2 = card("Kh");
    session.updateLiveEquitySides(sides);
    // Two cards arrive in one update and give one signal.
    ASSERT_EQ(exactCardChanges, 1);

    sides.selectedVillain = 2;
    session.updateLiveEquitySides(sides);
    EXPECT_EQ(exactCardChanges, 1);
    EXPECT_EQ(session.liveEquity().sides(), sides);

    sides.villain = {EquityVillainRegime::hand, card("Qs"), card("Qd")};
    session.updateLiveEquitySides(sides);
    // The villain's exact hand joins Hero's cards in the set, so this edit does signal.
    EXPECT_EQ(exactCardChanges, 2);
    EXPECT_EQ(session.equityExactCards(), cards({"Ah", "Kh", "Qs", "Qd"}));
    EXPECT_EQ(computed.back().villain, (EquityCalcInputs::VillainSide{EquityCalcInputs::Hand{card("Qs"), card("Qd")}}));
}
