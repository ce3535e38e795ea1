// The Analysis block after an edit of a full range on a river board with every row open: the
// publish rebuilds the spot's tree, the view lays it out and paints it whole, alternating
// between the full 1,326-combo range and the same range without AA. Offscreen, at scale 1 and
// pixel ratio 2. Our target is 8 ms, so a publish or a hover redraws within a frame.
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/StatsView.h"
#include "tests/Corvane/analysis/AnalysisTreeTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

int sArgc = 1;
char sName[] = "StatsViewBench";
char* sArgv[] = {sName, nullptr};

std::vector<WeightedCombination> withoutAces(std::vector<WeightedCombination> combos)
{
    std::erase_if(combos, [](const WeightedCombination& entry) {
        return entry.first.card1().rank() == Rank::ace && entry.first.card2().rank() == Rank::ace;
    });
    return combos;
}

void riverEditRebuildAndPaint(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(sArgc, sArgv);
    QTemporaryDir dir;
    Preferences prefs(dir.filePath(u"bench.conf"_s));
    // Every section the river can show, and every parent open.
    prefs.setString(u"analysisHighCardsPlacement"_s, u"sep"_s);
    prefs.setString(u"analysisHighCardRows"_s, u"AKQ"_s);
    prefs.setBoolean(u"analysisDrawHistory"_s, true);
    InlineExecutor executor;
    SpotSession session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    const AnalysisSettingsReader settings(prefs, SpotOverrideLayer::lookup(&session));
    const BoardAnalyzer::Board board = treeBoard({"Kh", "Qh", "7c", "8s", "9d"});
    const std::array<AnalysisShown, 2> results{recordedResult(board, fullRangeCombos(), settings),
                                               recordedResult(board, withoutAces(fullRangeCombos()), settings)};
    Theme theme(ThemeMode::light);
    StatsView view({session, prefs, theme, nullptr, nullptr, {}});
    session.setAnalysisShown(results[0]);
    std::set<std::string> open(view.foldIDs().begin(), view.foldIDs().end());
    prefs.setString(u"analysisOpenedIDs"_s, QString::fromStdString(AnalysisCatalog::joinedKeys(open)));
    view.resize(360, view.heightForWidth(360));
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnalysisShown shown = results[std::size_t(++edits % 2)];
        image.fill(Qt::white);
        state.ResumeTiming();
        session.setAnalysisShown(std::move(shown));
        view.render(&image);
    }
    state.counters["rows"] = double(view.currentLayout().rows.size());
}

} // namespace

BENCHMARK(riverEditRebuildAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
