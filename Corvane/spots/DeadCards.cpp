/*
 * Reads card texts into cards and masks, and edits a carrier's dead-card list. Each edit copies
 * the list, changes the copy, normalises it and hands it back through setDeadCards, so the carrier
 * never holds a half-edited list.
 */
#include "Corvane/spots/DeadCards.h"

#include "CorvaneCore/cards/CardMask.h"
#include "CorvanePersistence/library/SpotFields.h"

namespace corvane {

std::vector<Card> parseCards(const std::vector<std::string>& texts)
{
    std::vector<Card> cards;
    cards.reserve(texts.size());
    for (const std::string& text : texts)
        if (const auto card = Card::from(text))
            cards.push_back(*card);
    return cards;
}

std::vector<std::string> normalizedDeadCards(const std::vector<std::string>& texts)
{
    std::vector<std::string> normalized;
    for (const Card card : SpotFields::deadCards(texts))
        normalized.push_back(card.description());
    return normalized;
}

std::vector<WeightedCombination> removingDeadCards(std::vector<WeightedCombination> combinations,
                                                   const std::vector<std::string>& dead)
{
    if (dead.empty())
        return combinations;
    const std::vector<Card> deadCards = parseCards(dead);
    const CardMask mask = maskOf(deadCards);
    // One shared bit is enough to drop a combination: with Ah dead, both AhKd and AhAs go.
    std::erase_if(combinations, [mask](const WeightedCombination& entry) { return entry.first.mask() & mask; });
    return combinations;
}

void SpotDeadCardCarrier::addDeadCard(Card card)
{
    std::vector<std::string> list = deadCards();
    // The new card goes last because normalising keeps first appearances: a repeat or a card over
    // the limit then costs the new entry, not an older one.
    list.push_back(card.description());
    setDeadCards(normalizedDeadCards(list));
}

void SpotDeadCardCarrier::replaceDeadCard(int index, Card card)
{
    std::vector<std::string> list = deadCards();
    if (index < 0 || std::size_t(index) >= list.size())
        return;
    // A card that is already in the list shortens it: Ah Kd with index 1 replaced by Ah becomes
    // Ah.
    list[std::size_t(index)] = card.description();
    setDeadCards(normalizedDeadCards(list));
}

void SpotDeadCardCarrier::removeDeadCard(int index)
{
    std::vector<std::string> list = deadCards();
    if (index < 0 || std::size_t(index) >= list.size())
        return;
    list.erase(list.begin() + index);
    setDeadCards(normalizedDeadCards(list));
}

} // namespace corvane
