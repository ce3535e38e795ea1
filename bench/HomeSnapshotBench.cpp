// Home's folders snapshot over a library of 10,000 spots filed into 200 folders, not
// searching, sorted by name and by pot: the work Home does on every render, so it has to
// stay well inside a frame (our own target: 10 ms). The library is a copy of the file
// tools/BenchLibraryGenerator writes, filed into folders and given played hands in the copy:
//     build/tools/BenchLibraryGenerator build/bench-library.store
// CORVANE_BENCH_LIBRARY names another file.
#include <QCoreApplication>

#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace corvane;

namespace {

constexpr int FOLDER_COUNT = 200;

class NoSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

std::filesystem::path generatedLibrary()
{
    const char* named = std::getenv("CORVANE_BENCH_LIBRARY");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path("build/bench-library.store");
}

// The bench's own copy: every spot filed round-robin into the folders, every other one with
// a played hand of a varied pot.
struct FiledLibrary {
    explicit FiledLibrary(const std::filesystem::path& source)
        : file(std::filesystem::temp_directory_path() /
               ("corvane-home-snapshot-bench-" + std::to_string(::getpid()) + ".store"))
    {
        remove();
        std::filesystem::copy_file(source, file);
        container = PersistenceController::container(false, file);
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, sink);
        ModelContext& context = container->mainContext();
        for (int index = 0; index < FOLDER_COUNT; ++index)
            context.insert(std::make_shared<FolderModel>(Uuid::random(), "Folder " + std::to_string(index), index,
                                                         std::chrono::system_clock::now(), 1));
        context.save();
        const auto folders = store->folders();
        store->refresh();
        int index = 0;
        for (const auto& spot : store->recents()) {
            spot->setFolderID(folders[index % FOLDER_COUNT]->id());
            if (index % 2 == 0) {
                auto replay = std::make_shared<SpotReplay>();
                replay->setBigBlindChips(20 + index % 7);
                replay->setFinalPotChips(100 + (index * 37) % 5000);
                spot->setReplay(replay);
            }
            ++index;
        }
        context.save();
        store->refresh();
    }
    ~FiledLibrary()
    {
        store.reset();
        container.reset();
        remove();
    }

    void remove() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
    }

    std::filesystem::path file;
    NoSink sink;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
};

void BM_HomeSnapshot(benchmark::State& state)
{
    const std::filesystem::path source = generatedLibrary();
    if (!std::filesystem::exists(source)) {
        state.SkipWithError(("no bench library " + source.string() + ": see the top of bench/HomeSnapshotBench.cpp").c_str());
        return;
    }
    FiledLibrary library(source);
    const HomeSpotSort order = state.range(0) == 0 ? HomeSpotSort::az : HomeSpotSort::pot;
    const auto& spots = library.store->recents();
    const auto folders = library.store->folders();
    for (auto _ : state) {
        // The ratios are part of a pot-ordered render.
        const HomeSpotSort::Ratios ratios = order == HomeSpotSort::pot ? HomeSpotSort::potRatios(spots)
                                                                       : HomeSpotSort::Ratios{};
        const HomeFoldersQuery::Query query{.order = order,
                                            .ratios = &ratios,
                                            .searching = false,
                                            .nameText = std::nullopt,
                                            .searchesSpots = true,
                                            .foldersScope = true,
                                            .spotMatches = [](const SpotModel&) { return true; }};
        benchmark::DoNotOptimize(HomeFoldersQuery::snapshot(spots, spots, folders, query));
    }
    state.SetLabel(order == HomeSpotSort::az ? "az" : "pot");
}
BENCHMARK(BM_HomeSnapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
