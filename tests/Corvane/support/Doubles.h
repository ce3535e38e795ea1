/*
 * Names positive infinity and a quiet NaN, which compares unequal even to itself.
 */
#pragma once

#include <limits>

namespace corvane::test {

inline constexpr double infinity = std::numeric_limits<double>::infinity();
inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace corvane::test
