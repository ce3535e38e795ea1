#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <optional>
#include <set>
#include <vector>

namespace corvane {

namespace HomeSelection {

// Home's multi-selection: the selected spots, where a Shift-click run starts, and whether
// plain clicks select instead of opening.
struct State {
    std::set<Uuid> ids;
    std::optional<Uuid> anchor;
    bool inMode = false;

    bool operator==(const State&) const = default;

    // Selects or deselects the spot and anchors it.
    void toggle(const Uuid& id);
    // Adds the run from the anchor to the spot in on-screen order, keeping the anchor; a
    // toggle when the anchor or the spot is not on screen.
    void extend(const Uuid& target, const std::vector<Uuid>& onScreen);
};

} // namespace HomeSelection

} // namespace corvane
