// The road of one edit through the Analysis pipeline with the application's own parts: a real
// pool, the Qt executor and a Qt event loop, the 30 ms wait included. The board is a flop with
// an Unknown turn, so every analysis averages a full range over the turn cards; the host stands
// in for the recompute by applying the partial board's context (none) when the totals land.
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/ThreadPool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace corvane;

namespace {

int sArgc = 1;
char sName[] = "AnalysisPipelineBench";
char* sArgv[] = {sName, nullptr};

// The Qt executor, counting the background jobs it runs.
class CountingExecutor final : public Executor {
public:
    CountingExecutor(ThreadPool& pool, QObject* main) : mInner(makeQtExecutor(pool, main)) {}

    void runInBackground(Job job) override
    {
        ++started;
        mInner->runInBackground([this, job = std::move(job)] {
            const int now = ++running;
            int seen = mostRunning.load();
            while (now > seen && !mostRunning.compare_exchange_weak(seen, now)) {
            }
            job();
            --running;
        });
    }
    void postToMain(Job job) override { mInner->postToMain(std::move(job)); }
    ThreadPool* pool() override { return mInner->pool(); }

    std::atomic<int> started{0};
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};

private:
    std::unique_ptr<Executor> mInner;
};

// Every combination, at weights between a quarter and one.
WeightedRange fullRange()
{
    WeightedRange range;
    for (int index = 0; index < COMBO_NB; ++index)
        range.setAt(index, 0.25 + 0.75 * (index % 4) / 3);
    return range;
}

// An open spot shown in the window, with its pipeline and the host's side of the recompute.
struct Workspace {
    Workspace(ThreadPool& pool, QObject* main)
        : executor(pool, main), session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}),
          pipeline(session, executor, &AnalysisPipeline::computeAnswer, &AnalysisPipeline::debounceWait)
    {
        session.heroModel().setWeighted(fullRange());
        session.heroModel().recompose();
        session.boardSlots().setBoard({"Ah", "Kd", "7c", "?", ""});
        AnalysisPipeline::forgetLaunchRebind();
        AnalysisPipeline::Host shown([] { return AnalysisCatalog::SectionKeyMap{}; });
        shown.isActive = true;
        pipeline.rebind(shown, {}, [](const QProcessEnvironment&) { return true; });
        // The recompute the host schedules for the next turn when the totals change.
        watch = session.analyzer()->statsChanged.connect([this] {
            QMetaObject::invokeMethod(
                &pipeline, [this] { pipeline.applyContext(pipeline.currentInputs(), std::nullopt); },
                Qt::QueuedConnection);
        });
    }

    // The second flop card becomes the card, as a click in its picker does.
    void placeSecondCard(Card card)
    {
        session.boardSlots().setExplicitTarget(1);
        session.boardSlots().place(card);
    }

    CountingExecutor executor;
    SpotSession session;
    AnalysisPipeline pipeline;
    Signal<>::Connection watch;
};

// Runs the event loop until the session publishes, two seconds at most.
bool awaitPublication(SpotSession& session)
{
    QEventLoop loop;
    bool published = false;
    const auto connection = QObject::connect(&session, &SpotSession::analysisShownChanged, &loop, [&] {
        published = true;
        loop.quit();
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return published;
}

const Card secondCards[] = {*Card::from("Kd"), *Card::from("Qd")};

// Every card but the other two flop cards.
std::vector<Card> secondCardChoices()
{
    std::vector<Card> cards;
    for (int index = 0; index < CARD_NB; ++index)
        if (const Card card = Card::fromIndex(index); card != *Card::from("Ah") && card != *Card::from("7c"))
            cards.push_back(card);
    return cards;
}

void editToPublished(benchmark::State& state)
{
    QCoreApplication app(sArgc, sArgv);
    ThreadPool pool(ThreadPool::defaultSize());
    Workspace workspace(pool, &app);
    awaitPublication(workspace.session);
    const int settled = workspace.executor.started.load();
    int edits = 0;
    for (auto _ : state) {
        workspace.placeSecondCard(secondCards[++edits % 2]);
        if (!awaitPublication(workspace.session)) {
            state.SkipWithError("no publication within two seconds");
            break;
        }
    }
    state.counters["analyses"] = double(workspace.executor.started.load() - settled) / double(edits);
}

void burstOfEdits(benchmark::State& state)
{
    QCoreApplication app(sArgc, sArgv);
    ThreadPool pool(ThreadPool::defaultSize());
    for (auto _ : state) {
        state.PauseTiming();
        Workspace workspace(pool, &app);
        awaitPublication(workspace.session); // the analysis of the board the rebind brought
        const int settled = workspace.executor.started.load();
        state.ResumeTiming();
        int publications = 0;
        bool newest = false;
        QObject::connect(&workspace.session, &SpotSession::analysisShownChanged, [&] {
            ++publications;
            newest = workspace.session.analysisShown()->inputs == workspace.pipeline.currentInputs();
        });

        // 100 edits 5 ms apart, each a new board, then the wait for the last one's result.
        const std::vector<Card> cards = secondCardChoices();
        int edits = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        // A loaded machine may wake the loop late; a gap above the wait lets an analysis through.
        QElapsedTimer sinceEdit;
        qint64 longestGap = 0;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (sinceEdit.isValid())
                longestGap = std::max(longestGap, sinceEdit.restart());
            else
                sinceEdit.start();
            workspace.placeSecondCard(cards[std::size_t(edits) % cards.size()]);
            if (++edits == 100)
                ticks.stop();
        });
        ticks.start(5);
        while (edits < 100)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const bool published = awaitPublication(workspace.session);
        // Anything still computing would show here.
        QCoreApplication::processEvents();
        const int running = workspace.executor.running.load();

        state.counters["publications"] = publications;
        state.counters["newest"] = newest && published;
        state.counters["analyses"] = workspace.executor.started.load() - settled;
        state.counters["most_running"] = workspace.executor.mostRunning.load();
        state.counters["running_after"] = running;
        state.counters["longest_gap_ms"] = double(longestGap);
    }
}

} // namespace

BENCHMARK(editToPublished)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(burstOfEdits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
