#include "CorvanePersistence/store/StoreDate.h"

#include <cmath>

namespace corvane {

namespace {

constexpr StoreDate referenceDate{std::chrono::seconds{978307200}};

} // namespace

StoreDate storeDate(TimePoint time)
{
    using Ticks = StoreDate::duration;
    if (std::isnan(time.secondsSince2001))
        return referenceDate;
    const std::chrono::duration<double> sinceReference(time.secondsSince2001);
    const std::chrono::duration<double> sinceEpoch = sinceReference + (referenceDate - StoreDate{});
    const std::chrono::duration<double> lowest = Ticks::min();
    const std::chrono::duration<double> highest = Ticks::max();
    if (sinceEpoch <= lowest)
        return StoreDate::min();
    if (sinceEpoch >= highest)
        return StoreDate::max();
    return referenceDate + std::chrono::round<Ticks>(sinceReference);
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
