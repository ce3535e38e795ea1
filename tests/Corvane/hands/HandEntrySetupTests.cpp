/*
 * Checks the way from a table setup to a replay plan: naming positions for a table size, seating
 * them from the button, choosing the hero's seat and turning big blinds into whole chips. The
 * later tests cover the text fields, where amounts are shown rounded and read back, and where text
 * that still matches the stored value must not overwrite it. Input beyond the limits gives an
 * empty list, a clamped number or the value already held.
 */
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/HandEntrySetup.h"
#include "Corvane/hands/HandPositions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace corvane;
using TableSetup = HandEntrySetup::Setup;
using SetupNames = std::vector<std::string>;

namespace {

TEST(HandPositionsTest, PreflopAndPostflopOrdersOfEveryTableSize)
{
    struct Case {
        int players;
        SetupNames preflop;
        SetupNames postflop;
    };
    // Postflop is the preflop order with the two blinds moved to the front, so at three players
    // BTN, SB, BB becomes SB, BB, BTN. Two players break the pattern: the small blind holds the
    // button, opens preflop and acts last afterwards. Sizes 1 and 10 have no names and give empty
    // lists.
    const Case cases[] = {
        {1, {}, {}},
        {2, {"SB", "BB"}, {"BB", "SB"}},
        {3, {"BTN", "SB", "BB"}, {"SB", "BB", "BTN"}},
        {4, {"CO", "BTN", "SB", "BB"}, {"SB", "BB", "CO", "BTN"}},
        {5, {"UTG", "CO", "BTN", "SB", "BB"}, {"SB", "BB", "UTG", "CO", "BTN"}},
        {6, {"UTG", "HJ", "CO", "BTN", "SB", "BB"}, {"SB", "BB", "UTG", "HJ", "CO", "BTN"}},
        {7, {"UTG", "LJ", "HJ", "CO", "BTN", "SB", "BB"}, {"SB", "BB", "UTG", "LJ", "HJ", "CO", "BTN"}},
        {8, {"UTG", "UTG1", "LJ", "HJ", "CO", "BTN", "SB", "BB"}, {"SB", "BB", "UTG", "UTG1", "LJ", "HJ", "CO", "BTN"}},
        {9,
         {"UTG", "UTG1", "UTG2", "LJ", "HJ", "CO", "BTN", "SB", "BB"},
         {"SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO", "BTN"}},
        {10, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        EXPECT_EQ(positionLabels(c.players), c.preflop);
        EXPECT_EQ(HandEntryEngine::actingLabels(HHStreet::preflop, c.players), c.preflop);
        for (HHStreet street : {HHStreet::flop, HHStreet::turn, HHStreet::river})
            EXPECT_EQ(HandEntryEngine::actingLabels(street, c.players), c.postflop);
    }
}

TEST(HandPositionsTest, TheButtonTakesTheFirstNameAndTheHigherSeatsTheNextWrappingRound)
{
    // Seats are ranked by number, not by their place in the list: from the button at 9 the next
    // seat wraps round to 2, then comes 5.
    EXPECT_EQ(positionsBySeat({9, 2, 5}, 9), (std::map<int, std::string>{{9, "BTN"}, {2, "SB"}, {5, "BB"}}));
    // The repeated 3 counts once, which leaves two players, so the button is named SB.
    EXPECT_EQ(positionsBySeat({3, 7, 3}, 7), (std::map<int, std::string>{{7, "SB"}, {3, "BB"}}));
    // A button on a seat that nobody holds gives no names at all.
    EXPECT_TRUE(positionsBySeat({1, 2, 3}, 4).empty());
    EXPECT_TRUE(positionsBySeat({1}, 1).empty());
    EXPECT_TRUE(positionsBySeat({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1).empty());
}

TEST(HandEntrySetupTest, SeatOrderPutsTheButtonOnSeatOne)
{
    using Order = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(HandEntrySetup::seatOrder(6),
              (Order{{1, "BTN"}, {2, "SB"}, {3, "BB"}, {4, "UTG"}, {5, "HJ"}, {6, "CO"}}));
    EXPECT_EQ(HandEntrySetup::seatOrder(2), (Order{{1, "SB"}, {2, "BB"}}));
    EXPECT_TRUE(HandEntrySetup::seatOrder(1).empty());
    EXPECT_TRUE(HandEntrySetup::seatOrder(10).empty());
}

TEST(HandEntrySetupTest, TheDefaultSetupIsSixPlayersOfTenThousandChipsWithHeroOnTheButton)
{
    const SpotReplayStore::Plan plan = HandEntrySetup::plan(TableSetup{});
    EXPECT_EQ(plan.smallBlindChips, 50);
    EXPECT_EQ(plan.bigBlindChips, 100);
    EXPECT_EQ(plan.anteChips, 0);
    EXPECT_EQ(plan.anteFormat, HHAnteFormat::bigBlind);
    EXPECT_EQ(plan.moneyUnit, HHMoneyUnit::chips);
    EXPECT_TRUE(plan.streets.empty());
    EXPECT_TRUE(plan.winners.empty());
    EXPECT_EQ(plan.cursorStreet, std::nullopt);
    const SetupNames positions{"BTN", "SB", "BB", "UTG", "HJ", "CO"};
    ASSERT_EQ(plan.players.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const SpotReplayStore::PlayerPlan& player = plan.players[i];
        // The position doubles as the player's id, seats count from 1, and 10000 chips are 100 big
        // blinds of 100.
        EXPECT_EQ(player, (SpotReplayStore::PlayerPlan{
                              positions[i], std::int64_t(i) + 1, positions[i], 10000, i == 0, {}, {}}));
    }
}

TEST(HandEntrySetupTest, HeroTakesASeatTheTableHas)
{
    struct Case {
        int handed;
        std::string asked;
        std::string hero;
    };
    // Five players have no HJ, so the hero falls back to the button. With two players the button
    // is called SB, and asking for BTN must land there.
    const Case cases[] = {
        {2, "BTN", "SB"}, {2, "BB", "BB"}, {7, "HJ", "HJ"}, {5, "HJ", "BTN"}, {9, "UTG2", "UTG2"}, {1, "CO", "BTN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handed);
        TableSetup setup;
        setup.handed = c.handed;
        setup.heroPosition = c.asked;
        EXPECT_EQ(HandEntrySetup::effectiveHero(setup), c.hero);
    }
    TableSetup headsUp;
    headsUp.handed = 2;
    const auto plan = HandEntrySetup::plan(headsUp);
    ASSERT_EQ(plan.players.size(), 2u);
    EXPECT_EQ(plan.players[0].position, "SB");
    EXPECT_TRUE(plan.players[0].isHero);
    EXPECT_EQ(plan.players[1].seat, 2);
    EXPECT_EQ(plan.players[1].position, "BB");
}

TEST(HandEntrySetupTest, StacksAndAntesBecomeChipsWithinTheirLimits)
{
    struct Case {
        double stackBB;
        double anteBB;
        std::int64_t stack;
        std::int64_t ante;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Amounts are multiplied by the 100 chips of a big blind and rounded: an ante of 0.125 is 12.5
    // chips and becomes 13. A stack is held to at least 1 chip, so 0.004 gives 1, while an ante
    // may be 0. Not-a-number takes the lower limit and infinity the upper one.
    const Case cases[] = {
        {0.004, 0.125, 1, 13},
        {0.005, -1, 1, 0},
        {-3, 0.5, 1, 50},
        {1e300, 1e300, HandEntrySetup::mostChips, HandEntrySetup::mostChips},
        {infinity, std::nan(""), HandEntrySetup::mostChips, 0},
        {std::nan(""), 2, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stackBB);
        TableSetup setup;
        setup.stackBB = c.stackBB;
        setup.anteBB = c.anteBB;
        const auto plan = HandEntrySetup::plan(setup);
        EXPECT_EQ(plan.players.front().startingStackChips, c.stack);
        EXPECT_EQ(plan.anteChips, c.ante);
    }

    TableSetup overridden;
    overridden.overrides = {{"CO", 37.5}};
    const auto plan = HandEntrySetup::plan(overridden);
    for (const auto& player : plan.players)
        EXPECT_EQ(player.startingStackChips, player.position == "CO" ? 3750 : 10000) << player.position;
}

TEST(HandEntrySetupTest, TextsShowTheValuesAndAnUntouchedTextKeepsThem)
{
    TableSetup setup;
    setup.handed = 3;
    setup.stackBB = 100.25;
    setup.anteBB = 0.125;
    // Three players have no CO, so its override is left out of the seat texts.
    setup.overrides = {{"SB", 40}, {"CO", 12}};
    const HandEntrySetup::Texts texts = HandEntrySetup::texts(setup);
    EXPECT_EQ(texts.stack, "100.3");
    EXPECT_EQ(texts.ante, "0.13");
    EXPECT_EQ(texts.seats, (std::map<std::string, std::string>{{"BTN", "100.3"}, {"SB", "40"}, {"BB", "100.3"}}));
    // No value means that the text is still what the field shows for the stored number. Read as a
    // number, it would turn 100.25 into 100.3 without any edit. Surrounding blanks are ignored,
    // but 100.30 is a different text and counts as typed.
    EXPECT_EQ(HandEntrySetup::amount(texts.stack, setup.stackBB), std::nullopt);
    EXPECT_EQ(HandEntrySetup::amount(" 100.3\t", setup.stackBB), std::nullopt);
    EXPECT_EQ(HandEntrySetup::amount("100.30", setup.stackBB), 100.3);

    setup.stackBB = std::numeric_limits<double>::infinity();
    EXPECT_EQ(HandEntrySetup::texts(setup).stack, "—");
}

TEST(HandEntrySetupTest, ATypedAmountReadsWithADecimalPointWhateverTheLocale)
{
    // A locale with a decimal comma, where the process has one, changes nothing.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        std::optional<double> amount;
    };
    // The text 100 gives none because it matches the current value, not because it is unreadable.
    // A decimal comma is rejected here, and 1e400 is beyond a double.
    const Case cases[] = {
        {" 40 ", 40},
        {"4,5", std::nullopt},
        {"4.5", 4.5},
        {"-2", -2},
        {"0", 0},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"+3", std::nullopt},
        {"1e400", std::nullopt},
        {"", std::nullopt},
        {"forty", std::nullopt},
        {"100", std::nullopt},
        {"2e1", 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandEntrySetup::amount(c.text, 100), c.amount) << c.text;
    // The checks above are EXPECTs, which do not leave the test, so the former locale comes back
    // even after a failure.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(HandEntrySetupTest, TheRaiseToFieldReadsBigBlindsOfAHundredChips)
{
    struct Case {
        const char* text;
        std::int64_t current;
        std::int64_t bigBlind;
        std::int64_t chips;
    };
    // Text that is no positive number keeps the current chips, and a blank in front is enough for
    // that. Otherwise the result is big blinds times 100, rounded: 0.004 is 0.4 chips and gives 0.
    // Unlike the setup's amounts, a comma is taken as the decimal point, so 12,500 is 12.5 big
    // blinds, or 1250 chips.
    const Case cases[] = {
        {"2.5", 250, 100, 250},
        {"3", 250, 100, 300},
        {"2,75", 250, 100, 275},
        {"0", 250, 100, 250},
        {"-1", 250, 100, 250},
        {"raise", 250, 100, 250},
        {"", 250, 100, 250},
        {" 3", 250, 100, 250},
        {"inf", 250, 100, 250},
        {"1e30", 250, 100, HandEntrySetup::mostChips},
        {"0.004", 250, 100, 0},
        {"0.005", 250, 100, 1},
        // The field shows 333.3 for 33333 chips; confirming it keeps every chip.
        {"333.3", 33333, 100, 33333},
        {"333.4", 33333, 100, 33340},
        // Below one chip a big blind stands as the whole chips, yet typed text is still in
        // big blinds of 100 chips.
        {"7", 7, 0, 7},
        {"8", 7, 0, 800},
        // Grouped digits are not the field's text.
        {"12500", 1250000, 100, 1250000},
        {"12,500", 1250000, 100, 1250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandEntrySetup::chips(c.text, c.current, c.bigBlind), c.chips) << c.text;
}

} // namespace
