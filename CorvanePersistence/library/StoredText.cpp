#include "CorvanePersistence/library/StoredText.h"

#include "CorvaneCore/base/WhiteSpace.h"

#include <algorithm>

namespace corvane {

namespace {

// The length of the UTF-8 sequence that starts at pos; a stray byte counts alone.
std::size_t characterLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    while (n < length && pos + n < text.size() && (static_cast<unsigned char>(text[pos + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

std::string_view StoredText::trimmed(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t space = whiteSpaceLengthAt(text, begin);
        if (space == 0)
            break;
        begin += space;
    }
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        if (const std::size_t space = whiteSpaceLengthAt(text, pos)) {
            pos += space;
            continue;
        }
        pos += characterLength(text, pos);
        end = pos;
    }
    return text.substr(begin, end - begin);
}

std::string_view StoredText::prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += characterLength(text, pos);
    return text.substr(0, pos);
}

std::string StoredText::lowercased(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

} // namespace corvane
