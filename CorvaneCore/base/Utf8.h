#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one reader of UTF-8 text. It accepts only well-formed sequences (RFC 3629: no
// over-long forms, no surrogates, nothing above U+10FFFF); what a caller does with a
// malformed one is its own rule, chosen by name at the call.
namespace corvane::Utf8 {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct Decoded {
    char32_t codePoint = REPLACEMENT_CHARACTER; // U+FFFD when malformed
    std::size_t length = 1;                     // bytes read; at least 1 while text remains
    bool wellFormed = false;
};

// The character at pos (pos < text.size()). A malformed sequence reads as its maximal
// subpart (Unicode's "U+FFFD substitution of maximal subparts"), so walking on by length
// never skips the start of a following well-formed character.
constexpr Decoded decode(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= left)
            return {REPLACEMENT_CHARACTER, i, false};
        const unsigned char b = byte(i);
        if (i == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80)
            return {REPLACEMENT_CHARACTER, i, false};
        c = (c << 6) | (b & 0x3F);
    }
    return {c, length, true};
}

// Whether the whole text is well-formed UTF-8.
constexpr bool isWellFormed(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        if (!d.wellFormed)
            return false;
        pos += d.length;
    }
    return true;
}

// Appends the encoding of a code point (at most U+10FFFF, no surrogate).
inline void append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace corvane::Utf8
