#pragma once

#include <cstdint>

namespace corvane {

// The four seats of a spot, in seat order. The cast chip calls it its Player; block tags
// and seat colours use it too.
enum class CastChipPlayer : std::uint8_t { hero, villain1, villain2, villain3 };

} // namespace corvane
