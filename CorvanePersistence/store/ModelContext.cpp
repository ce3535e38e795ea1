#include "CorvanePersistence/store/ModelContext.h"

#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/SqliteTransaction.h"
#include "CorvanePersistence/store/StoreError.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <thread>

namespace corvane {

namespace {

[[noreturn]] void misuse(const char* description)
{
    throw StoreError(SQLITE_MISUSE, description);
}

// An identity map is swept of the records nobody holds once it has doubled, and not below this.
constexpr std::size_t registrySweepSize = 1024;
// A save visits at most this many buckets and entries, going on where it stopped at the next save, so
// that a map of many records that are all still held costs no save more than the others.
constexpr std::size_t registrySweepStep = 4096;

// Lets the entries of records that nobody holds any more leave an identity map.
template<typename Registry>
void forgetUnheld(Registry& registry)
{
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
}

// Empties the container an element at a time until the deadline: true while some are left.
template<typename Container>
bool emptySome(Container& container, std::chrono::steady_clock::time_point deadline)
{
    for (int count = 1; !container.empty(); ++count) {
        container.erase(container.begin());
        if (count % 64 == 0 && std::chrono::steady_clock::now() >= deadline)
            return !container.empty();
    }
    return false;
}

} // namespace

// What one save writes.
struct ModelContext::SavePlan {
    std::vector<PersistentRecord*> inserts;
    std::vector<PersistentRecord*> updates;
    // Every record that goes, with the cascades; stored ones and new ones alike.
    std::unordered_set<PersistentRecord*> deletions;
    // Those of them whose rows this save still deletes, with the new ones.
    std::vector<PersistentRecord*> rowsLeft;
    std::unordered_map<const PersistentRecord*, std::int64_t> newKeys;
    std::vector<std::shared_ptr<PersistentRecord>> held;
};

// A save in steps: its open transaction, on a connection of its own for a store in a file (so
// that its commit can run on another thread while this context reads through its own), the
// records marked for deletion when it began, whose rows it deletes in that order, the records
// whose rows are gone so far, and every record their deletion reached.
struct ModelContext::RowDeletion {
    explicit RowDeletion(ModelContainer& container)
        : own(ownConnection(container)), database(own ? &*own : &container.database()), transaction(*database)
    {
    }
    static std::optional<SqliteDatabase> ownConnection(const ModelContainer& container)
    {
        if (!container.configuration().url)
            return std::nullopt;
        SqliteDatabase connection =
            SqliteDatabase::openFile(*container.configuration().url, SqliteDatabase::Access::readWrite);
        // Its commit leaves the log as it is: copying it back is the container's, off any thread
        // that waits.
        sqlite3_wal_autocheckpoint(connection.handle(), 0);
        return connection;
    }
    // Whether the transaction has written pages into the log before its commit, for want of
    // room in the page cache: its commit then writes the checksums of every such page again.
    bool hasSpilled() const
    {
        if (!own)
            return false;
        int spilled = 0;
        int highest = 0;
        sqlite3_db_status(own->handle(), SQLITE_DBSTATUS_CACHE_SPILL, &spilled, &highest, 0);
        return spilled > 0;
    }

    std::optional<SqliteDatabase> own;
    SqliteDatabase* database;
    SqliteTransaction transaction;
    std::vector<std::shared_ptr<PersistentRecord>> marked;
    std::size_t next = 0;
    std::unordered_set<const PersistentRecord*> gone;
    std::unordered_set<PersistentRecord*> reached;
    // The records reached that were never saved, so have no row.
    std::vector<PersistentRecord*> unsaved;
    // Per record type: whether some record of it was reached.
    std::vector<bool> typesReached;
    // Holds the records of gone, so that no other record can take the place of one.
    std::vector<std::shared_ptr<PersistentRecord>> held;
};

// A save whose commit runs on a thread of its own, with what it took out of the pending changes
// to put back should it fail.
struct ModelContext::Commit {
    std::unique_ptr<RowDeletion> deletion;
    SavePlan plan;
    // The temporary keys of the plan's inserts, which are stored records while it commits.
    std::vector<std::int64_t> temporaryKeys;
    std::vector<std::shared_ptr<PersistentRecord>> inserted;
    // The changed records with the keys of the properties the save wrote.
    std::vector<std::pair<PersistentRecord*, std::uint64_t>> changed;
    std::vector<PersistentRecord*> deleted;
    std::unordered_set<const PersistentRecord*> deletedUnread;
    std::vector<std::shared_ptr<PersistentRecord>> held;
    std::thread thread;
    // Written by the thread before it ends, read once it is joined.
    std::exception_ptr failure;
    bool settled = false;
};

// The records a committed save in steps deleted, leaving the context a share at a time; then the
// sets that listed them are emptied a share at a time.
struct ModelContext::Retirement {
    ReferenceWalk references;
    std::unordered_set<PersistentRecord*> records;
    std::unordered_set<PersistentRecord*>::iterator next;
    std::unordered_set<const PersistentRecord*> unread;
    std::unordered_set<const PersistentRecord*> gone;
    std::unordered_set<PersistentRecord*> reached;
    std::map<std::pair<std::size_t, std::size_t>, JoinRows> joinRows;
};

// The keys a save writes for references: nothing for a record that goes, the new key
// of a record that the same save inserts.
class ModelContext::SaveKeys final : public KeyResolver {
public:
    SaveKeys(const ModelContext& context, const SavePlan& plan) : mContext(context), mPlan(plan) {}

    std::optional<std::int64_t> keyOf(const PersistentRecord* target, const EntitySchema& entity,
                                      std::int64_t storedKey) const override
    {
        if (!target) {
            // A reference not read yet: its record can only be going when it is in memory.
            PersistentRecord* record = mContext.registered(entity, storedKey);
            if (record && mPlan.deletions.contains(record))
                return std::nullopt;
            return storedKey;
        }
        if (mPlan.deletions.contains(const_cast<PersistentRecord*>(target)))
            return std::nullopt;
        if (target->mState == State::stored && target->mContext == &mContext)
            return target->mKey;
        if (const auto it = mPlan.newKeys.find(target); it != mPlan.newKeys.end())
            return it->second;
        return std::nullopt;
    }

private:
    using State = PersistentRecord::State;

