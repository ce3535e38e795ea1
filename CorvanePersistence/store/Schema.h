#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class EntitySchema;

// The record types of one store, in order, with the schema's version. Every
// relationship target must be one of the types.
class Schema {
public:
    Schema(std::string version, std::vector<const EntitySchema*> entities);

    const std::string& version() const { return mVersion; }
    const std::vector<const EntitySchema*>& entities() const { return mEntities; }
    // The position of entity in the schema, or nothing when it is not one of its types.
    std::optional<std::size_t> indexOf(const EntitySchema& entity) const;

private:
    std::string mVersion;
    std::vector<const EntitySchema*> mEntities;
};

} // namespace corvane
