/*
 * Pins the names, order, hashing and equality of the parsed hand records. The enumerations must
 * convert to and from exact text, list their cases in a fixed order and hash like that text. The
 * records must build the board from the streets that are present and notice a difference in an
 * optional amount, a timestamp or the order of hands.
 */
#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using namespace corvane;

TEST(HHRecords, EnumerationsReadBackTheirExactCaseNames)
{
    EXPECT_EQ(hhStreetFromRaw("flop"), HHStreet::flop);
    EXPECT_EQ(hhStreetFromRaw("Flop"), std::nullopt);
    EXPECT_EQ(hhStreetFromRaw("River"), std::nullopt);
    EXPECT_EQ(hhStreetFromRaw(""), std::nullopt);
    EXPECT_EQ(actionKindFromRaw("postBigBlind"), ParsedAction::Kind::postBigBlind);
    EXPECT_EQ(actionKindFromRaw("raises"), std::nullopt);
    EXPECT_EQ(hhMoneyUnitFromRaw("cents"), HHMoneyUnit::cents);
    EXPECT_EQ(hhMoneyUnitFromRaw("Chips"), std::nullopt);
    EXPECT_EQ(hhAnteFormatFromRaw("bigBlind"), HHAnteFormat::bigBlind);
    EXPECT_EQ(hhGameKindFromRaw("tournament"), HHGameKind::tournament);
    EXPECT_EQ(hhGameKindFromRaw("cash "), std::nullopt);

    // Listed in declaration order, since the loop compares each index with the numeric value of
    // the enumerator. Moving a case in the enum, say fold before postAnte, fails here even if its
    // name is unchanged.
    const std::vector<std::string> kinds{"postAnte", "postSmallBlind", "postBigBlind", "fold",
                                         "check",    "call",           "bet",          "raise"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        const auto kind = actionKindFromRaw(kinds[i]);
        // Stops before *kind is read if the name is unknown.
        ASSERT_TRUE(kind);
        EXPECT_EQ(static_cast<std::size_t>(*kind), i);
        EXPECT_EQ(rawValue(*kind), kinds[i]);
    }
}

TEST(HHRecords, AllCasesAreInDeclarationOrder)
{
    std::vector<std::string_view> streets;
    for (const HHStreet street : allHHStreets)
        streets.push_back(rawValue(street));
    EXPECT_EQ(streets, (std::vector<std::string_view>{"preflop", "flop", "turn", "river"}));
    EXPECT_EQ(rawValue(allHHMoneyUnits[0]), "chips");
    EXPECT_EQ(rawValue(allHHMoneyUnits[1]), "cents");
    EXPECT_EQ(allHHMoneyUnits.size(), 2u);
    EXPECT_EQ(rawValue(allHHAnteFormats[0]), "perPlayer");
    EXPECT_EQ(rawValue(allHHAnteFormats[1]), "bigBlind");
    EXPECT_EQ(allHHAnteFormats.size(), 2u);
}

TEST(HHRecords, EnumerationsHashAsTheirRawValueText)
{
    // Ties the hash to the text and not to the numeric value, so reordering the cases would leave
    // it the same.
    EXPECT_EQ(std::hash<HHStreet>{}(HHStreet::turn), std::hash<std::string_view>{}("turn"));
    EXPECT_EQ(std::hash<ParsedAction::Kind>{}(ParsedAction::Kind::raise), std::hash<std::string_view>{}("raise"));
    const std::unordered_set<HHStreet> streets(allHHStreets.begin(), allHHStreets.end());
    // Four entries show that no two streets compare equal.
    EXPECT_EQ(streets.size(), 4u);
}

TEST(HHRecords, BoardJoinsFlopTurnAndRiverThatArePresent)
{
    ParsedHand hand;
    EXPECT_TRUE(hand.board().empty());
    hand.flop = {"2c", "7d", "Qh"};
    // The turn is left out on purpose: the river must follow the flop directly, with no empty
    // entry between them.
    hand.river = "As";
    EXPECT_EQ(hand.board(), (std::vector<std::string>{"2c", "7d", "Qh", "As"}));
    hand.turn = "Js";
    EXPECT_EQ(hand.board(), (std::vector<std::string>{"2c", "7d", "Qh", "Js", "As"}));
}

TEST(HHRecords, EqualityComparesEveryFieldInOrder)
{
    // An amount of 0 and no amount must stay different.
    const ParsedAction zero{HHStreet::flop, "Al", ParsedAction::Kind::bet, 0, false};
    ParsedAction absent = zero;
    absent.amount = std::nullopt;
    EXPECT_NE(zero, absent);

    ParsedHand first;
    first.id = "A";
    ParsedHand second;
    second.id = "B";
    // The same two hands in another order make a different session. The 0 is the count of skipped
    // hands, which equality covers too.
    const SessionParse inOrder{{first, second}, 0, {}};
    const SessionParse swapped{{second, first}, 0, {}};
    EXPECT_NE(inOrder, swapped);
    EXPECT_EQ(inOrder, (SessionParse{{first, second}, 0, {}}));
    EXPECT_NE(inOrder, (SessionParse{{first, second}, 1, {}}));

    ParsedHand later = first;
    later.timestamp += std::chrono::seconds{1};
    EXPECT_NE(first, later);
}
