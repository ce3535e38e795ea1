#pragma once

#include "CorvaneCore/FilterContext.h"
#include "CorvaneCore/HandStats.h"

namespace corvane {

// The totals of a range on one board with the context its filters work on.
struct BoardAnalysis {
    HandStats stats;
    FilterContext context;
};

} // namespace corvane
