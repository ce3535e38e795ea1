#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

// Whether a code point has the Unicode White_Space property: tab to carriage return,
// space, next line, no-break space, ogham space, the typographic spaces U+2000...U+200A,
// line and paragraph separators, narrow no-break, medium mathematical and ideographic space.
constexpr bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

// The length in bytes of the white-space character that starts UTF-8 text at pos, or 0
// when none does. Malformed UTF-8 is never white space.
constexpr std::size_t whiteSpaceLengthAt(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return isWhiteSpace(lead) ? 1 : 0;
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2) {
        const unsigned char b1 = byte(1);
        if ((b1 & 0xC0) != 0x80)
            return 0;
        return isWhiteSpace(char32_t((lead & 0x1F) << 6 | (b1 & 0x3F))) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
        const unsigned char b1 = byte(1);
        const unsigned char b2 = byte(2);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
            return 0;
        return isWhiteSpace(char32_t((lead & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F))) ? 3 : 0;
    }
    // No four-byte character is white space.
    return 0;
}

} // namespace corvane
