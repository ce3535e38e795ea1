#include "CorvanePersistence/store/StoreDate.h"

#include <cmath>

namespace corvane {

namespace {

constexpr StoreDate referenceDate{std::chrono::seconds{978307200}};

} // namespace

StoreDate storeDate(TimePoint time)
{
    using Ticks = StoreDate::duration;
    using DoubleTicks = std::chrono::duration<double, Ticks::period>;
    if (std::isnan(time.secondsSince2001))
        return referenceDate;
    // The bounds are checked on the very count that is converted, in the clock's own
    // ticks: -Ticks::min() is a power of two and the reference date a whole number of
    // ticks, so each bound is exact as a double.
    const DoubleTicks sinceReference = std::chrono::duration<double>(time.secondsSince2001);
    const double tickLimit = -static_cast<double>(Ticks::min().count());
    const double referenceTicks = static_cast<double>(referenceDate.time_since_epoch().count());
    if (sinceReference.count() >= tickLimit - referenceTicks)
        return StoreDate::max();
    if (sinceReference.count() <= -tickLimit - referenceTicks)
        return StoreDate::min();
    if (sinceReference.count() > -tickLimit)
        return referenceDate + std::chrono::round<Ticks>(sinceReference);
    // Beyond the clock's count only as a difference from the reference date: count from the
    // epoch instead, where the date fits (the sum is exact at this size).
    const DoubleTicks sinceEpoch = sinceReference + DoubleTicks(referenceTicks);
    return StoreDate{std::chrono::round<Ticks>(sinceEpoch)};
}

TimePoint timePoint(StoreDate date)
{
    // Dates near the clock's lower end are taken in real seconds, where the difference
    // would overflow the clock's count.
    if (date < StoreDate::min() + referenceDate.time_since_epoch()) {
        const std::chrono::duration<double> sinceEpoch = date.time_since_epoch();
        return TimePoint::fromUnixSeconds(sinceEpoch.count());
    }
    return {std::chrono::duration<double>(date - referenceDate).count()};
}

} // namespace corvane
