#include "CorvaneCore/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace corvane {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

std::optional<double> readNumber(std::string_view text)
{
    // strtod would skip leading white space; the whole text must be the number.
    if (text.empty() || isCSpace(text.front()))
        return std::nullopt;
    std::array<char, 64> small;
    std::string large;
    const char* begin;
    if (text.size() < small.size()) {
        text.copy(small.data(), text.size());
        small[text.size()] = '\0';
        begin = small.data();
    } else {
        large.assign(text);
        begin = large.c_str();
    }
    // An embedded NUL ends the C string early and so leaves characters over.
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    if (end != begin + text.size())
        return std::nullopt;
    return value;
}

void appendShortest(std::string& out, double value)
{
    // Fixed notation stays within 24 characters below 1e16, so the buffer always suffices.
    std::array<char, 40> buffer;
    const double magnitude = std::fabs(value);
    const bool exponent = (value != 0 && magnitude < 1e-4) || !(magnitude < 1e16);
    const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    out.append(buffer.data(), result.ptr);
}

std::string shortestText(double value)
{
    std::string text;
    appendShortest(text, value);
    return text;
}

} // namespace corvane
