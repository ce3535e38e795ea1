// Home's folders snapshot over a library of 10,000 spots filed into 200 folders, not
// searching, sorted by name and by pot: the work Home does on every render, so it has to
// stay well inside a frame (our own target: 10 ms). The library is a copy of the file
// tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h), filed into folders and given
// played hands in the copy.
#include "Corvane/home/HomeFoldersQuery.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace corvane;

namespace {

constexpr int FOLDER_COUNT = 200;

// The bench's own copy: every spot filed round-robin into the folders, every other one with
// a played hand of a varied pot.
struct FiledLibrary {
    explicit FiledLibrary(const std::filesystem::path& source) : copy(source, "corvane-home-snapshot-bench")
    {
        ModelContext& context = copy.container->mainContext();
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

    benchlibrary::StoreOnCopy copy;
    std::unique_ptr<SpotStore>& store = copy.store;
};

void BM_HomeSnapshot(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    FiledLibrary library(*source);
    const HomeSpotSort order = state.range(0) == 0 ? HomeSpotSort::az : HomeSpotSort::pot;
    const auto& spots = library.store->recents();
    const auto folders = library.store->folders();
    for (auto _ : state) {
        // The ratios are part of a pot-ordered render.
        const HomeSpotSort::Ratios ratios =
            order == HomeSpotSort::pot ? HomeSpotSort::potRatios(spots) : HomeSpotSort::Ratios{};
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
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
