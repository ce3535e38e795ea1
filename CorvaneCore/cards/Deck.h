#pragma once

#include "CorvaneCore/cards/Card.h"

#include <array>
#include <utility>

namespace corvane::Deck {

// The 52 cards in index order: 2s, 2h, 2d, 2c, 3s ... Ad, Ac.
constexpr std::array<Card, CARD_NB> all = []<std::size_t... I>(std::index_sequence<I...>)
{
    return std::array<Card, CARD_NB>{Card::fromIndex(int(I))...};
}
(std::make_index_sequence<CARD_NB>{});

} // namespace corvane::Deck
