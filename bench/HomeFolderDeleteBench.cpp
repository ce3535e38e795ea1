// Deleting a folder of 10,000 spots with its spots, the way Home does it: the spots handed
// over 25 at a time with the event loop let run between batches. What matters is the longest
// stretch the main thread spends between two of those turns over the whole deletion, the last
// turn included (our own target: under 16 ms, a frame), reported as maxStretchMs; the last turn,
// in which the write batch's one save, having deleted the rows over the turns before, commits,
// is also reported alone as lastTurnMs. The library is a copy of the file
// tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h), every spot filed into one
// folder in the copy.
#include "Corvane/home/HomeFolderActions.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

using namespace corvane;

namespace {

// Every spot of the copy in one folder.
struct OneFolderLibrary {
    explicit OneFolderLibrary(const std::filesystem::path& source) : copy(source, "corvane-folder-delete-bench")
    {
        SpotStore& store = *copy.store;
        folder = store.createFolder("Everything", false);
        store.refresh();
        for (const auto& spot : store.recents())
            spot->setFolderID(folder->id());
        copy.container->mainContext().save();
        store.refresh();
    }

    benchlibrary::StoreOnCopy copy;
    std::shared_ptr<FolderModel> folder;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DeleteFolderWithSpots(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    double maxStretch = 0;
    double lastTurn = 0;
    double spots = 0;
    for (auto _ : state) {
        OneFolderLibrary library(*source);
        SpotStore& store = *library.copy.store;
        spots = static_cast<double>(store.spots(*library.folder).size());
        bool finished = false;
        const auto began = std::chrono::steady_clock::now();
        auto start = began;
        HomeFolderActions::deleteWithSpots(
            library.folder->id(), store, [&](SpotModel& spot) { store.deleteSpot(spot); },
            [&](bool) { finished = true; });
        double stretch = millisecondsSince(start);
        while (!finished) {
            maxStretch = std::max(maxStretch, stretch);
            start = std::chrono::steady_clock::now();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            stretch = millisecondsSince(start);
        }
        maxStretch = std::max(maxStretch, stretch);
        lastTurn = std::max(lastTurn, stretch);
        state.SetIterationTime(millisecondsSince(began) / 1000);
    }
    state.counters["spots"] = spots;
    state.counters["maxStretchMs"] = maxStretch;
    state.counters["lastTurnMs"] = lastTurn;
}
BENCHMARK(BM_DeleteFolderWithSpots)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
