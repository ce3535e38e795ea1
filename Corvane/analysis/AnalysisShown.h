#pragma once

#include "Corvane/analysis/AnalysisInputs.h"
#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/HandStats.h"

#include <memory>
#include <optional>

namespace corvane {

class BoardAnalyzer;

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

// What the Analysis texts read of an open spot: the result published on it and the analyzer
// it runs on. The open spot implements it; the texts never need the rest of the document.
class AnalysedSpot {
public:
    virtual const std::optional<AnalysisShown>& analysisShown() const = 0;
    virtual const std::shared_ptr<BoardAnalyzer>& analyzer() const = 0;

protected:
    ~AnalysedSpot() = default;
};

} // namespace corvane
