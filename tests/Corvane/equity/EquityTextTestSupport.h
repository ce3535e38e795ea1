/*
 * Builds ranges, hands, boards and villain names from short text, so tests can write their inputs
 * as card names. The functions are inline because a header can be included by more than one source
 * file.
 */
#pragma once

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityHeadline.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <QString>

#include <initializer_list>
#include <string_view>
#include <vector>

namespace corvane::test {

// Every combination of a pair, such as "A" for the six aces, at one weight.
inline ComboWeights pairWeights(char rank, double weight = 1)
{
    std::vector<WeightedCombination> entries;
    // Visits each combination index once, so a pair comes out as its 4 * 3 / 2 = 6 suit pairs. A
    // char that matches no rank letter adds no entries.
    for (int i = 0; i < COMBO_NB; ++i) {
        const HandCombo c = HandCombo::fromIndex(i);
        if (letter(c.card1().rank()) == rank && letter(c.card2().rank()) == rank)
            entries.emplace_back(c, weight);
    }
    return ComboWeights::collecting(entries);
}

// Combinations such as "AsKh" at weight 1.
inline ComboWeights weightsOf(std::initializer_list<std::string_view> combos)
{
    std::vector<WeightedCombination> entries;
    for (std::string_view text : combos)
        entries.emplace_back(combo(text), 1.0);
    return ComboWeights::collecting(entries);
}

inline EquityCalcInputs::Hand hand(std::string_view first, std::string_view second)
{
    // Both cards are set here; a half-entered hand with std::nullopt has to be built directly.
    return {card(first), card(second)};
}

inline std::vector<Card> boardOf(std::initializer_list<std::string_view> texts)
{
    std::vector<Card> board;
    for (std::string_view text : texts)
        board.push_back(card(text));
    return board;
}

inline EquityHeadline::Villain villainNumber(int slot)
{
    // Slot 2 gives "Villain 2", used for both name fields.
    const QString name = QStringLiteral("Villain ") + QString::number(slot);
    return {slot, name, name};
}

} // namespace corvane::test
