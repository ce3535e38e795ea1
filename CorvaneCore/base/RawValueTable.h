#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

namespace corvane {

// The raw texts of an enumeration whose cases run 0, 1, 2, ... in declaration order: the
// text of case i stands at index i. Declared once per enumeration, beside it.
template<typename Enum, std::size_t N>
struct RawValueTable {
    static_assert(std::is_enum_v<Enum>);

    std::array<std::string_view, N> texts;

    constexpr std::string_view text(Enum value) const { return texts[static_cast<std::size_t>(value)]; }

    // The case whose text this is exactly (case-sensitive); nothing for any other text.
    constexpr std::optional<Enum> find(std::string_view text) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (texts[i] == text)
                return static_cast<Enum>(i);
        return std::nullopt;
    }

    // Every case, in declaration order.
    constexpr std::array<Enum, N> cases() const
    {
        std::array<Enum, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = static_cast<Enum>(i);
        return all;
    }
};

// rawValueTable<HHStreet>("preflop", "flop", "turn", "river").
template<typename Enum, typename... Texts>
constexpr RawValueTable<Enum, sizeof...(Texts)> rawValueTable(const Texts&... texts)
{
    return {{std::string_view(texts)...}};
}

// A std::hash for an enumeration that hashes as its raw text, found through rawValue(Enum).
template<typename Enum>
struct RawValueHash {
    std::size_t operator()(Enum value) const noexcept { return std::hash<std::string_view>{}(rawValue(value)); }
};

} // namespace corvane
