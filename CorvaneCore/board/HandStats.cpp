#include "CorvaneCore/board/HandStats.h"

namespace corvane {

HandStats& HandStats::operator+=(const HandStats& other)
{
    for (const auto& f : handStatsFields)
        this->*f.member += other.*f.member;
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
