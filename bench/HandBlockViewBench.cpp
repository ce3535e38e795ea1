// A click on a street row of the Hand block in text mode, on a nine-handed hand that runs to
// the river, until the block has repainted: the replay cursor written to an on-disk library,
// the content read again, the rows rebuilt and laid out, the block painted whole. Clicks
// alternate between the flop and the turn, so every one moves the cursor. Offscreen at scale 1
// and 1.5; GUI-thread time. Our target is 16 ms, one frame.
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class QuietSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

// Nine players, blinds 50/100: UTG opens, HJ and the button call, the blinds and the rest fold
// preflop; three players bet and call through the flop, turn and river.
SpotReplayStore::Plan nineHandedHand()
{
    using Act = SpotReplayStore::ActionPlan;
    const std::vector<std::string> positions{"BTN", "SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO"};
    SpotReplayStore::Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    for (int seat = 0; seat < 9; ++seat) {
        const std::string& position = positions[std::size_t(seat)];
        // The name, "p" plus the position, is the key by which act() and the winners refer to a
        // player, so all three must agree. Only HJ gets hole cards and a true flag.
        plan.players.push_back({"p" + position,
                                seat + 1,
                                position,
                                10000,
                                position == "HJ",
                                position == "HJ" ? std::vector<std::string>{"Ah", "Kh"} : std::vector<std::string>{},
                                {}});
    }
    const auto act = [](const char* position, ReplayVerb verb, std::int64_t chips) {
        return Act{std::string("p") + position, verb, chips, false};
    };
    // The number after each board is the pot before that street's first action. The flop's 1050 is
    // 3 x 300 plus the folded blinds, 50 + 100; three 500s make it 2550 and three 1500s 7050.
    // Change a bet and the later pots must change with it. Boards are cumulative, so the turn
    // repeats the flop's cards.
    plan.streets = {
        {HHStreet::preflop,
         {},
         0,
         {act("SB", ReplayVerb::post, 50), act("BB", ReplayVerb::post, 100), act("UTG", ReplayVerb::raise, 300),
          act("UTG1", ReplayVerb::fold, 0), act("UTG2", ReplayVerb::fold, 0), act("LJ", ReplayVerb::fold, 0),
          act("HJ", ReplayVerb::call, 300), act("CO", ReplayVerb::fold, 0), act("BTN", ReplayVerb::call, 300),
          act("SB", ReplayVerb::fold, 0), act("BB", ReplayVerb::fold, 0)}},
        {HHStreet::flop,
         {"Qh", "7h", "2c"},
         1050,
         {act("UTG", ReplayVerb::bet, 500), act("HJ", ReplayVerb::call, 500), act("BTN", ReplayVerb::call, 500)}},
        {HHStreet::turn,
         {"Qh", "7h", "2c", "9s"},
         2550,
         {act("UTG", ReplayVerb::check, 0), act("HJ", ReplayVerb::bet, 1500), act("BTN", ReplayVerb::call, 1500),
          act("UTG", ReplayVerb::call, 1500)}},
        {HHStreet::river,
         {"Qh", "7h", "2c", "9s", "4h"},
         7050,
         {act("UTG", ReplayVerb::check, 0), act("HJ", ReplayVerb::bet, 5000), act("BTN", ReplayVerb::fold, 0),
          act("UTG", ReplayVerb::fold, 0)}},
    };
    // Nobody calls HJ's river bet of 5000, so the win is the 7050 that was in the pot before it.
    plan.winners = {{"pHJ", 7050}};
    return plan;
}

void streetRowClickUntilRepainted(benchmark::State& state)
{
    // Benchmark arguments are integers, so the scale comes in tenths: 15 gives 1.5.
    const double ws = double(state.range(0)) / 10;
    // Declared ahead of the container and the Preferences object, so it is destroyed after them
    // and their files are removed only once both are gone.
    QTemporaryDir dir;
    QuietSink sink;
    std::unique_ptr<ModelContainer> container =
        PersistenceController::container(false, std::filesystem::path(dir.filePath(u"bench.store"_s).toStdString()));
    SpotStore store(*container, AnalyticsRecorder{}, sink);
    auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
    spot->setName("Nine-handed river");
    container->mainContext().insert(spot);
    container->mainContext().save();
    SpotReplayStore::attach(nineHandedHand(), *spot, store, true);

    InlineExecutor executor;
    SpotSession session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    session.setSpotID(spot->id());
    Preferences defaults(dir.filePath(u"bench.conf"_s));
    AppSettings settings(defaults, AppSettings::AppearanceSetter{});
    CommandBus bus;
    Theme theme(ThemeMode::light);
    // Declared after the objects the view is given, so it is destroyed before them, and takes its
    // children, the view and the WorkspaceContext, with it.
    QWidget window;
    (new WorkspaceContext(&window))->setScale(ws);
    auto* view = new HandBlockView({session, store, defaults, bus, settings,
                                    [&]() -> std::optional<HandBlockContent> {
                                        // Looks the spot up by id at each call, so the content
                                        // follows the cursor the last click wrote. The result is
                                        // dereferenced at once, so the spot must stay in the store
                                        // for the whole run.
                                        return HandBlockContent::make(*store.spotModel(spot->id()), store);
                                    }},
                                   theme, &window);
    const int width = int(std::lround(440 * ws));
    view->setGeometry(0, 0, width, view->heightForWidth(width));
    window.resize(view->size());
    // Handles what construction posted, so the first timed click does not pay for it.
    QCoreApplication::processEvents();
    // Twice the view's size at a pixel ratio of 2, so the view fills the image and each logical
    // pixel costs four painted ones. Allocated once, outside the timing.
    QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);

    int clicks = 0;
    for (auto _ : state) {
        // Incremented before the test: click 1 is odd and takes the flop, click 2 the turn, and so
        // on.
        const std::string street = ++clicks % 2 ? "FLOP" : "TURN";
        // Found anew for each click, because the rebuild may have replaced the rows and a pointer
        // kept from the last pass could dangle.
        HandStreetRowView* row = nullptr;
        for (HandStreetRowView* candidate : view->textRows())
            if (candidate->inputs().row.title == street)
                row = candidate;
        // SkipWithError does not leave the loop by itself, hence the break, which also keeps a
        // null row from being clicked.
        if (!row) {
            state.SkipWithError("no street row");
            break;
        }
        row->click();
        // The layout the rebuild asked for, then the paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // render() paints into the image at once, so the paint falls inside this iteration
        // although the window is never shown.
        view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = double(view->textRows().size());
}

} // namespace

BENCHMARK(streetRowClickUntilRepainted)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
