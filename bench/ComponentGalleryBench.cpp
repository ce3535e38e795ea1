// Opening the "Components" window until its first paint: the window and its cards are built,
// shown, the stages of the cells in view are made and laid out, and the window is painted. The
// developer waits for this once per opening; our target is 300 ms. The "stages" counter says
// how many of the 86 stages were made by then: the rest wait until they are scrolled to.
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/window/WindowScenes.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/gallery/ComponentGalleryView.h"
#include "Corvane/views/gallery/GalleryStages.h"
#include "Corvane/views/main/SceneWindow.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

void BM_ComponentGalleryFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    AppSettings settings{defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    QProcessEnvironment developerRun;
    developerRun.insert(QStringLiteral("CORVANE_GALLERY"), QStringLiteral("1"));
    int stages = 0;
    for (auto _ : state) {
        auto* view = new ComponentGalleryView(
            theme,
            [&](const QString& entry, const QString& stageState, QWidget* parent) {
                return galleryStage(entry, stageState, theme, settings, parent);
            },
            [&]() -> const QProcessEnvironment& { return developerRun; });
        auto window = std::make_unique<SceneWindow>(WindowScenes::gallery(), view, theme);
        window->show();
        // The stages in view are made on the turn after the showing, then laid out.
        QApplication::processEvents();
        QApplication::processEvents();
        window->repaint();
        stages = view->stagesMade();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["stages"] = stages;
}
BENCHMARK(BM_ComponentGalleryFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