    const ModelContext& mContext;
    const SavePlan& mPlan;
};

ModelContext::ModelContext(ModelContainer& container)
    : mContainer(&container), mRegistries(container.schema().entities().size()),
      mSweeps(mRegistries.size(), {registrySweepSize}), mTableReads(mRegistries.size())
{
}

void ModelContext::sweepRegistries()
{
    // A retirement walks the maps across turns.
    if (mRetirement)
        return;
    std::size_t visited = 0;
    std::vector<std::int64_t> unheld;
    for (std::size_t index = 0; index < mRegistries.size() && visited < registrySweepStep; ++index) {
        Registry& registry = mRegistries[index];
        RegistrySweep& sweep = mSweeps[index];
        if (sweep.buckets == 0 && registry.size() < sweep.at)
            continue;
        // Bucket by bucket; a map that grew since the last step starts over.
        if (sweep.buckets != registry.bucket_count()) {
            sweep.buckets = registry.bucket_count();
            sweep.bucket = 0;
        }
        for (; sweep.bucket < sweep.buckets && visited < registrySweepStep; ++sweep.bucket, ++visited)
            for (auto entry = registry.begin(sweep.bucket); entry != registry.end(sweep.bucket); ++entry, ++visited)
                if (entry->second.expired())
                    unheld.push_back(entry->first);
        for (const std::int64_t key : unheld)
            registry.erase(key);
        unheld.clear();
        if (sweep.bucket == sweep.buckets)
            sweep = {std::max(2 * registry.size(), registrySweepSize)};
    }
}

ModelContext::~ModelContext()
{
    if (mCommit) {
        settleCommit();
        mCommit.reset();
    }
    if (mRetirement)
        retireSome(std::chrono::steady_clock::time_point::max());
    abandonRowDeletion();
    // Relationships may form cycles of shared pointers; dropping them lets the records go.
    auto detach = [](PersistentRecord& record) {
        for (const auto& property : record.entity().properties())
            if (property->isRelationship())
                property->clear(record.backingDataAddress());
        record.mContext = nullptr;
    };
    mHeld.clear();
    mTablesHeld.clear();
    // What is still held elsewhere keeps its values, also those still only in the file.
    for (auto& registry : mRegistries)
        for (auto& entry : registry)
            if (const auto record = entry.second.lock()) {
                record->loadAllColumns();
                detach(*record);
            }
    for (auto& record : mInserted)
        detach(*record);
}

std::size_t ModelContext::indexOf(const EntitySchema& entity) const
{
    const auto index = mContainer->schema().indexOf(entity);
    if (!index)
        misuse("The record type is not part of this store's schema.");
    return *index;
}

PersistentRecord* ModelContext::registered(const EntitySchema& entity, std::int64_t key) const
{
    return find(indexOf(entity), key).get();
}

std::shared_ptr<PersistentRecord> ModelContext::find(std::size_t entityIndex, std::int64_t key) const
{
    const auto& registry = mRegistries[entityIndex];
    const auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second.lock();
}

std::shared_ptr<PersistentRecord> ModelContext::registerRow(std::size_t entityIndex, const SqliteStatement& row)
{
    const std::int64_t key = row.columnInt64(0);
    auto& registry = mRegistries[entityIndex];
    const auto it = registry.find(key);
    if (it != registry.end())
        if (auto record = it->second.lock())
            return record;
    const EntityTable& table = mContainer->table(entityIndex);
    auto record = table.entity().materialise(row, table.rowColumns());
    record->mContext = this;
    record->mState = PersistentRecord::State::stored;
    record->mKey = key;
    record->mStoreIdentifier = mContainer->storeIdentifier();
    record->mUnloadedKeys = table.deferredKeys();
    if (it != registry.end())
        it->second = record;
    else
        registry.emplace(key, record);
    return record;
}

void ModelContext::insert(std::shared_ptr<PersistentRecord> record)
{
    using State = PersistentRecord::State;
    if (record->mContext && record->mContext != this)
        misuse("A record belongs to one context only.");
    indexOf(record->entity());
    if (mRetirement && mRetirement->records.contains(record.get())) {
        // Its row is gone already: it leaves the context now and comes back as a new record.
        if (mRetirement->next != mRetirement->records.end() && *mRetirement->next == record.get())
            ++mRetirement->next;
        mRetirement->records.erase(record.get());
        retireRecord(*record, mRetirement->unread.contains(record.get()));
    }
    if (record->mContext == this) {
        if (record->mState == State::deletionPending) {
            std::erase(mDeleted, record.get());
            mDeletedUnread.erase(record.get());
            const bool isNew = std::any_of(mInserted.begin(), mInserted.end(),
                                           [&](const auto& inserted) { return inserted == record; });
            record->mState = isNew ? State::inserted : State::stored;
            mContainer->noteRowSetChanged(indexOf(record->entity()));
        }
        return;
    }
    if (record->mStoreIdentifier != 0) {
        // Deleted by an earlier save or left by an ended context: here it is a new record.
        record->mKey = PersistentRecord::nextTemporaryNumber();
        record->mStoreIdentifier = 0;
    }
    record->mContext = this;
    record->mState = State::inserted;
    mContainer->noteRowSetChanged(indexOf(record->entity()));
    mInserted.push_back(std::move(record));
}

void ModelContext::remove(PersistentRecord& record)
{
    using State = PersistentRecord::State;
    if (record.mContext != this) {
        if (record.mContext)
            misuse("A record belongs to one context only.");
        return;
    }
    if (record.mState == State::inserted || record.mState == State::stored) {
        record.mState = State::deletionPending;
        mContainer->noteRowSetChanged(indexOf(record.entity()));
        mDeleted.push_back(&record);
        mHeld.push_back(record.shared_from_this());
    }
}

void ModelContext::unload(PersistentRecord& record, std::size_t key)
{
    const auto settled = [this](const PersistentRecord& one) {
        return one.mContext == this && one.mState == PersistentRecord::State::stored && !one.mChanged;
    };
    const PropertyDescriptor& relationship = record.entity().property(key);
    // While a save deletes rows in steps or commits off the thread, the file is not what
    // memory holds.
    if (!relationship.isRelationship() || !settled(record) || mRowDeletion || mCommit)
        return;
    const std::vector<PersistentRecord*> targets = relationship.targets(record.backingDataAddress());
    if (std::ranges::all_of(targets, [&settled](const PersistentRecord* target) { return settled(*target); }))
        relationship.unload(record.backingDataAddress());
}

void ModelContext::reserve(const EntitySchema& entity, std::size_t count)
{
    Registry& registry = mRegistries[indexOf(entity)];
    registry.reserve(registry.size() + count);
}

std::size_t ModelContext::registeredCount(const EntitySchema& entity) const
{
    return mRegistries[indexOf(entity)].size();
}

void ModelContext::removeUnread(PersistentRecord& record)
{
    remove(record);
    if (record.mState == PersistentRecord::State::deletionPending)
        mDeletedUnread.insert(&record);
}

std::vector<std::shared_ptr<PersistentRecord>> ModelContext::fetch(const EntitySchema& entity)
{
    const std::size_t index = indexOf(entity);
    const EntityTable& table = mContainer->table(index);
    std::vector<std::shared_ptr<PersistentRecord>> records;
    if (table.exists()) {
        forgetUnheld(mRegistries[index]);
        records.reserve(mRegistries[index].size());
        auto& rows = mContainer->database().statement(table.selectAll);
        while (rows.step()) {
            auto record = registerRow(index, rows);
            if (record->mState != PersistentRecord::State::deletionPending && !isRowGone(*record))
                records.push_back(std::move(record));
        }
    }
    for (auto& record : inserted(entity))
        records.push_back(std::move(record));
    return records;
}

std::vector<PersistentIdentifier> ModelContext::fetchIdentifiers(const EntitySchema& entity)
{
    const std::size_t index = indexOf(entity);
    const EntityTable& table = mContainer->table(index);
    std::vector<PersistentIdentifier> identifiers;
    if (table.exists()) {
        // Only records deleted since the last save are left out, and they are all in mDeleted:
        // looking each row up in the identity map would cost more than the read itself.
        std::unordered_set<std::int64_t> deleted;
        for (const PersistentRecord* record : mDeleted)
            if (&record->entity() == &entity && record->mStoreIdentifier != 0 &&
                record->mState == PersistentRecord::State::deletionPending)
                deleted.insert(record->mKey);
        if (mRowDeletion)
            for (const PersistentRecord* record : mRowDeletion->gone)
                if (&record->entity() == &entity)
                    deleted.insert(record->mKey);
        if (mCommit && !mCommit->settled)
            for (const PersistentRecord* record : mCommit->plan.deletions)
                if (&record->entity() == &entity && record->mStoreIdentifier != 0)
                    deleted.insert(record->mKey);
        auto& rows = mContainer->database().statement(table.selectKeys);
        while (rows.step()) {
            const std::int64_t key = rows.columnInt64(0);
            if (!deleted.contains(key))
                identifiers.push_back({mContainer->storeIdentifier(), &entity, key, false});
        }
    }
    for (const auto& record : inserted(entity))
        identifiers.push_back(record->persistentModelID());
    return identifiers;
}

std::vector<std::shared_ptr<PersistentRecord>> ModelContext::fetchMatching(const EntitySchema& entity, std::size_t key,
                                                                           const BindValue& bindValue,
                                                                           const Matches& matches)
{
    const std::size_t index = indexOf(entity);
    const EntityTable& table = mContainer->table(index);
    const std::string& query = table.selectWhere[key];
    if (query.empty()) {
        auto records = fetch(entity);
        std::erase_if(records, [&matches](const auto& record) { return !matches(*record); });
        return records;
    }
    std::vector<std::shared_ptr<PersistentRecord>> records;
    if (table.exists()) {
        auto& rows = mContainer->database().statement(query);
        bindValue(rows, 1);
        while (rows.step()) {
            auto record = registerRow(index, rows);
            if (record->mState != PersistentRecord::State::deletionPending && !isRowGone(*record) && matches(*record))
                records.push_back(std::move(record));
        }
        // The query sees the stored values; a changed record answers with the one it holds.
        bool added = false;
        for (PersistentRecord* changed : mChanged) {
            if (&changed->entity() != &entity || changed->mState != PersistentRecord::State::stored ||
                !matches(*changed))
                continue;
            const bool found = std::ranges::any_of(records, [changed](const auto& r) { return r.get() == changed; });
            if (!found) {
                records.push_back(changed->shared_from_this());
                added = true;
            }
        }
        if (added)
            std::ranges::sort(records, {}, [](const auto& record) { return record->mKey; });
    }
    for (auto& record : inserted(entity))
        if (matches(*record))
            records.push_back(std::move(record));
    return records;
}

std::vector<std::shared_ptr<PersistentRecord>> ModelContext::inserted(const EntitySchema& entity) const
{
    std::vector<std::shared_ptr<PersistentRecord>> records;
    for (const auto& record : mInserted)
        if (&record->entity() == &entity && record->mState == PersistentRecord::State::inserted)
            records.push_back(record);
    return records;
}

std::shared_ptr<PersistentRecord> ModelContext::object(const EntitySchema& entity, std::int64_t key)
{
    const std::size_t index = indexOf(entity);
    if (auto record = find(index, key))
        return record;
    const EntityTable& table = mContainer->table(index);
    if (!table.exists())
        return nullptr;
    // A caller walking many relationships reads the whole table in one query, once; the
    // records are held until the next save, so that the walk finds them.
    // A deletion step reads its records one at a time: a whole table of them at once could take
    // many frames.
    if (!mReadsOneByOne && worthReadingWhole(mTableReads[index], entity.tableName())) {
        const auto expected = static_cast<std::size_t>(mTableReads[index].rows);
        mRegistries[index].reserve(mRegistries[index].size() + expected);
        mTablesHeld.reserve(mTablesHeld.size() + expected);
        auto& rows = mContainer->database().statement(table.readAll);
        while (rows.step())
            mTablesHeld.push_back(registerRow(index, rows));
        return find(index, key);
    }
    auto& row = mContainer->database().statement(table.selectOne);
    row.bindInt64(1, key);
    if (!row.step())
        return nullptr;
    auto record = registerRow(index, row);
    row.reset();
    return record;
}

std::vector<std::int64_t> ModelContext::relatedKeys(const PersistentRecord& owner,
                                                    const PropertyDescriptor& relationship)
{
    const std::size_t property = owner.entity().keyAtOffset(relationship.offset());
    const auto& join = mContainer->table(owner.entity()).joinTable(property);
    std::vector<std::int64_t> keys;
    if (!join.exists)
        return keys;
    // After a few owners, every owner's targets come from one read of the join table.
    JoinRows& cached = mJoinRows[{indexOf(owner.entity()), property}];
    if (worthReadingWhole(cached.reads, EntityTable::joinTableName(owner.entity(), relationship))) {
        auto& rows = mContainer->database().statement(join.selectAll);
        while (rows.step())
            cached.targets[rows.columnInt64(0)].push_back(rows.columnInt64(1));
    }
    if (cached.reads.isRead) {
        const auto it = cached.targets.find(owner.mKey);
        return it == cached.targets.end() ? keys : it->second;
    }
    auto& rows = mContainer->database().statement(join.selectTargets);
    rows.bindInt64(1, owner.mKey);
    while (rows.step())
        keys.push_back(rows.columnInt64(0));
    return keys;
}

bool ModelContext::worthReadingWhole(ReadCounter& counter, const std::string& table)
{
    if (counter.isRead || ++counter.singleReads < counter.nextCheck)
        return false;
    // Schema names only: the name cannot escape its quotes.
    auto& count = mContainer->database().statement(fmt::format("SELECT count(*) FROM \"{}\"", table));
    const std::int64_t rows = count.step() ? count.columnInt64(0) : 0;
    count.reset();
    counter.rows = rows;
    if (counter.singleReads * 64 >= rows) {
        counter.isRead = true;
        return true;
    }
    counter.nextCheck = counter.singleReads * 2;
    return false;
}

void ModelContext::loadColumn(const PersistentRecord& record, std::size_t key)
{
    if (record.mStoreIdentifier == 0)
        return;
    if (isRowGone(record)) {
        // The row is gone, or going with a save not settled yet: what was kept of it stands in for it.
        loadKeptColumn(record, key);
        return;
    }
    const EntityTable& table = mContainer->table(record.entity());
    auto& row = mContainer->database().statement(table.selectColumn[key]);
    row.bindInt64(1, record.mKey);
    void* data = const_cast<void*>(record.backingDataAddress());
    const PropertyDescriptor& property = record.entity().property(key);
    const bool loaded = row.step() && property.load(row, 0, data);
    row.reset();
    if (!loaded)
        property.assignDefault(record.entity().freshBackingData().get(), data);
}

void ModelContext::keepUnreadColumns(const PersistentRecord& record)
{
    record.mKeptColumns.clear();
    if (record.mStoreIdentifier == 0 || record.mUnloadedKeys == 0)
        return;
    const EntityTable& table = mContainer->table(record.entity());
    for (std::size_t key = 0; key < 64; ++key) {
        if (!(record.mUnloadedKeys >> key & 1))
            continue;
        auto& row = mContainer->database().statement(table.selectColumn[key]);
        row.bindInt64(1, record.mKey);
        if (row.step())
            record.mKeptColumns.emplace_back(key, row.columnValue(0));
        row.reset();
    }
}

void ModelContext::loadKeptColumn(const PersistentRecord& record, std::size_t key)
{
    void* data = const_cast<void*>(record.backingDataAddress());
    const PropertyDescriptor& property = record.entity().property(key);
    const auto kept = std::ranges::find_if(record.mKeptColumns, [key](const auto& held) { return held.first == key; });
    bool loaded = false;
    if (kept != record.mKeptColumns.end()) {
        // The value goes back through a statement, so it decodes exactly as a read of the file.
        thread_local SqliteDatabase echo = SqliteDatabase::openInMemory();
        auto& row = echo.statement("SELECT ?1");
        row.bindValue(1, kept->second);
        loaded = row.step() && property.load(row, 0, data);
        row.reset();
        record.mKeptColumns.erase(kept);
    }
    if (!loaded)
        property.assignDefault(record.entity().freshBackingData().get(), data);
}

void ModelContext::noteChanged(PersistentRecord& record)
{
    record.mChanged = true;
    mChanged.push_back(&record);
    mHeld.push_back(record.shared_from_this());
}

void ModelContext::save()
{
    std::function<void()> landed = std::exchange(mOffThreadLanding, {});
    if (mCommit) {
        // The committing save comes first; while its failure is not taken in, every save fails as it did.
        settleCommit();
        if (mCommit->failure)
            std::rethrow_exception(mCommit->failure);
    }
    if (!hasChanges()) {
        abandonRowDeletion();
        return;
    }
    if (!mContainer->configuration().allowsSave)
        throw StoreError(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY));
    insertRelatedRecords();

