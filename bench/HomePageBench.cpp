// The Home page in a 1440 x 900 window, offscreen, at workspace scales 1 and 1.5, over a
// copy of the library tools/BenchLibraryGenerator writes (see bench/BenchLibraryCopy.h) with
// every third spot starred: loose, or filed into 200 folders of 50 with 20 of them open.
// Opening Home (build, appearance work, content, layout, first paint), scrolling All spots a
// viewport at a time (every row painted anew) and a wheel notch at a time (the view moves what
// it showed and paints the rows that come in), and a star toggle (write, refresh, content,
// repaint).
//     build/bench/HomePageBench
#include "BenchLibraryCopy.h"
#include "BenchMain.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/home/StartPage.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The four benchmarks share one path: onPage copies the library, fills and opens a window, then
// hands both to the benchmark's body, which opens a page with shownPage and drives it. Setup runs
// before the timed loop, so only what the body does inside the loop counts, less what it pauses.
// Qt queues much of its work, so each step also runs the event loop, most through paint, to bring
// that work into the measurement. The page is made on the services in PageLibrary and sits in the
// window, so it has to be destroyed before either.
constexpr int FOLDER_COUNT = 200;
constexpr int OPEN_FOLDERS = 20;

class HomePageBenchWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return nullptr; }
    QWidget* focusWidget(const QWidget*) const override { return nullptr; }
    void clearFocus(QWidget*) override {}
};

// The copy with its stars and, when filed, its folders; the page's surroundings.
struct PageLibrary {
    // The body can use defaults because all members, including those declared below, are built
    // before it runs.
    PageLibrary(bool filed, const std::filesystem::path& source) : copy(source, "corvane-home-page-bench")
    {
        ModelContext& context = copy.container->mainContext();
        if (filed) {
            for (int index = 0; index < FOLDER_COUNT; ++index)
                context.insert(std::make_shared<FolderModel>(Uuid::random(), "Folder " + std::to_string(index), index,
                                                             std::chrono::system_clock::now(), 1));
            context.save();
        }
        const auto folders = copy.store->folders();
        copy.store->refresh();
        int index = 0;
        const auto starred = std::chrono::system_clock::now();
        for (const auto& spot : copy.store->recents()) {
            // Spots 0, 3, 6 and so on get a star, each dated a second earlier per index, so no two
            // stars share a time: spot 3 is starred 3 seconds before spot 0.
            if (index % 3 == 0)
                spot->setStarredAt(starred - std::chrono::seconds(index));
            // Division comes first, so neighbours in recents share a folder: spots 0 to 49 go to
            // folder 0, 50 to 99 to folder 1, and 9,999 to folder 199. The remainder brings spot
            // 10,000 back to folder 0 instead of past the end of the list.
            if (filed)
                spot->setFolderID(folders[std::size_t(index / 50 % FOLDER_COUNT)]->id());
            ++index;
        }
        context.save();
        copy.store->refresh();
        std::set<Uuid> open;
        // The second bound matters for the loose case, where this setup adds no folders and the
        // list may be shorter than OPEN_FOLDERS.
        for (int i = 0; i < OPEN_FOLDERS && i < int(folders.size()); ++i)
            open.insert(folders[std::size_t(i)]->id());
        HomeFoldersQuery::saveOpenFolderIDs(open, defaults);
    }

    // Drops are not measured here; a dropped file would be listed at once.
    InlineExecutor drops;

    // The page has two owners, the returned pointer and its parent root. Deleting it through the
    // pointer takes it off root's children, so the pointer has to go before root does. Root needs
    // its layout already, which Window's constructor installs.
    std::unique_ptr<StartPage> page(QWidget& root)
    {
        auto made = std::make_unique<StartPage>(
            StartPage::Services{*copy.store, &library, defaults, windows, bus, drops, theme, {}, requests, nullptr, {}},
            &root);
        root.layout()->addWidget(made.get());
        return made;
    }

    // Order matters from here: defaults takes its path from dir, and library is built from copy's
    // container, defaults and legacy, so those come first and are destroyed after it.
    benchlibrary::StoreOnCopy copy;
    QTemporaryDir dir;
    Preferences defaults{dir.filePath(u"bench.conf"_s)};
    MemoryKeyValueStore legacy;
    RangeLibrary library{*copy.container, RangeLibrary::StoreCalls::live(), defaults, legacy};
    HomePageBenchWindows windows;
    CommandBus bus;
    Theme theme{ThemeMode::light};
    HomeRequest requests;
};

struct Window {
    explicit Window(double ws)
    {
        (new WorkspaceContext(&root))->setScale(ws);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        root.resize(1440, 900);
    }
    QWidget root;
};

