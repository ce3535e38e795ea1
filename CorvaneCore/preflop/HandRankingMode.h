#pragma once

#include "CorvaneCore/base/RawValueTable.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace corvane {

// The measure by which the 169 preflop classes are ranked; stored by its raw text.
enum class HandRankingMode { sklanskyChubukov, equityVsRandom };

inline constexpr auto handRankingModeTexts = rawValueTable<HandRankingMode>("sklanskyChubukov", "equityVsRandom");
inline constexpr std::array<HandRankingMode, 2> allHandRankingModes = handRankingModeTexts.cases();

constexpr std::string_view rawValue(HandRankingMode mode)
{
    return handRankingModeTexts.text(mode);
}

constexpr std::string_view displayName(HandRankingMode mode)
{
    return mode == HandRankingMode::sklanskyChubukov ? "Hand strength (chart)" : "Equity vs. random hand";
}

// The mode whose raw text this is exactly; nothing for any other text.
constexpr std::optional<HandRankingMode> handRankingModeFromRaw(std::string_view text)
{
    return handRankingModeTexts.find(text);
}

// Encoded as its raw text; decoding any other value throws DataCorrupted.
void to_json(nlohmann::json& j, HandRankingMode mode);
void from_json(const nlohmann::json& j, HandRankingMode& mode);

} // namespace corvane
