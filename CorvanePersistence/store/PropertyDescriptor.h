#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class EntitySchema;
class PersistentRecord;
class SqliteStatement;

enum class PropertyKind { attribute, toOne, toMany };

// When a fetched record reads an attribute's column: with the rest of its row, or on the
// first access to the attribute (for large columns, such as weight maps of 1,326 entries,
// that most listings never look at).
enum class Loading { withRow, onFirstAccess };

// What deleting a record does to the targets of one of its relationships. References
// to a deleted record are always cleared, whatever the rule.
enum class DeleteRule { nullify, cascade };

// Where a fetched row holds no value for a property: the file has no column for it, or the
// column is read on first access.
inline constexpr int NO_COLUMN = -1;
inline constexpr int LATER_COLUMN = -2;

// Answers, while a save writes references, the key to store for a target.
class KeyResolver {
public:
    // The key for a reference to target, or, when the reference has not been read yet, to
    // the record of entity stored under storedKey; nothing when the reference is to be cleared.
    virtual std::optional<std::int64_t> keyOf(const PersistentRecord* target, const EntitySchema& entity,
                                              std::int64_t storedKey) const = 0;

protected:
    ~KeyResolver() = default;
};

// One stored property of a record type: how it maps to a column (or, for a to-many
// relationship, to a join table) and how the store reaches it in the backing data.
// The typed subclasses come from EntityBuilder.
class PropertyDescriptor {
public:
    using TargetFunction = const EntitySchema& (*)();

    virtual ~PropertyDescriptor() = default;
    PropertyDescriptor(const PropertyDescriptor&) = delete;
    PropertyDescriptor& operator=(const PropertyDescriptor&) = delete;

    const std::string& name() const { return mName; }
    // "Z" + the name in upper case.
    const std::string& columnName() const { return mColumnName; }
    PropertyKind kind() const { return mKind; }
    bool isRelationship() const { return mKind != PropertyKind::attribute; }
    bool hasColumn() const { return mKind != PropertyKind::toMany; }
    // Where the value sits in the backing data; it names the property for observation.
    std::size_t offset() const { return mOffset; }
    DeleteRule deleteRule() const { return mDeleteRule; }
    // An attribute records are looked up by: its column has an index of its own.
    bool isLookupKey() const { return mLookupKey; }
    void setLookupKey() { mLookupKey = true; }
    Loading loading() const { return mLoading; }
    // The target record type of a relationship.
    const EntitySchema& target() const { return mTarget(); }

    virtual bool isOptional() const = 0;
    virtual const char* columnType() const = 0;
    // The value a fresh backing data holds; empty for optional attributes and relationships.
    virtual std::any defaultValue(const void* freshData) const = 0;

    // Binds the value in data at index.
    virtual void bind(SqliteStatement& statement, int index, const void* data, const KeyResolver& keys) const = 0;
    // Reads the value at column into data. False when the row gives no value (no column, or
    // a stored value that does not decode): data then still holds what it held, and the
    // caller gives it the default (assignDefault).
    virtual bool load(const SqliteStatement& statement, int column, void* data) const = 0;
    // Copies the property's value from a fresh backing data into data; relationships, whose
    // default is always no value, copy nothing.
    virtual void assignDefault(const void* freshData, void* data) const;

    // Relationships: reads the targets of owner's relationship that are still only stored.
    virtual void resolve(const PersistentRecord& owner) const;
    // The targets held in memory (after resolve, all of them).
    virtual std::vector<PersistentRecord*> targets(const void* data) const;
    // Whether a to-many relationship's targets are in memory.
    virtual bool isLoaded(const void* data) const;
    // Drops the references for which keys gives no key.
    virtual void dropReferences(void* data, const KeyResolver& keys) const;
    // Drops every reference (the record leaves its context).
    virtual void clear(void* data) const;
    // Lets go of the targets in memory, which are stored: the relationship reads them again on
    // first access, as for a fetched record.
    virtual void unload(void* data) const;

protected:
    PropertyDescriptor(std::string name, PropertyKind kind, std::size_t offset, DeleteRule rule = DeleteRule::nullify,
                       TargetFunction target = nullptr, Loading loading = Loading::withRow);

private:
    std::string mName;
    std::string mColumnName;
    bool mLookupKey = false;
    PropertyKind mKind;
    std::size_t mOffset;
    DeleteRule mDeleteRule;
    TargetFunction mTarget;
    Loading mLoading;
};

} // namespace corvane
