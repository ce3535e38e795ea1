#pragma once

#include <compare>

namespace corvane {

// A point in time as seconds since 1 January 2001 00:00:00 UTC, the form files and the
// store write. Held as a double, so a stored value comes back bit for bit and a huge one
// cannot overflow a clock's integer count.
struct TimePoint {
    // Seconds from 1 January 1970 to 1 January 2001, both UTC.
    static constexpr double unixOffsetSeconds = 978307200;

    double secondsSince2001 = 0;

    static constexpr TimePoint fromUnixSeconds(double seconds) { return {seconds - unixOffsetSeconds}; }
    constexpr double unixSeconds() const { return secondsSince2001 + unixOffsetSeconds; }

    constexpr auto operator<=>(const TimePoint&) const = default;
};

} // namespace corvane
