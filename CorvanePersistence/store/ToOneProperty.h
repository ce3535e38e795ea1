/*
 * Describes a to-one relationship that is held either as a stored key or as a shared pointer to
 * the target, with key 0 meaning that no key is waiting. Loading a row fills in the key, resolve
 * trades it for the object, and unload trades the object back for its key. Binding accepts either
 * form, so a record can be written without its target being read first.
 */
#pragma once

#include "CorvanePersistence/store/PersistentRecord.h"
#include "CorvanePersistence/store/PropertyDescriptor.h"
#include "CorvanePersistence/store/SqliteStatement.h"
#include "CorvanePersistence/store/ToOne.h"

namespace corvane {

// A to-one relationship, kept as the target's primary key in a column of the owner.
template<typename Data, typename T>
class ToOneProperty final : public PropertyDescriptor {
public:
    ToOneProperty(std::string name, std::size_t offset, ToOne<T> Data::*member, DeleteRule rule, TargetFunction target)
        : PropertyDescriptor(std::move(name), PropertyKind::toOne, offset, rule, target), mMember(member)
    {
    }

    bool isOptional() const override { return true; }
    const char* columnType() const override { return "INTEGER"; }
    std::any defaultValue(const void*) const override { return {}; }

    void bind(SqliteStatement& statement, int index, const void* data, const KeyResolver& keys) const override
    {
        const auto& value = static_cast<const Data*>(data)->*mMember;
        std::optional<std::int64_t> key;
        // A waiting key takes precedence over the pointer. In both cases the resolver has the last
        // word, and without a key from it the column is written as NULL.
        if (value.storedKey != 0)
            key = keys.keyOf(nullptr, target(), value.storedKey);
        else if (value.target)
            key = keys.keyOf(value.target.get(), target(), 0);
        if (key)
            statement.bindInt64(index, *key);
        else
            statement.bindNull(index);
    }
    bool load(const SqliteStatement& statement, int column, void* data) const override
    {
        // A negative column or a NULL leaves the value as it was, so data that starts out fresh
        // keeps key 0.
        if (column >= 0 && !statement.isNull(column))
            (static_cast<Data*>(data)->*mMember).storedKey = statement.columnInt64(column);
        return true;
    }

    void resolve(const PersistentRecord& owner) const override
    {
        const auto& value = static_cast<const Data*>(owner.backingDataAddress())->*mMember;
        if (value.storedKey == 0)
            return;
        // The key is zeroed only after the lookup, so an exception leaves it for another try. When
        // no object is found, the relationship ends up empty.
        value.target = std::static_pointer_cast<T>(owner.relatedObject(target(), value.storedKey));
        value.storedKey = 0;
    }
    // An unresolved key gives an empty list, since the target is not read here.
    std::vector<PersistentRecord*> targets(const void* data) const override
    {
        const auto& value = static_cast<const Data*>(data)->*mMember;
        if (value.target)
            return {value.target.get()};
        return {};
    }
    void dropReferences(void* data, const KeyResolver& keys) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        // Both forms are tested, so a reference can be dropped by its key alone, without reading
        // the target.
        if (value.storedKey != 0 && !keys.keyOf(nullptr, target(), value.storedKey))
            value.storedKey = 0;
        if (value.target && !keys.keyOf(value.target.get(), target(), 0))
            value.target.reset();
    }
    // The key goes too, or the next resolve would bring the target back.
    void clear(void* data) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        value.target.reset();
        value.storedKey = 0;
    }
    void unload(void* data) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        if (!value.target)
            return;
        // The key is taken while the target is still held: a target with key 12 leaves storedKey
        // 12 and a null pointer, and the next resolve looks up 12.
        value.storedKey = value.target->persistentModelID().key;
        value.target.reset();
    }

private:
    // Says which member of Data to use; the void pointers passed in must therefore point to a
    // Data.
    ToOne<T> Data::*mMember;
};

} // namespace corvane
