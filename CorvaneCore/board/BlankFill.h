#pragma once

#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/base/SplitMix64.h"
#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

// Category totals on a board that holds Unknown cards (nil entries, "blanks"): the mean of
// the totals over the cards that may fill the blanks. Entries 0 to 2 are the flop, later
// ones the turn and the river. The mean is exact (every deal) when one card is Unknown or
// the work stays within exactBudget, and otherwise taken over sampleFills deals drawn from a
// generator with a fixed seed, so the same spot always shows the same totals. Pure.
//
// Given a pool, the deals (or the fills) are categorised on it; the sum is taken in the same
// blocks and order either way, so a run gives the same totals with or without a pool. A stop
// request ends the run early with a partial mean, which the caller discards.
namespace corvane {
class ThreadPool;
}

namespace corvane::BlankFill {

using WeightedCombo = std::pair<HandCombo, double>;
using Board = std::span<const std::optional<Card>>;

inline constexpr int sampleFills = 200;
// The most (deal, live combination) pairs still enumerated exactly: about 200 fills of a
// full range.
inline constexpr std::int64_t exactBudget = 265200;
// The ASCII codes of "Corvane2", the first character in the most significant byte.
inline constexpr std::uint64_t sampleSeed = [] {
    std::uint64_t seed = 0;
    for (char c : std::string_view("Corvane2"))
        seed = seed << 8 | std::uint8_t(c);
    return seed;
}();

// How an average is taken: over every one of `count` deals, or over `count` random fills.
struct Plan {
    enum class Kind : std::uint8_t { exact, sampled };

    static constexpr Plan exact(std::int64_t deals) { return {Kind::exact, deals}; }
    static constexpr Plan sampled(std::int64_t fills) { return {Kind::sampled, fills}; }

    bool operator==(const Plan&) const = default;

    Kind kind;
    std::int64_t count;
};

// The cards that may fill a blank: the deck in index order without the known board cards
// and the dead cards.
std::vector<Card> unseen(Board board, CardMask dead);

// The number of distinct ways to fill the blanks from that many unseen cards: flop blanks
// as an unordered set, later blanks in order. Nothing when the count does not fit in 64 bits.
std::optional<std::int64_t> dealCount(Board board, int unseen);

// Exact for fewer than 2 blanks, or while deals x liveCombos stays within exactBudget.
Plan plan(int blanks, std::int64_t deals, std::int64_t liveCombos);

// Calls visit with the filled board of every deal in enumeration order: the flop blanks as
// combinations of unseen in increasing position, then each later blank, in board order, with
// every card of unseen not yet used in the deal. The span is valid during the call only.
void forEachDeal(Board board, std::span<const Card> unseen, const std::function<void(std::span<const Card>)>& visit);

// A value in [0, m) for m >= 1 (the high half of the 128-bit product x * m, redrawing while
// the low half falls in the biased zone).
template<typename Generator>
std::uint64_t uniformBelow(std::uint64_t m, Generator& generator)
{
    __extension__ using UInt128 = unsigned __int128;
    UInt128 product = UInt128(generator.next()) * m;
    if (std::uint64_t(product) < m) {
        const std::uint64_t t = (0 - m) % m;
        while (std::uint64_t(product) < t)
            product = UInt128(generator.next()) * m;
    }
    return std::uint64_t(product >> 64);
}

// Fisher-Yates from the front: position i swaps with i + r, r uniform below n - i.
template<typename Generator>
void shuffle(std::span<Card> cards, Generator& generator)
{
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::uint64_t r = uniformBelow(n - i, generator);
        if (r != 0)
            std::swap(cards[i], cards[i + r]);
    }
}

namespace detail {
using Shuffler = std::function<void(std::span<Card>)>;
HandStats average(Board board, std::span<const WeightedCombo> combos, CardMask dead, const Shuffler& shuffler,
                  ThreadPool* pool, std::stop_token stop);
} // namespace detail

// The average drawing from a caller's generator (anything with std::uint64_t next()),
// advanced in place. Callers remove the combinations holding dead cards beforehand.
template<RandomGenerator Generator>
HandStats stats(Board board, std::span<const WeightedCombo> combos, CardMask dead, Generator& generator,
                ThreadPool* pool = nullptr, std::stop_token stop = {})
{
    return detail::average(
        board, combos, dead, [&generator](std::span<Card> cards) { shuffle(cards, generator); }, pool, std::move(stop));
}

// The average with a generator seeded from sampleSeed.
HandStats stats(Board board, std::span<const WeightedCombo> combos, CardMask dead, ThreadPool* pool = nullptr,
                std::stop_token stop = {});

} // namespace corvane::BlankFill
