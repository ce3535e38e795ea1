// A whole hand-history import: a 10,000- and an 83,000-hand export built from the test fixture's
// hands read, its hands picked, planned on the pool and imported into a new folder of an on-disk
// library in chunks between GUI turns. Reports the longest turn of the GUI thread over the run,
// any event it handled (target under 16 ms), the longest from one chunk's progress to the next,
// spots + skipped blocks, which must be the export's hands, and the process's resident memory
// from /proc before the run (the parse held) and at its peak during it (target for 83,000 hands:
// under 400 MB). Target: the whole import under 10 s for 10,000 hands, growing linearly.
#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/spots/HHBulkImport.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "bench/BenchMain.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

using namespace corvane;

namespace {

class ImportBenchSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

void importExport(benchmark::State& state)
{
    const std::string text = hhfixture::repeatedExport(std::size_t(state.range(0)));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("corvane-import-bench-" + std::to_string(::getpid()) + ".store");
    ThreadPool pool(2);
    const auto executor = makeQtExecutor(pool, QCoreApplication::instance());
    double longestTurn = 0;
    double longestGuiTurn = 0;
    double beforeMB = 0;
    double peakMB = 0;
    std::int64_t spotsAndSkipped = 0;
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        ImportBenchSink sink;
        auto container = PersistenceController::container(false, file);
        SpotStore store(*container, AnalyticsRecorder{}, sink);
        // The application lists the library once it has opened it.
        store.refresh();

        const auto parse = std::make_shared<const SessionParse>(HHParser::parse(text));
        HHPickerFilter everything;
        everything.streets = {HHStreet::preflop, HHStreet::flop, HHStreet::turn, HHStreet::river};
        auto selection = std::make_shared<const std::set<std::string>>(
            HHPickerFilter::selectionAdding(everything.apply(parse->hands), {}));
        std::optional<HHBulkImport::Answer> answer;
        // A turn is measured from one chunk's progress to the next: the yield and one chunk.
        std::optional<std::chrono::steady_clock::time_point> last;
        benchsupport::resetPeakResident();
        beforeMB = benchsupport::residentMB(false);
        auto& application = benchsupport::TurnTimed<QCoreApplication>::instance();
        application.longestTurnMs = 0;
        const auto start = std::chrono::steady_clock::now();
        HHBulkImport::run(
            {std::shared_ptr<const std::vector<ParsedHand>>(parse, &parse->hands),
             std::move(selection),
             "Bench",
             {},
             "export.txt",
             {},
             HHBulkImport::FolderTarget::named},
            store, *executor,
            [&](std::size_t, std::size_t) {
                const auto now = std::chrono::steady_clock::now();
                if (last)
                    longestTurn = std::max(longestTurn, std::chrono::duration<double, std::milli>(now - *last).count());
                last = now;
            },
            [&](const HHBulkImport::Answer& result) { answer = result; });
        longestGuiTurn = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        while (!answer)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longestGuiTurn = std::max(longestGuiTurn, application.longestTurnMs);
        peakMB = benchsupport::residentMB(true);
        spotsAndSkipped = (answer->outcome ? answer->outcome->importedCount : 0) + parse->skippedHands;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    state.counters["longestChunkTurnMs"] = longestTurn;
    state.counters["longestGuiTurnMs"] = longestGuiTurn;
    state.counters["residentBeforeMB"] = beforeMB;
    state.counters["peakResidentMB"] = peakMB;
    state.counters["spotsAndSkipped"] = double(spotsAndSkipped);
}

} // namespace

BENCHMARK(importExport)->Arg(10'000)->Arg(83'000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<benchsupport::TurnTimed<QCoreApplication>>(argc, argv);
}
