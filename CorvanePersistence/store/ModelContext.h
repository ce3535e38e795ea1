#pragma once

#include "CorvanePersistence/store/ColumnCodec.h"
#include "CorvanePersistence/store/PersistentRecord.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvane {

class EntitySchema;
class ModelContainer;
class PropertyDescriptor;
class SqliteStatement;

// The records of one container as one program part sees them: an identity map (one
// object per stored row), the changes since the last save, and the save that writes
// them in one transaction. Ending a context detaches its records: they keep their
// attribute values and drop their relationships.
class ModelContext {
public:
    explicit ModelContext(ModelContainer& container);
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    ModelContainer& container() const { return *mContainer; }

    // Adds a new record, written at the next save; inserting a record that is marked for
    // deletion keeps it. Throws StoreError for a record of another context.
    void insert(std::shared_ptr<PersistentRecord> record);
    // Marks a record for deletion at the next save, where the delete rules of its
    // relationships apply and every reference to it is cleared.
    void remove(PersistentRecord& record);
    // As remove, for a record nobody reads again (a library being emptied): neither it nor the
    // records its deletion cascades to read their columns still in the file before the save
    // forgets them, so a deleted spot's seats never decode their weights; after the save such a
    // column reads as the record was made.
    void removeUnread(PersistentRecord& record);

    // Every record of the type: the stored ones in key order, then those inserted since
    // the last save; none that is marked for deletion.
    template<typename T>
    std::vector<std::shared_ptr<T>> fetch();
    std::vector<std::shared_ptr<PersistentRecord>> fetch(const EntitySchema& entity);
    // The identifiers of every record of the type, as fetch would list them, without reading
    // or loading a record.
    std::vector<PersistentIdentifier> fetchIdentifiers(const EntitySchema& entity);
    // The records of the type whose attribute holds value, as fetch() and a filter would give
    // them: the stored rows found through the attribute's index when it is a lookup key (else
    // every row, filtered), a stored record whose value changed since the last save judged by
    // the value it holds now, then the matching records inserted since the last save.
    template<typename T, typename V>
    std::vector<std::shared_ptr<T>> fetchMatching(V T::BackingData::*member, const std::type_identity_t<V>& value);
    using BindValue = std::function<void(SqliteStatement&, int)>;
    using Matches = std::function<bool(const PersistentRecord&)>;
    std::vector<std::shared_ptr<PersistentRecord>> fetchMatching(const EntitySchema& entity, std::size_t key,
                                                                 const BindValue& bindValue, const Matches& matches);
    // The records of the type inserted since the last save and not marked for deletion; no
    // read of the store.
    template<typename T>
    std::vector<std::shared_ptr<T>> inserted() const;
    std::vector<std::shared_ptr<PersistentRecord>> inserted(const EntitySchema& entity) const;

    // Changes whenever a record of the type is inserted, removed or deleted in any context of
    // the container, so whoever read every record of it can tell whether they are still all.
    std::uint64_t rowSetVersion(const EntitySchema& entity) const;

    bool hasChanges() const { return !mInserted.empty() || !mChanged.empty() || !mDeleted.empty(); }
    // Writes every change in one transaction. On failure it throws StoreError, the file
    // is as before and every change stays pending. A read-only store refuses every save
    // that has changes to write.
    void save();

    // The next save in steps, for one that deletes many stored rows: beginRowDeletion opens the
    // save's transaction, and each deleteRows deletes the rows of the records marked for
    // deletion (with their cascades) until about budget has passed, answering whether rows are
    // left, so that the caller's event loop can run in between. save() then writes everything
    // else in the same transaction and commits it, so the file changes all at once or not at all.
    // Meanwhile the context is used as ever: reads no longer find the rows already deleted,
    // a deleted record's unread columns come from what was kept of them, changes made meanwhile
    // go with that save, and a record taken back from deletion makes it start over. A failed
    // step throws StoreError, after which the file is as before and every change stays pending.
    // While the transaction is open, a save of another context of the container fails.
    void beginRowDeletion();
    bool deleteRows(std::chrono::nanoseconds budget);
    // Rolls the deleted rows back; every change stays pending.
    void abandonRowDeletion();
    bool isDeletingRows() const { return mRowDeletion != nullptr; }
    // The records such a save deleted are let go of a share at a time, until about budget has
    // passed, rather than all at once at its end: true while some are left.
    bool releaseDeleted(std::chrono::nanoseconds budget);

    // The record of entity stored under key, read from the store when not in memory yet;
    // none when there is no such row.
    std::shared_ptr<PersistentRecord> object(const EntitySchema& entity, std::int64_t key);
    // The stored target keys of one of owner's to-many relationships.
    std::vector<std::int64_t> relatedKeys(const PersistentRecord& owner, const PropertyDescriptor& relationship);
    // Reads the column of one of record's properties that is read on first access.
    void loadColumn(const PersistentRecord& record, std::size_t key);
    // Decodes the column a save kept for a record it deleted; the property's default when
    // none was kept.
    static void loadKeptColumn(const PersistentRecord& record, std::size_t key);

private:
    friend class PersistentRecord;
    class SaveKeys;
    struct SavePlan;
    struct RowDeletion;

