#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A 128-bit identifier, written in the 8-4-4-4-12 form with upper-case hexadecimal digits.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero).
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : mBytes(bytes) {}

    // A new random identifier (version 4, variant 10).
    static Uuid random();

    // Reads the 8-4-4-4-12 form in either case; nothing for any other text.
    static std::optional<Uuid> parse(std::string_view text);

    std::string uuidString() const;
    constexpr const Bytes& bytes() const { return mBytes; }

    constexpr auto operator<=>(const Uuid&) const = default;

private:
    Bytes mBytes{};
};

} // namespace corvane

// Encoded as its text form; decoding throws DataCorrupted for anything else.
template<>
struct nlohmann::adl_serializer<corvane::Uuid> {
    static corvane::Uuid from_json(const nlohmann::json& j);
    static void to_json(nlohmann::json& j, const corvane::Uuid& uuid);
};

template<>
struct std::hash<corvane::Uuid> {
    std::size_t operator()(const corvane::Uuid& uuid) const noexcept
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            a = (a << 8) | uuid.bytes()[i];
            b = (b << 8) | uuid.bytes()[i + 8];
        }
        return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
