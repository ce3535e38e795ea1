// Evaluates every seven-card hand with the fast path, the batch and the mask algorithm, counts the
// disagreements and the hands per category, and compares the counts with the published ones.
// Usage: CheckAllSevenCardHands [threads]

#include "CorvaneCore/eval/HandEvaluator.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace corvane;

namespace {

// Enumerates the seven-card hands as increasing card indices and values each in three ways, with
// the mask algorithm as the reference for the other two. main hands out the pairs of lowest cards
// to threads, and checkFrom walks the hands above a pair, building them card by card through Level
// and queueing them in a Batch. Each thread counts into its own Tally, and main adds these up
// after the join. The process succeeds only when nothing disagrees and the totals match the known
// counts, which test the reference itself.
constexpr std::int64_t SEVEN_CARD_HAND_NB = 133784560;

// The published numbers of seven-card hands per category, high card first.
constexpr std::array<std::int64_t, HAND_CATEGORY_NB> KNOWN_COUNTS = {23294460, 58627800, 31433400, 6461620, 6180020,
                                                                     4047644,  3473184,  224848,   37260,   4324};

struct Tally {
    std::array<std::int64_t, HAND_CATEGORY_NB> categories{};
    std::int64_t mismatches = 0;
    // Counted once per batch width, so a single hand can add more than one.
    std::int64_t batchMismatches = 0;
    std::int64_t hands = 0;
};

// Hands waiting for the batch, with the mask algorithm's values.
struct Batch {
    // Also the length of ranks, so hands must never grow past it; add empties the batch as soon as
    // it is full.
    static constexpr std::size_t SIZE = 4096;
    std::vector<std::array<Card, 7>> hands;
    // expected[i] belongs to hands[i]; the two are filled and cleared together.
    std::vector<HandValue> expected;
    std::array<HandRank, SIZE> ranks{};

    void add(const std::array<Card, 7>& hand, HandValue value, Tally& tally)
    {
        hands.push_back(hand);
        expected.push_back(value);
        if (hands.size() == SIZE)
            check(tally);
    }

    // At every width the processor runs.
    void check(Tally& tally)
    {
        using HandEvaluator::detail::BatchWidth;
        for (const BatchWidth width : {BatchWidth::one, BatchWidth::four, BatchWidth::eight}) {
            // A width beyond the processor's widest is skipped, not counted as a mismatch.
            if (int(width) > int(HandEvaluator::detail::widestBatch()))
                continue;
            HandEvaluator::detail::rank7Batch(HandEvaluator::tables(), hands, ranks.data(), width);
            // Ranks are turned into hand values first, since expected holds values.
            for (std::size_t i = 0; i < hands.size(); ++i)
                tally.batchMismatches += HandEvaluator::valueOf(ranks[i]) != expected[i];
        }
        // Clearing keeps the vectors' capacity, so later batches fill without allocating again.
        hands.clear();
        expected.clear();
    }
};

// One hand level deeper: the fast hand and the two mask words with one more card.
struct Level {
    EvalHand hand;
    std::uint64_t countWord = 0, suitWord = 0;

