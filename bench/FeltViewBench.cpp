// The felt table's work on the GUI thread at workspace scale 2: painting a nine-handed table in
// the block and large in the overlay (placement, plates, bets, the middle), and one step of the
// replay rail through a nine-handed hand of 60 steps (its snapshot replayed from the start, the
// felt's new state and repaint). One frame of a 60 Hz screen is 16 ms.
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/hands/HandRail.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "CorvanePersistence/PersistenceController.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace corvane;

namespace {

// QApplication keeps references to argc and argv for its whole life, so they stand at namespace
// scope and outlive every Table.
int sArgc = 1;
char sName[] = "FeltViewBench";
char* sArgv[] = {sName, nullptr};

// Fills the sink parameter of SpotStore's constructor and discards the reports.
class FeltBenchSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

// Nine players on the flop: the Hero with his cards, two folded, the others with backs, bets
// of every colour and a labelled name each.
HandBlockDisplay::FeltState nineHanded()
{
    // Both arrays are indexed by seat, so their entries must stay in the same order; seat 0 is the
    // Hero on the button.
    const char* const positions[] = {"BTN", "SB", "BB", "UTG", "UTG+1", "MP", "LJ", "HJ", "CO"};
    const std::int64_t bets[] = {0, 50, 100, 2500, 6400, 40, 0, 300, 800};
    HandBlockDisplay::FeltState state;
    for (int i = 0; i < 9; ++i) {
        HandBlockDisplay::FeltSeat seat;
        seat.isHero = i == 0;
        seat.label = i == 0 ? "You·BTN" : positions[i];
        // Stacks fall by 9 a seat, from "120.5" at the Hero to "48.5" at seat 8, so the plates
        // carry texts of different lengths.
        seat.stack = std::to_string(120 - i * 9) + ".5";
        seat.isDealer = i == 0;
        // One folded seat has a bet in front of it (seat 4, 6400 chips) and the other has none
        // (seat 6), so both cases are painted.
        seat.folded = i == 4 || i == 6;
        if (i == 0)
            seat.cards = {"Ah", "Kd"};
        else
            seat.showsBacks = !seat.folded;
        if (i > 0)
            seat.renameTarget = HandBlockDisplay::AliasRenameTarget{"4711", "p" + std::to_string(i), positions[i]};
        // A seat with 0 keeps its default bet fields, which leaves seven seats with a bet. The
        // text is in big blinds of 100 chips: 2500 gives "25".
        if (bets[i] > 0) {
            seat.betChips = bets[i];
            seat.bet = std::to_string(bets[i] / 100);
        }
        seat.isActing = i == 3;
        state.seats.push_back(seat);
    }
    state.board = {"Ah", "7d", "2c"};
    // The same amount twice, as text in big blinds and as chips: 4500 / 100 = 45. It is set on its
    // own and is not the sum of the bets above.
    state.pot = "45";
    state.potChips = 4500;
    state.bigBlindChips = 100;
    return state;
}

// Everything a felt view needs to be painted, for one benchmark run. Members are destroyed in
// reverse order, so the application stays first: the widgets and the image must be gone before it.
struct Table {
    explicit Table(bool big)
    {
        // Has to be set before the QApplication is constructed, which is when Qt picks its
        // platform; the bench then needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The benchmark library may call a function several times, and each Table normally creates
        // and destroys its own application. Qt allows only one at a time, so an existing one is
        // reused.
        if (!QCoreApplication::instance())
            application = std::make_unique<QApplication>(sArgc, sArgv);
        container = PersistenceController::container(true);
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, sink);
        defaults = std::make_unique<Preferences>(dir.filePath(QStringLiteral("prefs.ini")));
        settings = std::make_unique<AppSettings>(*defaults, AppSettings::AppearanceSetter{});
        window = std::make_unique<QWidget>();
        (new WorkspaceContext(window.get()))->setScale(2);
        // The window is the parent and deletes the view; the raw pointer is only for access. The
        // workspace scale is set on the window before the view is built.
        view = new HandFeltV4View(nineHanded(), big, *store, theme, *settings, window.get());
        // The large table takes the size it asks for, while the block has a fixed width of 1144
        // and the height that follows from it.
        const QSize size = big ? view->sizeHint() : QSize(1144, view->heightForWidth(1144));
        view->setGeometry(QRect(QPoint(0, 0), size));
        window->resize(size);
        window->show();
        // Delivers the events of the first showing now, so they do not fall into the first timed
        // step.
        QApplication::processEvents();
        // Two image pixels for each widget unit in both directions, so a block 1144 wide paints
        // 2288 pixels across. The ratio set below keeps the painter's coordinates in widget units.
        image = QImage(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
    }
    ~Table()
    {
        // The window goes first because its view was built on the store, the theme and the
        // settings; the settings in turn go before the preferences they were built on.
        window.reset();
        settings.reset();
        store.reset();
    }

