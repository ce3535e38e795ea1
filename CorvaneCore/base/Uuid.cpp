/*
 * Makes random identifiers, turns identifiers into their 36-character text and back, and carries
 * that text through JSON. Writing and parsing share one byte order, the first two digits being
 * byte 0, so written text reads back as the same identifier. Parsing reports bad text as an empty
 * result, which the JSON reader turns into an exception.
 */
#include "CorvaneCore/base/Uuid.h"

#include "CorvaneCore/base/Error.h"

#include <nlohmann/json.hpp>

#include <random>

namespace corvane {

namespace {

// Where the hyphens of the text form sit.
constexpr bool isHyphenAt(std::size_t position)
{
    return position == 8 || position == 13 || position == 18 || position == 23;
}

constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

Uuid Uuid::random()
{
    // One device per thread: opening it costs far more than drawing from it.
    thread_local std::random_device device;
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // The high half becomes 4 and the low half stays random: 0xAB turns into 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Only the top two bits are fixed, so 0xFF turns into 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    // Must start at zero, as digits are ORed in below.
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        if (isHyphenAt(position)) {
            if (text[position] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexValue(text[position]);
        if (value < 0)
            return std::nullopt;
        // An even nibble fills the high half, an odd one the low half: "3F" gives 0x30, then 0x3F.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 ? value : value << 4));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < mBytes.size(); ++i) {
        // Two digits a byte put these hyphens at text positions 8, 13, 18 and 23, where parse
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[mBytes[i] >> 4]);
        text.push_back(digits[mBytes[i] & 0x0F]);
    }
    return text;
}

} // namespace corvane

using corvane::DataCorrupted;
using corvane::Uuid;

void nlohmann::adl_serializer<Uuid>::to_json(nlohmann::json& j, const Uuid& uuid)
{
    j = uuid.uuidString();
}

Uuid nlohmann::adl_serializer<Uuid>::from_json(const nlohmann::json& j)
{
    // Tested first because get_ref on a non-string would throw the JSON library's own type error
    // instead of DataCorrupted.
    if (j.is_string())
        if (const auto uuid = Uuid::parse(j.get_ref<const std::string&>()))
            return *uuid;
    throw DataCorrupted("An identifier must be a text of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.");
}
