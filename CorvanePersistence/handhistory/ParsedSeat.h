#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// A seated player of a hand; the name is the key that matches actions, shows and collects.
struct ParsedSeat {
    std::int64_t number = 0;
    std::string name;
    std::int64_t chips = 0; // the starting stack, in the hand's money unit (cents in cash games)

    bool operator==(const ParsedSeat&) const = default;
};

} // namespace corvane
