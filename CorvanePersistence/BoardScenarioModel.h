#pragma once

#include "CorvaneCore/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The board and dead cards that belong to a saved range, as card texts kept as written.
struct BoardScenarioModel {
    Uuid id;
    std::vector<std::string> flop;
    std::optional<std::string> turn;
    std::optional<std::string> river;
    std::vector<std::string> deadCards;
};

} // namespace corvane
