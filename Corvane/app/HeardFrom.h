#pragma once

#include <cstdint>

namespace corvane {

// Where a new user heard of the program, as the first-launch sheet asks; skipped for no answer.
enum class HeardFrom : std::uint8_t { search, ai, x, reddit, forum, video, friend_, other, skipped };

} // namespace corvane
