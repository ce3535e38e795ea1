#include "CorvaneCore/eval/HandEvaluatorTables.h"

#include "CorvaneCore/eval/HandEvaluator.h"

#include <bit>
#include <cassert>
#include <vector>

namespace corvane {

namespace {

constexpr int MAX_SIZE = EvalHand::MAX_SIZE;

// The multisets of one part (ranks first...first + rankCount - 1) with at most seven cards, by
// size: each one's key (the sum of its ranks' weights) and its count word.
struct PartKeys {
    struct Multiset {
        std::uint32_t key;
        std::uint64_t countWord;
    };

    PartKeys(int first, int rankCount) { add(first, rankCount, 0, 0, 0, 0); }

    int count(int size) const { return int(bySize[size].size()); }

    std::vector<Multiset> bySize[MAX_SIZE + 1];

private:
    void add(int first, int rankCount, int r, int size, std::uint32_t key, std::uint64_t countWord)
    {
        if (r == rankCount) {
            bySize[size].push_back({key, countWord});
            return;
        }
        for (int c = 0; c <= 4 && size + c <= MAX_SIZE; ++c) {
            std::uint64_t word = countWord;
            for (int lane = 0; lane < c; ++lane)
                word |= std::uint64_t{1} << (16 * lane + first + r);
            add(first, rankCount, r + 1, size + c, key + std::uint32_t(c) * EvalHand::RANK_WEIGHTS[r], word);
        }
    }
};

// Lays out the multisets of n cards, low part by low part, fills their values and gives their number.
template<std::size_t N>
std::size_t fillValues(HandEvaluatorTables& t, const PartKeys& low, const PartKeys& high, int n,
                       std::array<HandValue, N>& values)
{
    std::size_t next = 0;
    for (int lowSize = 0; lowSize <= n; ++lowSize)
        for (const auto& lowPart : low.bySize[lowSize]) {
            t.lowBlock[n - 5][lowPart.key] = std::uint16_t(next);
            for (const auto& highPart : high.bySize[n - lowSize]) {
                // The lookup lands on this very slot: the layout is dense and in this order.
                assert(HandEvaluator::detail::multisetIndex(
                                       t, n, std::uint64_t(lowPart.key) << EvalHand::LOW_SHIFT |
                                                 std::uint64_t(highPart.key) << EvalHand::HIGH_SHIFT) == next);
                // Without a flush the suit word plays no part: an empty one stands for every suit layout.
                values.at(next++) =
                    pack(HandEvaluator::evaluateMasks(lowPart.countWord | highPart.countWord, 0));
            }
        }
    return next;
}

} // namespace

HandEvaluatorTables::HandEvaluatorTables()
{
    const PartKeys low(EvalHand::LOW_FIRST, EvalHand::HIGH_FIRST - EvalHand::LOW_FIRST),
        high(EvalHand::HIGH_FIRST, RANK_NB - EvalHand::HIGH_FIRST);

    for (int size = 0; size <= MAX_SIZE; ++size)
        for (int i = 0; i < high.count(size); ++i)
            highRank.at(high.bySize[size][i].key) = std::uint16_t(i);

    [[maybe_unused]] const std::size_t count5 = fillValues(*this, low, high, 5, values5);
    [[maybe_unused]] const std::size_t count6 = fillValues(*this, low, high, 6, values6);
    [[maybe_unused]] const std::size_t count7 = fillValues(*this, low, high, 7, values7);
    assert(count5 == values5.size() && count6 == values6.size() && count7 == values7.size());

    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks)
        if (const int size = std::popcount(ranks); size >= 5 && size <= MAX_SIZE)
            flush[ranks] = pack(HandEvaluator::evaluateMasks(ranks, ranks));
}

} // namespace corvane
