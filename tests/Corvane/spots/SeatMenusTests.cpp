/*
 * Pins down the chip menu of each seat, the wording of the copy kinds, and the names that a played
 * hand gives the seats. Seat 0 is Hero and seats 1 to 3 are villains, whose presence comes as
 * three flags counted from 0. For labels, playedHandVillains() puts a plan's players in seating
 * order, playerName() picks one for a seat, and label() joins that to the base label. Without a
 * plan, the spot's id decides whether the sample's positions are used.
 */
#include "Corvane/spots/SeatMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Item = CastChipMenu::Item;
using Items = std::vector<Item>;

TEST(CastChipMenu, HeroSwapsWithThePresentVillainsAndDuplicatesIntoTheFirstFreeSeat)
{
    // Swapping is offered even with nobody to swap with, as an empty list. In the second call the
    // flags stand for seats 1 and 3, which leaves seat 2 as the first free one.
    EXPECT_EQ(CastChipMenu::items(0, {false, false, false}),
              (Items{CastChipMenu::SwapWith{}, CastChipMenu::Duplicate{0, 1}}));
    EXPECT_EQ(CastChipMenu::items(0, {true, false, true}),
              (Items{CastChipMenu::SwapWith{{1, 3}}, CastChipMenu::Duplicate{0, 2}}));
}

TEST(CastChipMenu, AVillainOffersMakeHeroDuplicateAndRemove)
{
    EXPECT_EQ(CastChipMenu::items(2, {true, true, false}),
              (Items{CastChipMenu::MakeHero{2}, CastChipMenu::Duplicate{2, 3}, CastChipMenu::RemoveVillain{2}}));
    // Numbers outside 0 to 3 name no seat, so the menu is empty.
    EXPECT_TRUE(CastChipMenu::items(4, {true, true, false}).empty());
    EXPECT_TRUE(CastChipMenu::items(-1, {true, true, false}).empty());
}

TEST(CastChipMenu, AFullCastDuplicatesNowhere)
{
    for (int seat = 0; seat < SpotSession::seatCount; ++seat)
        for (const Item& item : CastChipMenu::items(seat, {true, true, true}))
            if (const auto* duplicate = std::get_if<CastChipMenu::Duplicate>(&item)) {
                // With no free seat a Duplicate item must carry no target.
                EXPECT_EQ(duplicate->seat, std::nullopt) << seat;
            }
}

TEST(CastCopy, RawValuesAndMenuTitles)
{
    EXPECT_EQ(rawValue(CastCopy::range), "range");
    EXPECT_EQ(rawValue(CastCopy::rangeGroups), "rangeGroups");
    EXPECT_EQ(rawValue(CastCopy::all), "all");
    EXPECT_EQ(menuTitle(CastCopy::range), u"Range only"_s);
    EXPECT_EQ(menuTitle(CastCopy::rangeGroups), u"Range & groups"_s);
    EXPECT_EQ(menuTitle(CastCopy::all), u"Range, groups & filters"_s);
}

// The fields of a replay plan the seat labels read.
struct Action {
    std::string playerID;
    ReplayVerb verb = ReplayVerb::call;
};
struct Street {
    HHStreet street = HHStreet::preflop;
    std::vector<Action> actions;
};
struct Player {
    std::string playerID;
    std::string position;
    bool isHero = false;
};
// The label functions take this local type as it is, so they go by member names; a member renamed
// on one side only stops the build.
struct SeatPlan {
    std::vector<Player> players;
    std::vector<Street> streets;
};

// Six players in seat order to the river: Hero; Ann folds on the flop; Bob on the river;
// Cid and Dee go to showdown; Eve folds preflop, twice over, to be sure the first fold counts.
SeatPlan riverSeatPlan()
{
    // The river stands before the turn, so a street's place in the list does not tell which came
    // last.
    return SeatPlan{{{"hero", "BB", true},
                     {"Ann", "SB", false},
                     {"Bob", "", false},
                     {"Cid", "CO", false},
                     {"Dee", "BTN", false},
                     {"Eve", "UTG", false}},
                    {{HHStreet::preflop, {{"Eve", ReplayVerb::fold}, {"Cid", ReplayVerb::call}}},
                     {HHStreet::flop, {{"Ann", ReplayVerb::fold}, {"Eve", ReplayVerb::fold}}},
                     {HHStreet::river, {{"Bob", ReplayVerb::fold}, {"Dee", ReplayVerb::check}}},
                     {HHStreet::turn, {{"Cid", ReplayVerb::bet}}}}};
}

std::vector<std::string> idsOf(const std::vector<Player>& players)
{
    std::vector<std::string> ids;
    for (const Player& player : players)
        ids.push_back(player.playerID);
    return ids;
}

