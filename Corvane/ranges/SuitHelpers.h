#pragma once

#include "Corvane/app/AppSettings.h"
#include "Corvane/ranges/DeadCardFilter.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/cards/Suit.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace corvane {

// One of the design system's four suit colours: views resolve it to the spade, heart,
// diamond or club colour of the palette when they paint.
enum class SuitColor : std::uint8_t { spade, heart, diamond, club };

// The colour a suit is drawn in: its own with four colours, the heart or spade colour with two.
SuitColor suitColor(Suit suit, CardColorMode mode);

// What every combination of a list has in common: one card, both cards of one suit, at least
// one card of one suit, or nothing.
struct CardPattern {
    enum class Kind : std::uint8_t { none, card, suited, holds };

    Kind kind = Kind::none;
    // The common card of the card kind; the ace of spades otherwise.
    Card card = Card(Rank::ace, Suit::spades);
    // The suit of the suited and holds kinds; spades otherwise.
    Suit suit = Suit::spades;

    static CardPattern ofCard(Card c) { return {Kind::card, c, Suit::spades}; }
    static CardPattern suitedIn(Suit s) { return {Kind::suited, Card(Rank::ace, Suit::spades), s}; }
    static CardPattern holding(Suit s) { return {Kind::holds, Card(Rank::ace, Suit::spades), s}; }

    bool operator==(const CardPattern&) const = default;
};

struct PatternMatch {
    CardPattern pattern;
    double weight = 0;

    bool operator==(const PatternMatch&) const = default;
};

// Builds the common-card pattern one combination at a time, so a cell's live combinations
// can be read without collecting them first.
class CardPatternScan {
public:
    void add(const HandCombo& combo, double weight);
    bool isEmpty() const { return mCount == 0; }
    PatternMatch result() const;

private:
    CardMask mCommon = FULL_DECK;
    // Suit lanes (bits 0...3) where every combination has both cards, or at least one card.
    std::uint8_t mBothOf = 0xF;
    std::uint8_t mOneOf = 0xF;
    double mWeight = 0;
    int mCount = 0;
};

// The pattern of the list and the sum of its weights; the none kind and 0 for an empty list.
PatternMatch commonCardPattern(std::span<const WeightedCombination> combos);

// "A♠x", "♥♥", "♦x"; nothing for the none kind.
std::optional<QString> patternLabel(const CardPattern& pattern);

// The label, " · " and the summed weight ("A♠x · 2.5"), the weight alone without a label,
// nothing for an empty list.
std::optional<QString> patternLine(std::span<const WeightedCombination> combos);
// The same line for the pattern of a list that is not empty.
QString patternLine(const PatternMatch& match);

} // namespace corvane
