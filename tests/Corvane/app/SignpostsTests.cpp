/*
 * Drives the interval recorder through begin and end by name on a hand-moved clock and reads back
 * the captured log lines. Tracing writes a line for each begin and each matched end, while
 * measuring writes the elapsed time at a matched end; the two are switched separately. The last
 * two tests cover how the environment turns measuring on, and recording from several threads.
 */
#include "Corvane/app/Signposts.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A recorder on a clock the test moves by hand.
struct FakeClockRecorder {
    // The clock lambda holds this and reads now on every call, so moving now moves the recorder's
    // time, and the recorder must not outlive this object.
    explicit FakeClockRecorder(bool measure, bool tracing = false)
        : recorder({.now = [this] { return now.load(); }, .measure = measure, .tracing = [tracing] { return tracing; }})
    {
    }

    // Declared before the recorder so that it exists when the recorder is built, and atomic
    // because the threads in the last test may read it together.
    std::atomic<std::chrono::nanoseconds> now{100s};
    SignpostRecorder recorder;
};

} // namespace

TEST(Signposts, MeasuresAnIntervalInMillisecondsWithTwoDecimals)
{
    struct Case {
        std::chrono::nanoseconds elapsed;
        std::string line;
    };
    // The third case shows the rounding: 12,345,678 ns is 12.345678 ms and prints as 12.35.
    const Case cases[] = {
        {1500ms, "[P9] analyze 1500.00ms"},
        {0ns, "[P9] analyze 0.00ms"},
        {12'345'678ns, "[P9] analyze 12.35ms"},
        {3600s + 1ms, "[P9] analyze 3600001.00ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        FakeClockRecorder fake(true);
        fake.recorder.begin("analyze");
        fake.now = fake.now.load() + c.elapsed;
        fake.recorder.end("analyze");
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
}

TEST(Signposts, EndWithoutBeginWritesNothing)
{
    LogCapture log;
    FakeClockRecorder fake(true, true);
    // Neither this end nor the last one has an open interval, so both stay silent even in the
    // trace.
    fake.recorder.end("switch");
    fake.recorder.begin("switch");
    fake.recorder.end("switch");
    fake.recorder.end("switch");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[latency] begin switch", "[latency] end switch", "[P9] switch 0.00ms"}));
}

TEST(Signposts, BeginningAgainRestartsTheIntervalAndEndsItOnce)
{
    LogCapture log;
    FakeClockRecorder fake(true, true);
    fake.recorder.begin("rebind");
    fake.now = fake.now.load() + 2s;
    // Replaces the start set 2 s earlier: the end below reports 250.00 ms, not 2250.00.
    fake.recorder.begin("rebind");
    fake.recorder.begin("recompute");
    fake.now = fake.now.load() + 250ms;
    fake.recorder.end("rebind");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[latency] begin rebind", "[latency] begin rebind", "[latency] begin recompute",
                                        "[latency] end rebind", "[P9] rebind 250.00ms"}));
}

TEST(Signposts, WritesNoMeasureWithoutTheSwitch)
{
    LogCapture log;
    FakeClockRecorder fake(false);
    fake.recorder.begin("analyze");
    fake.now = fake.now.load() + 1s;
    fake.recorder.end("analyze");
    EXPECT_TRUE(log.lines().empty());
}

TEST(Signposts, TheSwitchIsThePresenceOfTheVariable)
{
    QProcessEnvironment environment;
    EXPECT_FALSE(Signposts::measures(environment));
    // An empty value and even 0 turn measuring on, since the value is not looked at.
    environment.insert(u"CORVANE_P9_MEASURE"_s, u""_s);
    EXPECT_TRUE(Signposts::measures(environment));
    environment.insert(u"CORVANE_P9_MEASURE"_s, u"0"_s);
    EXPECT_TRUE(Signposts::measures(environment));
}

TEST(Signposts, RecordsFromManyThreadsAtOnce)
{
    LogCapture log;
    FakeClockRecorder fake(true);
    constexpr int threadCount = 8;
    constexpr int rounds = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&fake, t] {
            const std::string name = "step" + std::to_string(t);
            for (int i = 0; i < rounds; ++i) {
                fake.recorder.begin(name);
                fake.recorder.end(name);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Tracing is off, so each of the 8 * 500 rounds leaves one line. The clock stands still and
    // each thread has its own name, so no interval is restarted by another thread.
    ASSERT_EQ(log.lines().size(), std::size_t(threadCount * rounds));
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "[P9] step" + std::to_string(t) + " 0.00ms"),
                  rounds);
}
