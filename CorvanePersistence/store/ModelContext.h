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
class SqliteDatabase;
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
    // Makes room in the identity map of the type for count more records, so that a caller about to
    // insert that many over many saves never has one save grow the whole map at once.
    void reserve(const EntitySchema& entity, std::size_t count);
    // Marks a record for deletion at the next save, where the delete rules of its
    // relationships apply and every reference to it is cleared.
    void remove(PersistentRecord& record);
    // As remove, for a record nobody reads again (a library being emptied): neither it nor the
    // records its deletion cascades to read their columns still in the file before the save
    // forgets them, so a deleted spot's seats never decode their weights; after the save such a
    // column reads as the record was made.
    void removeUnread(PersistentRecord& record);
    // Lets go of the targets in memory of the record's relationship under key, when the record
    // and every target are stored with nothing left to save: the relationship reads them from
    // the file again on first access, as a fetched record's would, and whatever nobody else
    // holds leaves memory. A record with changes or a target not saved yet keeps them.
    void unload(PersistentRecord& record, std::size_t key);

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
    // the container, and when the container reopens at a file, so whoever read every record of
    // it can tell whether they are still all.
    std::uint64_t rowSetVersion(const EntitySchema& entity) const;

    // The entries the identity map of the type lists, of records still held or not yet swept.
    std::size_t registeredCount(const EntitySchema& entity) const;

    bool hasChanges() const { return !mInserted.empty() || !mChanged.empty() || !mDeleted.empty(); }
    // Writes every change in one transaction. On failure it throws StoreError, the file
    // is as before and every change stays pending. A read-only store refuses every save
    // that has changes to write.
    void save();

    // The next save in steps, for one that deletes many stored rows: beginRowDeletion opens the
    // save's transaction, on a connection of its own for a store in a file, and each deleteRows
    // deletes the rows of the records marked for deletion (with their cascades) until about budget
    // has passed, answering whether rows are left, so that the caller's event loop can run in
    // between. save() then writes everything else in the same transaction and commits it, so the
    // file changes all at once or not at all. Meanwhile the context is used as ever: reads no
    // longer find the records whose rows are already deleted, a deleted record's unread columns
    // come from what was kept of them, changes made meanwhile go with that save, and a record
    // taken back from deletion makes it start over. A failed step throws StoreError, after which
    // the file is as before and every change stays pending.
    void beginRowDeletion();
    bool deleteRows(std::chrono::nanoseconds budget);
    // Rolls the deleted rows back; every change stays pending.
    void abandonRowDeletion();
    bool isDeletingRows() const { return mRowDeletion != nullptr; }

    // The next save, when it ends a save in steps whose transaction outgrew SQLite's page cache,
    // commits on a thread of its own rather than on the caller's, where the commit would write
    // and checksum the whole log at once: save() writes everything else into the transaction,
    // starts the commit and returns, and landed runs on the commit's thread once it has ended.
    // The caller then calls completeSave() on its own thread. Any other save meanwhile commits
    // on the caller's thread as ever, and nothing runs off it.
    void commitNextSaveOffThread(std::function<void()> landed);
    // A save committing off the thread whose outcome completeSave has not taken yet. Meanwhile
    // the context is used as ever: its reads see the file as it was until the commit has ended,
    // the records being deleted stay marked for deletion, and changes made meanwhile are the next
    // save's, also those to records the committing save writes. A save asked for meanwhile first
    // waits for the commit and fails as it failed.
    bool isCommitting() const { return mCommit != nullptr; }
    // Waits for the commit if it is still running and settles it: once it has reached the disk
    // the save is done as a save on this thread would be; when it failed this throws its
    // StoreError, and the file is as before and every change pending, those made meanwhile too.
    void completeSave();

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
    struct Commit;
    struct Retirement;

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
    // Adds the records of pending and those their deletion cascades to; those not in deletions
    // yet also to added.
    void addWithCascades(std::vector<PersistentRecord*> pending, std::unordered_set<PersistentRecord*>& deletions,
                         std::vector<PersistentRecord*>* added = nullptr);
    void commitRowDeletion(RowDeletion& deletion);
    // Whether the record's row is gone for this context's reads: deleted by the save in steps, by
    // the save committing, or by a committed save the record has not left yet.
    bool isRowGone(const PersistentRecord& record) const;
    // Deletes a stored record's row, its join rows and the references to it.
    void deleteRow(SqliteDatabase& database, const PersistentRecord& record);
    // Writes the plan inside the transaction open on database: of its deletions, the rows left.
    void write(SqliteDatabase& database, SavePlan& plan, const SaveKeys& keys);
    void finish(const SavePlan& plan);
    void finishInserts(const SavePlan& plan);
    // The walk that clears what in memory still refers to records that go, over the registries
    // of the types with a relationship to one of typesGone; where it stands.
    struct ReferenceWalk {
        std::vector<std::vector<const PropertyDescriptor*>> referring;
        std::size_t registry = 0;
        std::size_t bucket = 0;
        std::size_t buckets = 0;
    };
    ReferenceWalk referenceWalk(const std::vector<bool>& typesGone) const;
    // Walks on until the deadline; true while some is left.
    bool dropReferences(const std::unordered_set<PersistentRecord*>& deletions, ReferenceWalk& walk,
                        std::chrono::steady_clock::time_point deadline);
    // A record a save deleted leaves the context.
    void retireRecord(PersistentRecord& record, bool unread);
    // Hands the plan's commit to a thread; what is pending now becomes the commit's.
    void startCommit(std::unique_ptr<RowDeletion> deletion, SavePlan plan);
    // Waits for the commit and, once, takes its outcome in: the records it deleted start leaving
    // the context, or what it took out of the pending changes goes back.
    void settleCommit();
    void restorePending(Commit& commit);
    // Lets the records of a save in steps leave the context until the deadline; true while some are left.
    bool retireSome(std::chrono::steady_clock::time_point deadline);

    // Lets the entries of records nobody holds any more leave each identity map that has doubled
    // since it was last swept, a share at a time: a weak entry keeps its record's memory, and a
    // context that saves and lets go of many records would keep all of theirs.
    void sweepRegistries();

    ModelContainer* mContainer;
    std::vector<Registry> mRegistries;
    // Per record type: the size of its identity map at which it is swept next, and while a sweep
    // goes on over several saves, the bucket it goes on at of the bucket count it began with.
    struct RegistrySweep {
        std::size_t at = 0;
        std::size_t bucket = 0;
        std::size_t buckets = 0;
    };
    std::vector<RegistrySweep> mSweeps;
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
    // Set while a deletion step walks cascades: no table is read whole then.
    bool mReadsOneByOne = false;
    // The landing the next save that ends a save in steps commits off the thread with.
    std::function<void()> mOffThreadLanding;
    // A save committing off the thread, until completeSave takes its outcome.
    std::unique_ptr<Commit> mCommit;
    // The records a committed save in steps deleted that have not left the context yet.
    std::unique_ptr<Retirement> mRetirement;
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
