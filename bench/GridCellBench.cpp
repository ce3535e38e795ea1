// Paints the 169 cells of a range grid at workspace scale 2 into an image, as the grid's paint
// event does: a mixed-weight range with counts, a few dead classes, the Filters' partial, ghost
// and out-of-range looks, a hovered cell, a selection and group rings. One frame of a 60 Hz
// screen is 16 ms; a repaint of the whole grid must fit in it with room to spare.
#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/GridCell.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>

using namespace corvane;

namespace {

int sArgc = 1;
char sName[] = "GridCellBench";
char* sArgv[] = {sName, nullptr};

constexpr double scale = 2;
constexpr double cellHeight = 30 * scale;
constexpr double cellWidth = 1.3 * cellHeight;
constexpr double gap = 2 * scale;

GridCell::Spec specOf(const RangeCell& cell)
{
    const std::string label = cell.label();
    const double equity = HandRanking::valueOf(HandRanking::equityVsRandomEquity(), label);
    GridCell::Spec spec;
    spec.label = QString::fromStdString(label);
    spec.kind = cell.isPair() ? CellKind::pair : cell.isSuited() ? CellKind::suited : CellKind::offsuit;
    // Whole hands at the top, mixed frequencies towards the edge of the range.
    spec.weight = equity >= 57 ? 1 : equity >= 53 ? 0.6 : equity >= 50 ? 0.35 : equity >= 48 ? 0.15 : 0;
    spec.inRange = spec.weight > 0;
    spec.count = NumberFormat::number(spec.weight * cell.totalCombos()).toQString();
    spec.cellHeight = cellHeight;
    spec.scale = scale;
    const int index = cell.classIndex();
    spec.isDead = index % 23 == 5;
    if (!spec.inRange)
        spec.filter = GridCell::FilterLook::outOfRange();
    else if (index % 4 == 1)
        spec.filter = GridCell::FilterLook::partial(double(index % 7) / 7);
    else if (index % 6 == 2)
        spec.filter = GridCell::FilterLook::ghost();
    if (cell.row == 0 && cell.isSuited())
        spec.hue = GridCell::Hue::group(1);
    spec.isHovered = index == 40;
    spec.isSelected = cell.row == 3 && cell.col < 6;
    if (cell.isPair() && cell.row > 6)
        spec.groupRing = 2;
    return spec;
}

void BM_PaintGrid(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(sArgc, sArgv);
    std::array<GridCell::Spec, CLASS_NB> specs;
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col)
            specs[std::size_t(row * GRID_SIZE + col)] = specOf(RangeCell{row, col, 0});

    const double ratio = double(state.range(0));
    const QSizeF grid(GRID_SIZE * (cellWidth + gap), GRID_SIZE * (cellHeight + gap));
    QImage image((grid * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (int row = 0; row < GRID_SIZE; ++row)
            for (int col = 0; col < GRID_SIZE; ++col)
                GridCell::paint(painter,
                                QRectF(col * (cellWidth + gap), row * (cellHeight + gap), cellWidth, cellHeight),
                                specs[std::size_t(row * GRID_SIZE + col)], Appearance::light);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The argument is the screen's pixel ratio: 1, and 2 for a high-density screen.
BENCHMARK(BM_PaintGrid)->ArgName("pixelRatio")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
