// Redraws the shown Equity page as a landed round makes it: a fresh headline, the inside-his-range
// tally of the shown round and the pieces that change shape, for Hero's A♠K♦ against a 120-combo
// range on a flop with a price to call, then lays out and paints the page as the screen gets it.
// The redraw runs on the GUI thread once per round; with its paint it must fit one 16 ms frame.
#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/equity/EquityView.h"
#include "CorvaneCore/base/Executor.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void BM_RedrawReadout(benchmark::State& state)
{
    InlineExecutor executor;
    SpotSession session(executor, computeEquityRound, AnalyticsRecorder{});
    session.setVillainsPresent({true, false, false});
    session.seatModel(1)->applyRangeString(QStringLiteral("AA,KK,AKs,AKo,AQo,KQo,AJo,QQ,JJ,TT,88,QJs,QJo,JTs,JTo"));
    session.analyzer()->setBoard({Card::from("2c"), Card::from("7h"), Card::from("9d")});
    EquitySides sides;
    sides.heroCard1 = Card::from("As");
    sides.heroCard2 = Card::from("Kd");
    session.liveEquity().setSidesOpened(true);
    session.updateLiveEquitySides(sides);

    QTemporaryDir folder;
    Preferences defaults(folder.filePath(QStringLiteral("bench.ini")));
    AppSettings settings(defaults, {});
    Theme theme(ThemeMode::light);
    EquityPlayedHand played;
    played.prices = {{HHStreet::flop, EquityPrice{100, 400, 100}}};
    EquityView page({.live = session.liveEquity(),
                     .villains = {{1, QStringLiteral("Villain 1"), QStringLiteral("Villain 1"), Palette::villain1, {}}},
                     .heroLabel = QStringLiteral("Hero"),
                     .deadCards = {},
                     .replayPlan = {},
                     .playedHand = played},
                    session, theme, settings);
    page.resize(380, 600);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        emit session.liveEquity().resultChanged();
        // What the redraw posted (layout requests, the retired pieces) is delivered as the next
        // turn of the event loop would, inside the step, so nothing piles up across steps; the
        // paint the screen would take follows.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        page.repaint();
    }
}
BENCHMARK(BM_RedrawReadout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
