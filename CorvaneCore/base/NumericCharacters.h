#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

// Byte length of the run of Unicode numeric characters (ASCII digits, other scripts' digits,
// numeric signs such as "½" or "Ⅻ") at the start of a UTF-8 text; malformed UTF-8 ends the run.
std::size_t numericPrefixLength(std::string_view utf8);

inline bool isAllNumeric(std::string_view utf8)
{
    return numericPrefixLength(utf8) == utf8.size();
}

} // namespace corvane
