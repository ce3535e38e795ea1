/*
 * Changes the selected ids on clicks: toggle flips one and moves the anchor, extend adds a run.
 */
#include "Corvane/home/HomeSelection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace corvane::HomeSelection {

void State::toggle(const Uuid& id)
{
    if (ids.erase(id) == 0)
        ids.insert(id);
    anchor = id;
}

void State::extend(const Uuid& target, const std::vector<Uuid>& onScreen)
{
    const auto from = anchor ? std::find(onScreen.begin(), onScreen.end(), *anchor) : onScreen.end();
    const auto to = std::find(onScreen.begin(), onScreen.end(), target);
    if (from == onScreen.end() || to == onScreen.end()) {
        toggle(target);
        return;
    }
    // The target may lie above the anchor; the range insert excludes its end, hence std::next to
    // take in the last spot.
    const auto [first, last] = std::minmax(from, to);
    ids.insert(first, std::next(last));
}

} // namespace corvane::HomeSelection
