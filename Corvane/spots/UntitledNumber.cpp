/*
 * Takes the number from a default spot name by matching a fixed prefix and accumulating digits,
 * stopping at the first misfit.
 */
#include "Corvane/spots/UntitledNumber.h"

#include <limits>

namespace corvane {

std::optional<std::int64_t> untitledNumber(QStringView name)
{
    constexpr QStringView untitled = u"Untitled";
    if (name.isEmpty() || name == untitled)
        return 0;
    constexpr QStringView prefix = u"Untitled ";
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return std::nullopt;
    std::int64_t number = 0;
    for (const QChar c : name.mid(prefix.size())) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined: after
        // 922337203685477580 a 7 still fits, an 8 is refused.
        if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace corvane
