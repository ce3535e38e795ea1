// One keystroke on the Home page over a library of 10,000 spots: the query changes, the page
// content is computed once and the main column's rows are built from it; and the entries of one
// screenful of spot rows, built as each paint builds them. The library is a copy of
// the file tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h).
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class StartPageBenchWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return nullptr; }
    QWidget* focusWidget(const QWidget*) const override { return nullptr; }
    void clearFocus(QWidget*) override {}
};

// Runs the bench on a page over a copy of the bench library.
void onBenchPage(benchmark::State& state, const std::function<void(StartPageController&)>& bench)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    benchlibrary::StoreOnCopy copy(*source, "corvane-home-page-bench");
    QTemporaryDir dir;
    Preferences defaults(dir.filePath(u"bench.conf"_s));
    MemoryKeyValueStore legacy;
    RangeLibrary library(*copy.container, RangeLibrary::StoreCalls::live(), defaults, legacy);
    StartPageBenchWindows windows;
    HomeRequest requests;
    StartPageController page({*copy.store, &library, defaults, windows, {}, requests, nullptr, {}});
    page.shown();
    bench(page);
}

void BM_HomeKeystroke(benchmark::State& state)
{
    onBenchPage(state, [&](StartPageController& page) {
        const QString queries[] = {u"s"_s, u"sp"_s, u"spo"_s, u"spot"_s, u"spot 1"_s};
        std::size_t rows = 0;
        std::size_t next = 0;
        for (auto _ : state) {
            page.setQuery(queries[next++ % std::size(queries)]);
            rows = page.blocks().size();
            benchmark::DoNotOptimize(rows);
        }
        state.counters["rows"] = double(rows);
        state.counters["computations"] = double(page.contentRuns());
    });
}
BENCHMARK(BM_HomeKeystroke)->Unit(benchmark::kMillisecond);

// Twenty loose rows, about what a window shows.
void BM_HomeScreenOfEntries(benchmark::State& state)
{
    onBenchPage(state, [&](StartPageController& page) {
        std::vector<Uuid> shown;
        for (const HomeBlock& block : page.blocks())
            if (block.kind == HomeBlock::Kind::looseSpot && shown.size() < 20)
                shown.push_back(*block.spotID);
        const StoreDate now = std::chrono::system_clock::now();
        for (auto _ : state)
            for (const Uuid& id : shown)
                benchmark::DoNotOptimize(HomeEntryContent::build(page, id, true, false, now));
        state.counters["entries"] = double(shown.size());
    });
}
BENCHMARK(BM_HomeScreenOfEntries)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
