#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/base/Xoshiro256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// Replays a fixed list of 64-bit values, then repeats it.
struct ReplayGenerator {
    std::vector<std::uint64_t> values;
    std::size_t next_ = 0;

    std::uint64_t next() { return values[next_++ % values.size()]; }
};

double sumOf(const std::vector<double>& weights)
{
    double total = 0;
    for (double w : weights)
        total += w;
    return total;
}

struct PickCase {
    std::string name;
    std::vector<double> weights;
};

std::vector<PickCase> pickCases()
{
    std::vector<PickCase> cases;
    std::vector<double> tenths, mixed, zeros, equal(1326, 1.0), thirds(265, 1.0 / 3);
    for (int i = 0; i < 1326; ++i) {
        tenths.push_back(0.1 * double(1 + i % 10));
        mixed.push_back(i % 3 == 0 ? 1e-17 : i % 5 == 0 ? 1e6 : 0.35);
        zeros.push_back(i % 4 == 0 ? 0.7 : 0.0);
    }
    cases.push_back({"tenths", tenths});
    cases.push_back({"tiny and huge weights", mixed});
    cases.push_back({"mostly zero weights", zeros});
    cases.push_back({"equal weights", equal});
    cases.push_back({"equal inexact weights", thirds});
    cases.push_back({"equal weights of a seventh", std::vector<double>(7, 1.0 / 7)});
    // A power of two other than 1, whose running sums are exact.
    cases.push_back({"equal weights of a quarter", std::vector<double>(265, 0.25)});
    cases.push_back({"equal weights too small to invert", std::vector<double>(5, 1e-310)});
    cases.push_back({"one weight", {0.25}});
    return cases;
}

// The log-time pick, with running sums or, for equal weights, the common weight alone.
} // namespace

TEST(RandomSource, GuidedPickPicksWhatTheLinearPickPicks)
{
    for (const PickCase& c : pickCases()) {
        SCOPED_TRACE(c.name);
        const double total = sumOf(c.weights);
        RunningSums guided;
        guided.assign(c.weights);
        Xoshiro256 a(12), b(12);
        RandomSource linear(a), fast(b);
        for (int draw = 0; draw < 20000; ++draw)
            ASSERT_EQ(fast.guidedWeightedPick(c.weights, guided, total), linear.weightedPick(c.weights, total));
    }
}

TEST(RandomSource, GuidedSearchFindsTheFirstSumNotBelow)
{
    // Sums bunched at both ends, repeated and zero sums, so buckets hold many sums or none.
    std::vector<double> weights = {0.0, 0.0, 1e-12, 5.0, 0.0, 1e-9, 1e-9, 3.0, 0.0, 2.5, 1e-15, 0.0};
    RunningSums guided;
    guided.assign(weights);
    std::vector<double> probes = {0.0, 1e-13, 1e-12, 5.0, 5.0 + 1e-12, 7.5, 8.0, 10.5, 11.0, 1e300};
    for (double sum : guided.sums()) {
        probes.push_back(sum);
        probes.push_back(std::nextafter(sum, 0.0));
        probes.push_back(std::nextafter(sum, 1e308));
    }
    for (double r : probes) {
        const auto sums = guided.sums();
        const auto expected = std::size_t(std::lower_bound(sums.begin(), sums.end(), r) - sums.begin());
        EXPECT_EQ(guided.firstNotBelow(r), expected) << r;
    }
}

TEST(RandomSource, GuideTableSearchesValuesThatStartUnbounded)
{
    // Gap tops as the range engine keeps them: unbounded below while the first gaps are empty,
    // repeated where a gap is empty, and an infinity closing them.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> cases = {
        {-inf, inf},
        {-inf, -inf, 4.0, 4.0, 9.5, inf},
        {0.0, 0.0, 1e-300, 2.0, inf},
        {7.0, inf},
    };
    for (const auto& values : cases) {
        const std::size_t n = values.size() - 1;
        const double scale = GuideTable::scaleOf(values[n - 1], n);
        std::vector<std::uint32_t> guide(n + 1);
        GuideTable::build(values.data(), n, scale, guide.data());
        for (double r : {0.0, 1e-300, 1.0, 2.0, 3.999, 4.0, 4.5, 9.5, 9.6, 1e300}) {
            const auto expected =
                std::size_t(std::lower_bound(values.begin(), values.begin() + long(n), r) - values.begin());
            EXPECT_EQ(GuideTable::firstNotBelow(values.data(), n, scale, guide.data(), r), expected)
                << n << " values, r " << r;
        }
    }
}

TEST(RandomSource, GuidedPickAgreesOnDrawsAtTheBoundaries)
{
    // Draws that land on, just below and just above each running sum, where rounding decides.
    for (const PickCase& c : pickCases()) {
        SCOPED_TRACE(c.name);
        const double total = sumOf(c.weights);
        ReplayGenerator values;
        double sum = 0;
        for (std::size_t i = 0; i < c.weights.size() && i < 400; ++i) {
            sum += c.weights[i];
            // uniformReal gives x * 2^-53 * total for the low 53 bits x.
            const double x = std::floor(sum / total * 0x1p53);
            for (double offset : {-2.0, -1.0, 0.0, 1.0, 2.0})
                if (x + offset >= 0 && x + offset < 0x1p53)
                    values.values.push_back(std::uint64_t(x + offset));
        }
        values.values.push_back(0);
        values.values.push_back((std::uint64_t{1} << 53) - 1);
        ReplayGenerator guidedCopy = values;
        RandomSource linear(values), guidedSource(guidedCopy);
        RunningSums guided;
        guided.assign(c.weights);
        for (std::size_t draw = 0; draw < values.values.size(); ++draw)
            ASSERT_EQ(guidedSource.guidedWeightedPick(c.weights, guided, total), linear.weightedPick(c.weights, total))
                << draw;
    }
}

TEST(RandomSource, GuidedPickGivesNothingWithoutAPositiveFiniteTotal)
{
    Xoshiro256 generator(1);
    RandomSource random(generator);
    const std::vector<double> weights = {0.0, 0.0};
    RunningSums sums, none;
    sums.assign(weights);
    EXPECT_EQ(random.guidedWeightedPick(weights, sums, 0.0), std::nullopt);
    EXPECT_EQ(random.guidedWeightedPick(weights, sums, std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(random.guidedWeightedPick({}, none, 1.0), std::nullopt);
    EXPECT_EQ(generator.next(), Xoshiro256(1).next());
}

// The local state draws what the generator draws and hands it on, over the system's generator
// and over any other.
TEST(RandomSource, LocalStateDrawsTheSameValuesAndLeavesTheGeneratorAfterThem)
{
    Xoshiro256 direct(7), local(7);
    RandomSource directSource(direct), localSource(local);
    std::vector<std::uint64_t> expected, drawn;
    for (int i = 0; i < 5; ++i)
        expected.push_back(directSource.uniformIndex(52));
    localSource.withLocalState([&](RandomSource& draws) {
        for (int i = 0; i < 5; ++i)
            drawn.push_back(draws.uniformIndex(52));
    });
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(local.next(), direct.next());

    ReplayGenerator replay{{1, 2, 3}};
    RandomSource replaySource(replay);
    replaySource.withLocalState([](RandomSource& draws) { draws.next(); });
    EXPECT_EQ(replay.next(), 2u);
}
