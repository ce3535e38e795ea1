#pragma once

#include <string_view>

namespace corvane {

class RangeModel;

} // namespace corvane

// How the Range Library and Home search read a saved range record.
namespace corvane::SavedRangeFields {

// Whether the search text occurs in the name, else in the tags joined by single spaces,
// compared under Unicode case folding; an empty text matches every range.
bool matchesSearch(const RangeModel& range, std::string_view text);

// The weighted number of combinations: the sum of all weights.
double size(const RangeModel& range);

} // namespace corvane::SavedRangeFields
