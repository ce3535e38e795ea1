#include "CorvanePersistence/store/ModelContainer.h"

#include "CorvaneCore/base/Error.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/SqliteTransaction.h"

#include <fmt/format.h>

#include <atomic>
#include <string>
#include <unordered_set>

namespace corvane {

namespace {

std::atomic<std::uint64_t> gNextStoreIdentifier{1};

SqliteDatabase openDatabase(const ModelConfiguration& configuration)
{
    if (!configuration.url)
        return SqliteDatabase::openInMemory();
    return SqliteDatabase::openFile(*configuration.url, configuration.allowsSave ? SqliteDatabase::Access::readWrite
                                                                                 : SqliteDatabase::Access::readOnly);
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
    : mSchema(&schema), mConfiguration(std::move(configuration)), mDatabase(openDatabase(mConfiguration)),
      mStoreIdentifier(gNextStoreIdentifier++)
{
    if (mConfiguration.allowsSave)
        createMissingTables();
    mapTables();
    mMainContext = std::make_unique<ModelContext>(*this);
}

ModelContainer::~ModelContainer() = default;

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
    for (const EntitySchema* entity : mSchema->entities()) {
        const auto existing = columnNames(mDatabase, entity->tableName());
        for (const std::string& statement : EntityTable::creationStatements(*entity, existing))
            mDatabase.execute(statement);
        if (existing.empty())
            continue;
        std::vector<std::size_t> added;
        for (std::size_t key = 0; key < entity->properties().size(); ++key) {
            const PropertyDescriptor& property = entity->property(key);
            if (property.kind() == PropertyKind::attribute && !property.isOptional()
                && !existing.contains(property.columnName()))
                added.push_back(key);
        }
        if (!added.empty())
            fillDefaults(mDatabase, *entity, added);
    }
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
