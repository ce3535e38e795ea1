/*
 * Checks how a spot session and the chosen sides become one equity request, and how those sides
 * are first filled in. The fixture paints a range into seats 0 to 3; seat 0 feeds the hero side
 * and seats 1 to 3 the villains. The tests then change who is present, the board, the dead cards
 * or the sides, and build the request again to see what follows from the new state. No equity is
 * computed here: the expectations compare request values.
 */
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/equity/EquityRequest.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::test;
using Inputs = EquityCalcInputs;

namespace {

class EquityRequestTest : public ::testing::Test {
protected:
    EquityRequestTest() : session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{})
    {
        paint(0, {"AhKh", "QsQh"});
        paint(1, {"JcJd"});
        paint(2, {"TcTd"});
        paint(3, {"9c9d"});
    }

    void paint(int slot, std::initializer_list<const char*> combos)
    {
        MatrixModel& model = *session.seatModel(slot);
        WeightedRange range;
        for (const char* text : combos)
            range.set(combo(text), 1.0);
        model.setWeighted(range);
        model.recompose();
    }

    ComboWeights feedOf(const char* text) const
    {
        const WeightedCombination entry{combo(text), 1.0};
        return ComboWeights::collecting({&entry, 1});
    }

    Inputs::VillainRange rangeOf(int slot, const char* text) const { return {slot, feedOf(text)}; }

    // Declared before session because members are built in declaration order and session's
    // constructor is handed this executor.
    InlineExecutor executor;
    SpotSession session;
    EquitySides sides;
};

TEST_F(EquityRequestTest, BoardSlotsUpToTheFirstEmptyOneGiveBoardAndBlanks)
{
    BoardSlots editor;
    editor.setBoard({"As", "Kd", "?", "7c", ""});
    session.analyzer()->setBoard(editor.analyzerBoard());
    sides.heroCard1 = card("Ah");
    sides.heroCard2 = card("Kh");
    session.setVillainsPresent({true, false, false});

    auto inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.board, (std::vector<Card>{card("As"), card("Kd"), card("7c")}));
    // Blanks hold slot positions, while board closes the gaps: 7c sits in slot 3 but lands at
    // board index 2, and the "?" in slot 2 is reported as 2.
    EXPECT_EQ(inputs.blanks, std::vector<int>{2});
    EXPECT_EQ(inputs.blocker(), EquityBlocker{EquityBlocker::BoardBlanks{}});

    editor.setBoard({"As", "", "Qd", "7c"});
    session.analyzer()->setBoard(editor.analyzerBoard());
    inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.board, std::vector<Card>{card("As")});
    EXPECT_TRUE(inputs.blanks.empty());
}

TEST_F(EquityRequestTest, TheVillainSideFollowsRegimeEachVillainAndTheResolvedSeat)
{
    EXPECT_EQ(equityInputs(session, sides, std::nullopt).villain, Inputs::VillainSide(Inputs::VillainRange{}));

    session.setVillainsPresent({true, false, true});
    // Seat 2 is selected but absent, so the request falls back to seat 1, the first one present.
    sides.selectedVillain = 2;
    auto inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.villain, Inputs::VillainSide(rangeOf(1, "JcJd")));

    sides.eachVillain = true;
    inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.villain, Inputs::VillainSide(Inputs::Each{{{1, feedOf("JcJd")}, {3, feedOf("9c9d")}}}));
    // Next Card works against one opponent, so beside a list of villains it names the resolved
    // seat 1 itself.
    EXPECT_EQ(inputs.nextCard, Inputs::NextCardAsk(Inputs::Against{rangeOf(1, "JcJd")}));

    // With one villain left, eachVillain is still on but gives a plain range for seat 3, and Next
    // Card can share Equity's villain again.
    session.setVillainsPresent({false, false, true});
    inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.villain, Inputs::VillainSide(rangeOf(3, "9c9d")));
    EXPECT_EQ(inputs.nextCard, Inputs::NextCardAsk(Inputs::AgainstEquitysVillain{}));

    session.setVillainsPresent({false, false, false});
    // A half-entered hand goes through as it stands, even with no villain present and eachVillain
    // still on.
    sides.villain = {EquityVillainRegime::hand, card("Qd"), std::nullopt};
    inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.villain, Inputs::VillainSide(Inputs::Hand{card("Qd"), std::nullopt}));
}

