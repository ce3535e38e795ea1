/*
 * Checks the list of record types at construction: a repeated table name or a relationship to an
 * unlisted type throws, so neither reaches a finished Schema.
 */
#include "CorvanePersistence/store/Schema.h"

#include "CorvaneCore/base/Error.h"
#include "CorvanePersistence/store/EntitySchema.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace corvane {

Schema::Schema(std::string version, std::vector<const EntitySchema*> entities)
    : mVersion(std::move(version)), mEntities(std::move(entities))
{
    std::set<std::string> tables;
    for (const EntitySchema* entity : mEntities) {
        if (!tables.insert(entity->tableName()).second)
            throw Error(fmt::format("The schema lists the record type \"{}\" twice.", entity->name()));
        // mEntities is already complete here, so a type may point to itself or to one listed
        // later. The kind is tested first because an attribute's target function is null by
        // default.
        for (const auto& property : entity->properties())
            if (property->isRelationship() && !indexOf(property->target()))
                throw Error(fmt::format("The relationship \"{}.{}\" leads to the record type \"{}\", which the "
                                        "schema does not list.",
                                        entity->name(), property->name(), property->target().name()));
    }
}

std::optional<std::size_t> Schema::indexOf(const EntitySchema& entity) const
{
    // Matches by address, not by name; the third entry gives 2.
    const auto it = std::find(mEntities.begin(), mEntities.end(), &entity);
    if (it == mEntities.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - mEntities.begin());
}

} // namespace corvane
