/*
 * Checks the rules behind a card picker: its title for each use, the state of each card cell, and
 * which slot comes next after a card is picked. The rules work on plain values, namely card masks,
 * slot orders and taken flags, so no picker or board is built here. A use names a board slot, a
 * card of a hand or the dead cards, and its title is then joined into one caption. The slot rules
 * take a general order of slots, and the board version applies them within a single street.
 */
#include "Corvane/analysis/CardPickerRules.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using PickerCell = CardPickerRules::Cell;

namespace {

using corvane::test::card;

} // namespace

TEST(CardPickerUse, TitlesAndCaptionsNameTheSlotTheHandOrTheMarkedCount)
{
    struct Case {
        CardPickerUse use;
        QString title;
        std::optional<QString> detail;
        QString caption;
    };
    // Slot and card numbers count from 0 while the texts count from 1, so slot 2 reads "card 3 of
    // 3". Turn and river hold one card each and have no detail. Dead cards carry a count and not a
    // position, with its thousands grouped.
    const std::vector<Case> cases{
        {CardPickerUse::board(0), u"Flop"_s, u"card 1 of 3"_s, u"Flop · card 1 of 3"_s},
        {CardPickerUse::board(1), u"Flop"_s, u"card 2 of 3"_s, u"Flop · card 2 of 3"_s},
        {CardPickerUse::board(2), u"Flop"_s, u"card 3 of 3"_s, u"Flop · card 3 of 3"_s},
        {CardPickerUse::board(3), u"Turn"_s, std::nullopt, u"Turn"_s},
        {CardPickerUse::board(4), u"River"_s, std::nullopt, u"River"_s},
        {CardPickerUse::hand(u"Hero"_s, 0), u"Hero"_s, u"card 1 of 2"_s, u"Hero · card 1 of 2"_s},
        {CardPickerUse::hand(u"Villain 2"_s, 1), u"Villain 2"_s, u"card 2 of 2"_s, u"Villain 2 · card 2 of 2"_s},
        {CardPickerUse::dead(0), u"Dead Cards"_s, u"0 marked"_s, u"Dead Cards · 0 marked"_s},
        {CardPickerUse::dead(3), u"Dead Cards"_s, u"3 marked"_s, u"Dead Cards · 3 marked"_s},
        {CardPickerUse::dead(12000), u"Dead Cards"_s, u"12,000 marked"_s, u"Dead Cards · 12,000 marked"_s},
    };
    for (const Case& c : cases) {
        const CardPickerUse::Title title = c.use.title();
        EXPECT_EQ(title.title, c.title);
        EXPECT_EQ(title.detail, c.detail) << c.caption.toStdString();
        // The caption is made from the title value itself, so the separator appears only when
        // there is a detail.
        EXPECT_EQ(CardPickerRules::caption(title), c.caption);
    }
}

TEST(CardPickerUse, CaptionJoinsOnlyThePresentTexts)
{
    EXPECT_EQ(CardPickerRules::caption(std::nullopt, u"card 1 of 2"_s), u"card 1 of 2"_s);
    EXPECT_EQ(CardPickerRules::caption(u"River"_s, std::nullopt), u"River"_s);
    // With neither text present the caption is empty, with no stray separator.
    EXPECT_EQ(CardPickerRules::caption(std::nullopt, std::nullopt), QString());
}

TEST(CardPickerUse, UsesAreEqualOnCaseAndPayload)
{
    EXPECT_EQ(CardPickerUse::board(1), CardPickerUse::board(1));
    EXPECT_NE(CardPickerUse::board(1), CardPickerUse::board(2));
    // The same number under another kind of use must not compare equal.
    EXPECT_NE(CardPickerUse::board(1), CardPickerUse::dead(1));
    EXPECT_EQ(CardPickerUse::hand(u"Hero"_s, 0), CardPickerUse::hand(u"Hero"_s, 0));
    EXPECT_NE(CardPickerUse::hand(u"Hero"_s, 0), CardPickerUse::hand(u"Hero"_s, 1));
    EXPECT_NE(CardPickerUse::hand(u"Hero"_s, 0), CardPickerUse::hand(u"Villain 1"_s, 0));
}