    using State = PersistentRecord::State;
    SavePlan plan;
    // A save in steps goes on in its transaction, unless a record whose row it deleted is no
    // longer going: then it starts over in a transaction of its own. What its steps reached stays
    // going, and only what was marked since is walked for cascades.
    if (mRowDeletion) {
        RowDeletion& deletion = *mRowDeletion;
        const bool stillGoing =
            std::all_of(deletion.marked.begin(), deletion.marked.begin() + static_cast<std::ptrdiff_t>(deletion.next),
                        [this](const auto& record) {
                            return record->mContext != this || record->mState == State::deletionPending;
                        });
        if (stillGoing) {
            plan.deletions = std::move(deletion.reached);
            plan.rowsLeft = std::move(deletion.unsaved);
            addWithCascades(mDeleted, plan.deletions, &plan.rowsLeft);
        } else {
            abandonRowDeletion();
        }
    }
    if (!mRowDeletion) {
        plan.deletions = deletionsWithCascades();
        plan.rowsLeft.assign(plan.deletions.begin(), plan.deletions.end());
    }
    for (const auto& record : mInserted)
        if (record->mState == State::inserted && !plan.deletions.contains(record.get()))
            plan.inserts.push_back(record.get());
    for (PersistentRecord* record : mChanged)
        if (record->mState == State::stored && !plan.deletions.contains(record))
            plan.updates.push_back(record);

