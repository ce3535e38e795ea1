#pragma once

#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// The result of reading one hand-history export: the hands read in export order, the number
// found but not kept, and at most 201 notes on what was passed over.
struct SessionParse {
    std::vector<ParsedHand> hands;
    std::int64_t skippedHands = 0;
    std::vector<std::string> notes;

    bool operator==(const SessionParse&) const = default;
};

} // namespace corvane