    // Returns a copy and leaves this level as it was, so a loop can try the next card on the same
    // prefix. The card goes into both forms, which must always describe the same hand.
    Level plus(int index) const
    {
        Level next = *this;
        next.hand += Card::fromIndex(index);
        HandEvaluator::addCard(next.countWord, next.suitWord, Card::fromIndex(index));
        return next;
    }
};

// Every hand whose two lowest cards are first < second.
void checkFrom(int first, int second, Tally& tally)
{
    const Level l2 = Level{}.plus(first).plus(second);
    Batch batch;
    // Each card starts above the one before it, so a set of seven cards comes up in one order
    // only. When second is above 46, fewer than five cards remain and no hand is counted.
    for (int c = second + 1; c < CARD_NB; ++c) {
        const Level l3 = l2.plus(c);
        for (int d = c + 1; d < CARD_NB; ++d) {
            const Level l4 = l3.plus(d);
            for (int e = d + 1; e < CARD_NB; ++e) {
                const Level l5 = l4.plus(e);
                for (int f = e + 1; f < CARD_NB; ++f) {
                    const Level l6 = l5.plus(f);
                    for (int g = f + 1; g < CARD_NB; ++g) {
                        const Level l7 = l6.plus(g);
                        const HandValue fast = HandEvaluator::value7(l7.hand);
                        const HandResult reference = HandEvaluator::evaluateMasks(l7.countWord, l7.suitWord);
                        tally.mismatches += fast != pack(reference);
                        batch.add({Card::fromIndex(first), Card::fromIndex(second), Card::fromIndex(c),
                                   Card::fromIndex(d), Card::fromIndex(e), Card::fromIndex(f), Card::fromIndex(g)},
                                  pack(reference), tally);
                        // Raw category values start at 1 and the array at 0.
                        ++tally.categories[rawValue(reference.category) - 1];
                        ++tally.hands;
                    }
                }
            }
        }
    }
    // Checks the hands left over from the last full batch, which would otherwise go uncompared.
    batch.check(tally);
}

} // namespace

int main(int argc, char** argv)
{
    // An argument below 1 or not a number gives one thread. The default is half the hardware
    // threads, and the outer max covers a reported count of 0 or 1.
    const unsigned threadCount =
        argc > 1 ? unsigned(std::max(1, std::atoi(argv[1]))) : std::max(1u, std::thread::hardware_concurrency() / 2);
    const auto start = std::chrono::steady_clock::now();

    std::vector<std::pair<int, int>> work;
    for (int first = 0; first < CARD_NB; ++first)
        for (int second = first + 1; second < CARD_NB; ++second)
            work.emplace_back(first, second);
    // Pairs are taken from a shared counter because their sizes differ widely: (0, 1) leads
    // 2,118,760 hands, (0, 46) just one. A fixed split would leave threads idle.
    std::atomic<std::size_t> next{0};
    // Sized before the threads start, so their references stay valid, and each thread writes only
    // its own element without a lock.
    std::vector<Tally> tallies(threadCount);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            // fetch_add gives each index to one thread; a thread ends at its first index past the
            // list.
            for (std::size_t i; (i = next.fetch_add(1)) < work.size();)
                checkFrom(work[i].first, work[i].second, tallies[t]);
        });
    for (auto& thread : threads)
        thread.join();

    Tally total;
    for (const Tally& t : tallies) {
        total.mismatches += t.mismatches;
        total.batchMismatches += t.batchMismatches;
        total.hands += t.hands;
        for (int c = 0; c < HAND_CATEGORY_NB; ++c)
            total.categories[c] += t.categories[c];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    fmt::print("hands: {} (expected {})\n", total.hands, SEVEN_CARD_HAND_NB);
    fmt::print("mismatches between the fast path and the mask algorithm: {}\n", total.mismatches);
    fmt::print("mismatches between the batch (at every width up to {} abreast) and the mask algorithm: {}\n",
               int(HandEvaluator::detail::widestBatch()), total.batchMismatches);
    bool countsAgree = total.hands == SEVEN_CARD_HAND_NB;
    // Runs downwards to print the strongest category first; c + 1 undoes the shift made when
    // counting.
    for (int c = HAND_CATEGORY_NB - 1; c >= 0; --c) {
        const HandCategory category = *handCategoryFromRaw(c + 1);
        const bool agrees = total.categories[c] == KNOWN_COUNTS[c];
        // Keeps an earlier disagreement while the remaining rows still print.
        countsAgree = countsAgree && agrees;
        fmt::print("{:<16} {:>10}  {}\n", description(category), total.categories[c],
                   agrees ? "as published" : fmt::format("published {}", KNOWN_COUNTS[c]));
    }
    fmt::print("{} threads, {:.1f} s\n", threadCount, seconds);
    return total.mismatches == 0 && total.batchMismatches == 0 && countsAgree ? EXIT_SUCCESS : EXIT_FAILURE;
}
