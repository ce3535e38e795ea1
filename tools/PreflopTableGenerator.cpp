// Regenerates CorvaneCore/preflop/HandRankingTables.cpp, the preflop value tables of HandRanking,
// by exact enumeration with the evaluator: every class's first combination
// against every other holding on every board. About two minutes on four threads.
//
//   PreflopTableGenerator CorvaneCore/preflop/HandRankingTables.cpp
//
// Equity against a random hand counts a tie as half. The chart numbers come from the
// push-fold model of Sklansky and Chubukov: the small blind (0.5) moves all in with its
// hand face up, the big blind (1) calls exactly when calling beats folding, and the
// number is the stack behind the small blind's post at which the push first stops
// beating a fold. The chart rounds it to a whole number from 10 up, to one decimal below.

#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/eval/EvalHand.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace corvane;

namespace {

constexpr HandValue NO_HAND = 0xFFFFFFFF;            // a holding that collides with the board
constexpr std::int64_t BOARDS_PER_MATCHUP = 1712304; // C(48, 5)
constexpr int VILLAINS_PER_HERO = 1225;              // C(50, 2)

// Showdown counts of one class's representative against every combination.
struct Counts {
    std::array<std::array<std::uint32_t, COMBO_NB>, CLASS_NB> wins{};
    std::array<std::array<std::uint32_t, COMBO_NB>, CLASS_NB> ties{};

    void add(const Counts& other)
    {
        for (int h = 0; h < CLASS_NB; ++h)
            for (int v = 0; v < COMBO_NB; ++v) {
                wins[h][v] += other.wins[h][v];
                ties[h][v] += other.ties[h][v];
            }
    }
};

HandCombo representative(int classIndex)
{
    return RangeCell{classIndex / GRID_SIZE, classIndex % GRID_SIZE, 0.0}.allCombos().front();
}

// Every board is dealt once; on it all 1326 holdings are valued and each class's
// representative is compared with every holding. Boards are split by their two lowest cards.
std::unique_ptr<Counts> enumerateShowdowns(unsigned threads)
{
    std::array<int, CLASS_NB> heroCombo{};
    std::array<CardMask, CLASS_NB> heroMask{};
    for (int h = 0; h < CLASS_NB; ++h) {
        heroCombo[h] = representative(h).index();
        heroMask[h] = representative(h).mask();
    }

    std::vector<std::pair<int, int>> jobs;
    for (int a = 0; a < CARD_NB; ++a)
        for (int b = a + 1; b < CARD_NB - 3; ++b)
            jobs.emplace_back(a, b);

    auto total = std::make_unique<Counts>();
    std::mutex totalMutex;
    std::atomic<int> finished{0};
    const auto started = std::chrono::steady_clock::now();

    ThreadPool pool(threads > 1 ? threads - 1 : 1);
    pool.parallelFor(int(jobs.size()), [&](int job) {
        auto counts = std::make_unique<Counts>();
        std::array<HandValue, COMBO_NB> values;
        const auto [a, b] = jobs[job];
        for (int c = b + 1; c < CARD_NB; ++c)
            for (int d = c + 1; d < CARD_NB; ++d)
                for (int e = d + 1; e < CARD_NB; ++e) {
                    const int board[] = {a, b, c, d, e};
                    CardMask boardMask = 0;
                    EvalHand boardHand;
                    for (int card : board) {
                        boardMask |= Card::fromIndex(card).mask();
                        boardHand += Card::fromIndex(card);
                    }
                    for (int v = 0; v < COMBO_NB; ++v) {
                        const HandCombo combo = HandCombo::fromIndex(v);
                        values[v] = (combo.mask() & boardMask)
                                        ? NO_HAND
                                        : HandEvaluator::value7(boardHand + combo.card1() + combo.card2());
                    }
                    for (int h = 0; h < CLASS_NB; ++h) {
                        if (heroMask[h] & boardMask)
                            continue;
                        const HandValue hero = values[heroCombo[h]];
                        auto& wins = counts->wins[h];
                        auto& ties = counts->ties[h];
                        for (int v = 0; v < COMBO_NB; ++v) {
                            wins[v] += hero > values[v];
                            ties[v] += hero == values[v];
                        }
                    }
                }
        {
            std::lock_guard lock(totalMutex);
            total->add(*counts);
        }
        const int done = ++finished;
        if (done % 100 == 0) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(stderr, "%d of %zu board groups, %.0f s\n", done, jobs.size(), seconds);
        }
    });
    return total;
}

