/*
 * Checks which imported hands the picker shows and preselects, and the texts it prints beside
 * them. Four hands that end on different streets go through the filter, and the tests compare ids,
 * indices or pointers with what should be left. The pot, header, card and date texts are checked
 * apart from the filter with tables of inputs and exact strings. The date test changes the zone
 * and locale of the whole process, so it has to put them back.
 */
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "tests/Corvane/hands/ImportTestHands.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace corvane;
using importtest::importTestHand;
using importtest::importTestTime;

namespace {

// The filter returns pointers into the caller's vector, so that vector must still be alive here.
std::vector<std::string> pickerIDs(const std::vector<const ParsedHand*>& hands)
{
    std::vector<std::string> ids;
    for (const ParsedHand* hand : hands)
        ids.push_back(hand->id);
    return ids;
}

std::vector<ParsedHand> pickerTestHands()
{
    // The number of board cards decides the street a hand counts for: 0, 3, 4 and 5 cards give
    // preflop, flop, turn and river. The first letter of each id names its street.
    auto preflop = importTestHand("P100", {});
    auto flop = importTestHand("F200", {"Ah", "7d", "2c"});
    flop.heroCards = {"Kd", "As"};
    auto turn = importTestHand("T300", {"Ah", "7d", "2c", "9s"});
    turn.heroCards = {"Qh", "Qs"};
    auto river = importTestHand("R400", {"Ah", "7d", "2c", "9s", "3h"});
    river.heroCards = {"7c", "2d"};
    // The only hand in which somebody shows cards, so it alone passes the showdown filter.
    river.shows.push_back({"Ann", {"Ac", "Ad"}, std::nullopt});
    return {preflop, flop, turn, river};
}

} // namespace

TEST(HHPickerFilter, MatchesByStreetShowdownAndQuery)
{
    const auto hands = pickerTestHands();
    struct Case {
        std::set<HHStreet> streets;
        bool showdownOnly;
        std::string query;
        std::vector<std::string> shown;
    };
    using enum HHStreet;
    // All conditions must hold together: QhQs finds nothing among flop hands because T300, which
    // has those cards, ended on the turn. Cards match in either order, regardless of case and
    // outer spaces, so “AsKd” finds F200, dealt as Kd As. Ranks without suits, “ak”, match
    // nothing. Other text is looked for inside the id, as “300” in T300.
    const std::vector<Case> cases{
        {HHPickerFilter::defaultPickerStreets(), false, "", {"F200", "T300", "R400"}},
        {{preflop}, false, "", {"P100"}},
        {{preflop, flop, turn, river}, true, "", {"R400"}},
        {{preflop, flop, turn, river}, false, " AsKd ", {"P100", "F200"}},
        {{preflop, flop, turn, river}, false, "as kd", {"P100", "F200"}},
        {{preflop, flop, turn, river}, false, "ak", {}},
        {{preflop, flop, turn, river}, false, "300", {"T300"}},
        {{preflop, flop, turn, river}, false, "r4", {"R400"}},
        {{flop}, false, "QhQs", {}},
        {{turn}, false, "\tqhqs\n", {"T300"}},
    };
    for (const Case& c : cases) {
        HHPickerFilter filter;
        filter.streets = c.streets;
        filter.showdownOnly = c.showdownOnly;
        filter.query = c.query;
        EXPECT_EQ(pickerIDs(filter.apply(hands)), c.shown) << "query '" << c.query << "'";
    }
}

TEST(HHPickerFilter, SegmentsAreTheStreetsThenTheShowdown)
{
    const auto segments = HHPickerFilter::Segment::allCases();
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0].street, HHStreet::preflop);
    EXPECT_EQ(segments[3].street, HHStreet::river);
    // The fifth segment has no street; that is what marks it as the showdown switch.
    EXPECT_FALSE(segments[4].street);
    const HHPickerFilter filter;
    std::vector<bool> on;
    for (const auto& segment : segments)
        on.push_back(filter.isOn(segment));
    // The untouched filter has flop, turn and river on, with preflop and showdown off.
    EXPECT_EQ(on, (std::vector<bool>{false, true, true, true, false}));
}

TEST(HHPickerFilter, TheStartMadeAheadShowsAndPicksWhatTheStartingFilterDoes)
{
    const auto hands = pickerTestHands();
    const HHPickerFilter::Start start = HHPickerFilter::start(hands);
    // The start holds positions in the vector, not ids: index 0 is the preflop hand, which the
    // starting filter hides.
    EXPECT_EQ(start.shown, (std::vector<std::size_t>{1, 2, 3}));
    std::vector<const ParsedHand*> shown;
    for (const std::size_t index : start.shown)
        shown.push_back(&hands[index]);
    // Compares addresses, so both ways must choose the same elements of this vector in the same
    // order; equal copies would not pass.
    EXPECT_EQ(shown, HHPickerFilter().apply(hands));
    EXPECT_EQ(start.picked, HHPickerFilter::initialSelection(hands, {}));
    EXPECT_EQ(HHPickerFilter::start({}), HHPickerFilter::Start{});
}

