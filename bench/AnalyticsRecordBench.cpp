// Recording one usage event: on the client's worker, the event into a queue already holding
// 500 (the oldest dropped, the whole file encoded and replaced atomically); on the GUI thread,
// the recorder's call, which only posts to the worker.
#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsWorker.h"
#include "Corvane/updates/LiveAnalytics.h"
#include "bench/BenchMain.h"
#include "tests/Corvane/support/AnalyticsTestDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The timer stub drops the callback and hands back an empty function, so nothing the worker puts
// on a timer runs during a measurement. The queue file lies under the caller's temporary
// directory, which must outlive the worker.
Analytics::Worker::Settings benchSettings(const QTemporaryDir& dir, std::optional<std::string> token)
{
    Analytics::Worker::Settings settings;
    settings.queuePath = Analytics::Worker::queuePath(dir.filePath(u"Corvane.store"_s), std::nullopt);
    settings.token = std::move(token);
    settings.appVersion = "1.3";
    settings.osVersion = "12.0";
    settings.edition = "E";
    settings.now = [] { return std::chrono::system_clock::now(); };
    settings.startTimer = [](std::chrono::milliseconds, std::function<void()>) { return std::function<void()>([] {}); };
    return settings;
}

void BM_RecordIntoAFullQueue(benchmark::State& state)
{
    const QTemporaryDir dir;
    test::AnalyticsTestDefaults defaults;
    defaults.share = true;
    Analytics::Worker worker(benchSettings(dir, "token"), defaults);
    // Filled before the timed loop; otherwise the first iterations would write a shorter file and
    // pull the mean down.
    for (std::size_t i = 0; i < Analytics::Worker::queueLimit; ++i)
        worker.record(AnalyticsEvent::spotCreated());
    for (auto _ : state)
        worker.record(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag));
    // Read after the loop, so the report shows whether the queue was still at its limit.
    state.counters["queued"] = double(worker.queue().size());
}
BENCHMARK(BM_RecordIntoAFullQueue)->Unit(benchmark::kMillisecond);

void BM_RecorderCallOnTheGuiThread(benchmark::State& state)
{
    const QTemporaryDir dir;
    // The preferences live in the temporary directory, apart from the user's own settings.
    Preferences defaults(dir.filePath(u"domain.conf"_s));
    defaults.setBoolean(u"analyticsShareUsageData"_s, false); // the worker drops what it gets
    const auto client = std::make_shared<LiveAnalytics>(
        benchSettings(dir, "token"), defaults, [] { return std::chrono::system_clock::now(); },
        [](std::chrono::system_clock::time_point) { return std::chrono::seconds(0); });
    const AnalyticsRecorder recorder = client->recorder();
    for (auto _ : state)
        recorder.record(AnalyticsEvent::spotCreated());
    // Outside the timed loop, so its wait is not in the figure, and before the locals go: the
    // client is destroyed ahead of the preferences and the directory.
    client->flushAfterLastRecording(std::chrono::seconds(10));
}
BENCHMARK(BM_RecorderCallOnTheGuiThread)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Nothing here draws, so a QCoreApplication is enough. The command line goes to the benchmark
    // library; the application gets a fixed one.
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
