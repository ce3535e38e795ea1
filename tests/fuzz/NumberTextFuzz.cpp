// Numbers as the stored and shown texts write them.
#include "CorvaneCore/base/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

using namespace corvane;

namespace {

// The C library's own reading in the "C" locale: the reference the reader follows.
std::optional<double> referenceNumber(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l skips leading white space, and a NUL would end its input early, so that 1, NUL, 2
    // would read as 1. Such texts count as no number.
    if (text.empty() || std::strchr(" \t\n\v\f\r", text.front()) || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // A string_view need not end in a NUL, which strtod_l relies on.
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, cLocale);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return value;
}

// Two texts that are no number agree, and so do two NaNs, which == would tell apart. The sign is
// compared because 0 and -0 are equal.
bool sameNumber(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return !a && !b;
    if (std::isnan(*a) || std::isnan(*b))
        return std::isnan(*a) && std::isnan(*b);
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = readNumber(text);
    fuzz::check(sameNumber(value, referenceNumber(text)), "the reader reads a number as strtod_l does");
    // NaN is left out, as it would never equal the value read back.
    if (value && !std::isnan(*value)) {
        const auto back = readNumber(shortestText(*value));
        fuzz::check(back == value && std::signbit(*back) == std::signbit(*value),
                    "the shortest text of a number reads back as the same number");
    }
    return 0;
}
