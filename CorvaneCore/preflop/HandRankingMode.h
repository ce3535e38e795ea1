#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace corvane {

// The measure by which the 169 preflop classes are ranked; stored by its raw text.
enum class HandRankingMode { sklanskyChubukov, equityVsRandom };

constexpr std::array<HandRankingMode, 2> allHandRankingModes{HandRankingMode::sklanskyChubukov,
                                                             HandRankingMode::equityVsRandom};

constexpr std::string_view rawValue(HandRankingMode mode)
{
    return mode == HandRankingMode::sklanskyChubukov ? "sklanskyChubukov" : "equityVsRandom";
}

constexpr std::string_view displayName(HandRankingMode mode)
{
    return mode == HandRankingMode::sklanskyChubukov ? "Hand strength (chart)" : "Equity vs. random hand";
}

// The mode whose raw text this is exactly; nothing for any other text.
constexpr std::optional<HandRankingMode> handRankingModeFromRaw(std::string_view text)
{
    for (HandRankingMode mode : allHandRankingModes)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

// Encoded as its raw text; decoding any other value throws DataCorrupted.
void to_json(nlohmann::json& j, HandRankingMode mode);
void from_json(const nlohmann::json& j, HandRankingMode& mode);

} // namespace corvane
