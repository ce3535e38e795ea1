#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// The stacks of chip discs the felt draws beside each bet and under the pot: how many discs a
// stack has and which colour its discs take. Amounts are whole chips (or cents) and are measured
// in big blinds, so a stack tells at a glance how big a bet is against the blinds; the pot's stack
// stays taller than every bet's. Pure functions, usable from any thread.
namespace FeltChips {

// The colour of the discs of a stack, largest first.
enum class Disc : std::uint8_t { black, green, red, white, blue };

inline constexpr std::array<Disc, 5> allDiscs{Disc::black, Disc::green, Disc::red, Disc::white, Disc::blue};

// The least size in whole big blinds a stack of the colour stands for; blue is what lies below
// half a big blind.
int threshold(Disc disc);

// The amount in whole big blinds, halves away from zero; the amount itself when the big blind is
// 0 or less.
std::int64_t bigBlinds(std::int64_t amount, std::int64_t bigBlind);

// None for an amount of 0 or less.
std::optional<Disc> discClass(std::int64_t amount, std::int64_t bigBlind);
// From 1 (up to a big blind) to 7 (64 big blinds or more); 0 for an amount of 0 or less.
int discCount(std::int64_t amount, std::int64_t bigBlind);

struct DiscCounts {
    int pot = 0;
    // One per bet, in the order of the bets.
    std::vector<int> bets;

    bool operator==(const DiscCounts&) const = default;
};

// The counts of a table: each bet's own count, the pot's raised to one above the largest bet's
// (at most 7), and every bet kept below the pot's (below 7 when the pot is empty).
DiscCounts discCounts(std::int64_t pot, const std::vector<std::int64_t>& bets, std::int64_t bigBlind);

} // namespace FeltChips

} // namespace corvane
