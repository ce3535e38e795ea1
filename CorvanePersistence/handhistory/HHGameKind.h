#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace corvane {

// The kind of game a hand's header names.
enum class HHGameKind : std::uint8_t { tournament, cash };

constexpr std::string_view rawValue(HHGameKind kind)
{
    return kind == HHGameKind::tournament ? "tournament" : "cash";
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<HHGameKind> hhGameKindFromRaw(std::string_view text)
{
    for (const HHGameKind kind : {HHGameKind::tournament, HHGameKind::cash})
        if (rawValue(kind) == text)
            return kind;
    return std::nullopt;
}

} // namespace corvane

template<>
struct std::hash<corvane::HHGameKind> {
    std::size_t operator()(corvane::HHGameKind k) const noexcept
    {
        return std::hash<std::string_view>{}(corvane::rawValue(k));
    }
};