TEST(HHPickerFilter, FirstSelectionLeavesOutPreflopHandsAndTheFolderHands)
{
    const auto hands = pickerTestHands();
    EXPECT_EQ(HHPickerFilter::initialSelection(hands, {}), (std::set<std::string>{"F200", "T300", "R400"}));
    // T300 is already in the folder and drops out; “gone” matches no hand and has no effect.
    EXPECT_EQ(HHPickerFilter::initialSelection(hands, {"T300", "gone"}), (std::set<std::string>{"F200", "R400"}));
    HHPickerFilter preflopOnly;
    preflopOnly.streets = {HHStreet::preflop};
    // Adding keeps what was picked before: R400 stays although the preflop filter hides it.
    EXPECT_EQ(HHPickerFilter::selectionAdding(preflopOnly.apply(hands), {"R400"}),
              (std::set<std::string>{"P100", "R400"}));
}

TEST(HHPickerFilter, PotText)
{
    struct Case {
        std::vector<std::string> board;
        std::int64_t pot;
        std::int64_t bigBlind;
        QString text;
    };
    // The pot is divided by the big blind: 250 / 100 gives 2.5, and 1,250,000 / 100 gives 12,500
    // with a thousands separator. The first two rows differ only in the board, which must not
    // matter. A big blind of 0 leaves nothing to divide by and gives a dash, as does an empty pot.
    const std::vector<Case> cases{
        {{}, 60, 20, QStringLiteral("3 bb")},
        {{"Ah", "7d", "2c"}, 60, 20, QStringLiteral("3 bb")},
        {{"Ah", "7d", "2c"}, 250, 100, QStringLiteral("2.5 bb")},
        {{"Ah", "7d", "2c"}, 1'250'000, 100, QStringLiteral("12,500 bb")},
        {{"Ah", "7d", "2c"}, 60, 0, QStringLiteral("—")},
        {{"Ah", "7d", "2c"}, 0, 20, QStringLiteral("—")},
    };
    for (const Case& c : cases) {
        auto hand = importTestHand("H", c.board);
        hand.totalPot = c.pot;
        hand.bigBlind = c.bigBlind;
        EXPECT_EQ(HHPickerFilter::potText(hand), c.text) << c.pot;
    }
}

TEST(HHPickerFilter, Header)
{
    std::vector<ParsedHand> twelve(12, importTestHand("H"));
    // The hand total comes from the list, the shown count from the caller. Parts with a count of
    // zero are left out, as the next call shows, and one note takes the singular.
    EXPECT_EQ(HHPickerFilter::header(5, twelve, 3, {"a", "b"}),
              QStringLiteral(
                  "newest first · 5 of 12 shown · pot shown in chips and big blinds · 3 skipped · 2 parser notes"));
    std::vector<ParsedHand> many(10'000, importTestHand("H"));
    // Only the first hand is set to cents, and that is enough to turn “chips” into “money”.
    many.front().moneyUnit = HHMoneyUnit::cents;
    EXPECT_EQ(HHPickerFilter::header(10'000, many, 0, {}),
              QStringLiteral("newest first · 10,000 of 10,000 shown · pot shown in money and big blinds"));
    EXPECT_EQ(HHPickerFilter::header(0, {}, 12'345, {"a"}),
              QStringLiteral("newest first · 0 of 0 shown · pot shown in chips and big blinds · 12,345 "
                             "skipped · 1 parser note"));
}

TEST(HHPickerFilter, HeroCardTexts)
{
    using Cards = std::vector<std::string>;
    // Two readable cards are put in order, higher rank first and, for 2s 2c, the club before the
    // spade; lower case is corrected too. One card, three cards or an unknown one such as Xx come
    // back in the order given.
    const std::vector<std::pair<Cards, Cards>> cases{
        {{"Kd", "As"}, {"As", "Kd"}},
        {{"as", "kd"}, {"As", "Kd"}},
        {{"2s", "2c"}, {"2c", "2s"}},
        {{"As", "As"}, {"As", "As"}},
        {{"As"}, {"As"}},
        {{"Xx", "As"}, {"Xx", "As"}},
        {{"As", "Kd", "Qh"}, {"As", "Kd", "Qh"}},
        {{}, {}},
    };
    for (const auto& [cards, texts] : cases)
        EXPECT_EQ(HHImportAssembly::heroCardTexts(cards), texts);
}

TEST(HHPickerFilter, ImportDatesAreUtcAndEnglishWhateverTheZoneAndLocale)
{
    const char* oldZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // used only to tell whether TZ was set at all.
    const std::string savedZone = oldZone ? oldZone : "";
    // Brisbane is ten hours ahead of UTC, so 23:30 on March 5 is already 09:30 on March 6 there; a
    // conversion to local time would change both the clock and the day.
    setenv("TZ", "Australia/Brisbane", 1);
    tzset();
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_TIME, "de_DE.UTF-8");

    const auto time = importTestTime(2024, 3, 5, 23, 30);
    // The texts are made while the foreign settings are active and compared only after these are
    // restored.
    const std::vector<std::string> texts{ImportDates::clock(time), ImportDates::isoDay(time),
                                         ImportDates::shortDay(time)};

    std::setlocale(LC_TIME, "C");
    QLocale::setDefault(savedLocale);
    if (oldZone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(texts, (std::vector<std::string>{"23:30", "2024-03-05", "Mar 5"}));
    EXPECT_EQ(ImportDates::shortDay(importTestTime(2023, 12, 31, 0, 5)), "Dec 31");
    EXPECT_EQ(ImportDates::clock(importTestTime(2023, 12, 31, 0, 5)), "00:05");
}
