/*
 * Checks the content built for showing one stored hand: its heading, subtitle, street rows, player
 * labels and whether it counts as a cash game. Each test stores a spot in a fresh test store, adds
 * a summary or an alias where needed, and then lets HandBlockContent::make gather everything from
 * the spot and the store. The same short hand serves throughout, so a difference in the result
 * comes from the import data, the money unit or the stored extras.
 */
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"

#include <gtest/gtest.h>

using namespace corvane;
using handtest::planWithPlayers;
using handtest::storedSpot;
using handtest::TestStore;

namespace handblockcontenttest {

// Tournament 4711, Hero on the button against the big blind, one raise and a fold.
SpotReplayStore::Plan foldedHand(HHMoneyUnit unit)
{
    SpotReplayStore::Plan plan = planWithPlayers("4711", {"hero", "fish77"});
    // The unit is the one thing a caller varies; it decides between cash and tournament when the
    // import does not.
    plan.moneyUnit = unit;
    plan.bigBlindChips = 100;
    plan.players[0].position = "BTN";
    plan.players[0].isHero = true;
    plan.players[1].position = "BB";
    using Act = SpotReplayStore::ActionPlan;
    // The blind of 100 and the raise to 300 make up the 400 that the winner gets below. The hand
    // ends before a flop, so there is a single street with an empty board.
    plan.streets = {{HHStreet::preflop,
                     {},
                     0,
                     {Act{"fish77", ReplayVerb::post, 100, false}, Act{"hero", ReplayVerb::raise, 300, false},
                      Act{"fish77", ReplayVerb::fold, 0, false}}}};
    plan.winners = {{"hero", 400}};
    return plan;
}

TEST(HandBlockContent, TheGameKindOfTheImportDecidesCashElseTheMoneyUnit)
{
    struct Case {
        std::optional<std::string> gameKind;
        HHMoneyUnit unit;
        bool cash;
    };
    // A known kind wins over the unit: “tournament” stays a tournament even in cents, and “cash”
    // is cash even in chips. An unknown kind such as “spin”, or no import at all, falls back to
    // the unit, where cents mean cash.
    const Case cases[] = {
        {"tournament", HHMoneyUnit::cents, false}, {"cash", HHMoneyUnit::chips, true},
        {"spin", HHMoneyUnit::cents, true},        {"spin", HHMoneyUnit::chips, false},
        {std::nullopt, HHMoneyUnit::cents, true},  {std::nullopt, HHMoneyUnit::chips, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameKind.value_or("no import") + (c.unit == HHMoneyUnit::cents ? " cents" : " chips"));
        TestStore store;
        ParsedTournamentSummary summary;
        summary.tournamentNumber = "4711";
        summary.name = "Bounty Hunters";
        summary.entries = 120;
        // Recorded under the tournament number of the hand in every case, cash included, so the
        // cash rows also prove that a matching summary is not used for their subtitle.
        TournamentSummaries::record(summary, "summary.txt", store);
        // A file name makes the spot an imported one. Without it there is no kind to set, hence
        // the condition on the next step.
        const auto spot = storedSpot(store, foldedHand(c.unit), c.gameKind ? std::optional("day1.txt") : std::nullopt);
        if (c.gameKind)
            spot->importMeta()->setGameKind(*c.gameKind);
        const auto content = HandBlockContent::make(*spot, store);
        ASSERT_TRUE(content);
        EXPECT_EQ(HandBlockContent::isCash(c.gameKind, c.unit), c.cash);
        // A cash game's subtitle is its game title alone, a tournament's the summary's name and field.
        const std::string gameTitle = c.gameKind ? "Hold'em" : "";
        EXPECT_EQ(content->overlaySubtitle, c.cash ? gameTitle : "Bounty Hunters · 120 entries");
        // An imported cash game's heading is its bold title; a tournament's names the event.
        EXPECT_EQ(content->meta,
                  HandBlockDisplay::metaLine(c.cash, gameTitle, "Bounty Hunters", 120, 0, content->plan, !c.gameKind));
        // The heading made with the opposite cash flag must differ. Otherwise the check above
        // would pass whichever way the game had been judged.
        if (c.gameKind) {
            EXPECT_NE(content->meta,
                      HandBlockDisplay::metaLine(!c.cash, gameTitle, "Bounty Hunters", 120, 0, content->plan, false));
        }
    }
}

TEST(HandBlockContent, AnImportedHandCarriesItsRowsHeadingAndLabels)
{
    TestStore store;
    // The alias belongs to this player in tournament 4711, and the hand finds it through its own
    // tournament number.
    PlayerAliases::setPlayerAlias("Big Fish", "fish77", "4711", store);
    const auto spot = storedSpot(store, foldedHand(HHMoneyUnit::chips), "day1.txt");
    const auto content = HandBlockContent::make(*spot, store);
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->isManual);
    EXPECT_EQ(content->aliasSource, "4711");
    EXPECT_EQ(content->aliases, (HandBlockDisplay::Aliases{{"fish77", "Big Fish"}}));
    ASSERT_EQ(content->rows.size(), 2u);
    EXPECT_EQ(content->rows[0].title, "PREFLOP");
    ASSERT_FALSE(content->rows[0].entries.empty());
    // The plan opens with the blind of fish77, yet the first entry is the hero's raise: the post
    // does not lead the row. The hero is labelled by position and a mark, the aliased opponent by
    // alias and position.
    EXPECT_EQ(content->rows[0].entries[0].who, "BTN (H)");
    EXPECT_EQ(content->rows[0].entries.back().who, "Big Fish·BB");
    // A hand that ends preflop still gets a closing row after its only street.
    EXPECT_EQ(content->rows[1].title, "HAND OVER");
    EXPECT_EQ(content->overlayTitle, HandBlockDisplay::overlayTitle(content->plan));
    EXPECT_EQ(content->meta, HandBlockDisplay::metaLine(false, "Hold'em", std::nullopt, 0, 0, content->plan, false));
    // No summary is recorded for the tournament.
    EXPECT_EQ(content->summaryNumber, std::nullopt);
    EXPECT_EQ(content->contextNote, "");
}

