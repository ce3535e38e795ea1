#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <array>
#include <cassert>
#include <functional>
#include <vector>

namespace corvane {

constexpr int COMBO_NB = 1326;

// One two-card holding in normal form: the higher rank first and, of a pair, the
// higher suit first. In card indexes that is simply card1.index() > card2.index().
class HandCombo {
public:
    constexpr HandCombo(Card a, Card b) : mCard1(a.index() > b.index() ? a : b), mCard2(a.index() > b.index() ? b : a)
    {
        assert(a != b);
    }

    // The class's combinations in the fixed order the whole system enumerates them in.
    static std::vector<HandCombo> all(Rank rank1, Rank rank2, bool suited);

    // The combination with dense index 0...1325 (see index()).
    static constexpr HandCombo fromIndex(int index);

    constexpr Card card1() const { return mCard1; }
    constexpr Card card2() const { return mCard2; }

    constexpr bool isPocketPair() const { return mCard1.rank() == mCard2.rank(); }
    constexpr bool isSuited() const { return !isPocketPair() && mCard1.suit() == mCard2.suit(); }
    constexpr bool isOffsuit() const { return !isPocketPair() && mCard1.suit() != mCard2.suit(); }

    constexpr CardMask mask() const { return mCard1.mask() | mCard2.mask(); }

    // Dense index 0...1325: c1 * (c1 - 1) / 2 + c2 for card indexes c1 > c2.
    constexpr int index() const { return mCard1.index() * (mCard1.index() - 1) / 2 + mCard2.index(); }

    std::string description() const { return mCard1.description() + mCard2.description(); }

    constexpr bool operator==(const HandCombo&) const = default;

private:
    Card mCard1;
    Card mCard2;
};

namespace detail {
constexpr std::array<std::uint8_t, COMBO_NB* 2> comboCards = [] {
    std::array<std::uint8_t, COMBO_NB * 2> cards{};
    for (int c1 = 1; c1 < CARD_NB; ++c1)
        for (int c2 = 0; c2 < c1; ++c2) {
            const int i = c1 * (c1 - 1) / 2 + c2;
            cards[2 * i] = std::uint8_t(c1);
            cards[2 * i + 1] = std::uint8_t(c2);
        }
    return cards;
}();
} // namespace detail

constexpr HandCombo HandCombo::fromIndex(int index)
{
    assert(index >= 0 && index < COMBO_NB);
    return HandCombo(Card::fromIndex(detail::comboCards[2 * index]),
                     Card::fromIndex(detail::comboCards[2 * index + 1]));
}

} // namespace corvane

template<>
struct std::hash<corvane::HandCombo> {
    std::size_t operator()(const corvane::HandCombo& c) const noexcept { return std::hash<int>{}(c.index()); }
};
