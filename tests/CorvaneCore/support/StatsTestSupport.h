#pragma once

#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace corvane::test {

// A grid with the given class labels at the given weights.
inline HandRange gridOf(std::initializer_list<std::pair<const char*, double>> cells)
{
    HandRange range;
    for (const auto& [label, weight] : cells) {
        const RangeCell cell = cellLabelled(label);
        range.setWeight(weight, cell.row, cell.col);
    }
    return range;
}

// Every field of two records equal, each field named on failure.
inline void expectSameStats(const HandStats& a, const HandStats& b)
{
    for (const auto& f : handStatsFields) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(a.*f.member, b.*f.member);
    }
}

} // namespace corvane::test
