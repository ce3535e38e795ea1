#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

// Process-wide counts of Home's work, kept only while CORVANE_PERF_HOME is set (read once).
namespace HomePerf {

// pageNanoseconds: the time the Home page spent computing its content and building its entries.
enum class Counter {
    runs,
    snapshotBuilds,
    spotsGrouped,
    ratioReads,
    autoTagLists,
    pageNanoseconds,
    entryBuilds,
    castLookups,
};

bool enabled();
void count(Counter counter, std::size_t amount = 1);
std::uint64_t value(Counter counter);
// For tests that read a fresh count.
void reset();
// For tests: as if the variable were read as set or unset.
void setEnabledForTesting(bool on);

} // namespace HomePerf

} // namespace corvane