    // Stored records by key, held only while something else holds them (a caller, another
    // record's relationship, or this context for a change not saved yet).
    using Registry = std::unordered_map<std::int64_t, std::weak_ptr<PersistentRecord>>;
    // Counts the single reads of one table (rows, or one owner's join rows) and decides when
    // reading it whole is cheaper: once the reads reach a 64th of its rows, so that a
    // walk over many owners costs one query while opening a few records never reads it all.
    struct ReadCounter {
        bool isRead = false;
        std::int64_t singleReads = 0;
        std::int64_t nextCheck = 16;
        // The table's rows when last counted.
        std::int64_t rows = 0;
    };
    bool worthReadingWhole(ReadCounter& counter, const std::string& table);
    // A join table read whole: the target keys of every owner, in row order.
    struct JoinRows {
        ReadCounter reads;
        std::unordered_map<std::int64_t, std::vector<std::int64_t>> targets;
    };

    std::size_t indexOf(const EntitySchema& entity) const;
    std::shared_ptr<PersistentRecord> registerRow(std::size_t entityIndex, const SqliteStatement& row);
    std::shared_ptr<PersistentRecord> find(std::size_t entityIndex, std::int64_t key) const;
    PersistentRecord* registered(const EntitySchema& entity, std::int64_t key) const;
    void noteChanged(PersistentRecord& record);
    void keepUnreadColumns(const PersistentRecord& record);

    void insertRelatedRecords();
    std::unordered_set<PersistentRecord*> deletionsWithCascades();
    // Adds the records of pending and those their deletion cascades to.
    void addWithCascades(std::vector<PersistentRecord*> pending, std::unordered_set<PersistentRecord*>& deletions);
    void commitRowDeletion(RowDeletion& deletion);
    // Deletes a stored record's row, its join rows and the references to it.
    void deleteRow(const PersistentRecord& record);
    // Writes the plan inside the open transaction, but for the rows already gone.
    void write(SavePlan& plan, const SaveKeys& keys, const std::unordered_set<const PersistentRecord*>& rowsGone);
    void finish(const SavePlan& plan);

    ModelContainer* mContainer;
    std::vector<Registry> mRegistries;
    // Per record type: its table's reads since the last save.
    std::vector<ReadCounter> mTableReads;
    std::map<std::pair<std::size_t, std::size_t>, JoinRows> mJoinRows;
    std::vector<std::shared_ptr<PersistentRecord>> mInserted;
    std::vector<PersistentRecord*> mChanged;
    std::vector<PersistentRecord*> mDeleted;
    // The deleted records whose columns still in the file stay unread.
    std::unordered_set<const PersistentRecord*> mDeletedUnread;
    // Keeps the changed and deleted records alive until the save that writes them.
    std::vector<std::shared_ptr<PersistentRecord>> mHeld;
    std::vector<std::shared_ptr<PersistentRecord>> mTablesHeld;
    // The open transaction of a save in steps, and the rows it has deleted so far.
    std::unique_ptr<RowDeletion> mRowDeletion;
    // What a save in steps deleted, until releaseDeleted lets go of it.
    std::vector<std::shared_ptr<PersistentRecord>> mRetired;
};

template<typename T>
std::vector<std::shared_ptr<T>> ModelContext::fetch()
{
    auto records = fetch(T::entity());
    std::vector<std::shared_ptr<T>> typed;
    typed.reserve(records.size());
    for (auto& record : records)
        typed.push_back(std::static_pointer_cast<T>(std::move(record)));
    return typed;
}

template<typename T, typename V>
std::vector<std::shared_ptr<T>> ModelContext::fetchMatching(V T::BackingData::*member,
                                                            const std::type_identity_t<V>& value)
{
    auto records = fetchMatching(
        T::entity(), T::key(member),
        [&value](SqliteStatement& statement, int index) { ColumnCodec<V>::bind(statement, index, value); },
        [member, &value](const PersistentRecord& record) {
            return static_cast<const T&>(record).read(member) == value;
        });
    std::vector<std::shared_ptr<T>> typed;
    typed.reserve(records.size());
    for (auto& record : records)
        typed.push_back(std::static_pointer_cast<T>(std::move(record)));
    return typed;
}

template<typename T>
std::vector<std::shared_ptr<T>> ModelContext::inserted() const
{
    auto records = inserted(T::entity());
    std::vector<std::shared_ptr<T>> typed;
    typed.reserve(records.size());
    for (auto& record : records)
        typed.push_back(std::static_pointer_cast<T>(std::move(record)));
    return typed;
}

} // namespace corvane
