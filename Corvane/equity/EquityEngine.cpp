/*
 * Supplies the shared engine whose two functions pass their arguments on to EquityCalculator, one
 * for an exact Hero hand and one for his range.
 */
#include "Corvane/equity/EquityEngine.h"

#include "CorvaneCore/equity/EquityCalculator.h"

namespace corvane {

const EquityEngine& EquityEngine::standard()
{
    // Built on the first call, once even if several threads arrive together.
    static const EquityEngine engine{
        [](HandCombo hero, Combos villains, Cards board, Cards excluding, std::stop_token stop) {
            return EquityCalculator::equity(hero, villains, board, excluding, std::move(stop));
        },
        [](Combos heroes, Combos villains, Cards board, Cards excluding, std::stop_token stop) {
            return EquityCalculator::equityRvR(heroes, villains, board, excluding, std::move(stop));
        }};
    return engine;
}

} // namespace corvane
