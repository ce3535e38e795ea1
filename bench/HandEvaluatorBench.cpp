/*
 * Times seven-card hand evaluation by several routes on random cards from a fixed seed, and the
 * building of the lookup tables. The batch, one-call and mask benchmarks share one set of hands,
 * built on first use, so their items per second compare directly. The two incremental ones take 64
 * boards with the holdings each leaves open, and count those evaluations themselves. Setup stays
 * ahead of the timed loops, and each evaluation loop hands its sum to DoNotOptimize so the
 * compiler cannot drop the work.
 */
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <span>
#include <vector>

using namespace corvane;

namespace {

// 1,048,576, which makes 1,024 full runs of 1,024 hands in the batch benchmark.
constexpr int RANDOM_HAND_NB = 1 << 20;

// Random distinct cards from a fixed seed, so every run measures the same hands.
std::vector<std::array<Card, 7>> randomHands(int count)
{
    // The standard fixes this engine's output, and the draw below uses plain modulo rather than a
    // library distribution, whose results may differ between implementations.
    std::mt19937_64 random(7);
    std::array<Card, CARD_NB> deck = Deck::all;
    std::vector<std::array<Card, 7>> hands;
    hands.reserve(count);
    for (int h = 0; h < count; ++h) {
        // A partial shuffle: step i swaps in a card from positions i to CARD_NB - 1, so the first
        // seven are distinct. The deck is not reset between hands; it stays a permutation, so the
        // next hand can start from it.
        for (int i = 0; i < 7; ++i)
            std::swap(deck[i], deck[i + random() % (CARD_NB - i)]);
        hands.push_back({deck[0], deck[1], deck[2], deck[3], deck[4], deck[5], deck[6]});
    }
    return hands;
}

const std::vector<std::array<Card, 7>>& sharedHands()
{
    static const auto hands = randomHands(RANDOM_HAND_NB);
    return hands;
}

// Every hand evaluated and its class number read, in runs through the batch, which keeps many
// hands' table reads in flight.
void randomOrderSevenCardEvaluation(benchmark::State& state)
{
    const auto& hands = sharedHands();
    const HandEvaluatorTables& tables = HandEvaluator::tables();
    constexpr std::size_t RUN = 1024;
    std::array<HandRank, RUN> ranks;
    for (auto _ : state) {
        HandValue sum = 0;
        for (std::size_t i = 0; i < hands.size(); i += RUN) {
            // The minimum shortens the last run when the count is not a multiple of RUN. Only
            // run.size() ranks are read back, so leftovers of an earlier run never enter the sum.
            const auto run = std::span(hands).subspan(i, std::min(RUN, hands.size() - i));
            HandEvaluator::rank7(tables, run, ranks);
            for (std::size_t j = 0; j < run.size(); ++j)
                sum += ranks[j];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hands.size()));
}
BENCHMARK(randomOrderSevenCardEvaluation);

// The same hands, one call each.
void randomOrderSevenCardEvaluationOneByOne(benchmark::State& state)
{
    const auto& hands = sharedHands();
    // Touches the tables first, so that any cost of their first use falls outside the loop.
    benchmark::DoNotOptimize(&HandEvaluator::tables());
    for (auto _ : state) {
        HandValue sum = 0;
        for (const auto& h : hands)
            sum += HandEvaluator::rank7(h.data());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hands.size()));
}
BENCHMARK(randomOrderSevenCardEvaluationOneByOne);

// Both accumulator words start at zero for each hand, addCard folds in its seven cards, and
// evaluateMasks works from the two words, so the folding is timed too.
void evaluateMasksRandomOrder(benchmark::State& state)
{
    const auto& hands = sharedHands();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& h : hands) {
            std::uint64_t countWord = 0, suitWord = 0;
            for (Card c : h)
                HandEvaluator::addCard(countWord, suitWord, c);
            sum += HandEvaluator::evaluateMasks(countWord, suitWord).tiebreaker;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hands.size()));
}
BENCHMARK(evaluateMasksRandomOrder);

// As exact equity runs: one board folded once, then every live holding's two cards added.
struct BoardWithHoldings {
    std::array<Card, 5> board;
    std::vector<std::array<Card, 2>> holdings;
};

std::vector<BoardWithHoldings> boardsWithHoldings(int count)
{
    std::vector<BoardWithHoldings> result;
    for (const auto& h : randomHands(count)) {
        BoardWithHoldings b{{h[0], h[1], h[2], h[3], h[4]}, {}};
        CardMask dead = 0;
        for (Card c : b.board)
            dead |= c.mask();
        // Keeping c2 below c1 visits each unordered pair once. With 52 cards, 47 are live, which
        // gives 47 x 46 / 2 = 1,081 holdings per board.
        for (int c1 = 0; c1 < CARD_NB; ++c1)
            for (int c2 = 0; c2 < c1; ++c2)
                if (!(dead & (Card::fromIndex(c1).mask() | Card::fromIndex(c2).mask())))
                    b.holdings.push_back({Card::fromIndex(c1), Card::fromIndex(c2)});
        result.push_back(std::move(b));
    }
    return result;
}

void value7Incremental(benchmark::State& state)
{
    const auto boards = boardsWithHoldings(64);
    benchmark::DoNotOptimize(&HandEvaluator::tables());
    std::int64_t evaluations = 0;
    for (auto _ : state) {
        HandValue sum = 0;
        for (const auto& b : boards) {
            // Folded once per board. The sum board + c1 + c2 leaves it unchanged, so each holding
            // costs two additions and one evaluation.
            const EvalHand board = EvalHand::of(b.board[0]) + b.board[1] + b.board[2] + b.board[3] + b.board[4];
            for (const auto& [c1, c2] : b.holdings)
                sum += HandEvaluator::value7(board + c1 + c2);
            evaluations += std::int64_t(b.holdings.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(evaluations);
}
BENCHMARK(value7Incremental);

// The same, with each holding's two cards folded once into a hand of their own, as exact equity
// does for the fixed holdings of a range over many boards.
void value7IncrementalFoldedHoldings(benchmark::State& state)
{
    const auto boards = boardsWithHoldings(64);
    // holdings[i] belongs to boards[i]. The folding happens here, untimed, so the loop adds one
    // ready hand per holding instead of two cards.
    std::vector<std::vector<EvalHand>> holdings;
    for (const auto& b : boards) {
        holdings.emplace_back();
        for (const auto& [c1, c2] : b.holdings)
            holdings.back().push_back(EvalHand::of(c1) + c2);
    }
    benchmark::DoNotOptimize(&HandEvaluator::tables());
    std::int64_t evaluations = 0;
    for (auto _ : state) {
        HandValue sum = 0;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            const auto& cards = boards[i].board;
            const EvalHand board = EvalHand::of(cards[0]) + cards[1] + cards[2] + cards[3] + cards[4];
            for (const EvalHand& holding : holdings[i])
                sum += HandEvaluator::value7(board + holding);
            evaluations += std::int64_t(holdings[i].size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(evaluations);
}
BENCHMARK(value7IncrementalFoldedHoldings);

void tableBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh heap object on each pass, so freeing it is timed along with the build.
        auto tables = std::make_unique<HandEvaluatorTables>();
        benchmark::DoNotOptimize(tables->ranks7.data());
    }
    state.counters["bytes"] = double(sizeof(HandEvaluatorTables));
    state.SetLabel("one build of every table");
}
BENCHMARK(tableBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