    std::unique_ptr<RowDeletion> deletion = std::move(mRowDeletion);
    SqliteDatabase& database = deletion ? *deletion->database : mContainer->database();

    // A deleted record keeps its values in memory, also those still only in the file (kept
    // as stored, not decoded); the records that go are held until the save is done, since
    // clearing one's relationships may let go of another. The save in steps did so for those
    // whose rows it deleted.
    plan.held.reserve(plan.rowsLeft.size());
    for (PersistentRecord* record : plan.rowsLeft) {
        if (!mDeletedUnread.contains(record))
            keepUnreadColumns(*record);
        plan.held.push_back(record->shared_from_this());
    }

    const SaveKeys keys(*this, plan);
    try {
        std::optional<SqliteTransaction> own;
        if (!deletion)
            own.emplace(database);
        write(database, plan, keys);
        if (deletion && landed && deletion->hasSpilled()) {
            startCommit(std::move(deletion), std::move(plan));
            const auto run = [commit = mCommit.get(), landed = std::move(landed)] {
                try {
                    commit->deletion->transaction.commit();
                } catch (...) {
                    commit->failure = std::current_exception();
                }
                landed();
            };
            try {
                mCommit->thread = std::thread(run);
            } catch (const std::system_error&) {
                // No thread to spare: it commits here, and lands all the same.
                run();
            }
            return;
        }
        if (deletion)
            commitRowDeletion(*deletion);
        else
            own->commit();
    } catch (...) {
        // The rows are still in the file, so what was kept of them is read from there again.
        for (const PersistentRecord* record : plan.deletions)
            record->mKeptColumns.clear();
        throw;
    }
    finish(plan);
    for (const PersistentRecord* record : plan.deletions)
        mContainer->noteRowSetChanged(indexOf(record->entity()));
    if (deletion) {
        // Whatever only the save still held goes a share at a time (releaseDeleted).
        mRetired.reserve(mRetired.size() + plan.held.size() + deletion->held.size());
        std::ranges::move(plan.held, std::back_inserter(mRetired));
        std::ranges::move(deletion->held, std::back_inserter(mRetired));
    }
}

