#pragma once

#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane {

// Whether the Equity villain is measured on his range or on one exact hand.
enum class EquityVillainRegime : std::uint8_t { range, hand };

inline constexpr auto equityVillainRegimeTexts = rawValueTable<EquityVillainRegime>("range", "hand");

constexpr std::string_view rawValue(EquityVillainRegime regime)
{
    return equityVillainRegimeTexts.text(regime);
}

// Nothing for any text but "range" and "hand".
constexpr std::optional<EquityVillainRegime> equityVillainRegime(std::string_view raw)
{
    return equityVillainRegimeTexts.find(raw);
}

struct EquityVillainHandState {
    EquityVillainRegime regime = EquityVillainRegime::range;
    std::optional<Card> card1;
    std::optional<Card> card2;

    bool operator==(const EquityVillainHandState&) const = default;
};

// The choices made in the Equity block, kept apart from the spot: they last as long as the open
// spot and are never stored with it.
struct EquitySides {
    bool heroIsRange = false;
    std::optional<Card> heroCard1;
    std::optional<Card> heroCard2;
    EquityVillainHandState villain;
    // The villain seat, 1 to 3, the block is set to.
    std::optional<int> selectedVillain;
    bool eachVillain = false;

    bool operator==(const EquitySides&) const = default;
};

// The cards the Equity block's exact hands hold: Hero's picked cards (pass none for a Hero
// range) and the villain's when he is played as a hand.
CardMask equityExactCards(std::span<const std::optional<Card>> hero, const EquityVillainHandState& villain);
// The same for a whole set of sides.
CardMask equityExactCards(const EquitySides& sides);

} // namespace corvane
