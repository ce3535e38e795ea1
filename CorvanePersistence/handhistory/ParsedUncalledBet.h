#pragma once

#include "CorvanePersistence/handhistory/HHStreet.h"

#include <cstdint>
#include <string>

namespace corvane {

// A bet returned to its player because nobody called it.
struct ParsedUncalledBet {
    HHStreet street = HHStreet::preflop;
    std::string player;
    std::int64_t amount = 0;

    bool operator==(const ParsedUncalledBet&) const = default;
};

} // namespace corvane
