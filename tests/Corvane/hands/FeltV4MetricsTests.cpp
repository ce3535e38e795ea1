/*
 * Pins the table of felt sizes: which row a width picks, what is derived from a row's fields, and
 * how a row scales, compares and hashes. Most tests look a row up by its exact width and check the
 * results against worked numbers. Tests that alter a row do so on a copy, because the table is
 * shared. The last test passes in its own text measure, so its label widths do not depend on a
 * font.
 */
#include "Corvane/hands/FeltV4Metrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace corvane;

namespace feltv4metricstest {

// Unlike forWidth this takes no neighbouring row: a width that is not in the table throws.
const FeltV4Metrics& metricsRow(double askedWidth)
{
    for (const FeltV4Metrics& row : FeltV4Metrics::rows())
        if (row.askedWidth == askedWidth)
            return row;
    throw std::logic_error("no such row");
}

// Six points a character, whatever the character.
double sixPointsACharacter(std::string_view text)
{
    // The size is in bytes, so the dot in "You·BTN" counts twice in UTF-8 and the label measures 8
    // * 6 = 48.
    return 6.0 * double(text.size());
}

// The remaining fields of the seat keep their defaults; the label tests vary only these three.
HandBlockDisplay::FeltSeat feltSeatNamed(std::string label, bool isHero, bool isDealer)
{
    HandBlockDisplay::FeltSeat seat;
    seat.label = std::move(label);
    seat.isHero = isHero;
    seat.isDealer = isDealer;
    return seat;
}

} // namespace feltv4metricstest

using feltv4metricstest::metricsRow;

// Compares the whole list, so a row added, dropped or moved fails here.
TEST(FeltV4Metrics, TheRowsRunFromTheWidestDown)
{
    std::vector<double> widths;
    for (const FeltV4Metrics& row : FeltV4Metrics::rows())
        widths.push_back(row.askedWidth);
    EXPECT_EQ(widths, (std::vector<double>{572, 534, 514, 508, 454, 414, 392}));
}

// A row is reached when the width is at least its own, so 571.9 falls to 534. Positive widths
// below the last row still get 392, down to 0.5. Zero, negative and non-finite widths count as no
// width at all and get the widest row.
TEST(FeltV4Metrics, AWidthPicksTheWidestRowItReaches)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, double>> cases = {
        {1000, 572},  {572, 572}, {571.9, 534}, {534, 534},      {514, 514},       {508, 508},
        {507.9, 454}, {500, 454}, {414, 414},   {413, 392},      {392, 392},       {100, 392},
        {0.5, 392},   {0, 572},   {-20, 572},   {infinity, 572}, {-infinity, 572}, {std::nan(""), 572},
    };
    for (const auto& [width, row] : cases)
        EXPECT_EQ(FeltV4Metrics::forWidth(width).askedWidth, row) << "width " << width;
}

TEST(FeltV4Metrics, DerivedSizesOfTheWidestRow)
{
    const FeltV4Metrics& m = metricsRow(572);
    EXPECT_DOUBLE_EQ(m.cardsWidth(), 41);
    EXPECT_DOUBLE_EQ(m.stackEstimate(), 29.128);
    // The button stands beside the cards in this row and adds 16 to their 41; the plate is 14
    // wider than that content.
    EXPECT_DOUBLE_EQ(m.contentWidth(), 57);
    EXPECT_DOUBLE_EQ(m.plateWidth(), 71);
    EXPECT_EQ(m.plateSize(), QSizeF(71, 69));
    EXPECT_DOUBLE_EQ(m.betWidth(), 45.4);
    EXPECT_DOUBLE_EQ(m.betHeight(), 22);
    EXPECT_DOUBLE_EQ(m.potAreaHeight(), 24);
    EXPECT_DOUBLE_EQ(m.middleWidth(), 222);
    EXPECT_DOUBLE_EQ(m.middleHeight(), 84);
    EXPECT_EQ(m.contentWidths(true), (FeltV4Metrics::ContentWidths{57, 57}));
}

