#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// The value of a to-many relationship in a record's backing data: no value, or the
// targets. A fetched record's targets are read from the store on first access.
// Records read and write it through PersistentModel, never directly.
template<typename T>
struct ToMany {
    mutable std::optional<std::vector<std::shared_ptr<T>>> targets;
    mutable bool isFault = false;
};

} // namespace corvane