TEST(CardPickerRules, CellPrecedenceIsMarkedThenInUseThenCappedThenFree)
{
    const Card ah = card("Ah");
    struct Case {
        bool marked;
        bool inUse;
        bool full;
        PickerCell expected;
    };
    // Several conditions can hold at once, and the first in the order decides: a marked card stays
    // marked even when it is also in use and the picker is full.
    const std::vector<Case> cases{
        {true, true, true, PickerCell::marked},  {true, true, false, PickerCell::marked},
        {true, false, true, PickerCell::marked}, {false, true, true, PickerCell::inUse},
        {false, true, false, PickerCell::inUse}, {false, false, true, PickerCell::capped},
        {false, false, false, PickerCell::free},
    };
    // Both masks hold either this one card or nothing, so each flag of the case switches one
    // condition.
    for (const Case& c : cases)
        EXPECT_EQ(CardPickerRules::cell(ah, c.inUse ? ah.mask() : 0, c.marked ? ah.mask() : 0, c.full), c.expected)
            << c.marked << c.inUse << c.full;
}

TEST(CardPickerRules, AFullDeadCardsPickerCapsOnlyTheFreeCards)
{
    // Eight dead cards, which the spot also counts as used, plus a board card.
    CardMask dead = 0;
    for (const char* text : {"2s", "3h", "4d", "5c", "6s", "7h", "8d", "9c"})
        dead |= card(text).mask();
    // The dead cards are in both masks, as a spot counts its own dead cards as used. Marked must
    // win, or the picker would show its own picks as taken.
    const CardMask inUse = dead | card("Ah").mask();
    const auto cells = CardPickerRules::cells(inUse, dead, true);
    EXPECT_EQ(cells[std::size_t(card("2s").index())], PickerCell::marked);
    EXPECT_EQ(cells[std::size_t(card("9c").index())], PickerCell::marked);
    EXPECT_EQ(cells[std::size_t(card("Ah").index())], PickerCell::inUse);
    EXPECT_EQ(cells[std::size_t(card("Kd").index())], PickerCell::capped);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), PickerCell::marked), 8);
    // 52 cards less the 8 marked and the 1 in use leaves 43.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), PickerCell::capped), 43);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), PickerCell::free), 0);

    // The same masks with room left: the 43 capped cards turn free, so being full affects just
    // those.
    const auto open = CardPickerRules::cells(inUse, dead, false);
    EXPECT_EQ(std::count(open.begin(), open.end(), PickerCell::free), 43);
}

TEST(CardPickerRules, NextOpenSlotLooksAfterTheSlotThenWrapsAndNeverReturnsIt)
{
    // The order in which slots are tried; the search starts behind the given slot and wraps round
    // to the front.
    const std::vector<int> flop{0, 1, 2};
    struct Case {
        int after;
        std::vector<int> order;
        std::array<bool, 5> taken;
        std::optional<int> expected;
    };
    // From slot 2 with slot 1 taken, the search wraps to 0. In the order 1, 0, 1 the search from
    // slot 1 finds 0 taken and then meets itself, so there is no answer. Entry 7 has no flag among
    // the five and is passed over, and with slot 2 taken nothing remains.
    const std::vector<Case> cases{
        {0, flop, {true, false, false, false, false}, 1},
        {1, flop, {false, true, false, false, false}, 2},
        {2, flop, {false, true, true, false, false}, 0},
        {1, flop, {true, true, true, false, false}, std::nullopt},
        // The slot itself is never the answer, even when free or listed twice.
        {1, {1, 0, 1}, {true, false, false, false, false}, std::nullopt},
        // Not in the order, or only entries beyond the flags: nothing.
        {3, flop, {false, false, false, false, false}, std::nullopt},
        {0, {0, 7, 2}, {true, false, true, false, false}, std::nullopt},
        // An Equity hand's own order of card slots.
        {3, {2, 3}, {false, false, false, true, false}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardPickerRules::nextOpenSlot(c.after, c.order, c.taken), c.expected) << "after " << c.after;
}

TEST(CardPickerRules, OnlyTheFlopAdvancesOnTheBoard)
{
    // Asserted first, because the expectations below depend on this split into streets.
    ASSERT_EQ(CardPickerRules::boardStreets(), (std::vector<std::vector<int>>{{0, 1, 2}, {3}, {4}}));
    const std::array<bool, 5> none{};
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(0, none), 1);
    // The last flop slot wraps to the first and does not run on into the turn.
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(2, none), 0);
    // A street of one slot has no other slot to offer, even with the whole board free.
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(3, none), std::nullopt);
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(4, none), std::nullopt);
    // Slots outside the board belong to no street, so they give no answer.
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(5, none), std::nullopt);
    EXPECT_EQ(CardPickerRules::nextOpenBoardSlot(-1, none), std::nullopt);
}
