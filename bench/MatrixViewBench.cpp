// The range grid of a seat holding an opening range, at workspace scale 1.5 in a window laid out
// as the range column lays it: a paint of the whole grid with both headers, and one step of a
// diagonal drag stroke from AA to 22 (the crossing, the model's paint, the cells worked out
// again from the published range and the repaint that follows). A frame of a 60 Hz screen is
// 16 ms; the whole grid should paint in under 8 ms and a drag step land in under 4 ms.
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/preflop/RangeStore.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace corvane;

namespace {

int sArgc = 1;
char sName[] = "MatrixViewBench";
char* sArgv[] = {sName, nullptr};

constexpr double scale = 1.5;

// A shown window holding the grid of a spot's Hero, who holds the first opening range.
class GridWindow {
public:
    GridWindow()
    {
        session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->activeModel().applyTopPercent(RangeStore::openRaises().front().weights);
        context = new WorkspaceContext(&window);
        context->setScale(scale);
        grid = new MatrixView(session->activeModel(), *session, blocks, theme, &window);
        grid->setRankingOrder(HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov));
        // Cells 30 x 20 at the scale, as a wide window gives them.
        grid->setGeometry(0, 0, int(445 * scale), int(309 * scale));
        window.resize(grid->size());
        window.show();
        QApplication::processEvents();
    }

    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    }

    QPointF centre(int diagonal) const { return grid->geometry().cellRect(diagonal, diagonal).center(); }

    InlineExecutor executor;
    QTemporaryDir home;
    Preferences defaults{home.filePath(QStringLiteral("bench.conf"))};
    BlockVisibility blocks{defaults};
    Theme theme{ThemeMode::light};
    std::unique_ptr<SpotSession> session;
    QWidget window;
    WorkspaceContext* context = nullptr;
    MatrixView* grid = nullptr;
};

void BM_PaintWholeGrid(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(sArgc, sArgv);
    GridWindow shown;
    QImage image(shown.grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        shown.grid->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintWholeGrid)->Unit(benchmark::kMillisecond);

// Strokes go down the diagonal and back, one cell per move; a stroke starting on a painted
// cell takes out what it crosses, the next one, starting on the emptied cell, puts it back.
void BM_DiagonalDragStep(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(sArgc, sArgv);
    GridWindow shown;
    UndoManager& undo = *shown.session->activeModel().sessionUndoManager();
    int at = 0;
    int step = 1;
    shown.mouse(QEvent::MouseButtonPress, shown.centre(at), Qt::LeftButton);
    for (auto _ : state) {
        at += step;
        shown.mouse(QEvent::MouseMove, shown.centre(at), Qt::LeftButton);
        QApplication::processEvents();
        if (at == 0 || at == 12) {
            state.PauseTiming();
            shown.mouse(QEvent::MouseButtonRelease, shown.centre(at), Qt::NoButton);
            undo.removeAll();
            step = -step;
            shown.mouse(QEvent::MouseButtonPress, shown.centre(at), Qt::LeftButton);
            state.ResumeTiming();
        }
    }
    shown.mouse(QEvent::MouseButtonRelease, shown.centre(at), Qt::NoButton);
}
BENCHMARK(BM_DiagonalDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
