#pragma once

#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// The result of reading one hand-history export: the hands read in export order, the number
// found but not kept, at most 201 notes on what was passed over, and how many of the hands not
// kept are of another game than hold'em (Omaha, short deck).
struct SessionParse {
    std::vector<ParsedHand> hands;
    std::int64_t skippedHands = 0;
    std::vector<std::string> notes;
    std::int64_t otherGames = 0;

    bool operator==(const SessionParse&) const = default;
};

} // namespace corvane
