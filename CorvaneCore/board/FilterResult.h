#pragma once

#include "CorvaneCore/cards/HandCombo.h"

#include <utility>
#include <vector>

namespace corvane {

// The combinations that pass a filter, in the context's order, and their weighted share of
// all analysed combinations in percent (0 when the analysed weight is 0).
struct FilterResult {
    std::vector<std::pair<HandCombo, double>> passing;
    double hitPercent = 0;
};

} // namespace corvane
