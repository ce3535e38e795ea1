#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace corvane {

// A named 13x13 grid of class weights that the user saved; names may repeat.
struct SavedRange {
    Uuid id;
    std::string name;
    // Row by row as in HandRange; kept as read, whatever its shape.
    std::vector<std::vector<double>> weights;
    // The library record's tags, found by Home's search; not part of the encoded form.
    std::vector<std::string> tags = {};

    bool operator==(const SavedRange&) const = default;
};

// Encoded with the keys "id", "name" and "weights"; decoding needs all three and throws
// DataCorrupted otherwise. The tags are left out: they stay with the library's record.
void to_json(nlohmann::json& j, const SavedRange& range);
void from_json(const nlohmann::json& j, SavedRange& range);

} // namespace corvane
