#include "CorvanePersistence/store/ModelContainer.h"

#include "CorvaneCore/base/Error.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/SqliteTransaction.h"
#include "CorvanePersistence/store/StoreError.h"
#include "CorvanePersistence/store/StoreFormat.h"

#include <fmt/format.h>

#include <atomic>
#include <sqlite3.h>
#include <string>
#include <unordered_set>
#include <utility>

namespace corvane {

namespace {

std::atomic<std::uint64_t> gNextStoreIdentifier{1};

// The log's length, in pages, from which a save has the log copied back into the file: SQLite's
// own default for its automatic checkpoint.
constexpr int checkpointPages = 1000;

// Opens the store file, first read-only to learn whether it is ours, so that nothing is
// written (not even the journal mode) to a file that is not. A file of a newer build stays
// read-only: configuration and newerVersion say so.
SqliteDatabase openDatabase(const Schema& schema, ModelConfiguration& configuration,
                            std::optional<std::int32_t>& newerVersion)
{
    using Access = SqliteDatabase::Access;
    if (!configuration.url)
        return SqliteDatabase::openInMemory();
    const auto& path = *configuration.url;
    std::error_code error;
    const bool isNew = !std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0;
    if (configuration.allowsSave && isNew)
        return SqliteDatabase::openFile(path, Access::readWrite);

    SqliteDatabase probe = SqliteDatabase::openFile(path, Access::readOnly);
    const StoreFormat::Marker marker = StoreFormat::read(probe);
    if (marker.applicationId != 0 && marker.applicationId != StoreFormat::applicationId)
        throw ForeignStoreError(SQLITE_CANTOPEN, "The file belongs to another program.");
    if (marker.applicationId == 0)
        if (const auto fault = StoreFormat::layoutFault(probe, schema))
            throw ForeignStoreError(SQLITE_CANTOPEN, *fault);
    if (marker.applicationId == StoreFormat::applicationId && marker.version > StoreFormat::version) {
        newerVersion = marker.version;
        configuration.allowsSave = false;
    }
    if (!configuration.allowsSave)
        return probe;
    return SqliteDatabase::openFile(path, Access::readWrite);
}

std::unordered_set<std::string> tableNames(SqliteDatabase& database)
{
    std::unordered_set<std::string> names;
    auto& statement = database.statement("SELECT name FROM sqlite_schema WHERE type = ?1");
    statement.bindText(1, "table");
    while (statement.step())
        names.emplace(statement.columnText(0));
    return names;
}

std::unordered_set<std::string> columnNames(SqliteDatabase& database, const std::string& table)
{
    std::unordered_set<std::string> names;
    auto& statement = database.statement("SELECT name FROM pragma_table_info(?1)");
    statement.bindText(1, table);
    while (statement.step())
        names.emplace(statement.columnText(0));
    return names;
}

// Answers no key: binding attributes needs none.
class NoKeys final : public KeyResolver {
public:
    std::optional<std::int64_t> keyOf(const PersistentRecord*, const EntitySchema&, std::int64_t) const override
    {
        return std::nullopt;
    }
};

// Gives every row of entity that lacks the attributes in added a fresh default of its
// own (so that, say, every old row gets its own new identifier).
void fillDefaults(SqliteDatabase& database, const EntitySchema& entity, const std::vector<std::size_t>& added)
{
    std::string sql = fmt::format("UPDATE \"{}\" SET ", entity.tableName());
    for (std::size_t i = 0; i < added.size(); ++i)
        sql += fmt::format("{}\"{}\" = ?{}", i ? ", " : "", entity.property(added[i]).columnName(), i + 2);
    sql += " WHERE \"Z_PK\" = ?1";

    std::vector<std::int64_t> keys;
    auto& select = database.statement(fmt::format("SELECT \"Z_PK\" FROM \"{}\"", entity.tableName()));
    while (select.step())
        keys.push_back(select.columnInt64(0));
    const NoKeys noKeys;
    for (const std::int64_t key : keys) {
        const auto fresh = entity.freshBackingData();
        auto& update = database.statement(sql);
        update.bindInt64(1, key);
        for (std::size_t i = 0; i < added.size(); ++i)
            entity.property(added[i]).bind(update, static_cast<int>(i + 2), fresh.get(), noKeys);
        update.run();
    }
}

} // namespace

ModelContainer::ModelContainer(const Schema& schema, ModelConfiguration configuration)
    : mSchema(&schema), mConfiguration(std::move(configuration)),
      mDatabase(openDatabase(schema, mConfiguration, mNewerFormatVersion)), mStoreIdentifier(gNextStoreIdentifier++),
      mRowSetVersions(schema.entities().size(), 0)
{
    if (mConfiguration.allowsSave)
        createMissingTables();
    mapTables();
    mMainContext = std::make_unique<ModelContext>(*this);
    // A checkpoint writes the file and waits for the disk, which on a busy disk holds the saving
    // thread for hundreds of milliseconds: the saves leave it to a thread of its own instead of
    // SQLite's automatic one in their commit.
    if (mConfiguration.url && mConfiguration.allowsSave)
        sqlite3_wal_hook(
            mDatabase.handle(),
            [](void* container, sqlite3*, const char*, int pages) {
                if (pages >= checkpointPages)
                    static_cast<ModelContainer*>(container)->checkpointInBackground();
                return SQLITE_OK;
            },
            this);
}

void ModelContainer::reopen(ModelConfiguration configuration)
{
    if (mConfiguration.url)
        throw Error("Only a store in memory can be reopened at a file.");
    std::optional<std::int32_t> newerVersion;
    SqliteDatabase database = openDatabase(*mSchema, configuration, newerVersion);
    mMainContext.reset();
    SqliteDatabase inMemory = std::exchange(mDatabase, std::move(database));
    mTables.clear();
    mTablesMadeAnew.clear();
    try {
        if (configuration.allowsSave)
            createMissingTables();
        mapTables();
    } catch (...) {
        mDatabase = std::move(inMemory);
        mTables.clear();
        mTablesMadeAnew.clear();
        mapTables();
        mMainContext = std::make_unique<ModelContext>(*this);
        throw;
    }
    mConfiguration = std::move(configuration);
    mNewerFormatVersion = newerVersion;
    mStoreIdentifier = gNextStoreIdentifier++;
    // Every row set is another one now, for whoever read one of the store in memory.
    for (std::uint64_t& version : mRowSetVersions)
        ++version;
    mMainContext = std::make_unique<ModelContext>(*this);
}

ModelContainer::~ModelContainer()
{
    if (mCheckpoint.joinable())
        mCheckpoint.join();
}

void ModelContainer::checkpointInBackground()
{
    if (!mConfiguration.url || !mConfiguration.allowsSave || mCheckpointRunning->load())
        return;
    if (mCheckpoint.joinable())
        mCheckpoint.join();
    mCheckpointRunning->store(true);
    mCheckpoint = std::thread([path = *mConfiguration.url, running = mCheckpointRunning] {
        try {
            const SqliteDatabase database = SqliteDatabase::openFile(path, SqliteDatabase::Access::readWrite);
            // Passive: it copies what no reader still needs and waits for nobody.
            sqlite3_wal_checkpoint_v2(database.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (...) {
            // The next save's own checkpoint copies the log back instead.
        }
        running->store(false);
    });
}

std::unique_ptr<ModelContext> ModelContainer::makeContext()
{
    return std::make_unique<ModelContext>(*this);
}

const EntityTable& ModelContainer::table(const EntitySchema& entity) const
{
    const auto index = mSchema->indexOf(entity);
    if (!index)
        throw Error(fmt::format("The record type \"{}\" is not part of this store's schema.", entity.name()));
    return mTables[*index];
}

void ModelContainer::createMissingTables()
{
    SqliteTransaction transaction(mDatabase);
    const bool newFile = tableNames(mDatabase).empty();
    for (const EntitySchema* entity : mSchema->entities()) {
        const auto existing = columnNames(mDatabase, entity->tableName());
        for (const std::string& statement : EntityTable::creationStatements(*entity, existing))
            mDatabase.execute(statement);
        if (existing.empty()) {
            if (!newFile)
                mTablesMadeAnew.push_back(entity->name());
            continue;
        }
        std::vector<std::size_t> added;
        for (std::size_t key = 0; key < entity->properties().size(); ++key) {
            const PropertyDescriptor& property = entity->property(key);
            if (property.kind() == PropertyKind::attribute && !property.isOptional() &&
                !existing.contains(property.columnName()))
                added.push_back(key);
        }
        if (!added.empty())
            fillDefaults(mDatabase, *entity, added);
    }
    const StoreFormat::Marker marker = StoreFormat::read(mDatabase);
    if (marker.applicationId != StoreFormat::applicationId || marker.version != StoreFormat::version)
        StoreFormat::write(mDatabase);
    transaction.commit();
}

void ModelContainer::mapTables()
{
    const auto tables = tableNames(mDatabase);
    mTables.reserve(mSchema->entities().size());
    for (const EntitySchema* entity : mSchema->entities())
        mTables.emplace_back(*entity, columnNames(mDatabase, entity->tableName()), tables);
    for (auto& owner : mTables) {
        const auto& properties = owner.entity().properties();
        for (std::size_t key = 0; key < properties.size(); ++key)
            if (properties[key]->isRelationship())
                mTables[*mSchema->indexOf(properties[key]->target())].references().push_back({&owner, key});
    }
}

} // namespace corvane
