// The import sheet with a 10,000-hand export and with a folder of 20 exports of 500 hands: from
// the read's start to the pick stage (target under 1 s), with the longest stretch the GUI thread
// spends on it (target under 16 ms); then, on the landed 10,000 hands, a filter change and a
// paint of the whole visible list (each under 16 ms). Last, an export of 66,800 hands (60 MB,
// written at the start and deleted at the end) read to the pick stage: the longest turn
// of the GUI thread over the whole read, any event it handled (target under 16 ms), and the
// time to the pick stage; then every shown hand of it picked and imported into a new folder, with
// the longest turn of the GUI thread from the click to the toast (target under 16 ms) and the time.
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HHImportPicker.h"
#include "Corvane/views/hands/HHImportSheet.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "bench/BenchMain.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace corvane;

namespace {

using Clock = std::chrono::steady_clock;

double sheetBenchMilliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

class SheetBenchSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

// The application's executor, timing every job it runs on the GUI thread.
class TimedMainExecutor final : public Executor {
public:
    explicit TimedMainExecutor(Executor& inner) : mInner(inner) {}
    void runInBackground(Job job) override { mInner.runInBackground(std::move(job)); }
    void postToMain(Job job) override
    {
        mInner.postToMain([this, job = std::move(job)] {
            const auto start = Clock::now();
            job();
            longest = std::max(longest, sheetBenchMilliseconds(start));
        });
    }
    ThreadPool* pool() override { return mInner.pool(); }

    double longest = 0;

private:
    Executor& mInner;
};

struct SheetBenchWorld {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-sheet-bench-" + std::to_string(::getpid()));
    ThreadPool pool{2};
    std::unique_ptr<Executor> qt = makeQtExecutor(pool, QCoreApplication::instance());
    TimedMainExecutor executor{*qt};
    SheetBenchSink sink;
    std::shared_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
    std::unique_ptr<HHImportService> imports;
    Theme theme{ThemeMode::light};

    SheetBenchWorld()
    {
        std::filesystem::create_directories(folder / "Exports");
        std::ofstream(folder / "export.txt", std::ios::binary) << hhfixture::repeatedExport(10'000);
        for (int i = 0; i < 20; ++i)
            std::ofstream(folder / "Exports" / ("part-" + std::to_string(i) + ".txt"), std::ios::binary)
                << hhfixture::repeatedExport(500);
        container = PersistenceController::container(false, folder / "Bench.store");
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, sink);
        // The application lists the library once it has opened it.
        store->refresh();
        imports = std::make_unique<HHImportService>(*store, executor);
    }
    ~SheetBenchWorld()
    {
        imports.reset();
        store.reset();
        container.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Reads the path through a fresh sheet until it lands; the milliseconds it took.
    double land(HHImportSheet& sheet, const std::filesystem::path& path, double& longestStretch)
    {
        executor.longest = 0;
        const auto start = Clock::now();
        sheet.startParse(QUrl::fromLocalFile(QString::fromStdString(path.string())));
        longestStretch = sheetBenchMilliseconds(start);
        while (sheet.isParsing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double total = sheetBenchMilliseconds(start);
        longestStretch = std::max(longestStretch, executor.longest);
        return total;
    }
};

void dropToLanding(benchmark::State& state)
{
    SheetBenchWorld world;
    const std::filesystem::path path = state.range(0) == 0 ? world.folder / "export.txt" : world.folder / "Exports";
    double total = 0;
    double stretch = 0;
    for (auto _ : state) {
        HHImportSheet sheet(std::nullopt, {*world.store, *world.imports, world.theme});
        sheet.show();
        total = world.land(sheet, path, stretch);
        benchmark::DoNotOptimize(sheet.parse());
    }
    state.counters["landingMs"] = total;
    state.counters["longestGuiStretchMs"] = stretch;
}

void pickStage(benchmark::State& state)
{
    SheetBenchWorld world;
    HHImportSheet sheet(std::nullopt, {*world.store, *world.imports, world.theme});
    sheet.show();
    double stretch = 0;
    world.land(sheet, world.folder / "export.txt", stretch);
    HHImportPicker& picker = sheet.picker();
    double filter = 0;
    double paint = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        picker.toggleSegment(HHPickerFilter::Segment{HHStreet::preflop});
        QCoreApplication::sendPostedEvents();
        filter = std::max(filter, sheetBenchMilliseconds(start));
        start = Clock::now();
        const QPixmap painted = picker.list()->viewport()->grab();
        paint = std::max(paint, sheetBenchMilliseconds(start));
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["pickLandingGuiMs"] = stretch;
    state.counters["filterChangeMs"] = filter;
    state.counters["listPaintMs"] = paint;
}

using TurnTimedApplication = benchsupport::TurnTimed<QApplication>;

void bigExportToPicker(benchmark::State& state)
{
    auto& application = TurnTimedApplication::instance();
    SheetBenchWorld world;
    const std::filesystem::path big = world.folder / "big.txt";
    std::ofstream(big, std::ios::binary) << hhfixture::repeatedExport(std::size_t(state.range(0)));
    double total = 0;
    double longest = 0;
    std::size_t hands = 0;
    double importTotal = 0;
    double importLongest = 0;
    for (auto _ : state) {
        HHImportSheet sheet(std::nullopt, {*world.store, *world.imports, world.theme});
        sheet.show();
        QCoreApplication::processEvents();
        application.longestTurnMs = 0;
        total = world.land(sheet, big, longest);
        if (sheet.stage() != HHImportSheet::Stage::pick) {
            state.SkipWithError("the export did not land on the pick stage");
            break;
        }
        // What the landing left for later turns.
        QCoreApplication::processEvents();
        longest = std::max(longest, application.longestTurnMs);
        hands = sheet.picker().shownHands().size();

        // Every shown hand picked and imported into a new folder, from the click to the toast.
        HHImportPicker& picker = sheet.picker();
        picker.selectAllShown();
        QCoreApplication::processEvents();
        application.longestTurnMs = 0;
        const auto start = Clock::now();
        picker.startImport("Big", HHBulkImport::FolderTarget::named);
        importLongest = sheetBenchMilliseconds(start);
        while (picker.isImporting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        importTotal = sheetBenchMilliseconds(start);
        importLongest = std::max(importLongest, application.longestTurnMs);
    }
    state.counters["fileMB"] = double(std::filesystem::file_size(big)) / 1e6;
    state.counters["shownHands"] = double(hands);
    state.counters["toPickMs"] = total;
    state.counters["longestGuiTurnMs"] = longest;
    state.counters["importMs"] = importTotal;
    state.counters["importLongestGuiTurnMs"] = importLongest;
}

} // namespace

BENCHMARK(dropToLanding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(pickStage)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(bigExportToPicker)->Arg(66'800)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<TurnTimedApplication>(argc, argv);
}
