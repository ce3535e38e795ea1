#pragma once

#include "CorvaneCore/base/Utf8.h"

#include <cstddef>
#include <string_view>

namespace corvane {

// Whether a code point has the Unicode White_Space property: tab to carriage return,
// space, next line, no-break space, ogham space, the typographic spaces U+2000...U+200A,
// line and paragraph separators, narrow no-break, medium mathematical and ideographic space.
constexpr bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The length in bytes of the white-space character that starts UTF-8 text at pos, or 0
// when none does. Malformed UTF-8 is never white space.
constexpr std::size_t whiteSpaceLengthAt(std::string_view text, std::size_t pos)
{
    const Utf8::Decoded d = Utf8::decode(text, pos);
    return d.wellFormed && isWhiteSpace(d.codePoint) ? d.length : 0;
}

} // namespace corvane