    std::unique_ptr<QApplication> application;
    QTemporaryDir dir;
    FeltBenchSink sink;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
    std::unique_ptr<Preferences> defaults;
    std::unique_ptr<AppSettings> settings;
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    HandFeltV4View* view = nullptr;
    QImage image;
};

void paintFelt(benchmark::State& state)
{
    Table table(state.range(0) != 0);
    table.image.fill(Qt::white);
    for (auto _ : state) {
        table.view->render(&table.image);
        // constBits reads the pixels without detaching the image, so no copy is added to the
        // measured time.
        benchmark::DoNotOptimize(table.image.constBits());
    }
}
BENCHMARK(paintFelt)->Arg(0)->Arg(1)->ArgName("big")->Unit(benchmark::kMillisecond);

// Nine players on every street: the blinds posted and called all round preflop, then on each
// later street a bet and seven calls, a raise and six calls.
SpotReplayStore::Plan sixtySteps()
{
    using Act = SpotReplayStore::ActionPlan;
    const char* const positions[] = {"BTN", "SB", "BB", "UTG", "UTG+1", "MP", "LJ", "HJ", "CO"};
    SpotReplayStore::Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    for (int i = 0; i < 9; ++i)
        plan.players.push_back({"p" + std::to_string(i),
                                i + 1,
                                positions[i],
                                100000,
                                i == 0,
                                i == 0 ? std::vector<std::string>{"Ah", "Kd"} : std::vector<std::string>{},
                                {}});
    // Eleven actions: two posts, six calls, then the button's call, the small blind's 50 on top of
    // its post, and the big blind's check.
    SpotReplayStore::StreetPlan preflop{HHStreet::preflop, {}, 0, {}};
    preflop.actions.push_back(Act{"p1", ReplayVerb::post, 50, false});
    preflop.actions.push_back(Act{"p2", ReplayVerb::post, 100, false});
    for (int i = 3; i < 9; ++i)
        preflop.actions.push_back(Act{"p" + std::to_string(i), ReplayVerb::call, 100, false});
    preflop.actions.push_back(Act{"p0", ReplayVerb::call, 100, false});
    preflop.actions.push_back(Act{"p1", ReplayVerb::call, 50, false});
    preflop.actions.push_back(Act{"p2", ReplayVerb::check, 0, false});
    plan.streets.push_back(preflop);
    const std::vector<std::vector<std::string>> boards{
        {"As", "7d", "2c"}, {"As", "7d", "2c", "Ks"}, {"As", "7d", "2c", "Ks", "9h"}};
    // Nine players with 100 chips each after the preflop round.
    std::int64_t pot = 900;
    for (std::size_t s = 0; s < boards.size(); ++s) {
        // Relies on the flop, turn and river being values 1 to 3 of HHStreet. The pot passed is
        // the one before this street's actions: 900, 5500, then 10100.
        SpotReplayStore::StreetPlan street{HHStreet(s + 1), boards[s], pot, {}};
        street.actions.push_back(Act{"p1", ReplayVerb::bet, 200, false});
        for (int i = 2; i < 9; ++i)
            street.actions.push_back(Act{"p" + std::to_string(i), ReplayVerb::call, 200, false});
        street.actions.push_back(Act{"p0", ReplayVerb::raise, 600, false});
        for (int i = 1; i < 7; ++i)
            street.actions.push_back(Act{"p" + std::to_string(i), ReplayVerb::call, 400, false});
        // All nine put in 200, six callers add 400 each, and the raiser adds 400 to reach his 600:
        // 4600 chips a street, which leaves 14700 for the winner.
        pot += 200 * 9 + 400 * 6 + 400;
        plan.streets.push_back(street);
    }
    plan.winners = {{"p0", pot}};
    return plan;
}

void railStep(benchmark::State& state)
{
    Table table(false);
    HandBlockContent content;
    content.plan = sixtySteps();
    // The rows are derived from the plan, so the plan has to be set first, and the steps are taken
    // from the finished content.
    content.rows = HandBlockDisplay::rows(content.plan, content.aliases, content.aliasSource);
    const std::vector<HandRail::Step> steps = HandRail::steps(content);
    state.counters["steps"] = double(steps.size());
    std::int64_t index = 0;
    for (auto _ : state) {
        // Starts at step 1 and wraps to 0 after the last, so the time is a mean over short and
        // long replays. The modulo needs at least one step.
        index = (index + 1) % std::int64_t(steps.size());
        table.view->setState(HandRail::feltState(content, steps, index));
        // Paints at once into the image, without waiting for the event loop, which this loop never
        // runs.
        table.view->render(&table.image);
        benchmark::DoNotOptimize(table.image.constBits());
    }
}
BENCHMARK(railStep)->Unit(benchmark::kMillisecond);

} // namespace

// The plain main is enough, since Table creates the application itself.
BENCHMARK_MAIN();
