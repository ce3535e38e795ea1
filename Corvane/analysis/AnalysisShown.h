#pragma once

#include "Corvane/analysis/AnalysisInputs.h"
#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/HandStats.h"

#include <optional>

namespace corvane {

// What one Analysis computation returns: the category totals and, when they were taken on
// the placed cards alone, the engine's filter context of the same run.
struct AnalysisAnswer {
    HandStats stats;
    std::optional<FilterContext> core;
};

// The Analysis result a spot shows: totals and the filter context applied for the same
// inputs (none on partial boards).
struct AnalysisShown {
    AnalysisInputs inputs;
    HandStats stats;
    std::optional<FilterContext> context;
};

} // namespace corvane
