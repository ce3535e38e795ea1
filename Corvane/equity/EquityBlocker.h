#pragma once

#include "CorvaneCore/cards/Card.h"

#include <cstdint>
#include <variant>

namespace corvane {

// The first thing that keeps a request from being computed, so the user is told one problem at
// a time. The cases stand in the order they are decided in.
struct EquityBlocker {
    enum class Side : std::uint8_t { hero, villain };
    enum class Place : std::uint8_t { board, dead, heroHand, sameHand };

    // A card of an exact hand that is on the board, dead, in Hero's hand or earlier in the
    // same hand; slot is its position in that hand, 1 or 2.
    struct CardUsedTwice {
        Card card;
        Side side;
        int slot;
        Place place;
        bool operator==(const CardUsedTwice&) const = default;
    };
    // The villain in this seat has no combination above weight 0.
    struct VillainRangeEmpty {
        int slot;
        bool operator==(const VillainRangeEmpty&) const = default;
    };
    struct HeroCardsMissing {
        bool operator==(const HeroCardsMissing&) const = default;
    };
    struct HeroRangeEmpty {
        bool operator==(const HeroRangeEmpty&) const = default;
    };
    // A range side without a villain seat, or no villain to compute each against.
    struct NoVillain {
        bool operator==(const NoVillain&) const = default;
    };
    struct VillainCardsMissing {
        bool operator==(const VillainCardsMissing&) const = default;
    };
    // Two or more Unknown cards, or one on the flop: nothing that can be averaged.
    struct BoardBlanks {
        bool operator==(const BoardBlanks&) const = default;
    };

    using Case = std::variant<CardUsedTwice, VillainRangeEmpty, HeroCardsMissing, HeroRangeEmpty, NoVillain,
                              VillainCardsMissing, BoardBlanks>;

    Case value;

    template<typename T>
    bool is() const
    {
        return std::holds_alternative<T>(value);
    }
    template<typename T>
    const T* as() const
    {
        return std::get_if<T>(&value);
    }

    bool operator==(const EquityBlocker&) const = default;
};

} // namespace corvane
