#pragma once

#include <cstdint>

namespace corvane::CrangeSchema {

// The range-file format version that writers put in "schemaVersion".
inline constexpr std::int64_t current = 1;

} // namespace corvane::CrangeSchema
