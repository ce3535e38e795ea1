/*
 * Supplies the size rows a felt is measured from and works out plate, bet and middle sizes from
 * their stored lengths. The rows are built once on first use; forWidth hands out a reference into
 * that shared table, and scaled makes an independent copy. Derived sizes are computed on each
 * call, so a scaled copy yields matching plates and pills. Equality and hashing both read
 * fieldsOf, so a new field must be added there, and to lengthsOf too if a scale should multiply
 * it.
 */
#include "Corvane/hands/FeltV4Metrics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace corvane {

namespace {

// Every field in declaration order, the sizes as their two components.
auto fieldsOf(const FeltV4Metrics& m)
{
    return std::make_tuple(m.askedWidth, m.pad, m.seatGap, m.plateRoom, m.room, m.plateInset, m.seatRowGap,
                           m.seatHeight, m.nameSize, m.stackSize, m.holeCard.width(), m.holeCard.height(),
                           m.backCard.width(), m.backCard.height(), m.holeGap, m.buttonSlot, m.buttonRow, m.showsUnit,
                           m.boardCard.width(), m.boardCard.height(), m.boardGap, m.middleGap, m.potHeight, m.keepOut,
                           m.amountPill, m.betGap, m.disc, m.discRise, m.discCap, m.foldedOpacity, m.potSize,
                           m.boardRankSize, m.holeRankSize);
}

// Every length a scale multiplies.
std::array<double*, 29> lengthsOf(FeltV4Metrics& m)
{
    // The array size must match the number of entries: a size left too large would compile, fill
    // the rest with null pointers, and scaled would dereference them.
    return {&m.askedWidth,
            &m.pad,
            &m.seatGap,
            &m.plateRoom,
            &m.room,
            &m.plateInset,
            &m.seatRowGap,
            &m.seatHeight,
            &m.nameSize,
            &m.stackSize,
            &m.holeCard.rwidth(),
            &m.holeCard.rheight(),
            &m.backCard.rwidth(),
            &m.backCard.rheight(),
            &m.holeGap,
            &m.buttonSlot,
            &m.boardCard.rwidth(),
            &m.boardCard.rheight(),
            &m.boardGap,
            &m.middleGap,
            &m.potHeight,
            &m.keepOut,
            &m.amountPill,
            &m.betGap,
            &m.disc,
            &m.discRise,
            &m.potSize,
            &m.boardRankSize,
            &m.holeRankSize};
}

// One running value is edited from row to row, so each row inherits whatever earlier rows set.
// Changing a value for one row carries on into the narrower ones until it is set again.
std::array<FeltV4Metrics, 7> buildRows()
{
    using ButtonRow = FeltV4Metrics::ButtonRow;
    FeltV4Metrics m;
    m.askedWidth = 572;
    m.pad = 8;
    m.seatGap = 10;
    m.plateRoom = 4;
    m.room = 28;
    m.plateInset = 7;
    m.seatRowGap = 1;
    m.seatHeight = 69;
    m.nameSize = 11;
    m.stackSize = 11;
    m.holeCard = {19, 26};
    m.backCard = {16, 22};
    m.holeGap = 3;
    m.buttonSlot = 13;
    m.buttonRow = ButtonRow::cards;
    m.showsUnit = true;
    m.boardCard = {42, 56};
    m.boardGap = 3;
    m.middleGap = 4;
    m.potHeight = 17;
    m.keepOut = 10;
    m.amountPill = 31;
    m.betGap = 5;
    m.disc = 12;
    m.discRise = 2;
    m.discCap = 7;
    m.foldedOpacity = 0.5;
    m.potSize = 11;
    m.boardRankSize = 17;
    m.holeRankSize = 10;

    std::array<FeltV4Metrics, 7> rows;
    rows[0] = m;

    m.askedWidth = 534;
    m.boardCard = {36, 46};
    m.boardRankSize = 13;
    rows[1] = m;

    m.askedWidth = 514;
    m.buttonRow = ButtonRow::stack;
    m.showsUnit = false;
    rows[2] = m;

    m.askedWidth = 508;
    m.buttonRow = ButtonRow::name;
    rows[3] = m;

    m.askedWidth = 454;
    m.pad = 5;
    m.seatGap = 8;
    // Half of the earlier 7, so both sides together take 7, just what the height below allows for:
    // 69 - 14 + 7 = 62.
    m.plateInset = 3.5;
    // The widest row's plate less its inset on both sides, plus the full inset once.
    m.seatHeight = rows[0].seatHeight - 2 * rows[0].plateInset + rows[0].plateInset;
    m.boardGap = 2;
    m.keepOut = 6;
    m.betGap = 4;
    rows[4] = m;

    m.askedWidth = 414;
    m.boardCard = {30, 38};
    m.boardRankSize = 11;
    rows[5] = m;

    m.askedWidth = 392;
    m.pad = 4;
    m.boardGap = 1;
    m.keepOut = 4;
    rows[6] = m;
    return rows;
}

} // namespace

