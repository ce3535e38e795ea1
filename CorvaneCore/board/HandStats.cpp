#include "CorvaneCore/board/HandStats.h"

#include <bit>

namespace corvane {

// The record holds its stored fields and nothing else, so the field-wise sum is the sum of two
// arrays, which the compiler vectorises.
using HandStatsArray = std::array<double, HAND_STATS_FIELD_NB>;
static_assert(sizeof(HandStatsArray) == sizeof(HandStats));

HandStats& HandStats::operator+=(const HandStats& other)
{
    auto sum = std::bit_cast<HandStatsArray>(*this);
    const auto add = std::bit_cast<HandStatsArray>(other);
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] += add[i];
    *this = std::bit_cast<HandStats>(sum);
    return *this;
}

HandStats& HandStats::operator/=(double divisor)
{
    if (divisor == 0)
        return *this;
    for (const auto& f : handStatsFields)
        this->*f.member /= divisor;
    return *this;
}

HandStats operator+(HandStats a, const HandStats& b)
{
    return a += b;
}

HandStats operator/(HandStats a, double divisor)
{
    return a /= divisor;
}

std::optional<double> handStatsValue(const HandStats& stats, std::string_view key)
{
    for (const auto& f : handStatsFields)
        if (f.name == key)
            return stats.*f.member;
    for (const auto& f : handStatsDerivedFields)
        if (f.name == key)
            return (stats.*f.read)();
    return std::nullopt;
}

} // namespace corvane
