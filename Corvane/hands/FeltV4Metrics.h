#pragma once

#include "Corvane/hands/HandBlockDisplay.h"

#include <QSizeF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

// The sizes the felt table of a played hand is laid out and drawn from: seat plates, hole cards
// and card backs, the dealer button, the board, the pot and bet pills, the chip discs and the
// margins that keep them apart. Seven rows cover block widths from 572 down to 392 points; the
// full-table overlay uses a larger set. Every length is in unscaled points; views scale a copy by
// the workspace scale before drawing. A plain value, equal and hashed over every field.
struct FeltV4Metrics {
    // The plate row that carries the dealer button: the end of the hole-card row, of the stack
    // row, or of the name row (and there only for the dealer).
    enum class ButtonRow : std::uint8_t { cards, stack, name };

    // The least block width the row is meant for, and the design width of its felt.
    double askedWidth = 0;
    // Clearance between every plate or bet and the felt's rim.
    double pad = 0;
    // Least distance between two seat plates (with plateRoom).
    double seatGap = 0;
    // Margin around a plate that bets and the middle stay out of.
    double plateRoom = 0;
    // Added to the height the layout's search finds.
    double room = 0;
    // Inner margin of a plate on all four sides.
    double plateInset = 0;
    // Vertical spacing between the three rows of a plate.
    double seatRowGap = 0;
    double seatHeight = 0;
    double nameSize = 0;
    // Font size of stacks and bet amounts, and the basis of the stack-width estimate.
    double stackSize = 0;
    QSizeF holeCard;
    QSizeF backCard;
    // Between two hole cards and between the items of a plate row.
    double holeGap = 0;
    // Diameter of the dealer button and size of its slot.
    double buttonSlot = 0;
    ButtonRow buttonRow = ButtonRow::cards;
    // A stack is followed by " bb".
    bool showsUnit = false;
    QSizeF boardCard;
    double boardGap = 0;
    // Between the board row and the pot row.
    double middleGap = 0;
    // Height of the pot pill and of a bet's amount pill.
    double potHeight = 0;
    // Margin around the middle that plates and bets stay out of.
    double keepOut = 0;
    // Width allowed for a bet's amount pill.
    double amountPill = 0;
    // Between a plate and its bet.
    double betGap = 0;
    // Diameter of a chip disc.
    double disc = 0;
    // How far each disc of a stack sits above the one below.
    double discRise = 0;
    // Most discs the pot's stack shows; a bet's shows one fewer.
    int discCap = 0;
    // Of a folded seat's plate and its bet.
    double foldedOpacity = 1;
    double potSize = 0;
    double boardRankSize = 0;
    double holeRankSize = 0;

    // What measures a seat's name in the font it is painted with: the 11-point text style at
    // semibold, scaled by nameSize / 11, its tracking as kerning.
    using TextWidth = std::function<double(std::string_view)>;

    struct ContentWidths {
        double nameWidth = 0;
        double contentWidth = 0;

        bool operator==(const ContentWidths&) const = default;
    };

    // The seven rows, widest first: 572, 534, 514, 508, 454, 414, 392.
    static const std::array<FeltV4Metrics, 7>& rows();
    // The 572 row scaled by 1.3, for the full-table overlay.
    static const FeltV4Metrics& big();
    // The widest row whose askedWidth the width reaches; the 392 row below it, the 572 row for a
    // width that is 0 or less or not finite.
    static const FeltV4Metrics& forWidth(double width);

    // A copy with every length times the factor (askedWidth and the card sizes included); the
    // button row, the unit, the disc cap and the opacity stay. A factor of 1, 0 or less, or not
    // finite gives the metrics back.
    FeltV4Metrics scaled(double factor) const;

    // Two hole cards and the gap between them.
    double cardsWidth() const;
    // Four characters of the stack font.
    double stackEstimate() const;
    // The widest of the plate's rows, the button's slot included where it sits.
    double contentWidth() const;
    // What the name row leaves beside the button when the button sits there; else contentWidth.
    double nameWidthBesideButton() const;
    double plateWidth() const;
    QSizeF plateSize() const;
    double betWidth() const;
    // The amount pill, or a bet's stack of discCap - 1 discs when that is taller.
    double betHeight() const;
    // The pot pill, or the pot's stack of discCap discs when that is taller.
    double potAreaHeight() const;
    double middleWidth() const;
    double middleHeight() const;

    // The content width, and the name width beside the button when asked (else the content width
    // again).
    ContentWidths contentWidths(bool nameBesideButton) const;
    // The seat's label, or "You" for the Hero at the button when the button shares the name row
    // and the label is wider than the room beside it.
    std::string seatLabel(const HandBlockDisplay::FeltSeat& seat, const TextWidth& width) const;

    // Every field, in declaration order, exactly (QSizeF's own comparison is fuzzy).
    bool operator==(const FeltV4Metrics& other) const;
    std::size_t hash() const;
};

} // namespace corvane

template<>
struct std::hash<corvane::FeltV4Metrics> {
    std::size_t operator()(const corvane::FeltV4Metrics& metrics) const { return metrics.hash(); }
};
