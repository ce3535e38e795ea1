#pragma once

#include "CorvanePersistence/store/ObservationRegistrar.h"
#include "CorvanePersistence/store/PersistentIdentifier.h"
#include "CorvanePersistence/store/SqliteStatement.h"

#include <cstdint>
#include <memory>
#include <utility>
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

    // Whether writes are recorded for the next save (the record is stored in a context).
    bool tracksChanges() const { return mContext && (mState == State::stored || mState == State::deletionPending); }
    // Tells the record's context that the property under key was written: a save writes
    // only such properties, so a stored value that did not decode is never replaced by the
    // default it read as.
    void noteChanged(std::size_t key)
    {
        if (!tracksChanges())
            return;
        mChangedKeys |= std::uint64_t{1} << key;
        if (!mChanged)
            markChanged();
    }
    void noteChangedAll()
    {
        if (!tracksChanges())
            return;
        mChangedKeys = ~std::uint64_t{0};
        if (!mChanged)
            markChanged();
    }
    void resolveRelationship(std::size_t key) const;

    // Columns read on first access (Loading::onFirstAccess) that are not read yet.
    bool hasUnloadedColumns() const { return mUnloadedKeys != 0; }
    // Reads the column of the property under key when it is not read yet.
    void loadColumn(std::size_t key) const
    {
        if (mUnloadedKeys >> key & 1)
            readColumn(key);
    }
    void loadAllColumns() const;
    // The stored column of key will not be read: the value is being replaced.
    void dropUnloadedColumn(std::size_t key) { mUnloadedKeys &= ~(std::uint64_t{1} << key); }
    void dropUnloadedColumns() { mUnloadedKeys = 0; }

    mutable ObservationRegistrar mRegistrar;

private:
    friend class ModelContext;

    enum class State : std::uint8_t { detached, inserted, stored, deletionPending, deleted };

    static std::int64_t nextTemporaryNumber();
    void markChanged();
    void readColumn(std::size_t key) const;

    const EntitySchema* mEntity;
    ModelContext* mContext = nullptr;
    std::uint64_t mStoreIdentifier = 0;
    std::int64_t mKey;
    State mState = State::detached;
    bool mChanged = false;
    // One bit per property key written since the record was read or last saved.
    std::uint64_t mChangedKeys = 0;
    // One bit per property key whose column is still only in the file.
    mutable std::uint64_t mUnloadedKeys = 0;
    // The unread columns of a record a save deleted, as the file held them before the row
    // went: decoded on first access, so a deletion decodes nothing that nobody reads.
    mutable std::vector<std::pair<std::size_t, SqliteStatement::Value>> mKeptColumns;
};

} // namespace corvane
