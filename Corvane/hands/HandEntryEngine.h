#pragma once

#include "Corvane/hands/SpotReplayStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace corvane::HandEntryEngine {

// The player to decide and what he must add to call.
struct Seat {
    std::string playerID;
    std::int64_t toCall = 0;
};

struct State {
    enum class Stage : std::uint8_t { acting, board, showdown };
    Stage stage = Stage::showdown;
    // Set while the stage is acting.
    std::optional<Seat> acting;
    // Every chip committed in the hand so far.
    std::int64_t pot = 0;
};

// Replays a plan's entered actions and gives the state the hand is in after them.
using StateOf = std::function<State(const SpotReplayStore::Plan&)>;

} // namespace corvane::HandEntryEngine
