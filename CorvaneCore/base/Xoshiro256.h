#pragma once

#include <bit>
#include <cstdint>
#include <random>

namespace corvane {

// xoshiro256** (Blackman and Vigna, "Scrambled linear pseudorandom number generators"): fast,
// and a fixed seed replays the same values.
class Xoshiro256 {
public:
    explicit constexpr Xoshiro256(std::uint64_t seed)
    {
        // SplitMix64 spreads one seed over the four state words, never all zero.
        for (auto& word : mState) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    // A generator seeded from the system's entropy source, different on every call.
    static Xoshiro256 fromSystem()
    {
        std::random_device device;
        const std::uint64_t seed = (std::uint64_t(device()) << 32) ^ device();
        return Xoshiro256(seed);
    }

    constexpr std::uint64_t next()
    {
        const std::uint64_t result = std::rotl(mState[1] * 5, 7) * 9;
        const std::uint64_t t = mState[1] << 17;
        mState[2] ^= mState[0];
        mState[3] ^= mState[1];
        mState[1] ^= mState[2];
        mState[0] ^= mState[3];
        mState[2] ^= t;
        mState[3] = std::rotl(mState[3], 45);
        return result;
    }

private:
    std::uint64_t mState[4]{};
};

} // namespace corvane
