#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Ranks with their poker values; the ace is always high here.
enum class Rank : std::uint8_t { two = 2, three, four, five, six, seven, eight, nine, ten, jack, queen, king, ace };

constexpr int RANK_NB = 13;

constexpr int rawValue(Rank r)
{
    return static_cast<int>(r);
}

// 0 for two ... 12 for ace: the position used by card indexes and rank bits.
constexpr int position(Rank r)
{
    return rawValue(r) - 2;
}

constexpr Rank rankAt(int position)
{
    return static_cast<Rank>(position + 2);
}

constexpr auto operator<=>(Rank a, Rank b)
{
    return rawValue(a) <=> rawValue(b);
}

constexpr std::array<Rank, RANK_NB> allRanks{Rank::two,   Rank::three, Rank::four, Rank::five, Rank::six,
                                             Rank::seven, Rank::eight, Rank::nine, Rank::ten,  Rank::jack,
                                             Rank::queen, Rank::king,  Rank::ace};

constexpr std::optional<Rank> rankFromRaw(int raw)
{
    if (raw < 2 || raw > 14)
        return std::nullopt;
    return static_cast<Rank>(raw);
}

constexpr char letter(Rank r)
{
    return "23456789TJQKA"[position(r)];
}

// Exact lookup of an upper-case rank letter ("t" and "a" give nothing).
constexpr std::optional<Rank> rankFromLetter(std::string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    constexpr std::string_view letters = "23456789TJQKA";
    const auto pos = letters.find(text[0]);
    if (pos == std::string_view::npos)
        return std::nullopt;
    return rankAt(static_cast<int>(pos));
}

} // namespace corvane
