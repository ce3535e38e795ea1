// One Home search over a library of 10,000 spots with a text and a pot filter: the run Home
// makes on every keystroke, so it has to stay inside a frame (our own target: 8 ms). The
// library is a copy of the file tools/BenchLibraryGenerator writes, given played hands:
//     build/tools/BenchLibraryGenerator build/bench-library.store
// CORVANE_BENCH_LIBRARY names another file.
#include <QCoreApplication>

#include "Corvane/home/HomeSearch.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class SearchBenchSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

void BM_HomeSearch(benchmark::State& state)
{
    const char* named = std::getenv("CORVANE_BENCH_LIBRARY");
    const std::filesystem::path source = named && *named ? named : "build/bench-library.store";
    if (!std::filesystem::exists(source)) {
        state.SkipWithError(("no bench library " + source.string() + ": see the top of bench/HomeSearchBench.cpp").c_str());
        return;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("corvane-home-search-bench-" + std::to_string(::getpid()) + ".store");
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
    {
        SearchBenchSink sink;
        const auto container = PersistenceController::container(false, file);
        SpotStore store(*container, AnalyticsRecorder{}, sink);
        store.refresh();
        int index = 0;
        // Every other spot played, with a varied pot.
        for (const auto& spot : store.recents()) {
            if (index++ % 2 == 0) {
                auto replay = std::make_shared<SpotReplay>();
                replay->setBigBlindChips(20 + index % 7);
                replay->setFinalPotChips(100 + (index * 37) % 5000);
                spot->setReplay(replay);
            }
        }
        container->mainContext().save();
        store.refresh();

        const std::vector<SavedRange> ranges{{Uuid::random(), "BTN Open ~45%", {}},
                                             {Uuid::random(), "BTN vs CO 3bet Call", {}}};
        HomeSearch::Input input;
        input.query = u"spot 1 pot>20"_s;
        std::size_t hits = 0;
        HomeSearch::StoreReads reads(store);
        for (auto _ : state) {
            const HomeSearch::Result result = HomeSearch::run(reads, ranges, input);
            hits = result.hits().size();
            benchmark::DoNotOptimize(result);
        }
        state.counters["hits"] = double(hits);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}
BENCHMARK(BM_HomeSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
