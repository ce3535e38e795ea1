#include "CorvaneCore/HandEvaluatorTables.h"

#include "CorvaneCore/HandEvaluator.h"

#include <bit>
#include <cassert>
#include <vector>

namespace corvane {

namespace {

constexpr int digitSum(std::uint32_t key)
{
    int sum = 0;
    for (; key; key /= 5)
        sum += int(key % 5);
    return sum;
}

// Adds `count` cards of the rank with bit `rankBit` to a count word.
constexpr void addRank(std::uint64_t& countWord, int rankBit, int count)
{
    for (int lane = 0; lane < count; ++lane)
        countWord |= std::uint64_t{1} << (16 * lane + rankBit);
}

// The count word of the rank multiset with the given low and high keys.
constexpr std::uint64_t countWordOf(std::uint32_t lowKey, std::uint32_t highKey)
{
    std::uint64_t countWord = 0;
    for (int r = 0; r < EvalHand::LOW_RANK_NB; ++r, lowKey /= 5)
        addRank(countWord, r, int(lowKey % 5));
    for (int r = EvalHand::LOW_RANK_NB; r < RANK_NB; ++r, highKey /= 5)
        addRank(countWord, r, int(highKey % 5));
    return countWord;
}

// Lays out the multisets of n cards and fills their values; returns how many there are.
template<std::size_t N>
int fillValues(HandEvaluatorTables& t, int n,
               const std::vector<std::uint32_t> (&lowKeysBySize)[EvalHand::MAX_SIZE + 1],
               std::array<HandValue, N>& values)
{
    auto& blocks = t.highBlock[n - 5];
    int next = 0;
    for (std::uint32_t highKey = 0; highKey < EvalHand::HIGH_KEY_NB; ++highKey) {
        const int highSize = digitSum(highKey);
        if (highSize > n)
            continue;
        assert(next + lowKeysBySize[n - highSize].size() <= N);
        blocks[highKey] = std::uint16_t(next);
        // Without a flush the suit word plays no part, so an empty one stands for every suit layout.
        for (std::uint32_t lowKey : lowKeysBySize[n - highSize])
            values[next + t.lowRank[lowKey]] = pack(HandEvaluator::evaluateMasks(countWordOf(lowKey, highKey), 0));
        next += int(lowKeysBySize[n - highSize].size());
    }
    return next;
}

} // namespace

HandEvaluatorTables::HandEvaluatorTables()
{
    std::vector<std::uint32_t> lowKeysBySize[EvalHand::MAX_SIZE + 1];
    for (std::uint32_t lowKey = 0; lowKey < EvalHand::LOW_KEY_NB; ++lowKey) {
        const int size = digitSum(lowKey);
        if (size > EvalHand::MAX_SIZE)
            continue;
        lowRank[lowKey] = std::uint16_t(lowKeysBySize[size].size());
        lowKeysBySize[size].push_back(lowKey);
    }

    [[maybe_unused]] const int count5 = fillValues(*this, 5, lowKeysBySize, values5);
    [[maybe_unused]] const int count6 = fillValues(*this, 6, lowKeysBySize, values6);
    [[maybe_unused]] const int count7 = fillValues(*this, 7, lowKeysBySize, values7);
    assert(count5 == MULTISET5_NB && count6 == MULTISET6_NB && count7 == MULTISET7_NB);

    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks) {
        const int size = std::popcount(ranks);
        if (size >= 5 && size <= EvalHand::MAX_SIZE)
            flush[ranks] = pack(HandEvaluator::evaluateMasks(ranks, ranks));
    }
}

} // namespace corvane
