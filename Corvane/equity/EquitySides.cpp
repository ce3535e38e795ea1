/*
 * Gathers the cards held by the Equity block's exact hands into one mask, with the whole-sides
 * overload choosing Hero's part.
 */
#include "Corvane/equity/EquitySides.h"

#include <array>

namespace corvane {

CardMask equityExactCards(std::span<const std::optional<Card>> hero, const EquityVillainHandState& villain)
{
    CardMask cards = 0;
    for (const auto& card : hero)
        if (card)
            cards |= card->mask();
    if (villain.regime == EquityVillainRegime::hand)
        for (const auto& card : {villain.card1, villain.card2})
            if (card)
                cards |= card->mask();
    return cards;
}

CardMask equityExactCards(const EquitySides& sides)
{
    // Picks may still be stored while Hero is a range; they are left out here.
    if (sides.heroIsRange)
        return equityExactCards({}, sides.villain);
    const std::array hero{sides.heroCard1, sides.heroCard2};
    return equityExactCards(hero, sides.villain);
}

} // namespace corvane
