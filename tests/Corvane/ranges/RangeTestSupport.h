#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <initializer_list>
#include <string_view>

namespace corvane::test {

inline Card card(std::string_view text)
{
    return *Card::from(text);
}

// "AsKh" as its combination.
inline HandCombo combo(std::string_view text)
{
    return HandCombo(card(text.substr(0, 2)), card(text.substr(2, 2)));
}

// The combinations of texts such as "AsKh".
inline ComboSet setOf(std::initializer_list<std::string_view> texts)
{
    ComboSet set;
    for (std::string_view text : texts)
        set.insert(combo(text));
    return set;
}

inline CardMask cards(std::initializer_list<std::string_view> texts)
{
    CardMask mask = 0;
    for (std::string_view text : texts)
        mask |= card(text).mask();
    return mask;
}

// Grid cells of the classes used in the tests.
constexpr int AA = 0;
constexpr int AKs = 1;
constexpr int AKo = 13;
constexpr int KK = 14;

} // namespace corvane::test
