/*
 * Lists the combinations of one starting-hand class by walking the suits in allSuits order: 6 for
 * a pair, 4 suited, 12 offsuit.
 */
#include "CorvaneCore/cards/HandCombo.h"

namespace corvane {

std::vector<HandCombo> HandCombo::all(Rank rank1, Rank rank2, bool suited)
{
    std::vector<HandCombo> combos;
    // Equal ranks are tested first, so suited has no effect on a pair.
    if (rank1 == rank2) {
        combos.reserve(6);
        // Starting j above i yields each suit pair once.
        for (int i = 0; i < SUIT_NB; ++i)
            for (int j = i + 1; j < SUIT_NB; ++j)
                combos.emplace_back(Card(rank1, allSuits[i]), Card(rank1, allSuits[j]));
    } else if (suited) {
        combos.reserve(4);
        for (Suit s : allSuits)
            combos.emplace_back(Card(rank1, s), Card(rank2, s));
    } else {
        combos.reserve(12);
        for (Suit s1 : allSuits)
            for (Suit s2 : allSuits)
                if (s1 != s2)
                    combos.emplace_back(Card(rank1, s1), Card(rank2, s2));
    }
    return combos;
}

} // namespace corvane
