/*
 * Answers questions about one equity request without changing it: how its board looks with the
 * Unknown positions in place, which cards may still come, and what keeps it from being computed.
 * boardWithBlanks puts known cards and blanks back into one row, and dealing and candidateCards
 * both build on that row. blocker runs through its checks in a fixed order and stops at the first
 * problem, ending with the verdict of blankStreet.
 */
#include "Corvane/equity/EquityCalcInputs.h"

#include "CorvaneCore/board/BlankFill.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// An empty slot adds no bit, so a half-filled hand gives a mask of one card and an empty hand
// gives 0.
CardMask handCards(const EquityCalcInputs::Hand& hand)
{
    CardMask cards = 0;
    for (const auto& card : {hand.card1, hand.card2})
        if (card)
            cards |= card->mask();
    return cards;
}

// The first clash of an exact hand's cards with the board, the dead cards, the other cards or
// an earlier card of the same hand.
std::optional<EquityBlocker> clash(const EquityCalcInputs::Hand& hand, const std::vector<Card>& board, CardMask dead,
                                   CardMask others, EquityBlocker::Side side)
{
    const std::array<std::optional<Card>, 2> cards{hand.card1, hand.card2};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i])
            continue;
        const Card card = *cards[i];
        // The places are tried in this order, so a card that is both on the board and dead is
        // reported as on the board.
        const auto place = [&]() -> std::optional<EquityBlocker::Place> {
            if (std::ranges::find(board, card) != board.end())
                return EquityBlocker::Place::board;
            if (dead & card.mask())
                return EquityBlocker::Place::dead;
            if (others & card.mask())
                return EquityBlocker::Place::heroHand;
            // Only the second slot is compared with the first, so a card set twice is reported
            // once, at slot 2.
            if (i == 1 && cards[0] == card)
                return EquityBlocker::Place::sameHand;
            return std::nullopt;
        }();
        if (place)
            return EquityBlocker{EquityBlocker::CardUsedTwice{card, side, int(i) + 1, *place}};
    }
    return std::nullopt;
}

} // namespace

std::vector<std::optional<Card>> EquityCalcInputs::boardWithBlanks() const
{
    const std::size_t length = board.size() + blanks.size();
    std::vector<std::optional<Card>> result;
    result.reserve(length);
    std::size_t next = 0;
    for (std::size_t j = 0; j < length; ++j) {
        // With four known cards and blanks {3}, positions 0 to 2 take the first three cards, 3
        // stays empty and 4 takes the fourth. If the known cards run out early, as with three
        // cards and blanks {4}, the position left over (3) is empty instead.
        if (std::ranges::find(blanks, int(j)) != blanks.end())
            result.emplace_back();
        else if (next < board.size())
            result.emplace_back(board[next++]);
        else
            result.emplace_back();
    }
    return result;
}

EquityCalcInputs EquityCalcInputs::dealing(Card card) const
{
    EquityCalcInputs dealt = *this;
    // Clearing the copy's board is fine here because boardWithBlanks reads this request, which
    // still has its cards.
    dealt.board.clear();
    for (const auto& slot : boardWithBlanks())
        dealt.board.push_back(slot.value_or(card));
    dealt.blanks.clear();
    dealt.nextCard.reset();
    return dealt;
}

std::optional<std::optional<NextCard::Street>> EquityCalcInputs::blankStreet() const
{
    // The outer optional is set and the inner one empty: no Unknown card is a valid state. A plain
    // nullopt would mean that averaging is impossible.
    if (blanks.empty())
        return std::optional<std::optional<NextCard::Street>>(std::in_place);
    if (blanks.size() > 1 || blanks.front() < 3)
        return std::nullopt;
    return std::optional<NextCard::Street>{blanks.front() == 3 ? NextCard::Street::turn : NextCard::Street::river};
}

std::vector<Card> EquityCalcInputs::candidateCards() const
{
    CardMask held = 0;
    if (const Hand* hand = heroHand())
        held |= handCards(*hand);
    if (const Hand* hand = villainHand())
        held |= handCards(*hand);
    // A side played as a range adds nothing to held, so cards in a range stay candidates.
    auto cards = BlankFill::unseen(boardWithBlanks(), dead);
    std::erase_if(cards, [held](Card card) { return (held & card.mask()) != 0; });
    return cards;
}

std::optional<EquityBlocker> EquityCalcInputs::blocker() const
{
    const Hand* heroCards = heroHand();
    // Hero's hand is checked against no other hand, so a card that both hands share is reported on
    // the villain's side. Clashes also come before missing cards, so one wrong card in a
    // half-filled hand is named first.
    if (heroCards)
        if (auto found = clash(*heroCards, board, dead, 0, EquityBlocker::Side::hero))
            return found;
    if (const Hand* villainCards = villainHand()) {
        const CardMask others = heroCards ? handCards(*heroCards) : 0;
        if (auto found = clash(*villainCards, board, dead, others, EquityBlocker::Side::villain))
            return found;
    }

    if (heroCards) {
        if (!heroCards->hasBothCards())
            return EquityBlocker{EquityBlocker::HeroCardsMissing{}};
    } else if (!std::get<Range>(hero).weights.hasWeight()) {
        return EquityBlocker{EquityBlocker::HeroRangeEmpty{}};
    }

    if (const auto* range = std::get_if<VillainRange>(&villain)) {
        // The seat is tested before the weights because VillainRangeEmpty has to name a seat.
        if (!range->slot)
            return EquityBlocker{EquityBlocker::NoVillain{}};
        if (!range->feed.hasWeight())
            return EquityBlocker{EquityBlocker::VillainRangeEmpty{*range->slot}};
    } else if (const Hand* villainCards = villainHand()) {
        if (!villainCards->hasBothCards())
            return EquityBlocker{EquityBlocker::VillainCardsMissing{}};
    } else {
        const auto& opponents = std::get<Each>(villain).opponents;
        if (opponents.empty())
            return EquityBlocker{EquityBlocker::NoVillain{}};
        for (const auto& opponent : opponents)
            if (!opponent.feed.hasWeight())
                return EquityBlocker{EquityBlocker::VillainRangeEmpty{opponent.slot}};
    }

    // This tests the outer optional only, so a board without Unknown cards passes.
    if (!blankStreet())
        return EquityBlocker{EquityBlocker::BoardBlanks{}};
    return std::nullopt;
}

} // namespace corvane
