#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace corvane {

class EntitySchema;

// Names one record: its store, its type and its primary key. Before its first save a
// record has a temporary identifier (no store, a process-wide number) that changes
// into the permanent one when the save succeeds.
struct PersistentIdentifier {
    std::uint64_t storeIdentifier = 0;
    const EntitySchema* entity = nullptr;
    std::int64_t key = 0;
    bool isTemporary = true;

    bool operator==(const PersistentIdentifier&) const = default;
};

} // namespace corvane

template<>
struct std::hash<corvane::PersistentIdentifier> {
    std::size_t operator()(const corvane::PersistentIdentifier& id) const noexcept
    {
        std::size_t h = std::hash<std::uint64_t>{}(id.storeIdentifier);
        h = h * 31 + std::hash<const void*>{}(id.entity);
        h = h * 31 + std::hash<std::int64_t>{}(id.key);
        return h * 2 + (id.isTemporary ? 1 : 0);
    }
};
