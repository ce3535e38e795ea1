// The Analysis tree after an edit of a full range on a river board: the tree and its list of
// fold ids built from each new result with the sums they share, alternating between the full
// 1,326-combo range and the same range without AA; then the same road through an open spot,
// where publishing the result rebuilds its tree (settings, strength groups and both builds).
// Our target for the two builds together is 2 ms, so the rows follow the pipeline within a frame.
#include "Corvane/analysis/AnalysisTree.h"
#include "Corvane/analysis/AnalysisTreeSums.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/SpotSession.h"
#include "tests/Corvane/analysis/AnalysisTreeTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

int sArgc = 1;
char sName[] = "AnalysisTreeBench";
char* sArgv[] = {sName, nullptr};

// Preferences of the run's own, with every Analysis section the river can show switched on.
struct RiverSettings {
    RiverSettings()
    {
        prefs.setString(u"analysisHighCardsPlacement"_s, u"sep"_s);
        prefs.setString(u"analysisHighCardRows"_s, u"AKQ"_s);
        prefs.setBoolean(u"analysisDrawHistory"_s, true);
    }

    QTemporaryDir dir;
    Preferences prefs{dir.filePath(u"bench.conf"_s)};
};

std::vector<WeightedCombination> withoutAces(std::vector<WeightedCombination> combos)
{
    std::erase_if(combos, [](const WeightedCombination& entry) {
        return entry.first.card1().rank() == Rank::ace && entry.first.card2().rank() == Rank::ace;
    });
    return combos;
}

// The results before and after the edit that takes AA out of the full range.
std::array<AnalysisShown, 2> riverResults(const AnalysisSettingsReader& settings)
{
    const BoardAnalyzer::Board board = treeBoard({"Kh", "Qh", "7c", "8s", "9d"});
    return {recordedResult(board, fullRangeCombos(), settings),
            recordedResult(board, withoutAces(fullRangeCombos()), settings)};
}

void bothBuilds(benchmark::State& state)
{
    RiverSettings river;
    const AnalysisSettingsReader settings(river.prefs);
    RecordedSpot spot;
    const std::array<AnalysisShown, 2> results = riverResults(settings);
    const AnalysisTreeSource source{spot, settings, {}, StrengthGroupsState::load(river.prefs), {}, true};
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        spot.shown = results[std::size_t(++edits % 2)];
        state.ResumeTiming();
        AnalysisTreeSums sums(&*spot.shown->context);
        AnalysisTree tree = AnalysisTree::build(source, sums);
        std::vector<std::string> foldIDs = AnalysisTree::allFoldIDs(source, sums);
        benchmark::DoNotOptimize(tree);
        benchmark::DoNotOptimize(foldIDs);
    }
}

void spotRebuildOnPublish(benchmark::State& state)
{
    QCoreApplication app(sArgc, sArgv);
    RiverSettings river;
    InlineExecutor executor;
    SpotSession session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    const AnalysisSettingsReader settings(river.prefs, SpotOverrideLayer::lookup(&session));
    const std::array<AnalysisShown, 2> results = riverResults(settings);
    SpotAnalysisTree tree(session, river.prefs);
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnalysisShown shown = results[std::size_t(++edits % 2)];
        state.ResumeTiming();
        session.setAnalysisShown(std::move(shown));
        benchmark::DoNotOptimize(tree.tree());
    }
}

} // namespace

BENCHMARK(bothBuilds)->Unit(benchmark::kMicrosecond);
BENCHMARK(spotRebuildOnPublish)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
