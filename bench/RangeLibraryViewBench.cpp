// One keystroke in the Range Library's search with a library of saved ranges: the list is built
// again, the item view resets, the delete buttons follow, and the window repaints. Typing must
// keep up with a fast typist (well under a 16 ms frame) with a few hundred ranges.
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/ranges/RangeLibraryView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

using namespace corvane;

namespace {

void BM_SearchKeystroke(benchmark::State& state)
{
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    MemoryKeyValueStore legacy;
    RangeLibrary library(*container, RangeLibrary::StoreCalls::live(), defaults, legacy);
    const StoreDate made = std::chrono::system_clock::now();
    for (int index = 0; index < state.range(0); ++index) {
        RangeModel::ComboWeights combos{{"AsKs", 1}, {"QhQd", 0.5}, {"JcTc", 0.25}};
        container->mainContext().insert(std::make_shared<RangeModel>(
            Uuid::random(), "Range " + std::to_string(index), std::vector<std::string>{"btn", "steal"},
            std::move(combos), std::nullopt, "", made - std::chrono::minutes{index}, made, 1));
    }
    container->mainContext().save();
    library.reloadSavedRanges();

    Theme theme{ThemeMode::light};
    RangeLibraryView view(library, RangeStore::openRaises(), RangeStore::defenseRanges(), {}, theme);
    view.show();
    QApplication::processEvents();
    const std::array<QString, 4> queries{QStringLiteral("r"), QStringLiteral("ra"), QStringLiteral("range 1"),
                                         QString()};
    std::size_t count = 0;
    for (auto _ : state) {
        view.sheet().setQuery(queries[count++ % queries.size()]);
        QApplication::processEvents();
        view.repaint();
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
