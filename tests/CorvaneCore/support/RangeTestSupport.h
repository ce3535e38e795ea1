#pragma once

#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/ranges/RangeCell.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace corvane::test {

// The grid cell whose label is the given one ("AKs", "QQ", "72o").
inline RangeCell cellLabelled(const std::string& label)
{
    for (int i = 0; i < CLASS_NB; ++i) {
        const RangeCell cell{i / GRID_SIZE, i % GRID_SIZE, 0.0};
        if (cell.label() == label)
            return cell;
    }
    ADD_FAILURE() << "no class " << label;
    return {};
}

// A range from class labels and combination texts with weights, applied in order.
inline WeightedRange rangeOf(std::initializer_list<std::pair<std::string, double>> entries)
{
    WeightedRange range;
    for (const auto& [name, weight] : entries) {
        if (name.size() == 4)
            range.set(combo(name), weight);
        else
            for (const HandCombo& c : cellLabelled(name).allCombos())
                range.set(c, weight);
    }
    return range;
}

// Every combination whose weights differ, for readable failures.
inline std::string differences(const WeightedRange& a, const WeightedRange& b)
{
    std::string text;
    for (int i = 0; i < COMBO_NB; ++i)
        if (a.weightAt(i) != b.weightAt(i))
            text += HandCombo::fromIndex(i).description() + " " + std::to_string(a.weightAt(i)) + " vs " +
                    std::to_string(b.weightAt(i)) + "; ";
    return text;
}

} // namespace corvane::test
