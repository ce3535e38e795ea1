#include "CorvaneCore/ranges/WeightedRange.h"

#include "CorvaneCore/ranges/ClassCombos.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <algorithm>

namespace corvane {

WeightedRange::WeightedRange(const std::unordered_map<HandCombo, double>& weights)
{
    for (const auto& [combo, weight] : weights)
        set(combo, weight);
}

WeightedRange::WeightedRange(const HandRange& handRange)
{
    for (int cell = 0; cell < CLASS_NB; ++cell) {
        const double weight = handRange.cell(cell / GRID_SIZE, cell % GRID_SIZE).weight;
        if (!(weight > 0))
            continue;
        for (const std::uint16_t combo : classCombos(cell))
            setAt(combo, weight);
    }
}

std::vector<HandCombo> WeightedRange::combos() const
{
    std::vector<HandCombo> result;
    result.reserve(mSize);
    forEach([&](const HandCombo& combo, double) { result.push_back(combo); });
    return result;
}

HandRange WeightedRange::toHandRange() const
{
    HandRange grid;
    for (int cell = 0; cell < CLASS_NB; ++cell) {
        const ClassCombos& combos = classCombos(cell);
        double sum = 0;
        for (const std::uint16_t combo : combos)
            sum += mWeights[combo];
        const double mean = sum / combos.size;
        if (mean > 0)
            grid.setWeight(std::min(mean, 1.0), cell / GRID_SIZE, cell % GRID_SIZE);
    }
    return grid;
}

bool WeightedRange::isValid() const
{
    int size = 0;
    for (const double weight : mWeights) {
        if (!(weight >= 0 && weight <= 1))
            return false;
        size += weight > 0;
    }
    return size == mSize;
}

} // namespace corvane
