#pragma once

#include <cstdint>
#include <memory>

namespace corvane {

// The value of a to-one relationship in a record's backing data. A fetched record first
// holds only the stored key of its target; the store reads the target on first access.
// Records read and write it through PersistentModel, never directly.
template<typename T>
struct ToOne {
    mutable std::shared_ptr<T> target;
    mutable std::int64_t storedKey = 0;
};

} // namespace corvane
