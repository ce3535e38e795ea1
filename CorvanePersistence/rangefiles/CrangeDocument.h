#pragma once

#include "CorvanePersistence/rangefiles/CrangeRange.h"
#include "CorvanePersistence/rangefiles/CrangeSchema.h"

#include <cstdint>

namespace corvane {

// The root of a range file: the format version it follows and its range.
struct CrangeDocument {
    std::int64_t schemaVersion = CrangeSchema::current;
    CrangeRange range;

    bool operator==(const CrangeDocument&) const = default;
};

} // namespace corvane
