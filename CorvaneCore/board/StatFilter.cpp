/*
 * Keeps the marks of a filter in a map that never stores the mode none: the constructor strips
 * such entries and set() erases instead of storing them. Emptiness and equality can therefore be
 * read straight from the map.
 */
#include "CorvaneCore/board/StatFilter.h"

#include <algorithm>

namespace corvane {

StatFilter::StatFilter(Modes modes) : mModes(std::move(modes))
{
    std::erase_if(mModes, [](const auto& entry) { return entry.second == StatFilterMode::none; });
}

StatFilterMode StatFilter::mode(std::string_view key) const
{
    const auto it = mModes.find(key);
    return it == mModes.end() ? StatFilterMode::none : it->second;
}

void StatFilter::set(StatFilterMode mode, std::string_view key)
{
    if (mode == StatFilterMode::none) {
        if (const auto it = mModes.find(key); it != mModes.end())
            mModes.erase(it);
        return;
    }
    if (const auto it = mModes.find(key); it != mModes.end())
        it->second = mode;
    else
        mModes.emplace(std::string(key), mode);
}

// The views point into the map's own key strings, so they must not outlive the filter or the
// removal of their entry. Changing a key's mode leaves them valid.
std::vector<std::string_view> StatFilter::keys(StatFilterMode mode) const
{
    std::vector<std::string_view> result;
    if (mode == StatFilterMode::none)
        return result;
    for (const auto& [key, m] : mModes)
        if (m == mode)
            result.push_back(key);
    return result;
}

bool StatFilter::hasKeep() const
{
    return std::any_of(mModes.begin(), mModes.end(),
                       [](const auto& entry) { return entry.second == StatFilterMode::keep; });
}

} // namespace corvane
