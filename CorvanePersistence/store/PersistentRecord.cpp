/*
 * Gives a record its identifier and fetches what is still only stored. Relationship reads and late
 * columns go through mContext; without one, relationship reads come back empty and columns come
 * from the kept values.
 */
#include "CorvanePersistence/store/PersistentRecord.h"

#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <atomic>

namespace corvane {

namespace {

std::atomic<std::int64_t> gNextTemporaryNumber{1};

} // namespace

PersistentRecord::PersistentRecord(const EntitySchema& entity) : mEntity(&entity), mKey(nextTemporaryNumber()) {}

std::int64_t PersistentRecord::nextTemporaryNumber()
{
    return gNextTemporaryNumber++;
}

PersistentIdentifier PersistentRecord::persistentModelID() const
{
    return {mStoreIdentifier, mEntity, mKey, mStoreIdentifier == 0};
}

std::shared_ptr<PersistentRecord> PersistentRecord::relatedObject(const EntitySchema& entity, std::int64_t key) const
{
    if (!mContext)
        return nullptr;
    return mContext->object(entity, key);
}

std::vector<std::int64_t> PersistentRecord::relatedKeys(const PropertyDescriptor& relationship) const
{
    // Without a store identifier mKey is still a temporary number, not a key that stored rows
    // refer to.
    if (!mContext || mStoreIdentifier == 0)
        return {};
    return mContext->relatedKeys(*this, relationship);
}

void PersistentRecord::resolveRelationship(std::size_t key) const
{
    mEntity->property(key).resolve(*this);
}

void PersistentRecord::readColumn(std::size_t key) const
{
    // Cleared before the load, so a nested read of the same key does not start another; key 3
    // clears mask 8.
    mUnloadedKeys &= ~(std::uint64_t{1} << key);
    if (mContext)
        mContext->loadColumn(*this, key);
    else
        ModelContext::loadKeptColumn(*this, key);
}

void PersistentRecord::loadAllColumns() const
{
    for (std::size_t key = 0; mUnloadedKeys != 0 && key < 64; ++key)
        loadColumn(key);
}

void PersistentRecord::markChanged()
{
    // noteChanged and noteChangedAll check tracksChanges() first, so mContext is not null here.
    mContext->noteChanged(*this);
}

} // namespace corvane
