#pragma once

#include <cstdint>
#include <vector>

namespace corvane::test {

// Replays a fixed list of 64-bit values, then repeats it, counting the values taken.
struct CyclingGenerator {
    std::vector<std::uint64_t> values;
    std::size_t taken = 0;

    std::uint64_t next() { return values[taken++ % values.size()]; }
};

} // namespace corvane::test
