#pragma once

#include "CorvanePersistence/store/PropertyDescriptor.h"
#include "CorvanePersistence/store/SchemaProperty.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

class PersistentRecord;
class SqliteStatement;

// The description of one record type: its name, its table ("Z" + the name in upper
// case) and its stored properties in declaration order. Made by EntityBuilder.
class EntitySchema {
public:
    // Makes a record from one fetched row; columns gives the row's column of each
    // property, or NO_COLUMN, or LATER_COLUMN.
    using Materialiser = std::shared_ptr<PersistentRecord> (*)(const EntitySchema&, const SqliteStatement&,
                                                               const std::vector<int>& columns);
    using DataFactory = std::shared_ptr<void> (*)();

    EntitySchema(std::string name, std::vector<std::unique_ptr<PropertyDescriptor>> properties,
                 Materialiser materialiser, DataFactory freshData);

    const std::string& name() const { return mName; }
    const std::string& tableName() const { return mTableName; }
    const std::vector<std::unique_ptr<PropertyDescriptor>>& properties() const { return mProperties; }
    const PropertyDescriptor& property(std::size_t key) const { return *mProperties[key]; }
    // The key of the property whose value sits at offset in the backing data.
    std::size_t keyAtOffset(std::size_t offset) const;

    // One entry per stored property, in declaration order, built afresh on every call.
    std::vector<SchemaProperty> schemaMetadata() const;

    std::shared_ptr<PersistentRecord> materialise(const SqliteStatement& row, const std::vector<int>& columns) const
    {
        return mMaterialiser(*this, row, columns);
    }
    // A backing data holding every default, as a new record gets.
    std::shared_ptr<void> freshBackingData() const { return mFreshData(); }

private:
    std::string mName;
    std::string mTableName;
    std::vector<std::unique_ptr<PropertyDescriptor>> mProperties;
    Materialiser mMaterialiser;
    DataFactory mFreshData;
};

} // namespace corvane
