// The format check's sample: formatted as clang-format leaves it. Its test swaps the first two
// includes of a copy and expects the check to refuse the copy and the formatter to mend it.

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/Deck.h"

#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> deckDescriptions()
{
    std::vector<std::string> texts;
    for (const Card card : Deck::all)
        texts.push_back(card.description());
    return texts;
}

} // namespace corvane
