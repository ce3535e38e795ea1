// The Home pane's tag manager on a library of 10,000 spots wearing 300 tags: computing both
// of its lists after a change of the stored tag lists or order, and after a change of the
// spots (our own target: 16 ms, one frame) and the whole of a rename, from the commit through the spots' rewrite and
// the store's refresh to the rebuilt lines (our own target: 100 ms), with the save of the main
// context made a no-op, so what is left is the GUI thread's own work.
#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int benchSpots = 10'000;
constexpr int benchTags = 300;

// The library, the preferences and the settings window on its Home pane.
struct TagManagerBenchWindow {
    TagManagerBenchWindow()
        : defaults(dir.filePath(u"bench.conf"_s)), settings(defaults, [](std::optional<AppSettings::Appearance>) {})
    {
        container = PersistenceController::container(
            false, std::filesystem::path(dir.filePath(u"Bench.store"_s).toStdString()));
        const auto start = std::chrono::system_clock::now() - std::chrono::hours(benchSpots);
        for (int index = 0; index < benchSpots; ++index) {
            auto spot = RecordCreation::firstWriteSpot(start + std::chrono::hours(index));
            spot->setName("Spot " + std::to_string(index));
            // Three tags a spot, in a spread that leaves no tag unworn.
            spot->setTags({"tag " + std::to_string(index % benchTags), "Tag " + std::to_string((index * 7) % benchTags),
                           "street " + std::to_string((index * 13) % benchTags)});
            container->mainContext().insert(spot);
        }
        container->mainContext().save();
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, band);
        store->calls.save = [](ModelContext&) {};
        store->refresh();
        defaults.setStringList(u"homeArchivedTags"_s, {u"street 5"_s, u"street 6"_s});
        view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{defaults, theme, {}});
        installSettingsPanes(*view, settings,
                             {.spots = store.get(), .undo = nullptr, .updates = nullptr, .usageData = nullptr});
        view->setPane(SettingsPane::home);
        view->resize(760, 560);
        view->show();
        QCoreApplication::processEvents();
        manager = view->paneFrame()->findChild<HomeTagManager*>();
    }

    QTemporaryDir dir;
    Preferences defaults;
    Theme theme{ThemeMode::light};
    AppSettings settings;
    StoreBandModel band;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
    std::unique_ptr<CorvaneSettingsView> view;
    HomeTagManager* manager = nullptr;
};

void BM_TagManagerComputesBothLists(benchmark::State& state)
{
    TagManagerBenchWindow window;
    for (auto _ : state)
        window.manager->reload();
    state.counters["spots"] = double(window.store->recents().size());
    state.counters["tags"] = double(window.manager->entries().size());
    state.counters["archived"] = double(window.manager->archivedEntries().size());
}
BENCHMARK(BM_TagManagerComputesBothLists)->Unit(benchmark::kMillisecond);

void BM_TagManagerComputesBothListsAfterTheSpotsChanged(benchmark::State& state)
{
    TagManagerBenchWindow window;
    for (auto _ : state)
        emit window.store->recentsChanged();
    state.counters["spots"] = double(window.store->recents().size());
    state.counters["tags"] = double(window.manager->entries().size());
}
BENCHMARK(BM_TagManagerComputesBothListsAfterTheSpotsChanged)->Unit(benchmark::kMillisecond);

void BM_TagManagerRenamesATagOnEverySpot(benchmark::State& state)
{
    TagManagerBenchWindow window;
    int round = 0;
    for (auto _ : state) {
        const QString from = round % 2 == 0 ? u"tag 17"_s : u"Renamed 17"_s;
        const QString to = round % 2 == 0 ? u"Renamed 17"_s : u"tag 17"_s;
        ++round;
        window.manager->startRename(from);
        static_cast<HomePane&>(*window.view->paneContent(SettingsPane::home)).tagState().renameText = to;
        window.manager->commitRename();
        state.PauseTiming();
        // The lines the rebuild let go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["spots"] = double(window.store->recents().size());
    state.counters["rebuilds"] = double(window.manager->linesBuilt());
}
BENCHMARK(BM_TagManagerRenamesATagOnEverySpot)->Unit(benchmark::kMillisecond);

// What of the rename is the store's own: reading the 10,000 spots again.
void BM_TagManagerStoreRefreshAlone(benchmark::State& state)
{
    TagManagerBenchWindow window;
    window.manager->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state)
        window.store->refresh();
    state.counters["spots"] = double(window.store->recents().size());
}
BENCHMARK(BM_TagManagerStoreRefreshAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
