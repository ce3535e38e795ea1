#pragma once

#include "CorvanePersistence/store/PropertyDescriptor.h"

#include <any>
#include <cstddef>
#include <optional>
#include <string>

namespace corvane {

// What a record type tells the schema about one stored property.
struct SchemaProperty {
    struct Relationship {
        const EntitySchema* target;
        bool isToMany;
        DeleteRule deleteRule;
    };

    std::string name;
    // The property's observation key (its position in the record type).
    std::size_t keyPath;
    // The default a new record holds; empty when there is none.
    std::any defaultValue;
    std::optional<Relationship> relationship;
};

} // namespace corvane