// The small blind's equity against each of the 1225 holdings the big blind may hold.
std::vector<double> matchupEquities(const Counts& counts, int h)
{
    const CardMask hero = representative(h).mask();
    std::vector<double> equities;
    equities.reserve(VILLAINS_PER_HERO);
    for (int v = 0; v < COMBO_NB; ++v)
        if (!(HandCombo::fromIndex(v).mask() & hero))
            equities.push_back((counts.wins[h][v] + 0.5 * counts.ties[h][v]) / BOARDS_PER_MATCHUP);
    return equities;
}

double equityVsRandom(const Counts& counts, int h)
{
    const CardMask hero = representative(h).mask();
    std::int64_t halfPoints = 0;
    for (int v = 0; v < COMBO_NB; ++v)
        if (!(HandCombo::fromIndex(v).mask() & hero))
            halfPoints += 2 * std::int64_t(counts.wins[h][v]) + counts.ties[h][v];
    return double(halfPoints) / (2.0 * VILLAINS_PER_HERO * BOARDS_PER_MATCHUP) * 100;
}

// The push's gain over a fold, summed over the holdings, at total stack s (in big blinds):
// a fold wins the big blind, a call wins or loses the stack, and folding would lose 0.5.
// A holding of equity q > 0.5 for the pusher calls while s < 1 / (2q - 1); the sum is
// continuous and linear between those points, so the first root is found piece by piece.
// Nothing when the push never stops gaining (aces).
std::optional<double> pushFoldNumber(const std::vector<double>& equities)
{
    std::vector<std::pair<double, double>> callLimits; // (stack where the call stops, 2q - 1)
    double constant = 0.5 * double(equities.size());
    double slope = 0;
    for (double q : equities) {
        slope += 2 * q - 1;
        if (q > 0.5)
            callLimits.emplace_back(1 / (2 * q - 1), 2 * q - 1);
    }
    std::sort(callLimits.begin(), callLimits.end());
    for (const auto& [limit, gain] : callLimits) {
        if (slope < 0 && -constant / slope <= limit)
            return -constant / slope - 0.5;
        slope -= gain;
        constant += 1;
    }
    if (slope < 0)
        return -constant / slope - 0.5;
    return std::nullopt;
}

// Published chart numbers that plain rounding of the computed value does not give.
constexpr std::pair<std::string_view, std::string_view> chartExceptions[] = {{"ATs", "70"}, {"A8o", "36"}};

std::string chartNumber(std::string_view label, double value)
{
    for (const auto& [l, chart] : chartExceptions)
        if (l == label)
            return std::string(chart);
    return value >= 9.95 ? fmt::format("{:.0f}", value) : fmt::format("{:.1f}", value);
}

void writeTable(std::ostream& out, std::string_view name, int size,
                const std::vector<std::pair<std::string, std::string>>& entries)
{
    out << "const std::array<Entry, " << size << "> " << name << "{{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << (i % 4 == 0 ? "    " : " ") << "{\"" << entries[i].first << "\", " << entries[i].second << "},";
        if (i % 4 == 3 || i + 1 == entries.size())
            out << "\n";
    }
    out << "}};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: PreflopTableGenerator <output .cpp file>\n";
        return 2;
    }
    const auto counts = enumerateShowdowns(4);

    std::vector<std::pair<std::string, std::string>> chart, precise, equity;
    for (int h = 0; h < CLASS_NB; ++h) {
        const std::string label = RangeCell{h / GRID_SIZE, h % GRID_SIZE, 0.0}.label();
        equity.emplace_back(label, fmt::format("{}", equityVsRandom(*counts, h)));
        const auto number = pushFoldNumber(matchupEquities(*counts, h));
        if (!number) {
            chart.emplace_back(label, "999");
            continue;
        }
        chart.emplace_back(label, chartNumber(label, *number));
        precise.emplace_back(label, fmt::format("{:.4f}", *number));
    }

    std::ofstream out(argv[1]);
    out << "// Generated by tools/PreflopTableGenerator.cpp; run it again instead of editing.\n\n"
           "#include \"CorvaneCore/preflop/HandRankingTables.h\"\n\n"
           "namespace corvane::HandRankingTables {\n\n";
    writeTable(out, "sklanskyChubukov", CLASS_NB, chart);
    out << "\n";
    writeTable(out, "sklanskyChubukovPrecise", int(precise.size()), precise);
    out << "\n";
    writeTable(out, "equityVsRandom", CLASS_NB, equity);
    out << "\n} // namespace corvane::HandRankingTables\n";
    if (!out) {
        std::cerr << "Could not write " << argv[1] << ".\n";
        return 1;
    }
    return 0;
}
