/*
 * Checks which board cards are shown as still to come when a hand is being viewed at an earlier
 * street. A plan holds the cursor's street and the board as it stood on each street; the cards to
 * come are those on the last street beyond the cursor's. The same plan also yields a phrase for
 * the street, and the combined value exists only if there is something to come.
 */
#include "Corvane/analysis/BoardGhosts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Cards = BoardGhosts::Cards;

// A hand that went to the river on Ah Kd Qs Jc Th, with its cursor on the given street.
BoardGhosts::Plan riverHand(std::optional<HHStreet> cursor)
{
    // Each street lists the whole board so far, not just its new card, so a street's length says
    // how many slots are already dealt.
    return {cursor,
            {{HHStreet::preflop, {}},
             {HHStreet::flop, {"Ah", "Kd", "Qs"}},
             {HHStreet::turn, {"Ah", "Kd", "Qs", "Jc"}},
             {HHStreet::river, {"Ah", "Kd", "Qs", "Jc", "Th"}}}};
}

} // namespace

TEST(BoardGhosts, TheCardsStillToComeAtTheCursorAreGhosts)
{
    struct Case {
        std::optional<HHStreet> cursor;
        Cards cards;
        std::optional<QString> phrase;
    };
    // Ghosts keep their board positions: at the flop the first three slots are blank and the turn
    // and river cards stay in the fourth and fifth.
    const std::vector<Case> cases{
        {HHStreet::preflop, {"Ah", "Kd", "Qs", "Jc", "Th"}, u"preflop"_s},
        {HHStreet::flop, {std::nullopt, std::nullopt, std::nullopt, "Jc", "Th"}, u"at the flop"_s},
        {HHStreet::turn, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Th"}, u"at the turn"_s},
        {HHStreet::river, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const BoardGhosts::Plan plan = riverHand(c.cursor);
        EXPECT_EQ(BoardGhosts::cardsOf(plan), c.cards);
        EXPECT_EQ(BoardGhosts::streetPhrase(plan), c.phrase);
        const std::optional<BoardGhosts> ghosts = BoardGhosts::of(plan);
        // Ghosts and phrase must be present together; the assertion stops the test before the
        // comparison below if they are not.
        ASSERT_EQ(ghosts.has_value(), c.phrase.has_value());
        if (ghosts) {
            EXPECT_EQ(*ghosts, (BoardGhosts{plan, c.cards}));
        }
    }
}

TEST(BoardGhosts, NoCursorNoPlanOrNothingToComeGivesNoGhosts)
{
    EXPECT_EQ(BoardGhosts::of(riverHand(std::nullopt)), std::nullopt);
    EXPECT_EQ(BoardGhosts::streetPhrase(riverHand(std::nullopt)), std::nullopt);
    EXPECT_EQ(BoardGhosts::streetPhrase(std::nullopt), std::nullopt);
    EXPECT_EQ(BoardGhosts::cardsOf(BoardGhosts::Plan{HHStreet::flop, {}}), Cards{});

    // A hand that ended on the turn has nothing to come at the turn, and only the turn card at the flop.
    BoardGhosts::Plan turnHand = riverHand(HHStreet::turn);
    // Dropping the river makes the turn the last street, which is also where the cursor stands.
    turnHand.streets.pop_back();
    EXPECT_EQ(BoardGhosts::streetPhrase(turnHand), std::nullopt);
    turnHand.cursorStreet = HHStreet::flop;
    // Three cards are out at the flop and the last street has four, so one ghost lands in the
    // fourth slot and the fifth stays blank.
    EXPECT_EQ(BoardGhosts::cardsOf(turnHand), (Cards{std::nullopt, std::nullopt, std::nullopt, "Jc", std::nullopt}));
}

TEST(BoardGhosts, ACursorStreetThePlanLacksReadsTheLastStreet)
{
    BoardGhosts::Plan plan = riverHand(HHStreet::turn);
    // Index 2 is the turn, the very street the cursor names. Reading the last street instead gives
    // a full board of five, so nothing is left to come.
    plan.streets.erase(plan.streets.begin() + 2);
    EXPECT_EQ(BoardGhosts::cardsOf(plan), Cards{});
    EXPECT_EQ(BoardGhosts::of(plan), std::nullopt);
}