void ModelContext::commitNextSaveOffThread(std::function<void()> landed)
{
    mOffThreadLanding = std::move(landed);
}

void ModelContext::startCommit(std::unique_ptr<RowDeletion> deletion, SavePlan plan)
{
    auto commit = std::make_unique<Commit>();
    commit->deletion = std::move(deletion);
    // What the save writes is no longer pending: a change made while it commits is the next save's.
    commit->temporaryKeys.reserve(plan.inserts.size());
    for (const PersistentRecord* record : plan.inserts)
        commit->temporaryKeys.push_back(record->mKey);
    finishInserts(plan);
    commit->changed.reserve(mChanged.size());
    for (PersistentRecord* record : mChanged) {
        commit->changed.emplace_back(record, record->mChangedKeys);
        record->mChanged = false;
        record->mChangedKeys = 0;
    }
    mChanged.clear();
    commit->inserted = std::exchange(mInserted, {});
    commit->deleted = std::exchange(mDeleted, {});
    commit->deletedUnread = std::exchange(mDeletedUnread, {});
    commit->held = std::exchange(mHeld, {});
    commit->plan = std::move(plan);
    mCommit = std::move(commit);
}

void ModelContext::completeSave()
{
    if (!mCommit)
        return;
    settleCommit();
    const std::exception_ptr failure = mCommit->failure;
    mCommit.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void ModelContext::settleCommit()
{
    Commit& commit = *mCommit;
    if (commit.settled)
        return;
    if (commit.thread.joinable())
        commit.thread.join();
    commit.settled = true;
    if (commit.failure) {
        restorePending(commit);
        return;
    }
    SavePlan& plan = commit.plan;
    const std::unique_ptr<RowDeletion> deletion = std::move(commit.deletion);
    std::vector<bool> typesGone = deletion->typesReached;
    for (const PersistentRecord* record : plan.rowsLeft)
        typesGone[indexOf(record->entity())] = true;
    for (std::size_t index = 0; index < typesGone.size(); ++index)
        if (typesGone[index])
            mContainer->noteRowSetChanged(index);

    // The deleted records leave the context a share at a time (releaseDeleted), and so do the
    // references to them; until then their rows are gone for reads, and those marked for deletion,
    // which are the ones their callers hold, answer as deleted already.
    for (PersistentRecord* record : commit.deleted)
        if (record->mContext == this && record->mState == PersistentRecord::State::deletionPending)
            record->mState = PersistentRecord::State::deleted;
    if (mRetirement)
        retireSome(std::chrono::steady_clock::time_point::max());
    auto retirement = std::make_unique<Retirement>();
    retirement->references = referenceWalk(typesGone);
    retirement->records = std::move(plan.deletions);
    retirement->next = retirement->records.begin();
    retirement->unread = std::move(commit.deletedUnread);
    retirement->gone = std::move(deletion->gone);
    retirement->reached = std::move(deletion->reached);
    // The save rewrote join rows; later reads go to the file again.
    retirement->joinRows = std::exchange(mJoinRows, {});
    std::fill(mTableReads.begin(), mTableReads.end(), ReadCounter{});
    mRetirement = std::move(retirement);
    mRetired.reserve(mRetired.size() + plan.held.size() + deletion->held.size() + commit.held.size() +
                     commit.inserted.size() + mTablesHeld.size());
    for (auto* held : {&plan.held, &deletion->held, &commit.held, &commit.inserted, &mTablesHeld}) {
        std::ranges::move(*held, std::back_inserter(mRetired));
        held->clear();
    }
    mContainer->checkpointInBackground();
}

void ModelContext::restorePending(Commit& commit)
{
    using State = PersistentRecord::State;
    SavePlan& plan = commit.plan;
    // Rolled back: the rows are in the file again, so what was kept of them is read from there.
    commit.deletion.reset();
    for (const PersistentRecord* record : plan.deletions)
        record->mKeptColumns.clear();
    // The records it inserted are new ones again, written whole by the next save.
    for (std::size_t index = 0; index < plan.inserts.size(); ++index) {
        PersistentRecord* record = plan.inserts[index];
        auto& registry = mRegistries[indexOf(record->entity())];
        if (const auto it = registry.find(record->mKey); it != registry.end() && it->second.lock().get() == record)
            registry.erase(it);
        record->mKey = commit.temporaryKeys[index];
        record->mStoreIdentifier = 0;
        if (record->mState == State::stored)
            record->mState = State::inserted;
        record->mChanged = false;
        record->mChangedKeys = 0;
    }
    if (!plan.inserts.empty()) {
        const std::unordered_set<const PersistentRecord*> inserts(plan.inserts.begin(), plan.inserts.end());
        std::erase_if(mChanged, [&inserts](const PersistentRecord* record) { return inserts.contains(record); });
    }
    commit.inserted.insert(commit.inserted.end(), std::make_move_iterator(mInserted.begin()),
                           std::make_move_iterator(mInserted.end()));
    mInserted = std::move(commit.inserted);
    for (const auto& [record, keys] : commit.changed) {
        if (record->mContext != this || (record->mState != State::stored && record->mState != State::deletionPending))
            continue;
        record->mChangedKeys |= keys;
        if (!record->mChanged) {
            record->mChanged = true;
            mChanged.push_back(record);
        }
    }
    // Marked for deletion still, unless taken back meanwhile, and before what was marked since.
    std::erase_if(commit.deleted, [this](const PersistentRecord* record) {
        return record->mContext != this || record->mState != State::deletionPending;
    });
    commit.deleted.insert(commit.deleted.end(), mDeleted.begin(), mDeleted.end());
    mDeleted = std::move(commit.deleted);
    mDeletedUnread.merge(commit.deletedUnread);
    mHeld.insert(mHeld.end(), std::make_move_iterator(commit.held.begin()), std::make_move_iterator(commit.held.end()));
}

bool ModelContext::isRowGone(const PersistentRecord& record) const
{
    auto* key = const_cast<PersistentRecord*>(&record);
    return (mRowDeletion && mRowDeletion->gone.contains(&record)) ||
           (mCommit && !mCommit->settled && mCommit->plan.deletions.contains(key)) ||
           (mRetirement && mRetirement->records.contains(key));
}

void ModelContext::retireRecord(PersistentRecord& record, bool unread)
{
    for (const auto& property : record.entity().properties())
        if (property->isRelationship())
            property->clear(record.backingDataAddress());
    if (record.mStoreIdentifier != 0) {
        // A record inserted since may have the key by now.
        auto& registry = mRegistries[indexOf(record.entity())];
        if (const auto it = registry.find(record.mKey);
            it != registry.end() && (it->second.expired() || it->second.lock().get() == &record))
            registry.erase(it);
    }
    record.mState = PersistentRecord::State::deleted;
    record.mContext = nullptr;
    record.mChanged = false;
    record.mChangedKeys = 0;
    // What was never read is gone with the row: it reads as the record was made.
    if (unread)
        record.dropUnloadedColumns();
}

bool ModelContext::retireSome(std::chrono::steady_clock::time_point deadline)
{
    Retirement& retirement = *mRetirement;
    if (dropReferences(retirement.records, retirement.references, deadline))
        return true;
    for (int count = 1; retirement.next != retirement.records.end(); ++count) {
        // Every record the save deleted, marked or reached by a cascade, unless it left already.
        PersistentRecord* record = *retirement.next++;
        if (record->mContext == this)
            retireRecord(*record, retirement.unread.contains(record));
        if (count % 64 == 0 && std::chrono::steady_clock::now() >= deadline)
            return true;
    }
    if (emptySome(retirement.records, deadline) || emptySome(retirement.unread, deadline) ||
        emptySome(retirement.gone, deadline) || emptySome(retirement.reached, deadline))
        return true;
    while (!retirement.joinRows.empty()) {
        if (emptySome(retirement.joinRows.begin()->second.targets, deadline))
            return true;
        retirement.joinRows.erase(retirement.joinRows.begin());
    }
    mRetirement.reset();
    return false;
}

bool ModelContext::releaseDeleted(std::chrono::nanoseconds budget)
{
    const auto began = std::chrono::steady_clock::now();
    const auto deadline = began + budget;
    if (mRetirement && retireSome(deadline))
        return true;
    while (!mRetired.empty()) {
        for (int count = 0; count < 64 && !mRetired.empty(); ++count)
            mRetired.pop_back();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return mRetirement || !mRetired.empty();
}

std::uint64_t ModelContext::rowSetVersion(const EntitySchema& entity) const
{
    return mContainer->rowSetVersion(indexOf(entity));
}

void ModelContext::insertRelatedRecords()
{
    // A new record reached through a relationship is saved with the record that holds it.
    // Breadth first, so that records are written in the order they were reached.
    std::vector<PersistentRecord*> pending;
    for (const auto& record : mInserted)
        pending.push_back(record.get());
    pending.insert(pending.end(), mChanged.begin(), mChanged.end());
    for (std::size_t next = 0; next < pending.size(); ++next) {
        PersistentRecord* record = pending[next];
        for (const auto& property : record->entity().properties()) {
            if (!property->isRelationship())
                continue;
            for (PersistentRecord* target : property->targets(record->backingDataAddress())) {
                if (target->mContext == this || target->mState == PersistentRecord::State::deleted)
                    continue;
                insert(target->shared_from_this());
                pending.push_back(target);
            }
        }
    }
}

void ModelContext::beginRowDeletion()
{
    if (mRowDeletion || mDeleted.empty())
        return;
    if (!mContainer->configuration().allowsSave)
        throw StoreError(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY));
    if (mCommit)
        return;
    auto deletion = std::make_unique<RowDeletion>(*mContainer);
    deletion->typesReached.assign(mRegistries.size(), false);
    deletion->marked.reserve(mDeleted.size());
    for (PersistentRecord* record : mDeleted)
        deletion->marked.push_back(record->shared_from_this());
    mRowDeletion = std::move(deletion);
}

bool ModelContext::deleteRows(std::chrono::nanoseconds budget)
{
    using State = PersistentRecord::State;
    if (!mRowDeletion)
        return false;
    RowDeletion& deletion = *mRowDeletion;
    const auto began = std::chrono::steady_clock::now();
    try {
        while (deletion.next < deletion.marked.size()) {
            PersistentRecord* record = deletion.marked[deletion.next++].get();
            // Taken back meanwhile, or deleted by a save that came between.
            if (record->mContext != this || record->mState != State::deletionPending)
                continue;
            std::unordered_set<PersistentRecord*> going;
            mReadsOneByOne = true;
            addWithCascades({record}, going);
            mReadsOneByOne = false;
            for (PersistentRecord* gone : going) {
                if (!deletion.reached.insert(gone).second)
                    continue;
                deletion.typesReached[indexOf(gone->entity())] = true;
                if (gone->mStoreIdentifier == 0) {
                    deletion.unsaved.push_back(gone);
                    continue;
                }
                if (!mDeletedUnread.contains(gone))
                    keepUnreadColumns(*gone);
                deletion.gone.insert(gone);
                deletion.held.push_back(gone->shared_from_this());
                deleteRow(*deletion.database, *gone);
            }
            if (std::chrono::steady_clock::now() - began >= budget)
                break;
        }
    } catch (...) {
        mReadsOneByOne = false;
        abandonRowDeletion();
        throw;
    }
    return deletion.next < deletion.marked.size();
}

void ModelContext::commitRowDeletion(RowDeletion& deletion)
{
    // Such a save leaves a long log, which is copied back into the file off this thread.
    deletion.transaction.commit();
    mContainer->checkpointInBackground();
}

void ModelContext::abandonRowDeletion()
{
    // The transaction rolls back as the deletion goes.
    const std::unique_ptr<RowDeletion> deletion = std::move(mRowDeletion);
    if (!deletion)
        return;
    // The rows are back in the file, so what was kept of them is read from there again.
    for (const PersistentRecord* record : deletion->gone)
        record->mKeptColumns.clear();
}

std::unordered_set<PersistentRecord*> ModelContext::deletionsWithCascades()
{
    std::unordered_set<PersistentRecord*> deletions;
    addWithCascades(mDeleted, deletions);
    return deletions;
}

void ModelContext::addWithCascades(std::vector<PersistentRecord*> pending,
                                   std::unordered_set<PersistentRecord*>& deletions,
                                   std::vector<PersistentRecord*>* added)
{
    using State = PersistentRecord::State;
    while (!pending.empty()) {
        PersistentRecord* record = pending.back();
        pending.pop_back();
        if (!deletions.insert(record).second)
            continue;
        if (added)
            added->push_back(record);
        for (const auto& property : record->entity().properties()) {
            if (!property->isRelationship() || property->deleteRule() != DeleteRule::cascade)
                continue;
            property->resolve(*record);
            const bool unread = mDeletedUnread.contains(record);
            for (PersistentRecord* target : property->targets(record->backingDataAddress()))
                if (target->mContext == this && target->mState != State::deleted) {
                    if (unread)
                        mDeletedUnread.insert(target);
                    pending.push_back(target);
                }
        }
    }
}

void ModelContext::deleteRow(SqliteDatabase& database, const PersistentRecord& record)
{
    const EntityTable& table = mContainer->table(record.entity());
    auto run = [&](const std::string& sql) {
        auto& statement = database.statement(sql);
        statement.bindInt64(1, record.mKey);
        statement.run();
    };
    run(table.deleteRow);
    const auto& properties = record.entity().properties();
    for (std::size_t property = 0; property < properties.size(); ++property)
        if (properties[property]->kind() == PropertyKind::toMany)
            run(table.joinTable(property).deleteByOwner);
    for (const auto& reference : table.references()) {
        if (reference.owner->entity().property(reference.key).kind() == PropertyKind::toOne)
            run(reference.owner->clearReference[reference.key]);
        else
            run(reference.owner->joinTable(reference.key).deleteByTarget);
    }
}

void ModelContext::write(SqliteDatabase& database, SavePlan& plan, const SaveKeys& keys)
{

    // Keys first: new records may refer to each other.
    auto& newKeys = plan.newKeys;
    std::vector<std::int64_t> nextKeys(mRegistries.size(), 0);
    for (PersistentRecord* record : plan.inserts) {
        const std::size_t index = indexOf(record->entity());
        if (nextKeys[index] == 0) {
            const EntityTable& table = mContainer->table(index);
            auto& next = database.statement(table.nextKey);
            if (table.nextKeyTakesName)
                next.bindText(1, record->entity().tableName());
            next.step();
            nextKeys[index] = next.columnInt64(0);
            next.reset();
        }
        newKeys.emplace(record, nextKeys[index]++);
    }

    // Writes the columns of the properties in written (one bit per key).
    auto writeRow = [&](const std::string& sql, PersistentRecord& record, std::int64_t key, std::uint64_t written) {
        auto& row = database.statement(sql);
        row.bindInt64(1, key);
        int index = 2;
        const auto& properties = record.entity().properties();
        for (std::size_t property = 0; property < properties.size(); ++property)
            if (properties[property]->hasColumn() && (written >> property & 1))
                properties[property]->bind(row, index++, record.backingDataAddress(), keys);
        row.run();
    };
    auto writeJoins = [&](PersistentRecord& record, std::int64_t key, bool replace, std::uint64_t written) {
        const EntityTable& table = mContainer->table(record.entity());
        const auto& properties = record.entity().properties();
        for (std::size_t property = 0; property < properties.size(); ++property) {
            const PropertyDescriptor& relationship = *properties[property];
            if (relationship.kind() != PropertyKind::toMany || !(written >> property & 1) ||
                !relationship.isLoaded(record.backingDataAddress()))
                continue;
            const auto& join = table.joinTable(property);
            if (replace) {
                auto& clear = database.statement(join.deleteByOwner);
                clear.bindInt64(1, key);
                clear.run();
            }
            for (PersistentRecord* target : relationship.targets(record.backingDataAddress())) {
                const auto targetKey = keys.keyOf(target, relationship.target(), 0);
                if (!targetKey)
                    continue;
                auto& link = database.statement(join.insertRow);
                link.bindInt64(1, key);
                link.bindInt64(2, *targetKey);
                link.run();
            }
        }
    };

    constexpr std::uint64_t everything = ~std::uint64_t{0};
    for (PersistentRecord* record : plan.inserts) {
        const std::int64_t key = newKeys.at(record);
        writeRow(mContainer->table(record->entity()).insertRow, *record, key, everything);
        writeJoins(*record, key, false, everything);
    }
    for (PersistentRecord* record : plan.updates) {
        const std::string update = mContainer->table(record->entity()).updateRow(record->mChangedKeys);
        if (!update.empty())
            writeRow(update, *record, record->mKey, record->mChangedKeys);
        writeJoins(*record, record->mKey, true, record->mChangedKeys);
    }
    for (const PersistentRecord* record : plan.rowsLeft)
        if (record->mStoreIdentifier != 0)
            deleteRow(database, *record);
}

void ModelContext::finishInserts(const SavePlan& plan)
{
    for (PersistentRecord* record : plan.inserts) {
        record->mKey = plan.newKeys.at(record);
        record->mStoreIdentifier = mContainer->storeIdentifier();
        record->mState = PersistentRecord::State::stored;
        mRegistries[indexOf(record->entity())].insert_or_assign(record->mKey, record->shared_from_this());
    }
}

void ModelContext::finish(const SavePlan& plan)
{
    finishInserts(plan);
    for (PersistentRecord* record : mChanged) {
        record->mChanged = false;
        record->mChangedKeys = 0;
    }
    if (!plan.deletions.empty()) {
        std::vector<bool> typesGone(mRegistries.size(), false);
        for (const PersistentRecord* record : plan.deletions)
            typesGone[indexOf(record->entity())] = true;
        ReferenceWalk walk = referenceWalk(typesGone);
        dropReferences(plan.deletions, walk, std::chrono::steady_clock::time_point::max());
    }
    for (PersistentRecord* record : plan.deletions)
        retireRecord(*record, mDeletedUnread.contains(record));
    mInserted.clear();
    mChanged.clear();
    mDeleted.clear();
    mDeletedUnread.clear();
    mHeld.clear();
    sweepRegistries();
    // The save rewrote join rows; later reads go to the file again.
    mJoinRows.clear();
    mTablesHeld.clear();
    std::fill(mTableReads.begin(), mTableReads.end(), ReadCounter{});
}

ModelContext::ReferenceWalk ModelContext::referenceWalk(const std::vector<bool>& typesGone) const
{
    // Only a relationship to a type that lost records can hold one; a library's worth of records
    // of other types is not walked.
    ReferenceWalk walk;
    walk.referring.resize(mRegistries.size());
    for (std::size_t index = 0; index < mRegistries.size(); ++index)
        for (const auto& property : mContainer->schema().entities()[index]->properties())
            if (property->isRelationship() && typesGone[indexOf(property->target())])
                walk.referring[index].push_back(property.get());
    return walk;
}

bool ModelContext::dropReferences(const std::unordered_set<PersistentRecord*>& deletions, ReferenceWalk& walk,
                                  std::chrono::steady_clock::time_point deadline)
{
    // The file no longer refers to the deleted records; neither may the records in memory.
    class Remaining final : public KeyResolver {
    public:
        Remaining(const ModelContext& context, const std::unordered_set<PersistentRecord*>& deletions)
            : mContext(context), mDeletions(deletions)
        {
        }
        std::optional<std::int64_t> keyOf(const PersistentRecord* target, const EntitySchema& entity,
                                          std::int64_t storedKey) const override
        {
            const PersistentRecord* record = target ? target : mContext.registered(entity, storedKey);
            if (record && mDeletions.contains(const_cast<PersistentRecord*>(record)))
                return std::nullopt;
            return target ? target->mKey : storedKey;
        }

    private:
        const ModelContext& mContext;
        const std::unordered_set<PersistentRecord*>& mDeletions;
    };
    const Remaining remaining(*this, deletions);
    // Bucket by bucket, so that a walk over several turns survives records read meanwhile: one
    // whose registry grew starts again, and a record read since refers to no deleted one.
    for (; walk.registry < mRegistries.size(); ++walk.registry, walk.bucket = 0, walk.buckets = 0) {
        const auto& referring = walk.referring[walk.registry];
        if (referring.empty())
            continue;
        auto& registry = mRegistries[walk.registry];
        if (walk.buckets != registry.bucket_count()) {
            walk.buckets = registry.bucket_count();
            walk.bucket = 0;
        }
        for (int count = 1; walk.bucket < walk.buckets; ++walk.bucket) {
            for (auto entry = registry.begin(walk.bucket); entry != registry.end(walk.bucket); ++entry, ++count) {
                const auto held = entry->second.lock();
                if (!held || deletions.contains(held.get()))
                    continue;
                for (const PropertyDescriptor* property : referring)
                    property->dropReferences(held->backingDataAddress(), remaining);
            }
            if (count >= 64) {
                count = 1;
                if (std::chrono::steady_clock::now() >= deadline) {
                    ++walk.bucket;
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace corvane
