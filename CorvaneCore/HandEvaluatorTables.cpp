#include "CorvaneCore/HandEvaluatorTables.h"

#include "CorvaneCore/HandEvaluator.h"

#include <bit>

namespace corvane {

namespace {

constexpr int digitSum(std::uint32_t key)
{
    int sum = 0;
    for (; key; key /= 5)
        sum += int(key % 5);
    return sum;
}

// The count word of the rank multiset with the given low and high keys.
constexpr std::uint64_t countWordOf(std::uint32_t lowKey, std::uint32_t highKey)
{
    std::uint64_t countWord = 0;
    for (int r = 0; r < RANK_NB; ++r) {
        std::uint32_t& key = r < EvalHand::LOW_RANK_NB ? lowKey : highKey;
        for (std::uint32_t lane = 0; lane < key % 5; ++lane)
            countWord |= std::uint64_t{1} << (16 * lane + r);
        key /= 5;
    }
    return countWord;
}

// The low keys of at most seven cards, grouped by size: those of size s are at
// keys[start[s]] ... keys[start[s + 1] - 1], in increasing order.
struct LowKeys {
    std::array<std::uint32_t, 4096> keys{};
    std::array<int, EvalHand::MAX_SIZE + 2> start{};
};

constexpr LowKeys lowKeysBySize()
{
    LowKeys low;
    for (std::uint32_t key = 0; key < EvalHand::LOW_KEY_NB; ++key)
        if (const int size = digitSum(key); size <= EvalHand::MAX_SIZE)
            ++low.start[size + 1];
    for (int s = 1; s < int(low.start.size()); ++s)
        low.start[s] += low.start[s - 1];
    auto next = low.start;
    for (std::uint32_t key = 0; key < EvalHand::LOW_KEY_NB; ++key)
        if (const int size = digitSum(key); size <= EvalHand::MAX_SIZE)
            low.keys[next[size]++] = key;
    return low;
}

// Lays out the multisets of n cards in blocks and fills their values; returns how many there are.
template<std::size_t N>
constexpr std::size_t fillValues(HandEvaluatorTables& t, const LowKeys& low, int n, std::array<HandValue, N>& values)
{
    auto& blocks = t.highBlock[n - 5];
    std::size_t next = 0;
    for (std::uint32_t highKey = 0; highKey < EvalHand::HIGH_KEY_NB; ++highKey) {
        const int highSize = digitSum(highKey);
        if (highSize > n)
            continue;
        const int lowSize = n - highSize;
        blocks[highKey] = std::uint16_t(next);
        // Without a flush the suit word plays no part, so an empty one stands for every suit layout.
        for (int i = low.start[lowSize]; i < low.start[lowSize + 1]; ++i, ++next)
            values.at(next) = pack(HandEvaluator::evaluateMasks(countWordOf(low.keys[i], highKey), 0));
    }
    return next;
}

constexpr void fill(HandEvaluatorTables& t)
{
    const LowKeys low = lowKeysBySize();
    for (int size = 0; size <= EvalHand::MAX_SIZE; ++size)
        for (int i = low.start[size]; i < low.start[size + 1]; ++i)
            t.lowRank[low.keys[i]] = std::uint16_t(i - low.start[size]);

    // The layout must cover exactly the known numbers of rank multisets.
    if (fillValues(t, low, 5, t.values5) != t.values5.size() || fillValues(t, low, 6, t.values6) != t.values6.size() ||
        fillValues(t, low, 7, t.values7) != t.values7.size())
        throw "rank multisets miscounted";

    for (std::uint32_t ranks = 0; ranks < t.flush.size(); ++ranks)
        if (const int size = std::popcount(ranks); size >= 5 && size <= EvalHand::MAX_SIZE)
            t.flush[ranks] = pack(HandEvaluator::evaluateMasks(ranks, ranks));
}

} // namespace

HandEvaluatorTables::HandEvaluatorTables()
{
    fill(*this);
}

} // namespace corvane
