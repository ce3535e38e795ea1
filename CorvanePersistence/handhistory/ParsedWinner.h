#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// One collect line: a player who collected an amount from a pot.
struct ParsedWinner {
    std::string player;
    std::int64_t amount = 0;

    bool operator==(const ParsedWinner&) const = default;
};

} // namespace corvane
