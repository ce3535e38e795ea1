#include "CorvaneCore/base/NumberText.h"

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

bool isCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The C library's reader, for what from_chars does not take (hexadecimal, "+inf").
std::optional<double> readWithStrtod(std::string_view text)
{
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

} // namespace

std::optional<double> readNumber(std::string_view text)
{
    // strtod would skip leading white space; the whole text must be the number.
    if (text.empty() || isCSpace(text.front()))
        return std::nullopt;
    // from_chars reads a subset of strtod's forms, rounding alike, only faster; it
    // takes no "+" sign, so one before a digit or point is dropped.
    std::string_view rest = text;
    if (rest.size() > 1 && rest[0] == '+' && (rest[1] == '.' || (rest[1] >= '0' && rest[1] <= '9')))
        rest.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (result.ec == std::errc() && result.ptr == rest.data() + rest.size())
        return value;
    return readWithStrtod(text);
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
