#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The four suits in engine order; the raw value is the suit's lane in every mask.
enum class Suit : std::uint8_t { spades = 0, hearts = 1, diamonds = 2, clubs = 3 };

constexpr int SUIT_NB = 4;

constexpr std::array<Suit, SUIT_NB> allSuits{Suit::spades, Suit::hearts, Suit::diamonds, Suit::clubs};

constexpr int rawValue(Suit s)
{
    return static_cast<int>(s);
}

constexpr std::optional<Suit> suitFromRaw(int raw)
{
    if (raw < 0 || raw >= SUIT_NB)
        return std::nullopt;
    return static_cast<Suit>(raw);
}

constexpr char letter(Suit s)
{
    return "shdc"[rawValue(s)];
}

// The plain black suit characters, as UTF-8.
constexpr std::string_view symbol(Suit s)
{
    constexpr std::array<std::string_view, SUIT_NB> symbols{"\u2660", "\u2665", "\u2666", "\u2663"};
    return symbols[rawValue(s)];
}

constexpr bool isRed(Suit s)
{
    return s == Suit::hearts || s == Suit::diamonds;
}

// Exact lookup of a lower-case suit letter.
constexpr std::optional<Suit> suitFromLetter(std::string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    switch (text[0]) {
    case 's': return Suit::spades;
    case 'h': return Suit::hearts;
    case 'd': return Suit::diamonds;
    case 'c': return Suit::clubs;
    default: return std::nullopt;
    }
}

} // namespace corvane
