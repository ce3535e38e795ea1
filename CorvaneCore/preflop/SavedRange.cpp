/*
 * Converts a saved range to and from JSON through the two functions nlohmann::json looks up by
 * argument type, which also lets whole lists be converted. Decoding checks the structure step by
 * step, so a wrong shape is reported with its own message.
 */
#include "CorvaneCore/preflop/SavedRange.h"

#include "CorvaneCore/base/Error.h"

#include <nlohmann/json.hpp>

namespace corvane {

void to_json(nlohmann::json& j, const SavedRange& range)
{
    j = nlohmann::json{{"id", range.id}, {"name", range.name}, {"weights", range.weights}};
}

void from_json(const nlohmann::json& j, SavedRange& range)
{
    if (!j.is_object() || !j.contains("id") || !j.contains("name") || !j.contains("weights"))
        throw DataCorrupted("A saved range needs the keys \"id\", \"name\" and \"weights\".");
    const auto& name = j.at("name");
    if (!name.is_string())
        throw DataCorrupted("A saved range's name must be a text.");
    const auto& rows = j.at("weights");
    if (!rows.is_array())
        throw DataCorrupted("A saved range's weights must be a list of rows of numbers.");
    // Collected in a local, so a bad row or value throws before the target has been changed.
    std::vector<std::vector<double>> weights;
    weights.reserve(rows.size());
    for (const auto& row : rows) {
        if (!row.is_array())
            throw DataCorrupted("A saved range's weights must be a list of rows of numbers.");
        std::vector<double>& values = weights.emplace_back();
        values.reserve(row.size());
        for (const auto& value : row) {
            // Whole numbers pass too, so 1 is read as 1.0; null does not.
            if (!value.is_number())
                throw DataCorrupted("A saved range's weights must be a list of rows of numbers.");
            values.push_back(value.get<double>());
        }
    }
    // The target's tags are left untouched.
    range.id = j.at("id").get<Uuid>();
    range.name = name.get<std::string>();
    range.weights = std::move(weights);
}

} // namespace corvane
