#pragma once

#include "CorvaneCore/cards/CardMask.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

// What one card picker is open for: a board card, one card of an Equity hand, or the dead cards.
class CardPickerUse {
public:
    enum class Kind : std::uint8_t { board, hand, dead };

    struct Title {
        QString title;
        std::optional<QString> detail;

        bool operator==(const Title&) const = default;
    };

    // A board slot, 0-4.
    static CardPickerUse board(int slot) { return {Kind::board, slot, {}}; }
    // The owner's name ("Hero") and the card's index in the hand, 0 or 1.
    static CardPickerUse hand(QString owner, int card) { return {Kind::hand, card, std::move(owner)}; }
    // The number of dead cards marked so far.
    static CardPickerUse dead(int marked) { return {Kind::dead, marked, {}}; }

    Kind kind() const { return mKind; }
    int slot() const { return mKind == Kind::board ? mNumber : 0; }
    const QString& owner() const { return mOwner; }
    int card() const { return mKind == Kind::hand ? mNumber : 0; }
    int marked() const { return mKind == Kind::dead ? mNumber : 0; }

    // "Flop" with "card 2 of 3", "Turn", "River"; the owner with "card 1 of 2"; "Dead Cards"
    // with "3 marked".
    Title title() const;

    bool operator==(const CardPickerUse&) const = default;

private:
    CardPickerUse(Kind kind, int number, QString owner) : mKind(kind), mNumber(number), mOwner(std::move(owner)) {}

    Kind mKind;
    int mNumber;
    QString mOwner;
};

// The rules every card picker shares: the state of each card, the caption, and where the
// target moves after a card is placed.
namespace CardPickerRules {

// A card's state in a picker. Where several apply, marked wins over in use, in use over capped.
enum class Cell : std::uint8_t {
    free,   // can be picked
    inUse,  // taken elsewhere: board, dead cards or a hand
    marked, // one of this picker's own cards
    capped, // the picker holds all it takes
};

Cell cell(Card card, CardMask inUse, CardMask marked, bool full);
// The cells of the whole deck, by Card::index().
std::array<Cell, CARD_NB> cells(CardMask inUse, CardMask marked, bool full);

// The texts that are present, joined by " · ".
QString caption(const std::optional<QString>& title, const std::optional<QString>& detail);
inline QString caption(const CardPickerUse::Title& title)
{
    return caption(title.title, title.detail);
}

// The board's streets as slot indices: flop {0, 1, 2}, turn {3}, river {4}.
const std::vector<std::vector<int>>& boardStreets();

// The first slot of order after `after`, wrapping round to the ones before it, that indexes
// taken and is not taken; never `after` itself, and none when it is not in order.
std::optional<int> nextOpenSlot(int after, std::span<const int> order, std::span<const bool> taken);
// nextOpenSlot within the street that holds the board slot; none for a slot no street holds.
std::optional<int> nextOpenBoardSlot(int after, const std::array<bool, 5>& filled);

} // namespace CardPickerRules

} // namespace corvane
