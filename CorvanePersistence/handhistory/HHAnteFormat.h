#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// Who posts the ante: every player, or the big blind alone. Set by hand entry and replay
// plans; the hand-history reader never produces it.
enum class HHAnteFormat : std::uint8_t { perPlayer, bigBlind };

constexpr std::array<HHAnteFormat, 2> allHHAnteFormats{HHAnteFormat::perPlayer,
                                                       HHAnteFormat::bigBlind};

constexpr std::string_view rawValue(HHAnteFormat format)
{
    return format == HHAnteFormat::perPlayer ? "perPlayer" : "bigBlind";
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHAnteFormat> hhAnteFormatFromRaw(std::string_view text)
{
    for (const HHAnteFormat format : allHHAnteFormats)
        if (rawValue(format) == text)
            return format;
    return std::nullopt;
}

} // namespace corvane

template<>
struct std::hash<corvane::HHAnteFormat> {
    std::size_t operator()(corvane::HHAnteFormat f) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(f));
    }
};
