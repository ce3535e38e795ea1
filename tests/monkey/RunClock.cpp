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
// and moves it.
long long runTime = 0;
long long runStart = 0;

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
    timespec now{};
    realClockGettime(CLOCK_MONOTONIC, &now);
    runTime = now.tv_sec * nanosecondsPerSecond + now.tv_nsec;
    runStart = runTime;
    guiThread = pthread_self();
    running.store(true, std::memory_order_release);
}

void advanceRunClock(std::chrono::nanoseconds step)
{
    runTime += step.count();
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
    // Each reading moves it on a microsecond, so that work which waits for the clock amid a flood
    // of posted events still sees it pass.
    runTime += 1000;
    const long long time = isMonotonic(clock) ? runTime : runDate + (runTime - runStart);
    now->tv_sec = static_cast<time_t>(time / nanosecondsPerSecond);
    now->tv_nsec = static_cast<long>(time % nanosecondsPerSecond);
    return 0;
}

// A wait with a limit on the GUI thread: what is ready now is taken, and with nothing ready the
// limit passes at once. A wait without a limit waits for real.
extern "C" int poll(pollfd* descriptors, nfds_t count, int timeoutMs)
{
    static const auto real = libraryFunction<Poll>("poll");
    if (!onRunClock() || timeoutMs <= 0)
        return real(descriptors, count, timeoutMs);
    const int ready = real(descriptors, count, 0);
    if (ready == 0)
        runTime += timeoutMs * 1'000'000LL;
    return ready;
}

extern "C" int ppoll(pollfd* descriptors, nfds_t count, const timespec* timeout, const sigset_t* mask)
{
    static const auto real = libraryFunction<Ppoll>("ppoll");
    if (!onRunClock() || !timeout || (timeout->tv_sec == 0 && timeout->tv_nsec == 0))
        return real(descriptors, count, timeout, mask);
    const timespec now{0, 0};
    const int ready = real(descriptors, count, &now, mask);
    if (ready == 0)
        runTime += timeout->tv_sec * nanosecondsPerSecond + timeout->tv_nsec;
    return ready;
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
