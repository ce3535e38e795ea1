/*
 * Describes a to-many relationship to the store without holding any record's value: each call is
 * handed the backing data and reaches the value through a member pointer. Loading a row only marks
 * the value as a fault; resolve then reads the join table's keys, turns them into objects and ends
 * the fault. Unloading goes back to the fault, so the cycle can repeat.
 */
#pragma once

#include "CorvanePersistence/store/PersistentRecord.h"
#include "CorvanePersistence/store/PropertyDescriptor.h"
#include "CorvanePersistence/store/ToMany.h"

#include <algorithm>

namespace corvane {

// A to-many relationship, kept in a join table of (owner key, target key) rows.
template<typename Data, typename T>
class ToManyProperty final : public PropertyDescriptor {
public:
    ToManyProperty(std::string name, std::size_t offset, ToMany<T> Data::*member, DeleteRule rule,
                   TargetFunction target)
        : PropertyDescriptor(std::move(name), PropertyKind::toMany, offset, rule, target), mMember(member)
    {
    }

    bool isOptional() const override { return true; }
    const char* columnType() const override { return ""; }
    std::any defaultValue(const void*) const override { return {}; }

    // The owner's row has no column for this property, so there is nothing to bind.
    void bind(SqliteStatement&, int, const void*, const KeyResolver&) const override {}
    // The statement and column go unused, as the keys are not part of the owner's row.
    bool load(const SqliteStatement&, int, void* data) const override
    {
        (static_cast<Data*>(data)->*mMember).isFault = true;
        return true;
    }

    void resolve(const PersistentRecord& owner) const override
    {
        const auto& value = static_cast<const Data*>(owner.backingDataAddress())->*mMember;
        if (!value.isFault)
            return;
        std::vector<std::shared_ptr<T>> targets;
        // A key that yields no object is skipped: of keys 4 and 9 with no object for 9, one target
        // remains.
        for (const std::int64_t key : owner.relatedKeys(*this))
            if (auto target = owner.relatedObject(this->target(), key))
                targets.push_back(std::static_pointer_cast<T>(std::move(target)));
        // Stored only once the whole list is read, so an exception on the way leaves the fault in
        // place for another try. The members are mutable, which allows this on const data.
        value.targets = std::move(targets);
        value.isFault = false;
    }
    // Does not resolve: a fault gives an empty list just as an empty relationship does, and
    // isLoaded tells them apart. The pointers are borrowed from the shared ones in data.
    std::vector<PersistentRecord*> targets(const void* data) const override
    {
        const auto& value = static_cast<const Data*>(data)->*mMember;
        std::vector<PersistentRecord*> targets;
        if (value.targets)
            for (const auto& target : *value.targets)
                if (target)
                    targets.push_back(target.get());
        return targets;
    }
    bool isLoaded(const void* data) const override { return !(static_cast<const Data*>(data)->*mMember).isFault; }
    // Removes null targets and those the resolver has no key for. A fault has no list yet and is
    // left alone.
    void dropReferences(void* data, const KeyResolver& keys) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        if (value.targets)
            std::erase_if(*value.targets,
                          [&](const auto& target) { return !target || !keys.keyOf(target.get(), this->target(), 0); });
    }
    // Ending the fault as well keeps a later resolve from bringing the stored targets back.
    void clear(void* data) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        value.targets.reset();
        value.isFault = false;
    }
    void unload(void* data) const override
    {
        auto& value = static_cast<Data*>(data)->*mMember;
        // A cleared value must not turn into a fault, and an existing fault needs no change.
        if (!value.targets)
            return;
        value.targets.reset();
        value.isFault = true;
    }

private:
    ToMany<T> Data::*mMember;
};

} // namespace corvane
