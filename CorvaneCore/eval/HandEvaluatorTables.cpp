#include "CorvaneCore/eval/HandEvaluatorTables.h"

#include "CorvaneCore/eval/HandEvaluator.h"

#include <algorithm>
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
std::size_t fillValues(HandEvaluatorTables& t, const PartKeys& low, const PartKeys& high, int n,
                       std::vector<HandValue>& values)
{
    std::size_t next = 0;
    for (int lowSize = 0; lowSize <= n; ++lowSize)
        for (const auto& lowPart : low.bySize[lowSize]) {
            t.lowBlock[n - 5][lowPart.key] = std::uint16_t(next);
            for (const auto& highPart : high.bySize[n - lowSize]) {
                // The lookup lands on this very slot: the layout is dense and in this order.
                assert(HandEvaluator::detail::multisetIndex(t, n,
                                                            std::uint64_t(lowPart.key) << EvalHand::LOW_SHIFT |
                                                                std::uint64_t(highPart.key) << EvalHand::HIGH_SHIFT) ==
                       next);
                // Without a flush the suit word plays no part: an empty one stands for every suit layout.
                values.push_back(pack(HandEvaluator::evaluateMasks(lowPart.countWord | highPart.countWord, 0)));
                ++next;
            }
        }
    return next;
}

// The class numbers of a table's values, given every distinct value in ascending order.
template<std::size_t N>
void fillRanks(std::array<HandRank, N>& ranks, const std::vector<HandValue>& values,
               const std::vector<HandValue>& distinct)
{
    assert(values.size() == N);
    for (std::size_t i = 0; i < N; ++i)
        ranks[i] = HandRank(1 + (std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin()));
}

} // namespace

HandEvaluatorTables::HandEvaluatorTables()
{
    const PartKeys low(EvalHand::LOW_FIRST, EvalHand::HIGH_FIRST - EvalHand::LOW_FIRST),
        high(EvalHand::HIGH_FIRST, RANK_NB - EvalHand::HIGH_FIRST);

    for (int size = 0; size <= MAX_SIZE; ++size)
        for (int i = 0; i < high.count(size); ++i)
            highRank.at(high.bySize[size][i].key) = std::uint16_t(i);

    std::vector<HandValue> values5, values6, values7, flushValues(flush.size(), 0);
    fillValues(*this, low, high, 5, values5);
    fillValues(*this, low, high, 6, values6);
    fillValues(*this, low, high, 7, values7);
    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks)
        if (const int size = std::popcount(ranks); size >= 5 && size <= MAX_SIZE)
            flushValues[ranks] = pack(HandEvaluator::evaluateMasks(ranks, ranks));

    // Every result of six or seven cards is the result of its best five, so the five-card
    // multisets and the five-card flushes hold every distinct value.
    std::vector<HandValue> distinct = values5;
    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks)
        if (std::popcount(ranks) == 5)
            distinct.push_back(flushValues[ranks]);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    assert(distinct.size() + 1 == values.size());

    values[0] = pack({HandCategory::highCard, 0});
    std::copy(distinct.begin(), distinct.end(), values.begin() + 1);
    fillRanks(ranks5, values5, distinct);
    fillRanks(ranks6, values6, distinct);
    fillRanks(ranks7, values7, distinct);
    for (std::uint32_t ranks = 0; ranks < flush.size(); ++ranks)
        if (flushValues[ranks])
            flush[ranks] = HandRank(
                1 + (std::lower_bound(distinct.begin(), distinct.end(), flushValues[ranks]) - distinct.begin()));

    for (int first = 0; first < CARD_NB; ++first)
        for (int second = 0; second < CARD_NB; ++second) {
            const Card pair[2] = {Card::fromIndex(first), Card::fromIndex(second)};
            pairKeys.at(pairIndex(pair)) = EvalHand::keyOf(pair[0]) + EvalHand::keyOf(pair[1]);
        }
}

} // namespace corvane
