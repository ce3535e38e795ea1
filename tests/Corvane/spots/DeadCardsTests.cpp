/*
 * Checks how dead card lists are cleaned, parsed, taken out of weighted combinations and edited
 * through a carrier. ListCarrier supplies just the getter and setter over a list in memory, so the
 * add, replace and remove operations come from its base class and store through setDeadCards. The
 * last test runs the same editing on a stored spot.
 */
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/SpotModelCarrier.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

using Texts = std::vector<std::string>;

// A carrier that counts its assignments, to show every edit is one.
class ListCarrier final : public SpotDeadCardCarrier {
public:
    explicit ListCarrier(Texts list) : mList(std::move(list)) {}

    const Texts& deadCards() const override { return mList; }
    void setDeadCards(Texts list) override
    {
        mList = std::move(list);
        ++assignments;
    }

    int assignments = 0;

private:
    Texts mList;
};

TEST(DeadCards, NormalisingKeepsEachReadableCardOnceCanonicallyAndAtMostEight)
{
    // Case is mended in rank and suit, so "tD" becomes "Td", but the ten must be written T: "10h"
    // is dropped like any other unreadable text.
    const struct {
        Texts texts;
        Texts expected;
    } cases[] = {
        {{"ah", "AH", "Ah", "x", "Kd"}, {"Ah", "Kd"}},
        {{"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s", "Ts", "Js"},
         {"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"}},
        {{"", "10h", "Ahh", "tD"}, {"Td"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizedDeadCards(c.texts), c.expected);
}

TEST(DeadCards, ParsingKeepsRepeatsAndSkipsWhatIsNoCard)
{
    EXPECT_EQ(parseCards({"Ah", "zz", "ah", "Kd"}), (std::vector<Card>{card("Ah"), card("Ah"), card("Kd")}));
}

TEST(DeadCards, RemovingDeadCardsDropsTheirCombinationsAndKeepsTheWeights)
{
    // JcTc has weight 0 and must survive, because combinations are removed by their cards and not
    // by their weight.
    const std::vector<WeightedCombination> combos{
        {combo("QsQh"), 1.0}, {combo("AhKd"), 0.5}, {combo("KsQs"), 0.25}, {combo("JcTc"), 0.0}};
    EXPECT_EQ(removingDeadCards(combos, {"Qs"}),
              (std::vector<WeightedCombination>{{combo("AhKd"), 0.5}, {combo("JcTc"), 0.0}}));
    EXPECT_EQ(removingDeadCards(combos, {}), combos);
    EXPECT_EQ(removingDeadCards(combos, {"nothing"}), combos);
}

TEST(DeadCards, CarrierEditsStoreTheNormalisedListInOneAssignment)
{
    ListCarrier carrier({"Ah", "Kd"});
    // Adding a card already listed changes nothing but still assigns, which makes this the first
    // of the four assignments counted below.
    carrier.addDeadCard(card("Ah"));
    EXPECT_EQ(carrier.deadCards(), (Texts{"Ah", "Kd"}));

    carrier.addDeadCard(card("2c"));
    EXPECT_EQ(carrier.deadCards(), (Texts{"Ah", "Kd", "2c"}));
    // Putting Ah in place of Kd gives Ah, Ah, 2c, which normalises to Ah, 2c.
    carrier.replaceDeadCard(1, card("Ah"));
    EXPECT_EQ(carrier.deadCards(), (Texts{"Ah", "2c"}));
    carrier.removeDeadCard(0);
    EXPECT_EQ(carrier.deadCards(), (Texts{"2c"}));
    EXPECT_EQ(carrier.assignments, 4);

    // Index 1 is one past the end of the list of one card. Edits outside the list return without
    // an assignment, so the count stays at 4.
    carrier.replaceDeadCard(1, card("Qs"));
    carrier.removeDeadCard(-1);
    carrier.removeDeadCard(1);
    EXPECT_EQ(carrier.deadCards(), (Texts{"2c"}));
    EXPECT_EQ(carrier.assignments, 4);
}

TEST(DeadCards, ANinthCardFallsAway)
{
    ListCarrier carrier({"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"});
    // The new card goes to the end, so the limit of eight drops it and not an earlier one.
    carrier.addDeadCard(card("Ah"));
    EXPECT_EQ(carrier.deadCards().size(), 8u);
    EXPECT_EQ(carrier.deadCards().back(), "9s");
}

TEST(DeadCards, AStoredSpotIsEditedThroughTheSameOperations)
{
    SpotModel spot;
    spot.setDeadCards({"kd", "x"});
    SpotModelCarrier carrier(spot);
    // The edit also cleans what was stored before: "kd" becomes "Kd" and "x" goes.
    carrier.addDeadCard(card("Ah"));
    EXPECT_EQ(spot.deadCards(), (Texts{"Kd", "Ah"}));

    carrier.modifyAnalysisOverrides([](SpotOverrides& overrides) { overrides["analysisBoardPlays"] = "false"; });
    EXPECT_EQ(spot.analysisOverrides(), (SpotOverrides{{"analysisBoardPlays", "false"}}));
}

} // namespace
