#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <span>
#include <stop_token>
#include <utility>

namespace corvane {

class RandomSource;

// The two equity engines for a board that lists a card more than once. The fast engines
// fold the board into the evaluator's tables, which hold distinct cards only; these follow
// the same steps (modes, draws, stop tests, results) but value every hand with the mask
// algorithm, which defines a card given twice. Slow, and only for such boards.
EquityResult repeatedBoardHeroVsRange(HandCombo hero, std::span<const std::pair<HandCombo, double>> villainCombos,
                                      std::span<const Card> board, std::span<const Card> excluding,
                                      RandomSource& random, std::stop_token stop);

EquityResult repeatedBoardRangeVsRange(std::span<const std::pair<HandCombo, double>> heroCombos,
                                       std::span<const std::pair<HandCombo, double>> villainCombos,
                                       std::span<const Card> board, std::span<const Card> excluding,
                                       RandomSource& random, std::stop_token stop);

} // namespace corvane
