#pragma once

#include "Corvane/ranges/DeadCardFilter.h"
#include "CorvaneCore/cards/Card.h"

#include <string>
#include <vector>

namespace corvane {

// A spot's dead cards are out of play: no seat's combination that holds one counts, and the
// card pickers leave them out. They are kept as card texts ("Ah"), the form the record stores.
//
// Every card text that reads as a card, in order; repeats stay, the rest is skipped.
std::vector<Card> parseCards(const std::vector<std::string>& texts);

// The list a spot keeps: the readable texts spelled canonically, each card once in the order
// of its first appearance, and no more than eight.
std::vector<std::string> normalizedDeadCards(const std::vector<std::string>& texts);

// The combinations that hold none of the dead cards, weights as they were. Without dead cards
// the list comes back as it is.
std::vector<WeightedCombination> removingDeadCards(std::vector<WeightedCombination> combinations,
                                                   const std::vector<std::string>& dead);

// Something that keeps a dead-card list: the open spot or its stored record. The edits below
// work on either and store the normalised result in one assignment.
class SpotDeadCardCarrier {
public:
    virtual const std::vector<std::string>& deadCards() const = 0;
    virtual void setDeadCards(std::vector<std::string> deadCards) = 0;

    // A card already dead, or a ninth card, falls away.
    void addDeadCard(Card card);
    // An index outside the list changes nothing.
    void replaceDeadCard(int index, Card card);
    void removeDeadCard(int index);

protected:
    ~SpotDeadCardCarrier() = default;
};

} // namespace corvane
