#pragma once

#include "CorvaneCore/cards/Rank.h"
#include "CorvaneCore/cards/Suit.h"

#include <nlohmann/json_fwd.hpp>

#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

constexpr int CARD_NB = 52;

// A playing card held as its index: rank position * 4 + suit, 0 (2s) ... 51 (Ac).
class Card {
public:
    constexpr Card(Rank rank, Suit suit) : mIndex(static_cast<std::uint8_t>(position(rank) * SUIT_NB + rawValue(suit)))
    {
    }

    // The card with index 0...51.
    static constexpr Card fromIndex(int index)
    {
        assert(index >= 0 && index < CARD_NB);
        return Card(static_cast<std::uint8_t>(index));
    }

    // Reads a two-character card text such as "Ah", "ah" or "9S"; nothing for anything else.
    static std::optional<Card> from(std::string_view text);

    constexpr Rank rank() const { return rankAt(mIndex / SUIT_NB); }
    constexpr Suit suit() const { return static_cast<Suit>(mIndex % SUIT_NB); }
    constexpr int index() const { return mIndex; }
    constexpr std::uint64_t mask() const { return std::uint64_t{1} << mIndex; }

    std::string description() const { return {letter(rank()), letter(suit())}; }
    // The rank letter and the suit symbol ("A♠"), as the interface writes a card.
    std::string symbolDescription() const { return std::string(1, letter(rank())) + std::string(symbol(suit())); }

    constexpr bool operator==(const Card&) const = default;

private:
    constexpr explicit Card(std::uint8_t index) : mIndex(index) {}

    std::uint8_t mIndex;
};

static_assert(sizeof(Card) == 1);

} // namespace corvane

// Encoded as {"rank": 2...14, "suit": 0...3}; decoding throws DataCorrupted otherwise.
template<>
struct nlohmann::adl_serializer<corvane::Card> {
    static corvane::Card from_json(const nlohmann::json& j);
    static void to_json(nlohmann::json& j, const corvane::Card& card);
};

template<>
struct std::hash<corvane::Card> {
    std::size_t operator()(const corvane::Card& c) const noexcept { return std::hash<int>{}(c.index()); }
};
