// The main window's pages with ten spot tabs open, each with an opening range and a defending
// range, at the default window size: a tab switch, and one step of a window resize, each with
// the window's repaint that follows. Both count how many hidden pages were laid out, which
// must stay 0: only the page in front follows the window.
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

constexpr int tabCount = 10;

class TabsWindow {
public:
    TabsWindow()
    {
        view = std::make_unique<ContentView>(ContentView::Services{
            .band = band,
            .theme = theme,
            .settings = settings,
            .bus = bus,
            .spotStore = store,
            .defaults = defaults,
            .executor = *executor,
            .blockVisibility = blocks,
        });
        view->tabs().setStore(&store);
        view->resize(1240, 860);
        view->show();
        const std::vector<SavedRange> opens = RangeStore::openRaises();
        const std::vector<SavedRange> defends = RangeStore::defenseRanges();
        for (int i = 0; i < tabCount; ++i) {
            SpotSession& spot = view->tabs().newSpot(SpotStartsWith::villain);
            spot.heroModel().applyTopPercent(defends[std::size_t(i) % defends.size()].weights);
            spot.seatModel(1)->applyTopPercent(opens[std::size_t(i) % opens.size()].weights);
        }
        settle();
    }

    void settle() { QCoreApplication::processEvents(); }

    // Layouts of the pages not in front since the last call.
    int hiddenLayouts()
    {
        int total = 0;
        const QWidget* front = view->currentPage();
        for (const auto& session : view->tabs().sessions()) {
            const WorkspaceView* page = view->workspace(session->id());
            const int passes = page->layoutPasses();
            if (page != front)
                total += passes - lastPasses[session->id()];
            lastPasses[session->id()] = passes;
        }
        return total;
    }

    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container =
        PersistenceController::container(false, (dir.path() + QStringLiteral("/Bench.store")).toStdString());
    StoreBandModel band;
    SpotStore store{*container, AnalyticsRecorder{}, band};
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    AppSettings settings{defaults, AppSettings::AppearanceSetter{}};
    ThreadPool pool{ThreadPool::defaultSize()};
    std::unique_ptr<Executor> executor = makeQtExecutor(pool, qApp);
    BlockVisibility blocks{defaults};
    Theme theme{ThemeMode::light};
    CommandBus bus;
    std::unique_ptr<ContentView> view;
    std::unordered_map<Uuid, int> lastPasses;
};

// Runs one step of the window per iteration, timed with the repaint that follows.
template<typename Step>
void runSteps(benchmark::State& state, Step step)
{
    TabsWindow window;
    window.hiddenLayouts();
    int hidden = 0;
    int count = 0;
    for (auto _ : state) {
        step(window, count++);
        window.settle();
        window.view->repaint();
        state.PauseTiming();
        hidden += window.hiddenLayouts();
        state.ResumeTiming();
    }
    state.counters["hiddenLayouts"] = hidden;
}

void BM_TabSwitch(benchmark::State& state)
{
    runSteps(state, [](TabsWindow& window, int count) {
        const auto& sessions = window.view->tabs().sessions();
        window.view->tabs().setActiveID(sessions[std::size_t(count % tabCount)]->id());
    });
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

void BM_ResizeStep(benchmark::State& state)
{
    runSteps(state, [](TabsWindow& window, int count) { window.view->resize(1240 + (count % 2 == 0 ? 12 : 0), 860); });
}
BENCHMARK(BM_ResizeStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
