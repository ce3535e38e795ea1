#pragma once

#include <array>
#include <cstdint>

namespace corvane {

// A five-rank straight as a 13-bit rank mask (deuce bit 0 ... ace bit 12) and its top value.
struct StraightEntry {
    std::uint16_t mask;
    int top;
};

// The ten straights, best first; the wheel is last with top value 5.
constexpr std::array<StraightEntry, 10> straightTable{{
    {0x1F00, 14},
    {0x0F80, 13},
    {0x07C0, 12},
    {0x03E0, 11},
    {0x01F0, 10},
    {0x00F8, 9},
    {0x007C, 8},
    {0x003E, 7},
    {0x001F, 6},
    {0x100F, 5},
}};

// The top value of the best straight in a rank mask, 0 when there is none.
constexpr int bestStraightTop(std::uint32_t rankMask)
{
    for (const auto& s : straightTable)
        if ((rankMask & s.mask) == s.mask)
            return s.top;
    return 0;
}

} // namespace corvane