void paint(StartPage& page)
{
    // Queued content and layout work runs first, so the repaint shows its result. Unlike update(),
    // repaint() paints before it returns, but only on a visible widget.
    QCoreApplication::processEvents();
    page.blockView()->viewport()->repaint();
}

std::unique_ptr<StartPage> shownPage(PageLibrary& library, Window& window)
{
    auto page = library.page(window.root);
    // The window is already visible, and Qt doesn't show a child added to a visible parent at
    // once.
    page->show();
    paint(*page);
    return page;
}

// range(0): 1 filed into folders, 0 loose; range(1): the workspace scale in tenths.
void onPage(benchmark::State& state, const std::function<void(PageLibrary&, Window&)>& bench)
{
    const auto source = benchlibrary::generatedLibraryFor(state);
    if (!source)
        return;
    PageLibrary library(state.range(0) == 1, *source);
    // Benchmark arguments are whole numbers, so 15 stands for a scale of 1.5.
    Window window(double(state.range(1)) / 10);
    window.root.show();
    bench(library, window);
    state.SetLabel(state.range(0) == 1 ? "200 folders, 20 open" : "loose");
}

void BM_HomePageOpen(benchmark::State& state)
{
    onPage(state, [&](PageLibrary& library, Window& window) {
        for (auto _ : state) {
            auto page = shownPage(library, window);
            // Closing the page and running the events it leaves behind are kept out of the opening
            // time.
            state.PauseTiming();
            page.reset();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    });
}

void BM_HomePageScrollStep(benchmark::State& state)
{
    onPage(state, [&](PageLibrary& library, Window& window) {
        auto page = shownPage(library, window);
        QScrollBar* bar = page->blockView()->verticalScrollBar();
        const int step = page->blockView()->viewport()->height();
        for (auto _ : state) {
            // The bar clamps to its maximum. With a step of 800 and a maximum of 2,000 it goes
            // 800, 1,600, 2,000, then back to 0.
            bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + step);
            paint(*page);
        }
        state.counters["rows"] = double(page->blockModel().rowCount());
        // The division rounds down, so 2,000 over 800 gives 2 + 1 = 3. The lower bound of 1
        // prevents a division by zero if the viewport has no height.
        state.counters["steps top to bottom"] = double(bar->maximum() / std::max(1, step) + 1);
    });
}

void BM_HomePageWheelStep(benchmark::State& state)
{
    onPage(state, [&](PageLibrary& library, Window& window) {
        auto page = shownPage(library, window);
        QWidget* viewport = page->blockView()->viewport();
        QScrollBar* bar = page->blockView()->verticalScrollBar();
        const QPointF at = viewport->rect().center();
        const int before = bar->value();
        for (auto _ : state) {
            // A notch at the bottom would move nothing, so the view returns to the top first, with
            // that full repaint left untimed.
            if (bar->value() >= bar->maximum()) {
                state.PauseTiming();
                bar->setValue(0);
                paint(*page);
                state.ResumeTiming();
            }
            // A negative vertical angle turns the wheel towards the user and scrolls down. The
            // pixel delta is left empty, as with an ordinary mouse wheel.
            QWheelEvent notch(at, viewport->mapToGlobal(at), {}, {0, -QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &notch);
            // Calling paint() here would redraw the whole viewport and hide what is gained by
            // moving the pixels already shown.
            QCoreApplication::processEvents();
        }
        state.counters["pixels a notch"] = double(bar->value() - before) / double(state.iterations());
    });
}

void BM_HomePageStarToggle(benchmark::State& state)
{
    onPage(state, [&](PageLibrary& library, Window& window) {
        auto page = shownPage(library, window);
        const auto spot = library.copy.store->recents().at(1);
        for (auto _ : state) {
            // The starred state is read again in each iteration because the toggle before it has
            // changed it.
            page->controller().toggleStar(spot->id(), spot->starredAt().has_value());
            paint(*page);
        }
    });
}

void pageArguments(benchmark::internal::Benchmark* bench)
{
    for (const int filed : {0, 1})
        for (const int tenths : {10, 15})
            bench->Args({filed, tenths});
}

// The fixed count gives exactly five openings. The scrolling benchmarks let the library choose the
// count, so it may call them again with a larger one, repeating onPage's setup.
BENCHMARK(BM_HomePageOpen)->Apply(pageArguments)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomePageScrollStep)->Apply(pageArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomePageWheelStep)->Apply(pageArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomePageStarToggle)->Apply(pageArguments)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Widgets need a QApplication; a QCoreApplication isn't enough for them.
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
