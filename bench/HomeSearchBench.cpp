// One Home search over a library of 10,000 spots with a text and a pot filter: the run Home
// makes on every keystroke, so it has to stay inside a frame (our own target: 8 ms); and
// "spot 9" typed key by key into the Home page's search field, from the key event to the page
// painted at 1440 x 900 (our own target: 16 ms a key). The library is a copy of the file
// tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h), given played hands.
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "Corvane/views/home/StartPage.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchLibraryCopy.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

void BM_HomeSearch(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    benchlibrary::StoreOnCopy copy(*source, "corvane-home-search-bench");
    SpotStore& store = *copy.store;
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
    copy.container->mainContext().save();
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
BENCHMARK(BM_HomeSearch)->Unit(benchmark::kMillisecond);

class SearchBenchWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return nullptr; }
    QWidget* focusWidget(const QWidget*) const override { return nullptr; }
    void clearFocus(QWidget*) override {}
};

// One iteration types the six keys of "spot 9" into the blank field; after each the page takes
// its turn (the content, the rows) and is painted.
void BM_HomeSearchTyping(benchmark::State& state)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    benchlibrary::StoreOnCopy copy(*source, "corvane-home-typing-bench");
    SpotStore& store = *copy.store;
    QTemporaryDir dir;
    Preferences defaults(dir.filePath(u"bench.conf"_s));
    MemoryKeyValueStore legacy;
    RangeLibrary library(*copy.container, RangeLibrary::StoreCalls::live(), defaults, legacy);
    SearchBenchWindows windows;
    CommandBus bus;
    Theme theme(ThemeMode::light);
    HomeRequest requests;
    QWidget window;
    new WorkspaceContext(&window);
    InlineExecutor drops;
    auto* page = new StartPage({store, &library, defaults, windows, bus, drops, theme, {}, requests}, &window);
    page->resize(1440, 900);
    window.resize(1440, 900);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    QWidget* field = page->searchRow()->field()->editor();
    field->setFocus();
    QApplication::processEvents();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    const std::pair<Qt::Key, char> keys[] = {{Qt::Key_S, 's'}, {Qt::Key_P, 'p'},     {Qt::Key_O, 'o'},
                                             {Qt::Key_T, 't'}, {Qt::Key_Space, ' '}, {Qt::Key_9, '9'}};
    for (auto _ : state) {
        state.PauseTiming();
        page->controller().setQuery({});
        QApplication::processEvents();
        state.ResumeTiming();
        for (const auto& [key, text] : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(text)));
            QApplication::sendEvent(field, &press);
            // The page draws its new content on the next turn of the loop.
            QApplication::processEvents();
            window.render(&image);
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(std::size(keys)));
    state.counters["rows"] = double(page->blockModel().rowCount());
    state.counters["computations"] = double(page->controller().contentRuns());
}
BENCHMARK(BM_HomeSearchTyping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
