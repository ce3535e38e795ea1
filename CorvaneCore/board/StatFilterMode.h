#pragma once

#include <array>

namespace corvane {

// What a filter does with one category: nothing, keep its combinations or delete them.
// The trailing underscore only steps around the keyword.
enum class StatFilterMode { none, keep, delete_ };

// Every mode in declaration order.
inline constexpr std::array<StatFilterMode, 3> allStatFilterModes{StatFilterMode::none, StatFilterMode::keep,
                                                                  StatFilterMode::delete_};

} // namespace corvane