TEST_F(EquityRequestTest, TheNextCardAskTakesTheEquityVillainOrItsOwnSeat)
{
    session.setVillainsPresent({true, true, false});
    sides.selectedVillain = 2;
    sides.villain = {EquityVillainRegime::hand, card("Qd"), card("Js")};
    // Seat 2 is also the selected villain, so the typed hand stands for it whether or not
    // eachVillain is on. Seat 1 below keeps its painted range.
    for (bool each : {false, true}) {
        sides.eachVillain = each;
        EXPECT_EQ(equityInputs(session, sides, 2).nextCard,
                  Inputs::NextCardAsk(Inputs::Against{Inputs::Hand{card("Qd"), card("Js")}}));
    }
    EXPECT_EQ(equityInputs(session, sides, 1).nextCard, Inputs::NextCardAsk(Inputs::Against{rangeOf(1, "JcJd")}));

    sides.villain.regime = EquityVillainRegime::range;
    EXPECT_EQ(equityInputs(session, sides, 2).nextCard, Inputs::NextCardAsk(Inputs::Against{rangeOf(2, "TcTd")}));
}

TEST_F(EquityRequestTest, DeadCardsLeaveTheFeedsButNotTheRangeModels)
{
    session.setVillainsPresent({true, false, false});
    session.setHeroPresent(false);
    // Kh takes AhKh out of the hero range and leaves QsQh; Jd takes out JcJd, the villain's only
    // combination. "xx" is no card and does not reach inputs.dead.
    session.setDeadCards({"Kh", "xx", "Jd"});
    sides.heroIsRange = true;
    const auto inputs = equityInputs(session, sides, std::nullopt);
    EXPECT_EQ(inputs.hero, Inputs::HeroSide(Inputs::Range{feedOf("QsQh")}));
    EXPECT_EQ(inputs.villain, Inputs::VillainSide(Inputs::VillainRange{1, ComboWeights{}}));
    EXPECT_EQ(inputs.dead, cards({"Kh", "Jd"}));
    EXPECT_EQ(inputs.blocker(), EquityBlocker{EquityBlocker::VillainRangeEmpty{1}});
    // The filter may touch the feeds only; writing to the model would lose the painted weight.
    EXPECT_EQ(session.seatModel(1)->composed()[combo("JcJd")], 1.0);
}

TEST_F(EquityRequestTest, SeedingTakesTheSampleHandOrThePlayedHandsHeroCards)
{
    const PlayedHandVillains noVillains = [](const SpotReplayStore::Plan&) {
        return std::vector<SpotReplayStore::PlayerPlan>{};
    };
    const std::array sample{card("Jh"), card("Jd")};
    auto seeded = seededSides(sides, std::nullopt, true, sample, noVillains);
    EXPECT_EQ(seeded.heroCard1, card("Jh"));
    EXPECT_EQ(seeded.heroCard2, card("Jd"));
    // One chosen card is enough to keep the sample out: sides comes back unchanged, with heroCard1
    // still unset. A played hand below does replace 2c.
    sides.heroCard2 = card("2c");
    EXPECT_EQ(seededSides(sides, std::nullopt, true, sample, noVillains), sides);

    SpotReplayStore::Plan plan;
    plan.players = {SpotReplayStore::PlayerPlan{"me", 1, "BB", 100, true, {"Ac", "Ad"}, {}}};
    seeded = seededSides(sides, plan, true, sample, noVillains);
    EXPECT_EQ(seeded.heroCard1, card("Ac"));
    EXPECT_EQ(seeded.heroCard2, card("Ad"));
    // With the flag off, a plan empties both cards instead of leaving 2c in place. A plan without
    // a hero player drops 2c as well.
    seeded = seededSides(sides, plan, false, sample, noVillains);
    EXPECT_EQ(seeded.heroCard1, std::nullopt);
    EXPECT_EQ(seeded.heroCard2, std::nullopt);
    plan.players[0].isHero = false;
    EXPECT_EQ(seededSides(sides, plan, true, sample, noVillains).heroCard2, std::nullopt);
    // A range hero has no two cards to seed, so even a plan leaves sides alone.
    sides.heroIsRange = true;
    EXPECT_EQ(seededSides(sides, plan, true, sample, noVillains), sides);
}

} // namespace
