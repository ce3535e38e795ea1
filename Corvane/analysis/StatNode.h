#pragma once

#include "Corvane/analysis/AnalysisRowHue.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// One row of the Analysis tree with its sub-rows, in display order. Plain data: the tree is
// built afresh from the shown result, and nothing of it outlives a rebuild.
struct StatNode {
    QString label;
    // The row's weighted combinations.
    double n = 0;
    AnalysisRowHue hue;
    // The key filters, highlights and the context menu act on; none on an "other" row.
    std::optional<std::string> key;
    // Where the row's open state is kept; only parent rows have one.
    std::optional<std::string> id;
    // The spot's own settings shape what the row shows.
    bool marked = false;
    // The "other" row: the parent's hands that no sub-row holds.
    bool muted = false;
    std::vector<StatNode> children;

    bool operator==(const StatNode&) const = default;
};

} // namespace corvane
