#pragma once

#include <cstdint>

namespace corvane {

// SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number generators",
// OOPSLA 2014): one state word, so a fixed seed replays the same values cheaply.
class SplitMix64 {
public:
    explicit constexpr SplitMix64(std::uint64_t state) : mState(state) {}

    constexpr std::uint64_t next()
    {
        mState += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = mState;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    constexpr std::uint64_t state() const { return mState; }

private:
    std::uint64_t mState;
};

} // namespace corvane
