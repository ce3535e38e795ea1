#include "tests/monkey/RunClock.h"

#include <atomic>
#include <ctime>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);
using Poll = int (*)(pollfd*, nfds_t, int);
using Ppoll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);

constexpr long long nanosecondsPerSecond = 1'000'000'000;

// The C library's own, which the functions below stand in for.
template<typename Function>
Function libraryFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int realClockGettime(clockid_t clock, timespec* now)
{
    static const auto real = libraryFunction<ClockGettime>("clock_gettime");
    return real(clock, now);
}

// The date the run's wall clock starts at, whatever the day: 1 June 2026, noon UTC.
constexpr long long runDate = 1'780'315'200LL * nanosecondsPerSecond;

std::atomic<bool> running{false};
pthread_t guiThread;
// The GUI thread's monotonic time, in nanoseconds, and where it started; only that thread reads
// and moves it. It starts at the same reading in every run, past any machine's uptime: a coarse
// timer's deadline is rounded to whole fractions of a second of the clock's reading, so a start
// taken from the machine's clock moved the timers' deadlines against the run's events.
constexpr long long runStart = 100'000'000LL * nanosecondsPerSecond;
long long runTime = runStart;

bool onRunClock()
{
    return running.load(std::memory_order_acquire) && pthread_equal(pthread_self(), guiThread);
}

bool isMonotonic(clockid_t clock)
{
    return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW ||
           clock == CLOCK_BOOTTIME;
}

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

// Whether code at an address lies in the libraries that run the event loop. Only the GUI thread
// asks, so the answers are kept without a lock.
bool fromEventLoop(const void* caller)
{
    static std::unordered_map<const void*, bool> known;
    if (const auto found = known.find(caller); found != known.end())
        return found->second;
    Dl_info library{};
    const std::string_view file = dladdr(caller, &library) != 0 && library.dli_fname ? library.dli_fname : "";
    const bool eventLoop =
        file.find("libglib-2.0") != std::string_view::npos || file.find("libQt6Core") != std::string_view::npos;
    known.emplace(caller, eventLoop);
    return eventLoop;
}

monkey::Background background;

// On the GUI thread, for real: the background work ends.
void waitForWork()
{
    while (background.working && background.working())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// On the GUI thread, before its clock may pass: the background work ends, then a result still to
// come arrives. Returns how many of the descriptors are ready.
template<typename PollNow, typename PollAwhile>
int waitForBackground(PollNow pollNow, PollAwhile pollAwhile)
{
    waitForWork();
    int ready = pollNow();
    while (ready == 0 && background.awaited && background.awaited())
        ready = pollAwhile();
    return ready;
}

std::mutex randomMutex;
std::optional<std::mt19937_64> seededRandom;

} // namespace

namespace monkey {

void seedRandomDevice(std::uint64_t seed)
{
    const std::lock_guard lock(randomMutex);
    seededRandom.emplace(seed ^ 0x5eed5eed5eed5eedULL);
}

void startRunClock()
{
    runTime = runStart;
    guiThread = pthread_self();
    running.store(true, std::memory_order_release);
}

void advanceRunClock(std::chrono::nanoseconds step)
{
    const long long since = runTime - runStart + step.count();
    runTime = runStart + (since + step.count() - 1) / step.count() * step.count();
}

void holdClockFor(Background waitedFor)
{
    background = std::move(waitedFor);
}

std::chrono::nanoseconds realTime()
{
    timespec now{};
    realClockGettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace monkey

extern "C" int clock_gettime(clockid_t clock, timespec* now)
{
    if (!onRunClock() || !(isMonotonic(clock) || isWallClock(clock)))
        return realClockGettime(clock, now);
    // A reading of the program's own moves it on a microsecond, so that work which waits for the
    // clock amid a flood of posted events still sees it pass; the event loop's do not, since how
    // often it turns follows the machine's load.
    if (!fromEventLoop(__builtin_return_address(0)))
        runTime += 1000;
    const long long time = isMonotonic(clock) ? runTime : runDate + (runTime - runStart);
    now->tv_sec = static_cast<time_t>(time / nanosecondsPerSecond);
    now->tv_nsec = static_cast<long>(time % nanosecondsPerSecond);
    return 0;
}

// A turn of the event loop on the GUI thread starts once the background work has ended, so that
// the sources it finds ready, and which of them it serves first, are the same however long the
// work took.
extern "C" int g_main_context_iteration(void* context, int mayBlock)
{
    using Iteration = int (*)(void*, int);
    static const auto real = libraryFunction<Iteration>("g_main_context_iteration");
    if (onRunClock())
        waitForWork();
    return real(context, mayBlock);
}

// A wait of the event loop on the GUI thread waits for the background work first, for real and
// with the run's clock standing, so that what the work posts lands at the same turn however long
// it takes; then what is ready is taken, and with nothing ready a limit passes at once. A wait
// without a limit waits for real.
extern "C" int poll(pollfd* descriptors, nfds_t count, int timeoutMs)
{
    static const auto real = libraryFunction<Poll>("poll");
    if (!onRunClock())
        return real(descriptors, count, timeoutMs);
    const int ready =
        waitForBackground([&] { return real(descriptors, count, 0); }, [&] { return real(descriptors, count, 1); });
    if (ready != 0 || timeoutMs == 0)
        return ready;
    if (timeoutMs < 0)
        return real(descriptors, count, timeoutMs);
    runTime += timeoutMs * 1'000'000LL;
    return 0;
}

extern "C" int ppoll(pollfd* descriptors, nfds_t count, const timespec* timeout, const sigset_t* mask)
{
    static const auto real = libraryFunction<Ppoll>("ppoll");
    if (!onRunClock())
        return real(descriptors, count, timeout, mask);
    const timespec now{0, 0};
    const timespec awhile{0, 1'000'000};
    const int ready = waitForBackground([&] { return real(descriptors, count, &now, mask); },
                                        [&] { return real(descriptors, count, &awhile, mask); });
    if (ready != 0 || (timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0))
        return ready;
    if (!timeout)
        return real(descriptors, count, timeout, mask);
    runTime += timeout->tv_sec * nanosecondsPerSecond + timeout->tv_nsec;
    return 0;
}

// Every std::random_device of the program draws here, on any thread; before the seed is given
// a stream started from the wall clock, which picks a run's seed when none is given.
std::random_device::result_type std::random_device::_M_getval()
{
    const std::lock_guard lock(randomMutex);
    if (!seededRandom) {
        timespec now{};
        realClockGettime(CLOCK_REALTIME, &now);
        seededRandom.emplace(static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec));
    }
    return static_cast<result_type>((*seededRandom)());
}
