/*
 * Checks a record type's declaration when it is constructed and throws an Error if names or
 * members clash, so a schema that exists can be turned into SQL. A property's key is its index in
 * mProperties; keyAtOffset finds it from a member's offset, and schemaMetadata gives it out with
 * each entry.
 */
#include "CorvanePersistence/store/EntitySchema.h"

#include "CorvaneCore/base/Error.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace corvane {

EntitySchema::EntitySchema(std::string name, std::vector<std::unique_ptr<PropertyDescriptor>> properties,
                           Materialiser materialiser, DataFactory freshData)
    : mName(std::move(name)), mProperties(std::move(properties)), mMaterialiser(materialiser), mFreshData(freshData)
{
    // The name becomes a table name, so only letters and digits are allowed in it.
    const bool wellFormed =
        !mName.empty() && std::isalpha(static_cast<unsigned char>(mName.front())) &&
        std::all_of(mName.begin(), mName.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    // Book2 passes; 2Book, Book_2 and an empty name do not. Refusing the underscore leaves it free
    // as the separator in EntityTable's names for join tables and indexes.
    if (!wellFormed)
        throw Error(
            fmt::format("The record type \"{}\" needs a name of letters and digits that starts with a letter.", mName));
    mTableName.push_back('Z');
    for (const char c : mName)
        mTableName.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));

    // A record's changes are kept as one bit per property.
    if (mProperties.size() > 64)
        throw Error(fmt::format("The record type \"{}\" declares more than 64 stored properties.", mName));
    std::set<std::string> columns;
    std::set<std::size_t> offsets;
    for (const auto& property : mProperties) {
        // Compares the column names, not the declared names, since two properties with the same
        // column would overwrite each other in the table.
        if (!columns.insert(property->columnName()).second)
            throw Error(fmt::format("The record type \"{}\" declares \"{}\" twice (names differing in case only count "
                                    "as the same).",
                                    mName, property->name()));
        // With two properties at one offset, keyAtOffset would find only the first of them.
        if (!offsets.insert(property->offset()).second)
            throw Error(
                fmt::format("The record type \"{}\" declares the member of \"{}\" twice.", mName, property->name()));
    }
}

std::size_t EntitySchema::keyAtOffset(std::size_t offset) const
{
    // A scan of at most 64 entries; the constructor made the offsets unique, so the first match is
    // the only one.
    const auto it = std::find_if(mProperties.begin(), mProperties.end(),
                                 [offset](const auto& property) { return property->offset() == offset; });
    if (it == mProperties.end())
        throw Error(fmt::format("The record type \"{}\" reached a member that its schema does not declare.", mName));
    return static_cast<std::size_t>(it - mProperties.begin());
}

std::vector<SchemaProperty> EntitySchema::schemaMetadata() const
{
    // One fresh backing data serves all the properties and must outlive the loop, as defaultValue
    // reads through its raw pointer.
    const auto fresh = freshBackingData();
    std::vector<SchemaProperty> metadata;
    metadata.reserve(mProperties.size());
    for (std::size_t key = 0; key < mProperties.size(); ++key) {
        const PropertyDescriptor& property = *mProperties[key];
        SchemaProperty entry{property.name(), key, property.defaultValue(fresh.get()), std::nullopt};
        if (property.isRelationship())
            entry.relationship = SchemaProperty::Relationship{
                &property.target(), property.kind() == PropertyKind::toMany, property.deleteRule()};
        metadata.push_back(std::move(entry));
    }
    return metadata;
}

} // namespace corvane