TEST(HandBlockContent, AHandEnteredByHandHasNoTitleSourceOrLabels)
{
    TestStore store;
    SpotReplayStore::Plan plan = foldedHand(HHMoneyUnit::chips);
    plan.tournamentNumber.clear();
    // Set under the same empty source that this hand has. The labels must still show the bare
    // position, so an empty source never leads to an alias.
    PlayerAliases::setPlayerAlias("Someone", "fish77", "", store);
    const auto spot = storedSpot(store, plan);
    const auto content = HandBlockContent::make(*spot, store);
    ASSERT_TRUE(content);
    // Stored without a source file, which is what makes the hand count as entered by hand.
    EXPECT_TRUE(content->isManual);
    EXPECT_EQ(content->aliasSource, "");
    EXPECT_TRUE(content->aliases.empty());
    EXPECT_EQ(content->overlaySubtitle, "");
    EXPECT_EQ(content->rows[0].entries.back().who, "BB");
}

TEST(HandBlockContent, NoReplayOrADeletedSpotGivesNone)
{
    TestStore store;
    // Stored without a plan, so there is nothing to replay.
    const auto bare = storedSpot(store, std::nullopt);
    EXPECT_EQ(HandBlockContent::make(*bare, store), std::nullopt);

    const auto spot = storedSpot(store, foldedHand(HHMoneyUnit::chips), "day1.txt");
    // Proves that content existed before the removal, so the empty result at the end comes from
    // the deletion alone.
    ASSERT_TRUE(HandBlockContent::make(*spot, store));
    store.mainContext().remove(*spot);
    store.mainContext().save();
    // The test still holds the spot after the context has dropped it; make has to notice that and
    // return nothing.
    EXPECT_EQ(HandBlockContent::make(*spot, store), std::nullopt);
}

} // namespace handblockcontenttest