TEST(CastSeatContents, PlayedHandVillainsAreTheOnesLeftOnTheLastStreetLatestFolderLast)
{
    // Hero is left out, and Ann and Eve folded before the river. Cid and Dee keep their seat
    // order, and Bob, who folded on the river itself, still counts but goes last.
    EXPECT_EQ(idsOf(CastSeatContents::playedHandVillains(riverSeatPlan())),
              (std::vector<std::string>{"Cid", "Dee", "Bob"}));

    // A hand that ends preflop seats everyone who was dealt in, folders after the rest.
    SeatPlan preflop{riverSeatPlan().players, {{HHStreet::preflop, {{"Ann", ReplayVerb::fold}}}}};
    EXPECT_EQ(idsOf(CastSeatContents::playedHandVillains(preflop)),
              (std::vector<std::string>{"Bob", "Cid", "Dee", "Eve", "Ann"}));
    // Without streets nobody has folded, so the plain seat order stands. The list is not cut to
    // the three villain seats.
    EXPECT_EQ(idsOf(CastSeatContents::playedHandVillains(SeatPlan{riverSeatPlan().players, {}})),
              (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee", "Eve"}));
}

TEST(CastChipLabel, APlayedHandNamesTheSeatsByPositionElsePlayer)
{
    const SeatPlan plan = riverSeatPlan();
    EXPECT_EQ(CastChipLabel::playerName(0, plan), u"BB"_s);
    EXPECT_EQ(CastChipLabel::playerName(1, plan), u"CO"_s);
    EXPECT_EQ(CastChipLabel::playerName(3, plan), u"Bob"_s);

    struct Case {
        int seat;
        QString label;
    };
    // The played hand outranks the sample id passed with it: the sample would put BTN on seat 1,
    // but Cid's CO is shown.
    for (const Case& c : {Case{0, u"Hero · BB"_s}, Case{1, u"Villain 1 · CO"_s}, Case{2, u"Villain 2 · BTN"_s},
                          Case{3, u"Villain 3 · Bob"_s}})
        EXPECT_EQ(CastChipLabel::label(c.seat, CastChipLabel::baseLabel(c.seat), &plan, sampleSpotID), c.label);

    // A seat the hand leaves empty, and a Hero without position, keep the base label.
    SeatPlan headsUp{{{"hero", "", true}, {"Ann", "SB", false}}, {}};
    EXPECT_EQ(CastChipLabel::label(0, u"Hero"_s, &headsUp, std::nullopt), u"Hero"_s);
    EXPECT_EQ(CastChipLabel::label(1, u"Villain 1"_s, &headsUp, std::nullopt), u"Villain 1 · SB"_s);
    EXPECT_EQ(CastChipLabel::label(2, u"Villain 2"_s, &headsUp, std::nullopt), u"Villain 2"_s);
    EXPECT_EQ(CastChipLabel::playerName(4, headsUp), std::nullopt);
}

TEST(CastChipLabel, APlayersAliasComesBeforeThePositionAndTheName)
{
    const SeatPlan plan = riverSeatPlan();
    // Dee sits in villain seat 2, Bob (no position) in seat 3; Ann folded out of the seats.
    const CastChipLabel::Aliases aliases{{"Dee", "Big stack"}, {"hero", "Me"}, {"Bob", ""}, {"Ann", "Nit"}};
    struct Case {
        int seat;
        QString label;
    };
    // Aliases are looked up by player id and come first: Dee's replaces BTN, Cid has none and
    // keeps CO, and Bob falls through to his name.
    for (const Case& c : {Case{0, u"Hero · Me"_s}, Case{1, u"Villain 1 · CO"_s}, Case{2, u"Villain 2 · Big stack"_s},
                          Case{3, u"Villain 3 · Bob"_s}})
        EXPECT_EQ(CastChipLabel::label(c.seat, CastChipLabel::baseLabel(c.seat), &plan, std::nullopt, aliases), c.label)
            << c.seat;
    // A seat the hand leaves empty stays plain whatever the labels.
    SeatPlan headsUp{{{"hero", "", true}, {"Ann", "SB", false}}, {}};
    EXPECT_EQ(CastChipLabel::label(2, u"Villain 2"_s, &headsUp, std::nullopt, aliases), u"Villain 2"_s);
    EXPECT_EQ(CastChipLabel::label(1, u"Villain 1"_s, &headsUp, std::nullopt, aliases), u"Villain 1 · Nit"_s);
}

TEST(CastChipLabel, TheSampleSpotWithoutAPlayedHandNamesHeroAndTheFirstVillain)
{
    // The null pointer is given a type because label() has to know the plan type even when there
    // is no plan.
    const SeatPlan* none = nullptr;
    EXPECT_EQ(CastChipLabel::label(0, u"Hero"_s, none, sampleSpotID), u"Hero · BB"_s);
    EXPECT_EQ(CastChipLabel::label(1, u"Villain 1"_s, sampleSpotID), u"Villain 1 · BTN"_s);
    EXPECT_EQ(CastChipLabel::label(2, u"Villain 2"_s, sampleSpotID), u"Villain 2"_s);
    EXPECT_EQ(CastChipLabel::label(0, u"Hero"_s, Uuid::random()), u"Hero"_s);
    EXPECT_EQ(CastChipLabel::label(1, u"Villain 1"_s, std::nullopt), u"Villain 1"_s);
    // The sample is seeded under this id, so with a changed value spots already stored would no
    // longer match it and would lose these labels.
    EXPECT_EQ(sampleSpotID.uuidString(), "47787F7A-10BB-426A-8AA7-AEFEACEEB519");
}

} // namespace
