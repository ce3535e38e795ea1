#include "CorvaneCore/HandEvaluatorTables.h"

#include "CorvaneCore/HandEvaluator.h"

#include <bit>
#include <cassert>
#include <vector>

namespace corvane {

namespace {

constexpr int MAX_SIZE = EvalHand::MAX_SIZE;

constexpr int digitSum(std::uint32_t key)
{
    int sum = 0;
    for (; key; key /= 5)
        sum += int(key % 5);
    return sum;
}

// The keys of one part with at most seven cards, by size, each size in increasing order.
struct PartKeys {
    explicit PartKeys(std::uint32_t keyCount)
    {
        for (std::uint32_t key = 0; key < keyCount; ++key)
            if (const int size = digitSum(key); size <= MAX_SIZE)
                bySize[size].push_back(key);
    }

    int count(int size) const { return int(bySize[size].size()); }

    std::vector<std::uint32_t> bySize[MAX_SIZE + 1];
};

// Adds the counts of a part's key, whose first rank is at `first`, to a count word.
void addCounts(std::uint64_t& countWord, std::uint32_t key, int first)
{
    for (int r = first; key; ++r, key /= 5)
        for (std::uint32_t lane = 0; lane < key % 5; ++lane)
            countWord |= std::uint64_t{1} << (16 * lane + r);
}

// Lays out the multisets of n cards, low part by low part, fills their values and gives their number.
template<std::size_t N>
std::size_t fillValues(HandEvaluatorTables& t, const PartKeys& low, const PartKeys& high, int n,
                       std::array<HandValue, N>& values)
{
    std::size_t next = 0;
    for (int lowSize = 0; lowSize <= n; ++lowSize)
        for (std::uint32_t lowKey : low.bySize[lowSize]) {
            t.lowBlock[n - 5][lowKey] = std::uint16_t(next);
            for (std::uint32_t highKey : high.bySize[n - lowSize]) {
                std::uint64_t countWord = 0;
                addCounts(countWord, lowKey, EvalHand::LOW_FIRST);
                addCounts(countWord, highKey, EvalHand::HIGH_FIRST);
                // The lookup lands on this very slot: the layout is dense and in this order.
                assert(HandEvaluator::detail::multisetIndex(
                                       t, n, std::uint64_t(lowKey) << EvalHand::LOW_SHIFT |
                                                 std::uint64_t(highKey) << EvalHand::HIGH_SHIFT) == next);
                // Without a flush the suit word plays no part: an empty one stands for every suit layout.
                values.at(next++) = pack(HandEvaluator::evaluateMasks(countWord, 0));
            }
        }
    return next;
}

} // namespace

HandEvaluatorTables::HandEvaluatorTables()
{
    const PartKeys low(EvalHand::LOW_KEY_NB), high(EvalHand::HIGH_KEY_NB);

    for (int size = 0; size <= MAX_SIZE; ++size)
        for (int i = 0; i < high.count(size); ++i)
            highRank[high.bySize[size][i]] = std::uint16_t(i);

    [[maybe_unused]] const std::size_t count5 = fillValues(*this, low, high, 5, values5);
    [[maybe_unused]] const std::size_t count6 = fillValues(*this, low, high, 6, values6);
    [[maybe_unused]] const std::size_t count7 = fillValues(*this, low, high, 7, values7);
    assert(count5 == values5.size() && count6 == values6.size() && count7 == values7.size());

    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks)
        if (const int size = std::popcount(ranks); size >= 5 && size <= MAX_SIZE)
            flush[ranks] = pack(HandEvaluator::evaluateMasks(ranks, ranks));
}

} // namespace corvane
