/*
 * Packs a cell's weights into runs and spreads them over another number of combinations. The
 * spreading relies on the run counts adding up to sourceCount, as the constructor leaves them.
 */
#include "Corvane/ranges/FrequencyClipboard.h"

#include "CorvaneCore/ranges/WeightedRange.h"

#include <cmath>
#include <cstddef>

namespace corvane {

FrequencyClipboard::FrequencyClipboard(std::span<const double> weights) : sourceCount(int(weights.size()))
{
    for (const double raw : weights) {
        const double weight = WeightedRange::clamp(raw);
        if (!runs.empty() && std::abs(weight - runs.back().weight) < 1e-9)
            ++runs.back().count;
        else
            runs.push_back({1, weight});
    }
}

std::vector<double> FrequencyClipboard::weights(int count) const
{
    if (count < 1 || sourceCount < 1)
        return {};
    const std::size_t runCount = runs.size();
    std::vector<int> given(runCount);
    std::vector<double> fraction(runCount);
    int left = count;
    for (std::size_t i = 0; i < runCount; ++i) {
        // Runs of 4 and 2 spread over 4 have quotas 2.67 and 1.33: the floors give 2 and 1, and
        // the one left over goes to the larger fraction, making 3 and 1.
        const double quota = double(count) * runs[i].count / sourceCount;
        given[i] = int(std::floor(quota));
        fraction[i] = quota - given[i];
        left -= given[i];
    }

    // Largest fraction first, list order among near-equal ones. An insertion sort keeps the
    // order well defined although "within 1e-12" is not a strict ordering.
    std::vector<std::size_t> order;
    order.reserve(runCount);
    for (std::size_t i = 0; i < runCount; ++i) {
        auto at = order.end();
        while (at != order.begin() && fraction[i] > fraction[*(at - 1)] + 1e-12)
            --at;
        order.insert(at, i);
    }
    // Rounding down loses less than one per run, so one pass hands out everything left.
    for (std::size_t i = 0; i < runCount && left > 0; ++i, --left)
        ++given[order[i]];

    std::vector<double> spread;
    spread.reserve(std::size_t(count));
    for (std::size_t i = 0; i < runCount; ++i)
        spread.insert(spread.end(), std::size_t(given[i]), runs[i].weight);
    return spread;
}

} // namespace corvane
