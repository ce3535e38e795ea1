#pragma once

#include "CorvanePersistence/store/ObservationRegistrar.h"
#include "CorvanePersistence/store/PersistentIdentifier.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane {

class EntitySchema;
class ModelContext;
class PropertyDescriptor;

// What every persistent record shares, whatever its type: its place in a context, its
// persistent identifier and its observation registrar. Records are compared and hashed
// as objects (by address), never by their values. Record types derive from
// PersistentModel, which holds the backing data.
class PersistentRecord : public std::enable_shared_from_this<PersistentRecord> {
public:
    virtual ~PersistentRecord() = default;
    PersistentRecord(const PersistentRecord&) = delete;
    PersistentRecord& operator=(const PersistentRecord&) = delete;

    const EntitySchema& entity() const { return *mEntity; }
    PersistentIdentifier persistentModelID() const;
    // The context the record was inserted into or fetched by; none for a new record or
    // one whose context has ended.
    ModelContext* modelContext() const { return mContext; }
    // True once a save has deleted the record from its store.
    bool isDeleted() const { return mState == State::deleted; }

    ObservationRegistrar& observationRegistrar() const { return mRegistrar; }

    // The backing data, for the store: no observation, no change tracking.
    virtual const void* backingDataAddress() const = 0;
    virtual void* backingDataAddress() = 0;

    // For relationship reads: the record of entity stored under key, and the stored keys
    // of the targets of one of this record's to-many relationships.
    std::shared_ptr<PersistentRecord> relatedObject(const EntitySchema& entity, std::int64_t key) const;
    std::vector<std::int64_t> relatedKeys(const PropertyDescriptor& relationship) const;

protected:
    explicit PersistentRecord(const EntitySchema& entity);

    // Tells the record's context that an attribute was written.
    void noteChanged()
    {
        if (mContext && (mState == State::stored || mState == State::deletionPending) && !mChanged)
            markChanged();
    }
    void resolveRelationship(std::size_t key) const;

    mutable ObservationRegistrar mRegistrar;

private:
    friend class ModelContext;

    enum class State : std::uint8_t { detached, inserted, stored, deletionPending, deleted };

    static std::int64_t nextTemporaryNumber();
    void markChanged();

    const EntitySchema* mEntity;
    ModelContext* mContext = nullptr;
    std::uint64_t mStoreIdentifier = 0;
    std::int64_t mKey;
    State mState = State::detached;
    bool mChanged = false;
};

} // namespace corvane
