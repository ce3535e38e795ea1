/*
 * Checks how a recorded poker hand becomes what the hand block shows. Small builder functions make
 * plans (players, blinds, streets, actions, winners), and the tests turn a plan into rows. Those
 * rows then feed the copy texts, the compact rows, the strip of marks and pills, and the felt with
 * its seats. The strip and the felt take the plan and its rows together, so the two normally have
 * to come from the same hand. The builders return a fresh plan by value, so a test can edit its
 * copy without touching another test. Expected values are written out as literals, so a change to
 * a builder's chips moves the numbers in several tests.
 */
#include "Corvane/analysis/BoardGhosts.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "tests/Corvane/hands/StripHand.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace corvane;
using namespace corvane::HandBlockDisplay;
using corvane::test::stripHand;
using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;

namespace handblockdisplaytest {

// The amount has two meanings. For a raise it is the player's total on that street, while for a
// call or a bet it is the chips added. Folds and checks leave it at 0.
ActionPlan played(std::string player, ReplayVerb verb, std::int64_t amount = 0)
{
    // The player is taken by value and moved into the plan, so a literal costs no second string
    // copy.
    return {std::move(player), verb, amount, false};
}

// Blinds 50/100 three-handed. The Hero on the button raises to 2.5 big blinds, the small blind
// folds, the big blind calls; on the flop the big blind check-raises the Hero's bet and is called,
// goes all in on the turn and is called; the river is dealt out. The Hero shows kings, the big
// blind shows a set of sevens and wins.
Plan showdownHand()
{
    // The amounts must add up, because later tests derive stacks from them. The pot of a street is
    // what lies there before its voluntary actions: 150 after the posts, 550 = 50 + 250 + 250 on
    // the flop, 2950 = 550 + 2 × 1200 on the turn, and 16050 = 2950 + 2 × 6550 on the river. The
    // big blind's 8000 is used up exactly by 250 + 1200 + 6550.
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    // The first card list holds the hole cards known from the start, the second the cards shown at
    // the end. Only the Hero has the first, so the big blind's sevens must stay hidden until the
    // showdown.
    plan.players = {{"h", 1, "BTN", 10000, true, {"Kd", "Kc"}, {"Kd", "Kc"}},
                    {"s", 2, "SB", 5000, false, {}, {}},
                    {"v", 3, "BB", 8000, false, {}, {"7h", "7c"}}};
    plan.streets = {
        {HHStreet::preflop,
         {},
         150,
         {played("s", ReplayVerb::post, 50), played("v", ReplayVerb::post, 100), played("h", ReplayVerb::raise, 250),
          played("s", ReplayVerb::fold), played("v", ReplayVerb::call, 150)}},
        {HHStreet::flop,
         {"Ah", "7d", "2c"},
         550,
         {played("v", ReplayVerb::check), played("h", ReplayVerb::bet, 400), played("v", ReplayVerb::raise, 1200),
          played("h", ReplayVerb::call, 800)}},
        {HHStreet::turn,
         {"Ah", "7d", "2c", "Ks"},
         2950,
         {played("v", ReplayVerb::bet, 6550), played("h", ReplayVerb::call, 6550)}},
        {HHStreet::river, {"Ah", "7d", "2c", "Ks", "3h"}, 16050, {}},
    };
    plan.winners = {{"v", 16050}};
    return plan;
}

// Blinds 50/100 heads-up: the small blind folds, the big blind's uncalled 50 goes back and it
// collects the 100 in the pot.
Plan foldedToTheBigBlind()
{
    // The street's pot is 150 but the winner collects 100, so a test can tell the two apart. The
    // big blind ends on 5000 - 100 + 50 + 100 = 5050 chips, which the rows show as 50.5.
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.players = {{"s", 1, "SB", 5000, false, {}, {}}, {"b", 2, "BB", 5000, true, {}, {}}};
    plan.streets = {
        {HHStreet::preflop,
         {},
         150,
         {played("s", ReplayVerb::post, 50), played("b", ReplayVerb::post, 100), played("s", ReplayVerb::fold)}}};
    plan.winners = {{"b", 100}};
    return plan;
}

// Folds an entry into one string such as "SB (49.5) Fold", so a mismatch prints readably. The
// flags, shown cards and rename target are left out and need checks of their own.
std::vector<std::string> textsOf(const Row& row)
{
    std::vector<std::string> texts;
    for (const Entry& entry : row.entries)
        texts.push_back(entry.who + " (" + entry.stack + ") " + entry.text);
    return texts;
}

// The Hero is never shown under an alias and gets no rename target. Other players get a target
// only when a source is given, and the target carries the position, or the ID when there is no
// position, but not the alias.
TEST(HandBlockDisplay, PlayersAreNamedByPositionWithTheHeroMarkAndTheirAlias)
{
    struct Case {
        const char* name;
        SpotReplayStore::PlayerPlan player;
        std::string source;
        Who who;
    };
    const Case cases[] = {
        {"the Hero on the button", {"h", 1, "BTN", 100, true, {}, {}}, "T1", {"BTN (H)", "You·BTN", true, false, {}}},
        {"the Hero without a position", {"h", 1, "", 100, true, {}, {}}, "T1", {"H", "You", true, false, {}}},
        {"an aliased small blind",
         {"v", 2, "SB", 100, false, {}, {}},
         "T1",
         {"Reg·SB", "Reg·SB", false, true, AliasRenameTarget{"T1", "v", "SB"}}},
        {"an aliased small blind without a source",
         {"v", 2, "SB", 100, false, {}, {}},
         "",
         {"Reg·SB", "Reg·SB", false, true, {}}},
        {"a player without a position",
         {"p7", 3, "", 100, false, {}, {}},
         "T1",
         {"p7", "p7", false, false, AliasRenameTarget{"T1", "p7", "p7"}}},
    };
    // The Hero's ID has an alias here as well, so the Hero cases prove that "Me" is ignored, not
    // merely that no alias was found.
    const Aliases aliases{{"h", "Me"}, {"v", "Reg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.players = {c.player};
        const auto who = whoMap(plan, aliases, c.source);
        // This has to stop the case on a wrong size, because the lookups with at below throw when
        // the player is missing.
        ASSERT_EQ(who.size(), 1u);
        EXPECT_EQ(who.at(c.player.playerID), c.who);
        EXPECT_EQ(displayNames(plan, aliases, c.source).at(c.player.playerID), c.who.name);
    }

    // A later player of the same ID takes the place of the earlier one.
    Plan twice;
    twice.players = {{"p", 1, "CO", 100, false, {}, {}}, {"p", 2, "HJ", 100, false, {}, {}}};
    EXPECT_EQ(displayNames(twice, {}, ""), (std::map<std::string, std::string>{{"p", "HJ"}}));
}

TEST(HandBlockDisplay, AmountsAreBigBlindsDividedExactly)
{
    // The largest value is used with both signs. Its negation still fits the type, while the
    // smallest value has no positive counterpart and could not be negated.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t amount;
        bool cents;
        std::int64_t bigBlind;
        std::string text;
    };
    // Ordinary quotients keep one decimal with halves rounded up: 125 / 100 = 1.25 reads 1.3, and
    // 1005 / 1000 = 1.005 reads 1. Small ones get two decimals, so 1 / 3 reads 0.33 and 5 / 1000 =
    // 0.005 rounds up to 0.01. A positive amount that would round to nothing, such as 1 / 300,
    // reads "<0.01", but its negative reads 0. With a big blind of 0 or less the chips are written
    // undivided. 12,500 has a separator and 1000 has none.
    const Case cases[] = {
        {300, true, 100, "$3.00 · 3 bb"},
        {3000, false, 200, "15 bb"},
        {250, false, 100, "2.5 bb"},
        {125, false, 100, "1.3 bb"},
        {1005, false, 1000, "1 bb"},
        {5, false, 1000, "0.01 bb"},
        {1, false, 3, "0.33 bb"},
        {1, false, 300, "<0.01 bb"},
        {-1, false, 300, "0 bb"},
        {-250, false, 100, "-2.5 bb"},
        {1'250'000, false, 100, "12,500 bb"},
        {1000, false, 0, "1000 bb"},
        {12'500, false, -5, "12,500 bb"},
        {most, false, 1, "9,223,372,036,854,775,807 bb"},
        {-most, false, 1, "-9,223,372,036,854,775,807 bb"},
        // Past what a double holds exactly, halves still round up.
        {most, false, 2, "4,611,686,018,427,387,904 bb"},
        {most - 5, false, 10, "922,337,203,685,477,580.2 bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bbText(c.amount, c.cents, c.bigBlind), c.text);
    }
}

TEST(HandBlockDisplay, CardsReadWithSuitSymbols)
{
    struct Case {
        std::vector<std::string> cards;
        std::string text;
    };
    // Only a two-character card with a known suit letter gets a symbol. The ten is written T, so
    // "10h" has three characters and passes through unchanged, as do an unknown suit and a lone
    // rank.
    const Case cases[] = {
        {{"As", "Kd"}, "A♠K♦"}, {{"Tc", "9h"}, "T♣9♥"}, {{"Xy"}, "Xy"}, {{"10h"}, "10h"}, {{"A"}, "A"}, {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cardsWithSuitSymbols(c.cards), c.text);
    }
}

TEST(HandBlockDisplay, RowsHoldAnEntryPerActionButThePostsAndALastRowForTheEnd)
{
    // Titles, pots and entries are parallel lists with one element per expected row. A row without
    // entries still needs its empty list, as the river of the showdown hand does.
    struct Case {
        const char* name;
        Plan plan;
        std::vector<std::string> titles;
        std::vector<std::string> pots;
        std::vector<std::vector<std::string>> entries;
    };
    std::vector<Case> cases;
    // Stacks are those after the action. The Hero goes from 10000 to 9750 with the raise to 250,
    // to 9350 with the bet of 400, to 8550 with the call of 800 and to 2000 with the call of 6550,
    // shown as 97.5, 93.5, 85.5 and 20. The posts have no entry, yet they count: the small blind
    // folds with 49.5.
    cases.push_back({"a showdown",
                     showdownHand(),
                     {"PREFLOP", "FLOP", "TURN", "RIVER", "SHOWDOWN"},
                     {"1.5 bb", "5.5 bb", "29.5 bb", "160.5 bb", "160.5 bb"},
                     {{"BTN (H) (97.5) Raise 2.5", "SB (49.5) Fold", "BB (77.5) Call"},
                      {"BB (77.5) Check", "BTN (H) (93.5) Bet 4", "BB (65.5) Raise 12", "BTN (H) (85.5) Call"},
                      {"BB (0) Bet 65.5", "BTN (H) (20) Call"},
                      {},
                      {"BTN (H) (20) shows K♦K♣", "BB (160.5) shows 7♥7♣ · wins 160.5 bb"}}});
    // Nobody shows cards here, so the last row is titled HAND OVER instead of SHOWDOWN. Its pot is
    // the 100 collected, not the 150 the street started with.
    cases.push_back({"a fold to the big blind",
                     foldedToTheBigBlind(),
                     {"PREFLOP", "HAND OVER"},
                     {"1.5 bb", "1 bb"},
                     {{"SB (49.5) Fold"}, {"BB (H) (50.5) wins 1 bb"}}});
    // In a cash hand the pots and winnings gain a dollar part in front of the big blinds, 150
    // cents giving "$1.50 · 1.5 bb", while stacks stay in big blinds alone.
    Plan cash = foldedToTheBigBlind();
    cash.moneyUnit = HHMoneyUnit::cents;
    cases.push_back({"a cash hand",
                     cash,
                     {"PREFLOP", "HAND OVER"},
                     {"$1.50 · 1.5 bb", "$1.00 · 1 bb"},
                     {{"SB (49.5) Fold"}, {"BB (H) (50.5) wins $1.00 · 1 bb"}}});
    // Without a big blind to divide by, the numbers are plain chips: the big blind has 5000 - 100
    // - 1000 = 3900 left after the bet. With neither a winner nor shown cards there is no last
    // row.
    Plan noBigBlind = foldedToTheBigBlind();
    noBigBlind.bigBlindChips = 0;
    noBigBlind.streets[0].actions.push_back(played("b", ReplayVerb::bet, 1000));
    noBigBlind.winners.clear();
    cases.push_back({"a big blind of 0, nobody won",
                     noBigBlind,
                     {"PREFLOP"},
                     {"150 bb"},
                     {{"SB (4950) Fold", "BB (H) (3900) Bet 1000"}}});
    // Removes the winner from the players but not from the winners. The last row must still appear
    // with its pot, only without an entry, since there is no player to name.
    Plan shortPlan = foldedToTheBigBlind();
    shortPlan.players.pop_back();
    cases.push_back({"a player the plan does not list",
                     shortPlan,
                     {"PREFLOP", "HAND OVER"},
                     {"1.5 bb", "1 bb"},
                     {{"SB (49.5) Fold"}, {}}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Row> shown = rows(c.plan, {}, "");
        // Stops the case on a wrong count, as the loop below indexes the expected lists by the
        // number of rows returned.
        ASSERT_EQ(shown.size(), c.titles.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].title, c.titles[i]);
            EXPECT_EQ(shown[i].pot, c.pots[i]);
            EXPECT_EQ(textsOf(shown[i]), c.entries[i]);
            // A row has a street exactly when it stands for one of the plan's streets. The row for
            // the end has none, and the compact name relies on that.
            EXPECT_EQ(shown[i].street.has_value(), i < c.plan.streets.size());
        }
    }
}

TEST(HandBlockDisplay, TheLastRowPutsLosersWhoShowedBeforeTheWinners)
{
    // Kept in a variable because the reference to the last row below points into this vector.
    const std::vector<Row> shown = rows(showdownHand(), {}, "");
    const Row& last = shown.back();
    EXPECT_EQ(finalRowOrder(showdownHand()), (std::vector<std::string>{"h", "v"}));
    EXPECT_EQ(last.potChips, 16050);
    EXPECT_TRUE(last.boardSlice.empty());
    ASSERT_EQ(last.entries.size(), 2u);
    EXPECT_FALSE(last.entries[0].isWinner);
    EXPECT_TRUE(last.entries[0].isHero);
    // The second part is the text that follows the cards, with its separator in front. It is empty
    // for a loser, so cards and text can be joined without a special case.
    EXPECT_EQ(last.entries[0].shows, (Shows{{"Kd", "Kc"}, ""}));
    EXPECT_TRUE(last.entries[1].isWinner);
    EXPECT_EQ(last.entries[1].shows, (Shows{{"7h", "7c"}, " · wins 160.5 bb"}));

    // A winner who did not show: no cards, and the loser who showed still comes first.
    Plan quiet = showdownHand();
    // Hides the winner's cards and lets the small blind, who folded, show a hand. The losers who
    // showed then keep plan order, h before s, and the winner v comes last.
    quiet.players[2].shownCards.clear();
    quiet.players[1].shownCards = {"Qs", "Js"};
    EXPECT_EQ(finalRowOrder(quiet), (std::vector<std::string>{"h", "s", "v"}));
    // Copies the row out. A reference would dangle, since the vector it belongs to is a temporary
    // that ends with this statement.
    const Row quietLast = rows(quiet, {}, "").back();
    // With no cards in front, the text starts without the separator that follows shown cards.
    EXPECT_EQ(quietLast.entries[2].text, "wins 160.5 bb");
    EXPECT_FALSE(quietLast.entries[2].shows);

    // The end gets a row only if somebody won or showed cards. With both taken away, just the four
    // streets remain.
    Plan nobody = showdownHand();
    nobody.winners.clear();
    for (auto& player : nobody.players)
        player.shownCards.clear();
    EXPECT_EQ(rows(nobody, {}, "").size(), nobody.streets.size());
}

TEST(HandBlockDisplay, CopyTextsWriteEveryRow)
{
    const std::vector<Row> hand = rows(showdownHand(), {}, "");
    // Two spaces follow PREFLOP because its board is empty but still has its place between title
    // and pot, whereas the last row has no such gap. The river has no action at all, so a runout
    // line stands in for its entries.
    EXPECT_EQ(plainText(hand), "PREFLOP  (pot 1.5 bb)\n"
                               "  BTN (H) (97.5) Raise 2.5\n"
                               "  SB (49.5) Fold\n"
                               "  BB (77.5) Call\n"
                               "FLOP Ah 7d 2c (pot 5.5 bb)\n"
                               "  BB (77.5) Check\n"
                               "  BTN (H) (93.5) Bet 4\n"
                               "  BB (65.5) Raise 12\n"
                               "  BTN (H) (85.5) Call\n"
                               "TURN Ah 7d 2c Ks (pot 29.5 bb)\n"
                               "  BB (0) Bet 65.5\n"
                               "  BTN (H) (20) Call\n"
                               "RIVER Ah 7d 2c Ks 3h (pot 160.5 bb)\n"
                               "  all-in · runout\n"
                               "SHOWDOWN (pot 160.5 bb)\n"
                               "  BTN (H) (20) shows K♦K♣\n"
                               "  BB (160.5) shows 7♥7♣ · wins 160.5 bb");
    // Uses the compact forms: names of three letters, cards without spaces, pots without the unit
    // and actions as a letter with its amount. Texts that are not an action, such as the shown
    // cards and the winnings, are kept whole.
    EXPECT_EQ(oneLineText(hand), "PRE  (1.5) BTN (H):r2.5 SB:f BB:c"
                                 " | FLO Ah7d2c (5.5) BB:x BTN (H):b4 BB:r12 BTN (H):c"
                                 " | TUR Ah7d2cKs (29.5) BB:b65.5 BTN (H):c"
                                 " | RIV Ah7d2cKs3h (160.5) all-in · runout"
                                 " | SD (160.5) BTN (H):shows K♦K♣ BB:shows 7♥7♣ · wins 160.5 bb");

    // The two texts treat cash pots differently. The one-line form keeps only the dollars of a
    // pot, while the plain form keeps both parts. The winner's text is the same in both.
    Plan cash = foldedToTheBigBlind();
    cash.moneyUnit = HHMoneyUnit::cents;
    const std::vector<Row> cashRows = rows(cash, {}, "");
    EXPECT_EQ(oneLineText(cashRows), "PRE  ($1.50) SB:f | SD ($1.00) BB (H):wins $1.00 · 1 bb");
    EXPECT_EQ(plainText(cashRows), "PREFLOP  (pot $1.50 · 1.5 bb)\n"
                                   "  SB (49.5) Fold\n"
                                   "HAND OVER (pot $1.00 · 1 bb)\n"
                                   "  BB (H) (50.5) wins $1.00 · 1 bb");

    // A street of posts alone has no lines, which leaves an empty line before the next row.
    Plan posts = foldedToTheBigBlind();
    // Drops the fold, so preflop holds only the two posts. Such a street gets no runout line,
    // unlike the river above, which had no actions of any kind.
    posts.streets[0].actions.pop_back();
    posts.winners.clear();
    posts.streets.push_back({HHStreet::flop, {"Ah", "7d", "2c"}, 200, {played("s", ReplayVerb::check)}});
    EXPECT_EQ(plainText(rows(posts, {}, "")), "PREFLOP  (pot 1.5 bb)\n\nFLOP Ah 7d 2c (pot 2 bb)\n  SB (49.5) Check");
    EXPECT_EQ(oneLineText(rows(posts, {}, "")), "PRE  (1.5)  | FLO Ah7d2c (2) SB:x");

    // No rows give an empty string, with no stray line break or separator.
    EXPECT_EQ(plainText({}), "");
    EXPECT_EQ(oneLineText({}), "");
}

TEST(HandBlockDisplay, CompactRowsShortenNamesActionsAndPots)
{
    struct Case {
        std::string text;
        std::string act;
    };
    // An amount must follow the verb after a space for Bet and Raise to be shortened. "Betting"
    // merely begins with the same letters and has to stay as it is, and so does the winner's text.
    const Case acts[] = {
        {"Fold", "f"},          {"Check", "x"},        {"Call", "c"},
        {"Bet 2", "b2"},        {"Raise 7.5", "r7.5"}, {"wins 3 bb", "wins 3 bb"},
        {"Betting", "Betting"},
    };
    for (const Case& c : acts) {
        SCOPED_TRACE(c.text);
        // Only the entry's text changes between the cases; the row itself is a river with a pot of
        // 3 big blinds.
        Row row{"RIVER", {}, "3 bb", 300, {Entry{"BTN (H)", true, "1", c.text, false, false, {}, {}}}, HHStreet::river};
        const CompactRow compact = compactRow(row);
        EXPECT_EQ(compact.name, "RIV");
        EXPECT_EQ(compact.acts, (std::vector<CompactAct>{{"BTN (H)", true, c.act}}));
        // The title still says RIVER here, so this shows that a missing street is what makes the
        // name SD, not the title.
        row.street.reset();
        EXPECT_EQ(compactRow(row).name, "SD");
    }
    struct Pot {
        std::string pot;
        std::string compact;
    };
    // A pot with two parts keeps the first, a plain one loses its " bb", and a text with neither
    // comes back unchanged, including an empty one.
    const Pot pots[] = {{"15 bb", "15"}, {"$3.00 · 3 bb", "$3.00"}, {"1,500", "1,500"}, {"", ""}};
    for (const Pot& p : pots) {
        SCOPED_TRACE(p.pot);
        EXPECT_EQ(compactPot(p.pot), p.compact);
    }
    const std::vector<Row> hand = rows(showdownHand(), {}, "");
    ASSERT_EQ(compactRows(hand).size(), hand.size());
    // Ties the list form to the single form at one position, so the two cannot drift apart in what
    // they produce for that row.
    EXPECT_EQ(compactRows(hand)[1], compactRow(hand[1]));
}

// Collects the action index of the pills in strip order and skips the marks. A pill without an
// action stays in the list as an empty value, so the length still equals the number of pills.
std::vector<std::optional<std::int64_t>> actionsOf(const std::vector<StripElement>& elements)
{
    std::vector<std::optional<std::int64_t>> actions;
    for (const StripElement& element : elements)
        if (const auto* pill = std::get_if<StripPill>(&element))
            actions.push_back(pill->action);
    return actions;
}

// The counterpart for the marks: an element holds either a title as a string or a pill, and get_if
// gives null for the other kind.
std::vector<std::string> marksOf(const std::vector<StripElement>& elements)
{
    std::vector<std::string> marks;
    for (const StripElement& element : elements)
        if (const auto* mark = std::get_if<std::string>(&element))
            marks.push_back(*mark);
    return marks;
}

TEST(HandBlockDisplay, TheStripHasAMarkPerRowAndAPillPerEntryWithTheActionsFlatIndex)
{
    const Plan hand = showdownHand();
    // The action index counts through the whole hand, posts included, although posts have no pill.
    // The posts are 0 and 1, so the first pill is 2. Preflop ends at 4, the flop covers 5 to 8 and
    // the turn 9 and 10. The two showdown pills belong to no action and have no index.
    const std::vector<StripElement> elements = stripElements(hand, rows(hand, {}, ""));
    EXPECT_EQ(marksOf(elements), (std::vector<std::string>{"PREFLOP", "FLOP", "TURN", "RIVER", "SHOWDOWN"}));
    EXPECT_EQ(actionsOf(elements),
              (std::vector<std::optional<std::int64_t>>{2, 3, 4, 5, 6, 7, 8, 9, 10, std::nullopt, std::nullopt}));
    EXPECT_EQ(std::get<std::string>(elements[0]), "PREFLOP");
    EXPECT_EQ(std::get<StripPill>(elements[1]),
              (StripPill{"BTN (H)", true, std::nullopt, "97.5", "Raise 2.5", true, 2, HHStreet::preflop}));
    // A pill of the last row has neither an action nor a street, so nothing in the replay leads to
    // it directly.
    EXPECT_EQ(std::get<StripPill>(elements.back()),
              (StripPill{"BB", false, std::nullopt, "160.5", "shows 7♥7♣ · wins 160.5 bb", false, std::nullopt,
                         std::nullopt}));

    const Plan folded = foldedToTheBigBlind();
    const std::vector<StripElement> over = stripElements(folded, rows(folded, {}, ""));
    EXPECT_EQ(marksOf(over), (std::vector<std::string>{"PREFLOP", "HAND OVER"}));
    // Two posts come first, which makes the fold action 2, and the winner's pill has no index.
    EXPECT_EQ(actionsOf(over), (std::vector<std::optional<std::int64_t>>{2, std::nullopt}));

    // Rows of another plan end the streets' part early.
    EXPECT_EQ(marksOf(stripElements(hand, rows(folded, {}, ""))), (std::vector<std::string>{"PREFLOP"}));
    EXPECT_TRUE(stripElements(Plan{}, {}).empty());
    // An empty strip has no current pill, even when an action and a street are given.
    EXPECT_EQ(currentStripIndex({}, 3, HHStreet::flop), std::nullopt);
}

TEST(HandBlockDisplay, TheStripsCurrentPillIsTheCursorsActionElseTheLastOneUpToItsStreet)
{
    // PREFLOP 0, actions 2 to 4 at 1 to 3, FLOP 4, actions 5 to 8 at 5 to 8, TURN 9, actions 9
    // and 10 at 10 and 11, RIVER 12, SHOWDOWN 13, the showdown pills at 14 and 15.
    const Plan hand = showdownHand();
    const std::vector<StripElement> elements = stripElements(hand, rows(hand, {}, ""));
    // Preflop has only posts here, so the strip is PREFLOP at 0, FLOP at 1 and the check at 2.
    // That leaves no pill at or before preflop, which the last case needs.
    Plan postsOnly = foldedToTheBigBlind();
    postsOnly.streets[0].actions.pop_back();
    postsOnly.winners.clear();
    postsOnly.streets.push_back({HHStreet::flop, {"Ah", "7d", "2c"}, 200, {played("s", ReplayVerb::check)}});
    const std::vector<StripElement> flopOnly = stripElements(postsOnly, rows(postsOnly, {}, ""));
    struct Case {
        const char* name;
        // A reference, so the two strips above must outlive the cases.
        const std::vector<StripElement>& elements;
        std::optional<std::int64_t> action;
        std::optional<HHStreet> street;
        std::optional<std::size_t> current;
    };
    // The action is tried first: action 3 is the fold and sits at 2, even with the river as the
    // street. A post has no pill, so action 1 falls back to the street and gives 8, the last flop
    // pill. The showdown pills have no street and therefore do not count as up to the river, which
    // gives 11. If the street finds nothing either, the last pill of the strip is taken.
    const Case cases[] = {
        {"the cursor's action, whatever the street", elements, 3, HHStreet::river, 2},
        {"a post on the flop: the flop's last pill", elements, 1, HHStreet::flop, 8},
        {"the river without pills: the turn's last pill", elements, std::nullopt, HHStreet::river, 11},
        {"no cursor: the last pill", elements, std::nullopt, std::nullopt, 15},
        {"an action past the end, no street: the last pill", elements, 40, std::nullopt, 15},
        {"preflop with pills only from the flop: the last pill", flopOnly, std::nullopt, HHStreet::preflop, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(currentStripIndex(c.elements, c.action, c.street), c.current);
    }
}

// The strip of the workspace's own test hand keeps its pills' names, stacks and aliases.
TEST(HandBlockDisplay, StripPillsCarryTheDisplayNameStackAndRenameTarget)
{
    const HandBlockContent content = stripHand();
    // The alias and the source go in through the rows; the strip call itself takes only the plan
    // and those rows.
    const std::vector<StripElement> elements =
        stripElements(content.plan, rows(content.plan, {{"villain", "Reg"}}, "T123"));
    // Needed before the fixed positions are read below. A wrong kind of element at one of them
    // would make std::get throw.
    ASSERT_EQ(elements.size(), 10u);
    EXPECT_EQ(std::get<std::string>(elements[3]), "FLOP");
    const StripPill& raise = std::get<StripPill>(elements[1]);
    EXPECT_EQ(raise.position, "SB (H)");
    EXPECT_TRUE(raise.isHero);
    EXPECT_EQ(raise.act, "Raise 3");
    EXPECT_TRUE(raise.isAggression);
    // 10000 less the post and the raise's 250 more.
    EXPECT_EQ(raise.stack, "97");
    EXPECT_EQ(raise.action, 2);
    // The Hero has no rename target even though a source is given.
    EXPECT_FALSE(raise.renameTarget);
    const StripPill& call = std::get<StripPill>(elements[2]);
    EXPECT_EQ(call.position, "Reg·BB");
    EXPECT_EQ(call.act, "Call");
    EXPECT_FALSE(call.isAggression);
    EXPECT_EQ(call.stack, "77");
    // The target names the plain position BB, while the label on the pill reads Reg·BB.
    EXPECT_EQ(call.renameTarget, (AliasRenameTarget{"T123", "villain", "BB"}));
    EXPECT_EQ(std::get<StripPill>(elements[5]).act, "Bet 4");
    EXPECT_EQ(std::get<StripPill>(elements[9]).action, 8);

    // Without a source the alias is still shown, but there is no target to rename.
    const auto unsourced = stripElements(content.plan, rows(content.plan, {{"villain", "Reg"}}, ""));
    EXPECT_FALSE(std::get<StripPill>(unsourced[2]).renameTarget);
    EXPECT_EQ(std::get<StripPill>(unsourced[2]).position, "Reg·BB");
}

// Lists the Hero second, which the overlay test relies on when it edits player 1. The other player
// has hole cards too, so a header that simply took the first cards found would be caught. There
// are no streets.
Plan tournamentHand(std::int64_t sb, std::int64_t bb, std::int64_t ante, std::int64_t level)
{
    Plan plan;
    plan.smallBlindChips = sb;
    plan.bigBlindChips = bb;
    plan.anteChips = ante;
    plan.level = level;
    plan.players = {{"v", 1, "BB", 1000, false, {"2c", "2d"}, {}}, {"h", 2, "BTN", 1000, true, {"Kd", "Ah"}, {}}};
    return plan;
}

// Which inputs count depends on the kind of hand. A hand entered by hand uses only the blinds and
// ante, in big blinds. A cash game uses only its title, even with a summary, entries, a bounty and
// a level at hand. A tournament prefers the summary's name to the title, and without a summary
// leaves out the entries and the bounty mark.
TEST(HandBlockDisplay, TheHeaderNamesTheGameFieldLevelAndBlinds)
{
    struct Case {
        const char* name;
        bool isCash;
        std::string title;
        std::optional<std::string> summary;
        std::int64_t entries;
        std::int64_t bounty;
        Plan plan;
        bool isManual;
        std::vector<Piece> pieces;
    };
    // By hand, 50/100 with an ante of 10 is divided by the big blind to 0.5/1 and 0.1, and a big
    // blind of 0 gives no pieces at all. Tournament blinds are shortened instead: 1500/3000
    // becomes 1.5k/3k. 999,950 is 999.95k, which would round up to 1000k, so it must read 1M. A
    // level, ante or bounty of 0 is left out, and a count of 1 takes the singular.
    const Case cases[] = {
        {"entered by hand",
         false,
         "",
         std::nullopt,
         0,
         0,
         tournamentHand(50, 100, 10, 0),
         true,
         {{"0.5/1 bb", false}, {"ante 0.1", false}}},
        {"entered by hand without an ante",
         false,
         "",
         std::nullopt,
         0,
         0,
         tournamentHand(50, 100, 0, 0),
         true,
         {{"0.5/1 bb", false}}},
        {"entered by hand with a big blind of 0",
         false,
         "",
         std::nullopt,
         0,
         0,
         tournamentHand(50, 0, 10, 0),
         true,
         {}},
        {"a tournament with a summary",
         false,
         "$5 Bounty",
         std::string("Sunday Special"),
         1,
         500,
         tournamentHand(1500, 3000, 400, 12),
         false,
         {{"Sunday Special", true}, {"PKO", false}, {"1 entry", true}, {"L12", false}, {"1.5k/3k (400)", false}}},
        {"2,500 entries",
         false,
         "",
         std::string("Sunday Special"),
         2500,
         0,
         tournamentHand(1500, 3000, 0, 0),
         false,
         {{"Sunday Special", true}, {"2500 entries", true}, {"1.5k/3k", false}}},
        {"12,500 entries",
         false,
         "",
         std::string("Sunday Special"),
         12'500,
         0,
         tournamentHand(1500, 3000, 0, 0),
         false,
         {{"Sunday Special", true}, {"12,500 entries", true}, {"1.5k/3k", false}}},
        {"a tournament without a summary",
         false,
         "$5 Bounty",
         std::nullopt,
         300,
         500,
         tournamentHand(100, 200, 0, 3),
         false,
         {{"$5 Bounty", true}, {"L3", false}, {"100/200", false}}},
        {"big blinds of a million",
         false,
         "",
         std::nullopt,
         0,
         0,
         tournamentHand(500'000, 1'000'000, 0, 0),
         false,
         {{"500k/1M", false}}},
        {"a big blind just under a million",
         false,
         "",
         std::nullopt,
         0,
         0,
         tournamentHand(500'000, 999'950, 0, 0),
         false,
         {{"500k/1M", false}}},
        {"a cash game",
         true,
         "NLH $0.05/$0.10",
         std::string("Sunday Special"),
         10,
         10,
         tournamentHand(5, 10, 0, 4),
         false,
         {{"NLH $0.05/$0.10", true}}},
        {"a cash game without a title", true, "", std::nullopt, 0, 0, tournamentHand(5, 10, 0, 0), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MetaLine line = metaLine(c.isCash, c.title, c.summary, c.entries, c.bounty, c.plan, c.isManual);
        EXPECT_EQ(line.pieces, c.pieces);
        // The cards are expected for every kind of hand and in the plan's order, king before ace.
        // The overlay title, by contrast, puts the higher card first.
        EXPECT_EQ(line.heroCards, (std::vector<std::string>{"Kd", "Ah"}));
    }
    EXPECT_TRUE(metaLine(false, "", std::nullopt, 0, 0, Plan{}, false).heroCards.empty());
}

TEST(HandBlockDisplay, TheOverlayNamesTheHeroCardsAndTheLastStreet)
{
    // Builds a hand from the Hero's cards and a list of streets. The streets have neither board
    // nor actions, as the title needs only which one comes last.
    const auto withHero = [](std::vector<std::string> cards, std::vector<HHStreet> streets) {
        Plan plan = tournamentHand(50, 100, 0, 0);
        plan.players[1].holeCards = std::move(cards);
        for (const HHStreet street : streets)
            plan.streets.push_back({street, {}, 0, {}});
        return plan;
    };
    const std::vector<HHStreet> toTheRiver{HHStreet::preflop, HHStreet::flop, HHStreet::turn, HHStreet::river};
    Plan noHero = withHero({}, {HHStreet::preflop, HHStreet::flop});
    // Clears the Hero mark only. The other player still holds cards, so this case also shows that
    // they are not used in the Hero's place.
    noHero.players[1].isHero = false;
    struct Case {
        const char* name;
        Plan plan;
        std::string title;
    };
    // Two readable cards are put in rank order, so Kd and Ah become AhKd. If one of them does not
    // read, the given order stays. Without streets the title falls back to preflop, and without
    // Hero cards the street stands alone with no separator.
    const Case cases[] = {
        {"king then ace on the river", withHero({"Kd", "Ah"}, toTheRiver), "AhKd · river"},
        {"a Hero without cards", withHero({}, toTheRiver), "river"},
        {"no Hero", noHero, "flop"},
        {"no streets", withHero({"Kd", "Ah"}, {}), "AhKd · preflop"},
        {"a card that does not read", withHero({"Kd", "Xx"}, {HHStreet::preflop}), "KdXx · preflop"},
        {"the same card twice", withHero({"Ah", "Ah"}, {HHStreet::preflop}), "AhAh · preflop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlayTitle(c.plan), c.title);
    }

    // A cash game shows its title and nothing else. A tournament with a summary shows that name
    // and the entry count, leaving out a count of 0 or an empty name together with the separator.
    // Without a summary the title is used and the 12 entries are dropped.
    EXPECT_EQ(overlaySubtitle(true, "NLH $0.05/$0.10", std::string("Sunday"), 10), "NLH $0.05/$0.10");
    EXPECT_EQ(overlaySubtitle(true, "", std::nullopt, 0), "");
    EXPECT_EQ(overlaySubtitle(false, "$5 Bounty", std::string("Sunday"), 12'500), "Sunday · 12,500 entries");
    EXPECT_EQ(overlaySubtitle(false, "$5 Bounty", std::string("Sunday"), 0), "Sunday");
    EXPECT_EQ(overlaySubtitle(false, "$5 Bounty", std::nullopt, 12), "$5 Bounty");
    EXPECT_EQ(overlaySubtitle(false, "", std::string(""), 1), "1 entry");
}

// Seven actions preflop (two posts), three on the flop, then the turn and the river.
Plan fiveCardHand()
{
    Plan plan;
    // One action is reused throughout, because the lookups depend on how many actions a street has
    // and not on what they are. Counted through the hand, preflop is 0 to 6, the flop 7 to 9 and
    // the turn 10, and the river has none.
    const ActionPlan check = played("p", ReplayVerb::check);
    plan.streets = {
        {HHStreet::preflop, {}, 0, std::vector<ActionPlan>(7, check)},
        {HHStreet::flop, {"Ah", "7d", "2c"}, 0, std::vector<ActionPlan>(3, check)},
        {HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 0, {check}},
        {HHStreet::river, {"Ah", "7d", "2c", "Ks", "3h"}, 0, {}},
    };
    return plan;
}

TEST(HandBlockDisplay, StreetsLookUpTheirRowBoardAndLastAction)
{
    const Plan hand = fiveCardHand();
    Plan flopHand = hand;
    flopHand.streets.resize(2);
    Plan fromTheFlop = hand;
    // With preflop gone the flop is the first street, so a lookup for preflop finds no action
    // before it.
    fromTheFlop.streets.erase(fromTheFlop.streets.begin());
    Plan single;
    single.streets = {{HHStreet::preflop, {}, 0, {played("p", ReplayVerb::fold)}}};

    struct Case {
        const char* name;
        // The empty plan in the list below is a temporary. Binding it here in a braced aggregate
        // extends its life to that of the array; a constructor on this struct would end that and
        // leave the reference dangling.
        const Plan& plan;
        std::optional<HHStreet> street;
        std::optional<std::int64_t> lastAction;
        std::size_t board;
    };
    // The last action is the last one up to and including the street, so the river, which has
    // none, gives the turn's 10. A street past the end gives the hand's last action, 9 for the
    // hand that stops on the flop. The board falls back differently: with no street, or one the
    // plan lacks, it is the board of the plan's last street. That is why preflop on the hand
    // starting at the flop has five cards but no action.
    const Case cases[] = {
        {"the flop", hand, HHStreet::flop, 9, 3},
        {"preflop", hand, HHStreet::preflop, 6, 0},
        {"the river", hand, HHStreet::river, 10, 5},
        {"no street", hand, std::nullopt, std::nullopt, 5},
        {"a street the hand did not reach", flopHand, HHStreet::river, 9, 3},
        {"before the first street with actions", fromTheFlop, HHStreet::preflop, std::nullopt, 5},
        {"a single action", single, HHStreet::river, 0, 0},
        {"no streets", Plan{}, HHStreet::flop, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lastActionIndex(c.street, c.plan), c.lastAction);
        EXPECT_EQ(board(c.street, c.plan).size(), c.board);
    }

    // Board positions count from 0: 0 to 2 are the flop, 3 the turn and 4 the river. A position
    // the hand never dealt has no street.
    EXPECT_EQ(streetOfBoardCard(0, hand), HHStreet::flop);
    EXPECT_EQ(streetOfBoardCard(2, hand), HHStreet::flop);
    EXPECT_EQ(streetOfBoardCard(3, hand), HHStreet::turn);
    EXPECT_EQ(streetOfBoardCard(4, hand), HHStreet::river);
    EXPECT_EQ(streetOfBoardCard(3, flopHand), std::nullopt);

    const std::vector<Row> shown = rows(showdownHand(), {}, "");
    EXPECT_EQ(rowIndex(HHStreet::flop, shown), 1);
    // No street means the end of the hand, hence the last row. A street without a row, like the
    // river after a preflop fold, also gives the last row, and -1 is left for an empty list.
    EXPECT_EQ(rowIndex(std::nullopt, shown), 4);
    EXPECT_EQ(rowIndex(HHStreet::river, rows(foldedToTheBigBlind(), {}, "")), 1);
    EXPECT_EQ(rowIndex(HHStreet::flop, {}), -1);
}

// The cards still to come are the Board block's ghosts: both give the same slots for every plan.
TEST(HandBlockDisplay, TheFutureBoardIsTheBoardGhostsCards)
{
    using Slots = std::array<std::optional<std::string>, 5>;
    // Future cards keep their place on the board, so on the flop slots 0 to 2 are empty and the
    // turn and river cards are in 3 and 4. Without a street, or with one the hand did not reach,
    // nothing counts as still to come.
    const Plan hand = fiveCardHand();
    Plan flopHand = hand;
    flopHand.streets.resize(2);
    struct Case {
        const char* name;
        const Plan& plan;
        std::optional<HHStreet> street;
        Slots cards;
    };
    const Case cases[] = {
        {"the flop of a five-card hand", hand, HHStreet::flop, {std::nullopt, std::nullopt, std::nullopt, "Ks", "3h"}},
        {"preflop", hand, HHStreet::preflop, {"Ah", "7d", "2c", "Ks", "3h"}},
        {"the river", hand, HHStreet::river, {}},
        {"no street", hand, std::nullopt, {}},
        {"a street the hand did not reach", flopHand, HHStreet::turn, {}},
        {"no streets", Plan{}, HHStreet::flop, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(futureBoard(c.street, c.plan), c.cards);
        // Copies the street and the board slices into the other type, so both functions see the
        // same input and are held to the same expected slots.
        BoardGhosts::Plan ghosts{c.street, {}};
        for (const auto& street : c.plan.streets)
            ghosts.streets.push_back({street.street, street.boardSlice});
        EXPECT_EQ(BoardGhosts::cardsOf(ghosts), c.cards);
    }
}

// Six players at 1/2 chips, no ante, no action yet; the Hero on the button, third in plan order.
Plan sixHandedAtOneTwo()
{
    // The big blind of 2 makes one chip half a big blind. The Hero is neither first nor last in
    // the list, so the seat tests can see the rotation that brings the Hero to the bottom.
    Plan plan;
    plan.smallBlindChips = 1;
    plan.bigBlindChips = 2;
    plan.players = {{"u", 1, "UTG", 200, false, {}, {}},          {"c", 2, "CO", 200, false, {}, {}},
                    {"h", 3, "BTN", 200, true, {"As", "Ad"}, {}}, {"s", 4, "SB", 200, false, {}, {}},
                    {"b", 5, "BB", 200, false, {}, {}},           {"m", 6, "MP", 200, false, {}, {}}};
    return plan;
}

TEST(HandBlockDisplay, FeltSeatsSitOnAnEllipseWithTheHeroAtTheBottom)
{
    Plan six = sixHandedAtOneTwo();
    six.streets = {{HHStreet::preflop, {}, 3, {played("s", ReplayVerb::post, 1), played("b", ReplayVerb::post, 2)}}};
    const FeltState sixState = feltState(six, rows(six, {}, ""), std::nullopt, {}, "");
    ASSERT_EQ(sixState.seats.size(), 6u);
    // The places fit a centre of (50, 50) with radii of 42 across and 40 down, and y grows
    // downwards. Six players are 60 degrees apart. The seat after the Hero is at x = 50 - 42 × sin
    // 60° = 13.627 and y = 50 + 40 × cos 60° = 70, and the seat before mirrors it at 86.373. Plan
    // order thus runs clockwise from the bottom.
    EXPECT_NEAR(sixState.seats[2].x, 50, 1e-9);
    EXPECT_NEAR(sixState.seats[2].y, 90, 1e-9);
    EXPECT_NEAR(sixState.seats[3].x, 13.627, 1e-3);
    EXPECT_NEAR(sixState.seats[3].y, 70, 1e-9);
    EXPECT_NEAR(sixState.seats[1].x, 86.373, 1e-3);
    EXPECT_NEAR(sixState.seats[1].y, 70, 1e-9);
    EXPECT_EQ(sixState.seats[2].label, "You·BTN");
    EXPECT_TRUE(sixState.seats[2].isHero);
    EXPECT_TRUE(sixState.seats[2].isDealer);
    EXPECT_FALSE(sixState.seats[0].isDealer);

    // Two players, and a hand without a Hero: player 0 takes the bottom.
    const std::vector<std::pair<Plan, std::vector<std::pair<double, double>>>> cases = {
        {foldedToTheBigBlind(), {{50, 10}, {50, 90}}},
        {[] {
             Plan plan = foldedToTheBigBlind();
             std::swap(plan.players[0], plan.players[1]);
             return plan;
         }(),
         {{50, 90}, {50, 10}}},
        {[] {
             Plan plan = foldedToTheBigBlind();
             for (SpotReplayStore::PlayerPlan& player : plan.players)
                 player.isHero = false;
             return plan;
         }(),
         {{50, 90}, {50, 10}}},
    };
    for (const auto& [plan, places] : cases) {
        const FeltState state = feltState(plan, rows(plan, {}, ""), std::nullopt, {}, "");
        ASSERT_EQ(state.seats.size(), places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_NEAR(state.seats[i].x, places[i].first, 1e-9) << i;
            EXPECT_NEAR(state.seats[i].y, places[i].second, 1e-9) << i;
        }
    }
}

TEST(HandBlockDisplay, TheFeltIsEmptyWithoutPlayersOrRows)
{
    const Plan hand = showdownHand();
    Plan noPlayers = hand;
    noPlayers.players.clear();
    // The rows come from the full hand, so the missing players alone must be enough for an empty
    // state. The next check does the reverse, with players but no rows.
    EXPECT_EQ(feltState(noPlayers, rows(hand, {}, ""), std::nullopt, {}, ""), FeltState{});
    EXPECT_EQ(feltState(hand, {}, HHStreet::flop, {}, ""), FeltState{});
    EXPECT_EQ(openingFeltState(noPlayers), FeltState{});
}

TEST(HandBlockDisplay, TheFeltAtAStreetOrAfterTheWholeHand)
{
    // Players h (the Hero), s and v.
    struct SeatView {
        std::string stack;
        bool folded;
        std::vector<std::string> cards;
        bool showsBacks;
        bool isWinner;
    };
    // One case is the table seen at a street; an empty street stands for the table after the whole
    // hand.
    struct StreetCase {
        std::optional<HHStreet> street;
        std::vector<SeatView> seats;
        std::vector<std::string> board;
        std::string pot;
        std::int64_t potChips;
        std::string title;
    };
    const Plan hand = showdownHand();
    const std::vector<std::string> river = {"Ah", "7d", "2c", "Ks", "3h"};
    // Stacks and pot are taken at different moments. A seat has what remains after the street's
    // actions, so the Hero has 85.5 on the flop, while the pot is the one the street began with,
    // 5.5. The river has no actions and keeps the turn's stacks, 20 and 0. The winnings, the
    // winner mark and the big blind's cards appear only after the whole hand; until then that seat
    // shows backs. The small blind stays folded from preflop on.
    const std::vector<StreetCase> cases = {
        {std::nullopt,
         {{"20", false, {"Kd", "Kc"}, false, false},
          {"49.5", true, {}, false, false},
          {"160.5", false, {"7h", "7c"}, false, true}},
         river,
         "160.5 bb",
         16050,
         "SHOWDOWN"},
        {HHStreet::preflop,
         {{"97.5", false, {"Kd", "Kc"}, false, false},
          {"49.5", true, {}, false, false},
          {"77.5", false, {}, true, false}},
         {},
         "1.5 bb",
         150,
         "PREFLOP"},
        {HHStreet::flop,
         {{"85.5", false, {"Kd", "Kc"}, false, false},
          {"49.5", true, {}, false, false},
          {"65.5", false, {}, true, false}},
         {"Ah", "7d", "2c"},
         "5.5 bb",
         550,
         "FLOP"},
        {HHStreet::river,
         {{"20", false, {"Kd", "Kc"}, false, false}, {"49.5", true, {}, false, false}, {"0", false, {}, true, false}},
         river,
         "160.5 bb",
         16050,
         "RIVER"},
    };
    for (const StreetCase& c : cases) {
        const std::string what = c.street ? std::string(hhStreetTexts.text(*c.street)) : "the whole hand";
        const FeltState state = feltState(hand, rows(hand, {}, ""), c.street, {}, "");
        ASSERT_EQ(state.seats.size(), c.seats.size()) << what;
        for (std::size_t i = 0; i < c.seats.size(); ++i) {
            const FeltSeat& seat = state.seats[i];
            EXPECT_EQ(seat.stack, c.seats[i].stack) << what << " seat " << i;
            EXPECT_EQ(seat.folded, c.seats[i].folded) << what << " seat " << i;
            EXPECT_EQ(seat.cards, c.seats[i].cards) << what << " seat " << i;
            EXPECT_EQ(seat.showsBacks, c.seats[i].showsBacks) << what << " seat " << i;
            EXPECT_EQ(seat.isWinner, c.seats[i].isWinner) << what << " seat " << i;
            // These views stand at the end of a street or hand and not at a single action, so no
            // seat is to act and no bet lies in front of one.
            EXPECT_FALSE(seat.isActing);
            EXPECT_EQ(seat.bet, "");
            EXPECT_EQ(seat.betChips, 0);
        }
        EXPECT_EQ(state.board, c.board) << what;
        EXPECT_EQ(state.pot, c.pot) << what;
        EXPECT_EQ(state.potChips, c.potChips) << what;
        EXPECT_EQ(state.bigBlindChips, 100) << what;
        EXPECT_EQ(state.street, c.title) << what;
    }

    // A river the plan lacks is the whole hand.
    Plan toTheTurn = hand;
    toTheTurn.streets.pop_back();
    const std::vector<Row> turnRows = rows(toTheTurn, {}, "");
    EXPECT_EQ(feltState(toTheTurn, turnRows, HHStreet::river, {}, ""),
              feltState(toTheTurn, turnRows, std::nullopt, {}, ""));
    // Comparing the two states would also pass if both lacked the result, so the winner mark is
    // checked by itself.
    EXPECT_EQ(feltState(toTheTurn, turnRows, HHStreet::river, {}, "").seats[2].isWinner, true);
}

TEST(HandBlockDisplay, FeltSeatsCarryTheAliasAndRenameTarget)
{
    const Plan hand = showdownHand();
    const Aliases aliases = {{"v", "Reg"}};
    // The same aliases and source go to the rows and to the felt, so names agree in both.
    const FeltState state = feltState(hand, rows(hand, aliases, "T1"), HHStreet::flop, aliases, "T1");
    ASSERT_EQ(state.seats.size(), 3u);
    EXPECT_EQ(state.seats[0].label, "You·BTN");
    EXPECT_EQ(state.seats[0].renameTarget, std::nullopt);
    EXPECT_EQ(state.seats[2].label, "Reg·BB");
    EXPECT_EQ(state.seats[2].renameTarget, (AliasRenameTarget{"T1", "v", "BB"}));
    // A player without an alias can be renamed too; the target depends on the source and not on an
    // alias being there.
    EXPECT_EQ(state.seats[1].renameTarget, (AliasRenameTarget{"T1", "s", "SB"}));
    EXPECT_EQ(feltState(hand, rows(hand, aliases, ""), HHStreet::flop, aliases, "").seats[2].renameTarget,
              std::nullopt);
}

TEST(HandBlockDisplay, TheOpeningFeltHasTheBlindsPosted)
{
    const Plan six = sixHandedAtOneTwo();
    // Takes the plan alone. It has no streets, so the stacks and the pot must come from the blinds
    // and starting stacks.
    const FeltState state = openingFeltState(six);
    std::vector<std::string> stacks;
    for (const FeltSeat& seat : state.seats) {
        stacks.push_back(seat.stack);
        EXPECT_FALSE(seat.showsBacks) << seat.label;
        EXPECT_FALSE(seat.folded) << seat.label;
        EXPECT_FALSE(seat.isWinner) << seat.label;
        // This includes the Hero, whose hole cards are in the plan but are not shown in the
        // opening state.
        EXPECT_TRUE(seat.cards.empty()) << seat.label;
        EXPECT_EQ(seat.renameTarget, std::nullopt) << seat.label;
    }
    // 200 chips at a big blind of 2 are 100; the small blind has 199 left, or 99.5, and the big
    // blind 198, or 99.
    EXPECT_EQ(stacks, (std::vector<std::string>{"100", "100", "100", "99.5", "99", "100"}));
    EXPECT_EQ(state.pot, "1.5 bb");
    EXPECT_EQ(state.potChips, 3);
    EXPECT_EQ(state.bigBlindChips, 2);
    EXPECT_EQ(state.street, "PREFLOP");
    EXPECT_TRUE(state.board.empty());
    EXPECT_NEAR(state.seats[2].y, 90, 1e-9);
    EXPECT_TRUE(state.seats[2].isDealer);

    // Antes go into the pot, a short blind posts what it has.
    Plan anted = six;
    anted.anteChips = 1;
    anted.players[4].startingStackChips = 1;
    const FeltState antedState = openingFeltState(anted);
    // Six antes of 1 and the small blind's 1 make 7. The big blind started with a single chip,
    // which the ante uses up, so its blind adds 0 and its stack must stop at 0 instead of going
    // negative. The small blind keeps 200 - 1 - 1 = 198 chips, or 99 big blinds.
    EXPECT_EQ(antedState.potChips, 6 + 1 + 0);
    EXPECT_EQ(antedState.seats[4].stack, "0");
    EXPECT_EQ(antedState.seats[3].stack, "99");
}

} // namespace handblockdisplaytest
