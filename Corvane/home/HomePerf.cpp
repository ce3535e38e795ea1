/*
 * Adds to process-wide atomic counters while counting is enabled; reading and resetting work
 * either way.
 */
#include "Corvane/home/HomePerf.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <optional>

namespace corvane::HomePerf {

namespace {

// The array size comes from castLookups, so it must stay the last enumerator: a value added after
// it would index past the end.
constexpr std::size_t counterCount = std::size_t(Counter::castLookups) + 1;

std::array<std::atomic<std::uint64_t>, counterCount>& counters()
{
    static std::array<std::atomic<std::uint64_t>, counterCount> values{};
    return values;
}

std::optional<bool>& forced()
{
    static std::optional<bool> on;
    return on;
}

} // namespace

bool enabled()
{
    static const bool fromEnvironment = qEnvironmentVariableIsSet("CORVANE_PERF_HOME");
    // An override set by a test wins over the environment, even when it is false.
    return forced().value_or(fromEnvironment);
}

void count(Counter counter, std::size_t amount)
{
    if (enabled())
        counters()[std::size_t(counter)].fetch_add(amount, std::memory_order_relaxed);
}

std::uint64_t value(Counter counter)
{
    return counters()[std::size_t(counter)].load(std::memory_order_relaxed);
}

void reset()
{
    for (auto& counter : counters())
        counter.store(0, std::memory_order_relaxed);
}

void setEnabledForTesting(bool on)
{
    forced() = on;
}

} // namespace corvane::HomePerf