const std::array<FeltV4Metrics, 7>& FeltV4Metrics::rows()
{
    static const std::array<FeltV4Metrics, 7> built = buildRows();
    return built;
}

const FeltV4Metrics& FeltV4Metrics::big()
{
    static const FeltV4Metrics built = rows().front().scaled(1.3);
    return built;
}

const FeltV4Metrics& FeltV4Metrics::forWidth(double width)
{
    const auto& all = rows();
    // A NaN would fail every comparison in the loop and end at the narrowest row, as would 0 or a
    // negative width, so these are caught first.
    if (!std::isfinite(width) || width <= 0)
        return all.front();
    // Relies on the rows running from widest to narrowest: 520 skips 572 and 534 and stops at 514.
    for (const FeltV4Metrics& row : all)
        if (row.askedWidth <= width)
            return row;
    return all.back();
}

FeltV4Metrics FeltV4Metrics::scaled(double factor) const
{
    FeltV4Metrics copy = *this;
    if (factor == 1 || !std::isfinite(factor) || factor <= 0)
        return copy;
    // The pointers lead into the copy, so the metrics scaled was called on stay as they are.
    for (double* length : lengthsOf(copy))
        *length *= factor;
    return copy;
}

double FeltV4Metrics::cardsWidth() const
{
    return 2 * holeCard.width() + holeGap;
}

double FeltV4Metrics::stackEstimate() const
{
    return 4 * 0.662 * stackSize;
}

// With the 572 row's sizes the cards take 41, and the button after them makes 57. In the 514 row
// the stack row is wider, 3 + 13 + 29.128 = 45.128; in the 508 row the button no longer counts and
// the cards' 41 decides.
double FeltV4Metrics::contentWidth() const
{
    switch (buttonRow) {
    case ButtonRow::cards: return cardsWidth() + holeGap + buttonSlot;
    case ButtonRow::stack: return std::max(cardsWidth(), holeGap + buttonSlot + stackEstimate());
    case ButtonRow::name: return std::max(cardsWidth(), stackEstimate());
    }
    return cardsWidth();
}

double FeltV4Metrics::nameWidthBesideButton() const
{
    // In the 508 row this leaves 41 - 3 - 13 = 25 for the name.
    return buttonRow == ButtonRow::name ? contentWidth() - holeGap - buttonSlot : contentWidth();
}

double FeltV4Metrics::plateWidth() const
{
    return contentWidth() + 2 * plateInset;
}

QSizeF FeltV4Metrics::plateSize() const
{
    return {plateWidth(), seatHeight};
}

double FeltV4Metrics::betWidth() const
{
    return amountPill + 0.8 * holeGap + disc;
}

double FeltV4Metrics::betHeight() const
{
    // The lowest disc counts in full and each further one adds only its rise: six discs give 12 +
    // 2 * 5 = 22, more than the pill's 17. A cap below 2 leaves a bet no discs, so only the pill
    // counts.
    return std::max(potHeight, discCap >= 2 ? disc + discRise * (discCap - 2) : 0.0);
}

double FeltV4Metrics::potAreaHeight() const
{
    return std::max(potHeight, discCap >= 1 ? disc + discRise * (discCap - 1) : 0.0);
}

double FeltV4Metrics::middleWidth() const
{
    return 5 * boardCard.width() + 4 * boardGap;
}

double FeltV4Metrics::middleHeight() const
{
    return boardCard.height() + middleGap + potAreaHeight();
}

FeltV4Metrics::ContentWidths FeltV4Metrics::contentWidths(bool nameBesideButton) const
{
    return {nameBesideButton ? nameWidthBesideButton() : contentWidth(), contentWidth()};
}

std::string FeltV4Metrics::seatLabel(const HandBlockDisplay::FeltSeat& seat, const TextWidth& width) const
{
    // Only the dealer's name shares its row with the button, so other seats keep their full label.
    if (!seat.isHero || !seat.isDealer || buttonRow != ButtonRow::name)
        return seat.label;
    // Without a measure nothing is known to be too wide.
    if (!width || width(seat.label) <= contentWidths(true).nameWidth)
        return seat.label;
    return "You";
}

bool FeltV4Metrics::operator==(const FeltV4Metrics& other) const
{
    return fieldsOf(*this) == fieldsOf(other);
}

std::size_t FeltV4Metrics::hash() const
{
    std::size_t seed = 0;
    const auto mix = [&seed](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        // The running seed feeds into each step, so the order of the fields matters and swapping
        // two values normally changes the result.
        seed ^= std::hash<Value>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    std::apply([&mix](const auto&... values) { (mix(values), ...); }, fieldsOf(*this));
    return seed;
}

} // namespace corvane