// On the cards or stack row the button widens the content: 41 + 16 = 57, and 29.128 + 16 = 45.128.
// On the name row the content stays at the 41 of the cards, and the name gives up the 16 instead,
// leaving 25.
TEST(FeltV4Metrics, TheButtonsRowSetsTheContentWidth)
{
    struct WidthCase {
        double row;
        FeltV4Metrics::ButtonRow buttonRow;
        double content;
        double nameBesideButton;
    };
    using ButtonRow = FeltV4Metrics::ButtonRow;
    const std::vector<WidthCase> cases = {
        {534, ButtonRow::cards, 57, 57},
        {514, ButtonRow::stack, 45.128, 45.128},
        {508, ButtonRow::name, 41, 25},
        {392, ButtonRow::name, 41, 25},
    };
    for (const WidthCase& c : cases) {
        const FeltV4Metrics& m = metricsRow(c.row);
        EXPECT_EQ(m.buttonRow, c.buttonRow) << c.row;
        EXPECT_DOUBLE_EQ(m.contentWidth(), c.content) << c.row;
        EXPECT_DOUBLE_EQ(m.contentWidths(true).nameWidth, c.nameBesideButton) << c.row;
        // A seat without the button lets its name use the full content width in each of these
        // rows.
        EXPECT_DOUBLE_EQ(m.contentWidths(false).nameWidth, c.content) << c.row;
        EXPECT_DOUBLE_EQ(m.contentWidths(false).contentWidth, c.content) << c.row;
    }
    // Without discs the pills alone set the heights.
    FeltV4Metrics noDiscs = metricsRow(572);
    // This changes a copy, so the table's row keeps its discs for the other tests.
    noDiscs.discCap = 0;
    EXPECT_DOUBLE_EQ(noDiscs.betHeight(), 17);
    EXPECT_DOUBLE_EQ(noDiscs.potAreaHeight(), 17);
    EXPECT_DOUBLE_EQ(metricsRow(454).seatHeight, 62);
}

