#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvane {

class EntitySchema;
class PropertyDescriptor;

// How one record type maps onto the tables of one open store file: which of its
// columns the file has, and the SQL that reads and writes its rows. Every name in the
// SQL comes from the schema; every value is bound.
class EntityTable {
public:
    struct JoinTable {
        bool exists;
        std::string selectTargets, selectAll, insertRow, deleteByOwner, deleteByTarget;
    };
    // A relationship of some record type that points at this one.
    struct Reference {
        const EntityTable* owner;
        std::size_t key;
    };

    // existingColumns: the columns the file's table has (empty when it has no table);
    // existingTables: the names of the file's tables.
    EntityTable(const EntitySchema& entity, const std::unordered_set<std::string>& existingColumns,
                const std::unordered_set<std::string>& existingTables);

    static std::string joinTableName(const EntitySchema& entity, const PropertyDescriptor& property);
    // The index over the columns read with the row, for a record type with columns read on
    // first access.
    static std::string rowIndexName(const EntitySchema& entity);
    // The statements that make the tables of entity, as far as they are missing.
    static std::vector<std::string> creationStatements(const EntitySchema& entity,
                                                       const std::unordered_set<std::string>& existingColumns);

    const EntitySchema& entity() const { return *mEntity; }
    bool exists() const { return mExists; }
    // The column of each property in a row of selectAll / selectOne, NO_COLUMN for one the
    // file lacks and relationships kept in join tables, LATER_COLUMN for one read on first
    // access.
    const std::vector<int>& rowColumns() const { return mRowColumns; }
    // The properties read on first access that the file has a column for, one bit per key.
    std::uint64_t deferredKeys() const { return mDeferredKeys; }
    // The join table of a to-many property.
    const JoinTable& joinTable(std::size_t key) const { return mJoinTables[key]; }
    std::vector<Reference>& references() { return mReferences; }
    const std::vector<Reference>& references() const { return mReferences; }

    // The UPDATE that writes the columns of the properties in keys (one bit per key), bound
    // from ?2 on in key order; empty when none of them has a column.
    std::string updateRow(std::uint64_t keys) const;

    // selectAll reads every row in key order; readAll reads them in whatever order is
    // quickest (through the row index, where there is one).
    std::string selectAll, readAll, selectOne, insertRow, deleteRow, nextKey;
    // The keys of every row, and nothing else of them.
    std::string selectKeys;
    // Whether nextKey takes the table's name as ?1.
    bool nextKeyTakesName = false;
    // Per property: for a to-one, the UPDATE that clears references to a key; for one read
    // on first access, the SELECT of its column for a key.
    std::vector<std::string> clearReference;
    std::vector<std::string> selectColumn;
    // Per property: for a lookup key the file has a column for, the SELECT of the rows whose
    // column equals ?1, in key order.
    std::vector<std::string> selectWhere;

private:
    const EntitySchema* mEntity;
    bool mExists;
    std::uint64_t mDeferredKeys = 0;
    std::vector<int> mRowColumns;
    std::vector<JoinTable> mJoinTables;
    std::vector<Reference> mReferences;
};

} // namespace corvane
