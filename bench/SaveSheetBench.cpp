// The Save Spot sheet on a 10,000-spot library: opening it for a new draft (the folder list and
// the spot's own tags) and its Save (the name check against every spot, the new tags, the
// filing and the store's refresh), with the save of the main context itself made a no-op, so
// what is left is the GUI thread's own work (our own target: 16 ms, one frame). The library is
// a copy of the file tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h).
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

struct SaveSheetBenchLibrary {
    explicit SaveSheetBenchLibrary(const std::filesystem::path& source)
        : copy(source, "corvane-save-sheet-bench"), defaults(dir.filePath(u"bench.conf"_s))
    {
        // The disk's part of the write is not ours to measure here.
        copy.store->calls.save = [](ModelContext&) {};
        folder = HomeFolderActions::createFolder(u"Saved from the sheet"_s, *copy.store);
        copy.store->refresh();
    }

    std::unique_ptr<SpotSession> draft() const
    {
        auto session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->layOutNewDraft(SpotStartsWith::hero);
        session->setName(u"Untitled"_s);
        return session;
    }

    benchlibrary::StoreOnCopy copy;
    QTemporaryDir dir;
    Preferences defaults;
    mutable InlineExecutor executor;
    std::shared_ptr<FolderModel> folder;
};

void BM_OpenTheSaveSpotSheet(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    SaveSheetBenchLibrary library(*source);
    const std::unique_ptr<SpotSession> session = library.draft();
    std::size_t folders = 0;
    for (auto _ : state) {
        SaveSpotSheet sheet(*session, *library.copy.store, library.defaults);
        folders = sheet.folders().size();
    }
    state.counters["spots"] = double(library.copy.store->recents().size());
    state.counters["choices"] = double(folders);
}
BENCHMARK(BM_OpenTheSaveSpotSheet)->Unit(benchmark::kMillisecond);

void BM_SaveADraftFiledAndTagged(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    SaveSheetBenchLibrary library(*source);
    int saved = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<SpotSession> session = library.draft();
        SaveSpotSheet sheet(*session, *library.copy.store, library.defaults);
        sheet.setNameText(u"Bench river %1"_s.arg(++round));
        sheet.setFolderID(library.folder->id());
        sheet.setTagDraft(u"Bench tag %1"_s.arg(round));
        sheet.commitTagDraft();
        sheet.setTagDraft(u"Bluff"_s);
        state.ResumeTiming();
        saved += sheet.save();
    }
    state.counters["spots"] = double(library.copy.store->recents().size());
    state.counters["saved"] = double(saved);
}
BENCHMARK(BM_SaveADraftFiledAndTagged)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
