/*
 * Ranks hand categories and converts them to and from raw numbers and display texts, all resting
 * on the enumerators' order.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Hand categories, weakest first; the raw value is 1...10.
enum class HandCategory : std::uint8_t {
    highCard = 1,
    onePair,
    twoPair,
    threeOfAKind,
    straight,
    flush,
    fullHouse,
    fourOfAKind,
    straightFlush,
    royalFlush
};

constexpr int HAND_CATEGORY_NB = 10;

constexpr int rawValue(HandCategory c)
{
    return static_cast<int>(c);
}

constexpr auto operator<=>(HandCategory a, HandCategory b)
{
    return rawValue(a) <=> rawValue(b);
}

constexpr std::optional<HandCategory> handCategoryFromRaw(int raw)
{
    // Tested before the cast, so 0 and 11 give no value instead of an unnamed category.
    if (raw < 1 || raw > HAND_CATEGORY_NB)
        return std::nullopt;
    return static_cast<HandCategory>(raw);
}

constexpr std::string_view description(HandCategory c)
{
    constexpr std::string_view texts[] = {"High Card",      "One Pair",   "Two Pair",   "Three of a Kind",
                                          "Straight",       "Flush",      "Full House", "Four of a Kind",
                                          "Straight Flush", "Royal Flush"};
    // Raw values start at 1, so straight, 5, reads texts[4]; the texts must keep the enumerators'
    // order.
    return texts[rawValue(c) - 1];
}

} // namespace corvane
