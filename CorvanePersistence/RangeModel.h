#pragma once

#include "CorvaneCore/TimePoint.h"
#include "CorvaneCore/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A saved range of the Range Library, as the library store keeps it: the weights by
// combination string, with its name, tags, notes, group colour and times.
struct RangeModel {
    using ComboWeights = std::map<std::string, double>;

    Uuid id;
    std::string name;
    std::vector<std::string> tags;
    ComboWeights comboWeights;
    std::optional<std::string> groupColor;
    std::string notes;
    TimePoint createdAt;
    TimePoint updatedAt;
    std::int64_t schemaVersion = 1;
};

} // namespace corvane
