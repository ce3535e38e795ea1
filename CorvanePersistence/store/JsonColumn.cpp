/*
 * Writes texts and numbers as JSON into a caller's string, and reads JSON strings back, undoing
 * the escapes. The writers only append, so the templates in the header can build nested lists and
 * maps in one buffer. The reading side shares the reader's position, which moves forward as
 * characters are consumed and is not put back on failure.
 */
#include "CorvanePersistence/store/JsonColumn.h"

#include "CorvaneCore/base/Utf8.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace corvane::JsonColumn {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

} // namespace

void appendString(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(HEX_DIGITS[c >> 4]);
            out.push_back(HEX_DIGITS[c & 0x0F]);
            ++i;
        } else {
            // A malformed sequence is written as one U+FFFD for each maximal subpart.
            const Utf8::Decoded d = Utf8::decode(text, i);
            if (d.wellFormed)
                out.append(text.substr(i, d.length));
            else
                Utf8::append(out, Utf8::REPLACEMENT_CHARACTER);
            // Progress rests on the decoded length here, for malformed input too.
            i += d.length;
        }
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double value)
{
    // JSON has no NaN or infinity; both come back as NaN, so an infinity does not survive a round
    // trip.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices; no
    // terminator is written, hence the append by range.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

double Reader::readOutOfRange(std::string_view number)
{
    // Made once and kept, so that the decimal point stays a dot whatever locale the process has
    // set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // strtod_l needs a terminated text, which a view does not promise.
    const std::string text(number);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

bool Reader::readString(std::string& value)
{
    if (mPosition >= mText.size() || mText[mPosition] != '"')
        return false;
    ++mPosition;
    value.clear();
    auto hex4 = [&](std::uint32_t& code) {
        if (mText.size() - mPosition < 4)
            return false;
        const char* begin = mText.data() + mPosition;
        const auto [next, error] = std::from_chars(begin, begin + 4, code, 16);
        // Fewer than four hex digits, as in 12G4, stop the parse early and are refused.
        if (error != std::errc() || next != begin + 4)
            return false;
        mPosition += 4;
        return true;
    };
    while (mPosition < mText.size()) {
        const char c = mText[mPosition++];
        if (c == '"')
            return true;
        if (c != '\\') {
            value.push_back(c);
            continue;
        }
        if (mPosition >= mText.size())
            return false;
        const char escape = mText[mPosition++];
        switch (escape) {
        case '"': value.push_back('"'); break;
        case '\\': value.push_back('\\'); break;
        case '/': value.push_back('/'); break;
        case 'b': value.push_back('\b'); break;
        case 'f': value.push_back('\f'); break;
        case 'n': value.push_back('\n'); break;
        case 'r': value.push_back('\r'); break;
        case 't': value.push_back('\t'); break;
        case 'u': {
            std::uint32_t code;
            if (!hex4(code))
                return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                std::uint32_t low;
                if (!keyword("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                return false;
            }
            Utf8::append(value, code);
            break;
        }
        default: return false;
        }
    }
    // The text ended before the closing quote; value holds what was read so far.
    return false;
}

} // namespace corvane::JsonColumn
