#pragma once

#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/HandStats.h"

namespace corvane {

// The totals of a range on one board with the context its filters work on.
struct BoardAnalysis {
    HandStats stats;
    FilterContext context;
};

} // namespace corvane
