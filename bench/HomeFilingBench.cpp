// Move to with every spot of a 10,000-spot library selected, the way the Home page files a
// selection: one write batch for all the filings and its one save, then the store read again
// and the page's content and main-column rows computed afresh for the repaint (our own target:
// 500 ms on the GUI thread). The library is a copy of the file tools/BenchLibraryGenerator
// writes (see bench/BenchLibraryCopy.h).
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class FilingBenchWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return nullptr; }
    QWidget* focusWidget(const QWidget*) const override { return nullptr; }
    void clearFocus(QWidget*) override {}
};

void BM_MoveEverySpotIntoAFolder(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    benchlibrary::StoreOnCopy copy(*source, "corvane-home-filing-bench");
    SpotStore& store = *copy.store;
    QTemporaryDir dir;
    Preferences defaults(dir.filePath(u"bench.conf"_s));
    FilingBenchWindows windows;
    HomeRequest requests;
    StartPageController page({store, nullptr, defaults, windows, {}, requests, nullptr, {}});
    page.shown();
    const auto folder = HomeFolderActions::createFolder(u"Everything"_s, store);
    store.refresh();
    std::set<Uuid> everything;
    for (const auto& spot : store.recents())
        if (!spot->isDraft())
            everything.insert(spot->id());
    int saves = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.setSelection({everything, std::nullopt, true});
        page.blocks();
        const int before = store.persistCount();
        state.ResumeTiming();
        page.moveSelection(folder->id());
        rows = page.blocks().size();
        state.PauseTiming();
        saves = store.persistCount() - before;
        state.ResumeTiming();
    }
    state.counters["selected"] = double(everything.size());
    state.counters["saves"] = double(saves);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MoveEverySpotIntoAFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