TEST(FeltV4Metrics, ScalingMultipliesLengthsOnly)
{
    const FeltV4Metrics& m = metricsRow(572);
    const FeltV4Metrics twice = m.scaled(2);
    EXPECT_DOUBLE_EQ(twice.askedWidth, 1144);
    EXPECT_EQ(twice.holeCard, QSizeF(38, 52));
    EXPECT_DOUBLE_EQ(twice.disc, 24);
    EXPECT_DOUBLE_EQ(twice.holeRankSize, 20);
    EXPECT_DOUBLE_EQ(twice.middleHeight(), 168);
    // A count, an opacity, a choice of row and a flag are not lengths, so they must come through
    // the scaling as they were.
    EXPECT_EQ(twice.discCap, 7);
    EXPECT_EQ(twice.foldedOpacity, 0.5);
    EXPECT_EQ(twice.buttonRow, m.buttonRow);
    EXPECT_EQ(twice.showsUnit, m.showsUnit);
    // Doubling and halving are exact in binary floating point, so the round trip can be compared
    // with plain equality.
    EXPECT_EQ(twice.scaled(0.5), m);
    // A factor that is zero, negative or not finite leaves the metrics as they are instead of
    // producing empty or NaN sizes.
    for (double factor : {1.0, 0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(m.scaled(factor), m) << factor;
}

// The factor is 1.3: 572 * 1.3 = 743.6 and 69 * 1.3 = 89.7. Since 1.3 has no exact binary form,
// the lengths are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place.
TEST(FeltV4Metrics, TheOverlaysSetIsTheWidestRowScaledUp)
{
    const FeltV4Metrics& big = FeltV4Metrics::big();
    EXPECT_DOUBLE_EQ(big.askedWidth, 743.6);
    EXPECT_EQ(big.buttonRow, FeltV4Metrics::ButtonRow::cards);
    EXPECT_TRUE(big.showsUnit);
    EXPECT_DOUBLE_EQ(big.pad, 10.4);
    EXPECT_DOUBLE_EQ(big.room, 36.4);
    EXPECT_DOUBLE_EQ(big.seatHeight, 89.7);
    EXPECT_DOUBLE_EQ(big.holeCard.width(), 24.7);
    EXPECT_DOUBLE_EQ(big.backCard.height(), 28.6);
    EXPECT_DOUBLE_EQ(big.boardCard.height(), 72.8);
    EXPECT_DOUBLE_EQ(big.amountPill, 40.3);
    EXPECT_DOUBLE_EQ(big.disc, 15.6);
    EXPECT_DOUBLE_EQ(big.holeRankSize, 13);
    EXPECT_EQ(big.discCap, 7);
    EXPECT_EQ(big.foldedOpacity, 0.5);
}

TEST(FeltV4Metrics, EveryFieldTakesPartInEqualityAndHashing)
{
    const FeltV4Metrics& base = metricsRow(572);
    using Change = std::function<void(FeltV4Metrics&)>;
    // Each entry alters one field, or one side of a size. A field added to the metrics needs an
    // entry here, because nothing else in this test would notice it missing from the comparison or
    // the hash. The fixed values for buttonRow and foldedOpacity count as changes only because the
    // base row has cards and 0.5.
    const std::vector<Change> changes = {
        [](FeltV4Metrics& m) { m.askedWidth += 1; },
        [](FeltV4Metrics& m) { m.pad += 1; },
        [](FeltV4Metrics& m) { m.seatGap += 1; },
        [](FeltV4Metrics& m) { m.plateRoom += 1; },
        [](FeltV4Metrics& m) { m.room += 1; },
        [](FeltV4Metrics& m) { m.plateInset += 1; },
        [](FeltV4Metrics& m) { m.seatRowGap += 1; },
        [](FeltV4Metrics& m) { m.seatHeight += 1; },
        [](FeltV4Metrics& m) { m.nameSize += 1; },
        [](FeltV4Metrics& m) { m.stackSize += 1; },
        [](FeltV4Metrics& m) { m.holeCard.rwidth() += 0.0001; },
        [](FeltV4Metrics& m) { m.holeCard.rheight() += 1; },
        [](FeltV4Metrics& m) { m.backCard.rwidth() += 1; },
        [](FeltV4Metrics& m) { m.backCard.rheight() += 1; },
        [](FeltV4Metrics& m) { m.holeGap += 1; },
        [](FeltV4Metrics& m) { m.buttonSlot += 1; },
        [](FeltV4Metrics& m) { m.buttonRow = FeltV4Metrics::ButtonRow::name; },
        [](FeltV4Metrics& m) { m.showsUnit = !m.showsUnit; },
        [](FeltV4Metrics& m) { m.boardCard.rwidth() += 1; },
        [](FeltV4Metrics& m) { m.boardCard.rheight() += 1; },
        [](FeltV4Metrics& m) { m.boardGap += 1; },
        [](FeltV4Metrics& m) { m.middleGap += 1; },
        [](FeltV4Metrics& m) { m.potHeight += 1; },
        [](FeltV4Metrics& m) { m.keepOut += 1; },
        [](FeltV4Metrics& m) { m.amountPill += 1; },
        [](FeltV4Metrics& m) { m.betGap += 1; },
        [](FeltV4Metrics& m) { m.disc += 1; },
        [](FeltV4Metrics& m) { m.discRise += 1; },
        [](FeltV4Metrics& m) { m.discCap += 1; },
        [](FeltV4Metrics& m) { m.foldedOpacity = 1; },
        [](FeltV4Metrics& m) { m.potSize += 1; },
        [](FeltV4Metrics& m) { m.boardRankSize += 1; },
        [](FeltV4Metrics& m) { m.holeRankSize += 1; },
    };
    FeltV4Metrics copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(std::hash<FeltV4Metrics>{}(copy), std::hash<FeltV4Metrics>{}(base));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy for each change keeps an earlier one from hiding a field that is left out.
        FeltV4Metrics changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "change " << i;
        // Different values may share a hash in general; this asks only that these particular
        // changes do not collide with the base.
        EXPECT_NE(std::hash<FeltV4Metrics>{}(changed), std::hash<FeltV4Metrics>{}(base)) << "change " << i;
    }
}

// Four things must hold together before the label becomes "You": the seat is the hero's, it has
// the button, the row puts the button beside the name, and the name is wider than the room left
// there. The cases drop one condition at a time. The replacement does not depend on the name, so
// "ABCDE" turns into "You" as well.
TEST(FeltV4Metrics, AHeroAtTheButtonOnTheNameRowIsShortenedWhenItsNameIsTooWide)
{
    using feltv4metricstest::feltSeatNamed;
    struct LabelCase {
        double row;
        HandBlockDisplay::FeltSeat seat;
        std::string label;
    };
    const std::string longName = "You·BTN with a long alias";
    const std::vector<LabelCase> cases = {
        {508, feltSeatNamed("You·BTN", true, true), "You"},
        {392, feltSeatNamed(longName, true, true), "You"},
        // 24 and 30 points against the 25 beside the button.
        {508, feltSeatNamed("ABCD", true, true), "ABCD"},
        {508, feltSeatNamed("ABCDE", true, true), "You"},
        {508, feltSeatNamed(longName, true, false), longName},
        {508, feltSeatNamed(longName, false, true), longName},
        {514, feltSeatNamed(longName, true, true), longName},
        {572, feltSeatNamed(longName, true, true), longName},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(metricsRow(c.row).seatLabel(c.seat, feltv4metricstest::sixPointsACharacter), c.label)
            << c.row << " " << c.seat.label;
}
