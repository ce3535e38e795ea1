/*
 * Times named intervals by storing each start in a map under a mutex and taking it out again at
 * the end, so one start yields at most one length. The free functions forward to one recorder
 * built at first use: whether it measures is fixed then, while whether it traces is asked at each
 * call. The clock and the process start time both count from boot, so a start read from the kernel
 * can go to beginAt() and be closed by a normal end().
 */
#include "Corvane/app/Signposts.h"

#include "Corvane/platform/ProcessEnvironment.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QLoggingCategory>
#include <QProcessEnvironment>

#include <charconv>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Off unless enabled by a logging rule ("latency.debug=true"), like signposts nobody records.
Q_LOGGING_CATEGORY(latencyCategory, "latency", QtInfoMsg)

// "1500.00": milliseconds with two decimals, whatever the locale.
std::string milliseconds(std::chrono::nanoseconds elapsed)
{
    // A 64-bit count of nanoseconds reaches about 9.2e12 ms: 13 digits, a sign, the point and two
    // decimals, so 32 characters hold any result.
    char buffer[32];
    const double value = std::chrono::duration<double, std::milli>(elapsed).count();
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

} // namespace

SignpostRecorder::SignpostRecorder(Options options) : mOptions(std::move(options)) {}

void SignpostRecorder::begin(std::string_view name)
{
    begin(name, mOptions.now());
}

void SignpostRecorder::begin(std::string_view name, std::chrono::nanoseconds at)
{
    {
        std::lock_guard lock(mMutex);
        // The map's transparent comparison finds the name without building a string; one is made
        // only for a name not open yet.
        if (const auto open = mOpen.find(name); open != mOpen.end())
            open->second = at;
        else
            mOpen.emplace(std::string(name), at);
    }
    // Logging happens after the lock is released, so a slow write does not hold up other threads'
    // intervals.
    if (tracing())
        SystemLog::write("[latency] begin " + std::string(name));
}

void SignpostRecorder::end(std::string_view name)
{
    // Read before waiting for the mutex, so that time spent blocked on it is not counted in the
    // interval.
    const std::chrono::nanoseconds now = mOptions.now();
    std::optional<std::chrono::nanoseconds> start;
    {
        std::lock_guard lock(mMutex);
        if (const auto open = mOpen.find(name); open != mOpen.end()) {
            start = open->second;
            mOpen.erase(open);
        }
    }
    if (!start)
        return;
    if (tracing())
        SystemLog::write("[latency] end " + std::string(name));
    if (mOptions.measure)
        SystemLog::write("[P9] " + std::string(name) + ' ' + milliseconds(now - *start) + "ms");
}

namespace Signposts {

namespace {
SignpostRecorder& recorder()
{
    static SignpostRecorder instance({
        .now = continuousNow,
        .measure = measures(processEnvironment()),
        .tracing = [] { return latencyCategory().isDebugEnabled(); },
    });
    return instance;
}
} // namespace

void begin(std::string_view name)
{
    recorder().begin(name);
}

void beginAt(std::string_view name, std::chrono::nanoseconds at)
{
    recorder().begin(name, at);
}

void end(std::string_view name)
{
    recorder().end(name);
}

bool measures(const QProcessEnvironment& environment)
{
    return environment.contains(u"CORVANE_P9_MEASURE"_s);
}

std::chrono::nanoseconds continuousNow()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::optional<std::chrono::nanoseconds> processStartTime()
{
    // The 22nd field of /proc/self/stat, in clock ticks since boot; the name in the 2nd may
    // hold spaces and brackets, so the fields are counted from its closing bracket.
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Searching from the end finds the name's own closing bracket even when the name holds one,
    // because no later field does.
    const std::size_t nameEnd = stat.rfind(')');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (nameEnd == std::string::npos || ticksPerSecond <= 0)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string skipped;
    // The first field after the bracket is the 3rd, so reading past 3 to 21, 19 fields, leaves the
    // 22nd next.
    for (int field = 3; field < 22; ++field)
        if (!(fields >> skipped))
            return std::nullopt;
    unsigned long long ticks = 0;
    if (!(fields >> ticks))
        return std::nullopt;
    // Multiplying before dividing keeps the fraction of a second: at 100 ticks per second, 12345
    // ticks give 123,450,000,000 ns, or 123.45 s.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ticks * 1'000'000'000ULL / ticksPerSecond));
}

} // namespace Signposts

} // namespace corvane
