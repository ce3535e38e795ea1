// One sample of a brush stroke in the strength-groups editor: the editor paints the cell, the
// view re-applies its rows and the grid takes the new cells and repaints the tiles that changed.
// Every mouse move of a stroke pays this on the GUI thread, so it must stay well inside a frame.
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsEditor.h"
#include "Corvane/views/ranges/StrengthGroupsEditorView.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void BM_StrokeSample(benchmark::State& state)
{
    QTemporaryDir dir;
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    StrengthGroupsEditor editor(defaults);
    Theme theme{ThemeMode::light};
    StrengthGroupsEditorView view(
        editor, [] {}, theme);
    view.resize(940, 530);
    view.show();
    QApplication::processEvents();
    editor.setBrushPick(StrengthGroupsBrush::Target::group(1));
    int cell = 0;
    for (auto _ : state) {
        // A fresh stroke every row of cells, so each sample paints a cell it has not seen.
        if (cell % 13 == 0) {
            editor.strokeEnded();
            editor.undoManager().removeAll();
        }
        editor.strokeBegan(cell, false);
        cell = (cell + 1) % 169;
        QApplication::processEvents();
    }
    editor.strokeEnded();
}
BENCHMARK(BM_StrokeSample)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
