#pragma once

#include "CorvaneCore/base/TimePoint.h"

#include <chrono>

namespace corvane {

// A point in time as the library store keeps it (to the microsecond).
using StoreDate = std::chrono::system_clock::time_point;

// The store's date for a range file's time; times beyond the clock's range are held at
// its ends, and a time that is not a number is the reference date.
StoreDate storeDate(TimePoint time);

// The range file's time for a store date.
TimePoint timePoint(StoreDate date);

} // namespace corvane
