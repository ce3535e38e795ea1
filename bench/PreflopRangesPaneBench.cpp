// A family switch flipped in the Preflop pane: the strength groups are loaded afresh, one entry
// changed, the document saved whole, and the section redrawn from the stored text, with a user
// who keeps twenty presets of their own. It must fit a 16 ms frame.
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/views/settings/PreflopRangesPane.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void BM_FamilySwitchClick(benchmark::State& state)
{
    QTemporaryDir dir;
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    StrengthGroupsState stored = StrengthGroupsState::load(defaults);
    for (int i = 0; i < 20; ++i)
        stored.userPresets.push_back({QStringLiteral("Preset %1").arg(i),
                                      {{QStringLiteral("Nuts"), QStringLiteral("AA,KK,QQ,AKs")},
                                       {QStringLiteral("Strong"), QStringLiteral("JJ-88,AQs-ATs,KQs,AKo,AQo")},
                                       {QStringLiteral("Good"), QStringLiteral("77-22,A9s-A2s,KJs-KTs,QJs,JTs")}},
                                      QStringLiteral("Rest")});
    stored.save(defaults);
    Theme theme{ThemeMode::light};
    PreflopRangesPane pane(defaults, std::nullopt, theme);
    pane.resize(520, 240);
    pane.show();
    QApplication::processEvents();
    MacToggle* broadway = pane.switches()[1];
    for (auto _ : state) {
        broadway->click();
        pane.repaint();
    }
}
BENCHMARK(BM_FamilySwitchClick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
