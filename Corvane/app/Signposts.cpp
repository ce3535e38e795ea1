#include "Corvane/app/Signposts.h"

#include "Corvane/platform/ProcessEnvironment.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QLoggingCategory>
#include <QProcessEnvironment>

#include <charconv>
#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Off unless enabled by a logging rule ("latency.debug=true"), like signposts nobody records.
Q_LOGGING_CATEGORY(latencyCategory, "latency", QtInfoMsg)

// "1500.00": milliseconds with two decimals, whatever the locale.
std::string milliseconds(std::chrono::nanoseconds elapsed)
{
    char buffer[32];
    const double value = std::chrono::duration<double, std::milli>(elapsed).count();
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

} // namespace

SignpostRecorder::SignpostRecorder(Options options) : mOptions(std::move(options)) {}

void SignpostRecorder::begin(std::string_view name)
{
    const std::chrono::nanoseconds now = mOptions.now();
    {
        std::lock_guard lock(mMutex);
        if (const auto open = mOpen.find(name); open != mOpen.end())
            open->second = now;
        else
            mOpen.emplace(std::string(name), now);
    }
    if (tracing())
        SystemLog::write("[latency] begin " + std::string(name));
}

void SignpostRecorder::end(std::string_view name)
{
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

} // namespace Signposts

} // namespace corvane
