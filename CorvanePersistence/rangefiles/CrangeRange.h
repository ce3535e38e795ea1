#pragma once

#include "CorvaneCore/base/TimePoint.h"
#include "CorvanePersistence/rangefiles/CrangeBoard.h"
#include "CorvanePersistence/rangefiles/CrangeCombo.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The one range of a range file. The defaults are what a reader takes for missing keys:
// empty texts and lists, no colour or board, and both times at 1 January 1970 UTC.
struct CrangeRange {
    std::string name;
    std::vector<std::string> tags;
    std::string notes;
    std::optional<std::string> color;
    TimePoint createdAt = TimePoint::fromUnixSeconds(0);
    TimePoint updatedAt = TimePoint::fromUnixSeconds(0);
    std::vector<CrangeCombo> combos;
    std::optional<CrangeBoard> board;
    std::vector<std::string> deadCards;

    bool operator==(const CrangeRange&) const = default;
};

} // namespace corvane
