#pragma once

#include "Corvane/hands/SpotReplayStore.h"

#include <cstdint>
#include <optional>

namespace corvane {

class PlayedHandStore;
class SpotSession;

// The Hand block's replay cursor: the point of the played hand the workspace looks at, a street
// and a flat action index kept in the spot's stored replay. Every view that moves it (the
// block's rows and rail, the action strip, the Board block's ghost cards) goes through these
// two setters, which write the stored cursor when it changed (saved as "set replay cursor", no
// undo step) and put the board known at that point on the spot. A spot that is not stored, is
// missing or has no replay keeps its cursor and its board.
class HandBlockView {
public:
    // The cursor on the last action at or before the street; none clears it and shows the
    // whole board.
    static void setReplayCursor(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan,
                                SpotSession& session, PlayedHandStore& store);
    // The cursor on the action at the flat index over all streets; none, a negative index or
    // one past the last action clears it.
    static void setReplayCursor(std::optional<std::int64_t> actionIndex, const SpotReplayStore::Plan& plan,
                                SpotSession& session, PlayedHandStore& store);
};

} // namespace corvane
