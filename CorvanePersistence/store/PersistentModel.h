#pragma once

#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/PersistentRecord.h"
#include "CorvanePersistence/store/ToMany.h"
#include "CorvanePersistence/store/ToOne.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

template<typename V>
struct IsRelationship : std::false_type {
};
template<typename T>
struct IsRelationship<ToOne<T>> : std::true_type {
};
template<typename T>
struct IsRelationship<ToMany<T>> : std::true_type {
};

// The base of a record type. Derived declares its schema in a static entity() (built
// with EntityBuilder); Data is a plain struct whose member initialisers are the
// attribute defaults and which holds every value: the record itself holds none.
// Every read is reported to the observation scope and every write is announced to
// the observers (both cost one check when nobody looks) and marks the record changed.
template<typename Derived, typename Data>
class PersistentModel : public PersistentRecord {
public:
    using BackingData = Data;

    // A new record: every attribute holds its default.
    PersistentModel() : PersistentRecord(Derived::entity()) {}
    // A record for data the store read: nothing is written through a setter and no
    // observer is told.
    explicit PersistentModel(Data backingData) : PersistentRecord(Derived::entity()), mData(std::move(backingData)) {}

    const Data& persistentBackingData() const
    {
        loadAllColumns();
        return mData;
    }
    void setPersistentBackingData(Data data)
    {
        mData = std::move(data);
        dropUnloadedColumns();
        noteChangedAll();
    }

    template<typename V>
    requires(!IsRelationship<V>::value) const V& read(V Data::*member) const
    {
        access(member);
        if (hasUnloadedColumns())
            loadColumn(key(member));
        return mData.*member;
    }

    template<typename T>
    const std::shared_ptr<T>& read(ToOne<T> Data::*member) const
    {
        access(member);
        const auto& value = mData.*member;
        if (value.storedKey != 0)
            resolveRelationship(key(member));
        return value.target;
    }

    template<typename T>
    const std::optional<std::vector<std::shared_ptr<T>>>& read(ToMany<T> Data::*member) const
    {
        access(member);
        const auto& value = mData.*member;
        if (value.isFault)
            resolveRelationship(key(member));
        return value.targets;
    }

    template<typename V, typename U>
    requires(!IsRelationship<V>::value) void write(V Data::*member, U&& value)
    {
        if (hasUnloadedColumns())
            dropUnloadedColumn(key(member));
        mutate(member, [&] { mData.*member = std::forward<U>(value); });
    }

    template<typename T>
    void write(ToOne<T> Data::*member, std::type_identity_t<std::shared_ptr<T>> target)
    {
        mutate(member, [&] {
            auto& value = mData.*member;
            value.target = std::move(target);
            value.storedKey = 0;
        });
    }

    template<typename T>
    void write(ToMany<T> Data::*member, std::type_identity_t<std::optional<std::vector<std::shared_ptr<T>>>> targets)
    {
        mutate(member, [&] {
            auto& value = mData.*member;
            value.targets = std::move(targets);
            value.isFault = false;
        });
    }

    // Changes an attribute in place: read (and observed) at the start, then announced and
    // marked changed like a write.
    template<typename V, typename Change>
    requires(!IsRelationship<V>::value) void modify(V Data::*member, Change&& change)
    {
        access(member);
        if (hasUnloadedColumns())
            loadColumn(key(member));
        mutate(member, [&] { change(mData.*member); });
    }

    // The observation key of an attribute (its position in the schema).
    template<typename V>
    static std::size_t key(V Data::*member)
    {
        static const Data probe{};
        const auto offset = reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe);
        return Derived::entity().keyAtOffset(static_cast<std::size_t>(offset));
    }

    const void* backingDataAddress() const final { return &mData; }
    void* backingDataAddress() final { return &mData; }

private:
    template<typename V>
    void access(V Data::*member) const
    {
        if (ObservationScope::current())
            mRegistrar.access(key(member));
    }

    template<typename V, typename Mutation>
    void mutate(V Data::*member, Mutation&& mutation)
    {
        if (mRegistrar.isObserved())
            mRegistrar.withMutation(key(member), mutation);
        else
            mutation();
        if (tracksChanges())
            noteChanged(key(member));
    }

    Data mData;
};

} // namespace corvane
