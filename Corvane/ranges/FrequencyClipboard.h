#pragma once

#include <span>
#include <vector>

namespace corvane {

// The copied frequency pattern of one grid cell: its combination weights, in class order, as
// runs of equal weights. Spreading the runs over another cell keeps each weight's share of the
// cell, so a pattern copied from a pair (6 combinations) can be pasted onto an offsuit cell (12)
// or a suited one (4). It lives in the program, not on the system clipboard.
struct FrequencyClipboard {
    struct Run {
        int count = 0;
        double weight = 0;

        bool operator==(const Run&) const = default;
    };

    std::vector<Run> runs;
    int sourceCount = 0;

    FrequencyClipboard() = default;
    // Weights within 1e-9 of the current run's first weight extend it; range weights are
    // clamped to 0...1 on the way in (not-a-number reads 0).
    explicit FrequencyClipboard(std::span<const double> weights);

    // count weights, run by run, by largest-remainder apportionment of the runs' shares: ties
    // within 1e-12 go to the earlier run. Empty when count or the source is empty.
    std::vector<double> weights(int count) const;

    bool operator==(const FrequencyClipboard&) const = default;
};

} // namespace corvane
