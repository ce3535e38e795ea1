/*
 * Keeps seated names in a hash set beside a descending list of their distinct lengths. add updates
 * both together, since longestPrefix finds names only through listed lengths. A repeated name
 * returns early because its length is already there.
 */
#include "CorvanePersistence/handhistory/HHSeatIndex.h"

#include <algorithm>

namespace corvane {

HHSeatIndex::HHSeatIndex(std::span<const ParsedSeat> seats)
{
    for (const ParsedSeat& seat : seats)
        add(seat.name);
}

void HHSeatIndex::add(std::string_view name)
{
    if (!mNames.emplace(name).second)
        return;
    const auto at = std::ranges::lower_bound(mLengths, name.size(), std::ranges::greater{});
    if (at == mLengths.end() || *at != name.size())
        mLengths.insert(at, name.size());
}

bool HHSeatIndex::contains(std::string_view name) const
{
    return mNames.find(name) != mNames.end();
}

// With "Al" and "Al: x" seated, "Al: x: folds" tries length 5 before 2 and yields "Al: x".
// Starting at lengths that leave room for the separator keeps substr within the line.
std::optional<std::string_view> HHSeatIndex::longestPrefix(std::string_view line, std::string_view separator) const
{
    if (line.size() < separator.size())
        return std::nullopt;
    const std::size_t longest = line.size() - separator.size();
    for (auto length = std::ranges::lower_bound(mLengths, longest, std::ranges::greater{}); length != mLengths.end();
         ++length) {
        if (line.substr(*length, separator.size()) != separator)
            continue;
        const std::string_view name = line.substr(0, *length);
        if (contains(name))
            return name;
    }
    return std::nullopt;
}

} // namespace corvane
