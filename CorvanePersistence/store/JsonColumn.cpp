#include "CorvanePersistence/store/JsonColumn.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace corvane::JsonColumn {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t lowest;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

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
        } else if (const std::size_t length = sequenceLength(text.substr(i))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append(REPLACEMENT);
            ++i;
        }
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

double Reader::readOutOfRange(std::string_view number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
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
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                return false;
            }
            appendUtf8(value, code);
            break;
        }
        default: return false;
        }
    }
    return false;
}

} // namespace corvane::JsonColumn
