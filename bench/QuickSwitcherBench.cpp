// One keystroke in the quick switcher over a library of 10,000 spots and 200 saved ranges: the
// Home search for the query and the grouped rows built from it, as the palette reads them on every
// key, so it has to stay inside a frame (our own target: 16 ms). The queries run from one that
// lists every spot to one that lists a few, a ranges-only one and the blank query's recents. The
// library is a copy of the file tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h).
// The palette's bench types "spot" key by key into the shown palette and paints it after each key:
// the key event, the list read for the query, the list's reset and the painting (our own target:
// 33 ms a key).
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/QuickSwitcherModel.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/home/QuickSwitcherView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int RANGE_COUNT = 200;

// A saved range of a few hundred combinations at varied weights.
RangeModel::ComboWeights benchRangeCombos(int seed)
{
    static constexpr std::array<char, 13> ranks{'A', 'K', 'Q', 'J', 'T', '9', '8', '7', '6', '5', '4', '3', '2'};
    static constexpr std::array<char, 4> suits{'s', 'h', 'd', 'c'};
    RangeModel::ComboWeights combos;
    for (std::size_t high = 0; high < ranks.size(); ++high)
        for (std::size_t low = high; low < ranks.size(); ++low)
            for (std::size_t first = 0; first < suits.size(); ++first)
                for (std::size_t second = 0; second < suits.size(); ++second) {
                    if ((high == low && second <= first) || (high + low + std::size_t(seed)) % 3 != 0)
                        continue;
                    const std::string combo{ranks[high], suits[first], ranks[low], suits[second]};
                    combos.insertOrAssign(combo, double((high * 7 + low + first + std::size_t(seed)) % 10 + 1) / 10);
                }
    return combos;
}

// The library with the bench's saved ranges, and the main window's read over it.
struct SwitcherBenchLibrary {
    explicit SwitcherBenchLibrary(const std::filesystem::path& source)
        : copy(source, "corvane-quick-switcher-bench"), defaults(dir.path() + u"/bench.conf"_s),
          library(*copy.container, RangeLibrary::StoreCalls::live(), defaults, legacy)
    {
        copy.store->refresh();
        const StoreDate made = std::chrono::system_clock::now();
        for (int index = 0; index < RANGE_COUNT; ++index)
            copy.container->mainContext().insert(std::make_shared<RangeModel>(
                Uuid::random(), "Range " + std::to_string(index), std::vector<std::string>{"btn"},
                benchRangeCombos(index), std::nullopt, "", made - std::chrono::minutes{index}, made, 1));
        copy.container->mainContext().save();
        library.reloadSavedRanges();
        ranges = std::make_unique<QuickSwitcherRanges>(library);
        reads = std::make_unique<HomeSearch::StoreReads>(*copy.store);
        excluded = copy.store->recents().front()->id();
    }

    QuickSwitcherModel::Read read()
    {
        return [this](const QString& query) {
            HomeSearch::Input input;
            input.query = query;
            const HomeSearch::Result result = HomeSearch::run(*reads, ranges->searched(), input);
            return QuickSwitcherModel::list(
                {result, ranges.get(), presets, excluded, std::chrono::system_clock::now()});
        };
    }

    benchlibrary::StoreOnCopy copy;
    QTemporaryDir dir;
    Preferences defaults;
    MemoryKeyValueStore legacy;
    RangeLibrary library;
    std::unique_ptr<QuickSwitcherRanges> ranges;
    std::unique_ptr<HomeSearch::StoreReads> reads;
    const std::vector<SavedRange> presets = QuickSwitcher::builtInPresets();
    std::optional<Uuid> excluded;
};

std::unique_ptr<SwitcherBenchLibrary> openBenchLibrary(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return nullptr;
    return std::make_unique<SwitcherBenchLibrary>(*source);
}

void BM_QuickSwitcherKeystroke(benchmark::State& state)
{
    const std::unique_ptr<SwitcherBenchLibrary> bench = openBenchLibrary(state);
    if (!bench)
        return;
    QuickSwitcherModel model(bench->read(), {});

    const std::array<QString, 4> queries{u"spot"_s, u"spot 12"_s, u"range 1"_s, u""_s};
    model.setQuery(queries[std::size_t(state.range(0))]);
    for (auto _ : state) {
        model.refresh();
        benchmark::DoNotOptimize(model.list());
    }
    state.counters["rows"] = double(model.list().rowCount());
}
BENCHMARK(BM_QuickSwitcherKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One iteration types the four keys of "spot" into the blank palette, painting it after each.
void BM_QuickSwitcherPaletteTyping(benchmark::State& state)
{
    const std::unique_ptr<SwitcherBenchLibrary> bench = openBenchLibrary(state);
    if (!bench)
        return;
    Theme theme(ThemeMode::light);
    QWidget window;
    new WorkspaceContext(&window);
    auto* view = new QuickSwitcherView(new QuickSwitcherModel(bench->read(), {}), u"Hero"_s, theme, nullptr, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* field = qobject_cast<QLineEdit*>(view->field()->editor());
    field->setFocus();
    QApplication::processEvents();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        state.PauseTiming();
        field->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        for (const char key : {'s', 'p', 'o', 't'}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key - 'a'), Qt::NoModifier, QString(QLatin1Char(key)));
            QApplication::sendEvent(field, &press);
            // The list lays its entries out on the next turn of the loop.
            QApplication::processEvents();
            if (image.size() != view->size())
                image = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
            view->render(&image);
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4);
    state.counters["rows"] = double(view->model().list().rowCount());
}
BENCHMARK(BM_QuickSwitcherPaletteTyping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
