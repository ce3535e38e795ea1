// The format check's sample: formatted as clang-format leaves it. Its test swaps the first two
// includes of a copy and expects the check to refuse the copy and the formatter to mend it.

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/Deck.h"

#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> sampleNames(const Deck& deck)
{
    std::vector<std::string> names;
    for (const Card card : deck.cards())
        names.push_back(card.name());
    return names;
}

} // namespace corvane
