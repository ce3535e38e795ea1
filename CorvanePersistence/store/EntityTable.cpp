/*
 * Composes the SQL for one record type and runs none of it. creationStatements gives what the file
 * still lacks of the schema; the constructor prepares the row and join table statements for the
 * columns and tables it is told of; updateRow builds an UPDATE for chosen properties. In insertRow
 * and updateRow ?1 is the row's key and the values follow from ?2 in declaration order, so the
 * binding code must walk the properties in that order. An EntityTable is a snapshot: its SELECTs
 * do not pick up columns added after it was made.
 */
#include "CorvanePersistence/store/EntityTable.h"

#include "CorvanePersistence/store/EntitySchema.h"

#include <fmt/format.h>

namespace corvane {

namespace {

// Schema names hold only letters, digits and underscores, so quoting cannot be escaped.
std::string quoted(const std::string& name)
{
    return fmt::format("\"{}\"", name);
}

std::string placeholder(std::size_t index)
{
    return fmt::format("?{}", index);
}

} // namespace

std::string EntityTable::joinTableName(const EntitySchema& entity, const PropertyDescriptor& property)
{
    // Drops the first character of the column name, so table ZSHELF and column ZBOOKS give
    // ZSHELF_BOOKS. Files already hold tables under these names, so another form would no longer
    // find them.
    return fmt::format("{}_{}", entity.tableName(), property.columnName().substr(1));
}

std::string EntityTable::rowIndexName(const EntitySchema& entity)
{
    // Property names hold no underscore, so no join table or index of a property has this name.
    return entity.tableName() + "_Z_ROW";
}

std::vector<std::string> EntityTable::creationStatements(const EntitySchema& entity,
                                                         const std::unordered_set<std::string>& existingColumns)
{
    std::vector<std::string> statements;
    const std::string table = quoted(entity.tableName());
    if (existingColumns.empty()) {
        // Columns read on first access go last: SQLite reaches a column only by walking the
        // row up to it, and a row read without them then never walks their overflow pages.
        std::string create = fmt::format("CREATE TABLE {} (\"Z_PK\" INTEGER PRIMARY KEY AUTOINCREMENT", table);
        for (const Loading loading : {Loading::withRow, Loading::onFirstAccess})
            for (const auto& property : entity.properties())
                if (property->hasColumn() && property->loading() == loading)
                    create += fmt::format(", {} {}", quoted(property->columnName()), property->columnType());
        statements.push_back(create + ")");
    } else {
        // Existing rows hold NULL in a column added this way, so a property's load has to cope
        // with NULL.
        for (const auto& property : entity.properties())
            if (property->hasColumn() && !existingColumns.contains(property->columnName()))
                statements.push_back(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table,
                                                 quoted(property->columnName()), property->columnType()));
    }
    // These come after the CREATE or ALTER statements because an index needs its column to exist.
    // IF NOT EXISTS lets them be issued for a file that already has them.
    for (const auto& property : entity.properties()) {
        // Both kinds are searched by value: clearReference looks for rows holding a key,
        // selectWhere for rows holding a lookup value. Without the index each search would scan
        // the whole table.
        if (property->kind() == PropertyKind::toOne || property->isLookupKey()) {
            const std::string index = quoted(joinTableName(entity, *property) + "_INDEX");
            statements.push_back(
                fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} ({})", index, table, quoted(property->columnName())));
        } else if (property->kind() == PropertyKind::toMany) {
            const std::string join = joinTableName(entity, *property);
            // No uniqueness is declared, so one target may appear twice under an owner. The
            // implicit rowid keeps the order of insertion, which selectTargets sorts by.
            statements.push_back(fmt::format(
                "CREATE TABLE IF NOT EXISTS {} (\"Z_OWNER\" INTEGER NOT NULL, \"Z_TARGET\" INTEGER NOT NULL)",
                quoted(join)));
            // The owner index serves selectTargets and deleteByOwner, the target index below
            // deleteByTarget.
            statements.push_back(fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} (\"Z_OWNER\")",
                                             quoted(join + "_OWNER"), quoted(join)));
            statements.push_back(fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} (\"Z_TARGET\")",
                                             quoted(join + "_TARGET"), quoted(join)));
        }
    }
    // A row with a column read on first access may fill a page or more, so a whole-table read
    // of the other columns would touch a page per row: an index holding just those columns
    // lets it read a few hundred pages instead. A column added to the schema later leaves an
    // older index without it, and the read goes back to the table, as correct, only slower.
    std::string rowColumns;
    bool defersColumns = false;
    for (const auto& property : entity.properties()) {
        if (!property->hasColumn())
            continue;
        if (property->loading() == Loading::onFirstAccess)
            defersColumns = true;
        else
            rowColumns += (rowColumns.empty() ? "" : ", ") + quoted(property->columnName());
    }
    // The list leaves out Z_PK, yet the index can answer readAll alone: an INTEGER PRIMARY KEY is
    // the rowid, which SQLite keeps in every index entry.
    if (defersColumns && !rowColumns.empty())
        statements.push_back(
            fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} ({})", quoted(rowIndexName(entity)), table, rowColumns));
    return statements;
}

EntityTable::EntityTable(const EntitySchema& entity, const std::unordered_set<std::string>& existingColumns,
                         const std::unordered_set<std::string>& existingTables)
    : mEntity(&entity), mExists(!existingColumns.empty())
{
    const std::string table = quoted(entity.tableName());
    const auto& properties = entity.properties();
    // Each of these is indexed by property key, so all get one entry per property; an entry that
    // does not apply stays NO_COLUMN or empty.
    mRowColumns.assign(properties.size(), NO_COLUMN);
    clearReference.resize(properties.size());
    selectWhere.resize(properties.size());
    selectColumn.resize(properties.size());
    mJoinTables.resize(properties.size());

    std::string columns = "\"Z_PK\"";
    std::string insertColumns = "\"Z_PK\"";
    std::string insertValues = placeholder(1);
    // Result columns count from 0 and Z_PK takes 0; parameters count from 1 and the key takes ?1.
    // With columns A, B and C where B is read on first access, A and C are row columns 1 and 2,
    // but the INSERT binds A, B and C as ?2, ?3 and ?4.
    int rowColumn = 1;
    std::size_t bindIndex = 2;
    for (std::size_t key = 0; key < properties.size(); ++key) {
        const PropertyDescriptor& property = *properties[key];
        const std::string column = quoted(property.columnName());
        if (property.hasColumn()) {
            if (existingColumns.contains(property.columnName())) {
                if (property.loading() == Loading::onFirstAccess) {
                    // The schema allows at most 64 properties, so the shift stays within the 64
                    // bits.
                    mDeferredKeys |= std::uint64_t{1} << key;
                    mRowColumns[key] = LATER_COLUMN;
                    selectColumn[key] = fmt::format("SELECT {} FROM {} WHERE \"Z_PK\" = ?1", column, table);
                } else {
                    columns += fmt::format(", {}", column);
                    mRowColumns[key] = rowColumn++;
                }
            }
            // Holds only the condition for now, as the column list is complete only after the
            // loop; the SELECT is put around it there.
            if (property.isLookupKey() && existingColumns.contains(property.columnName()))
                selectWhere[key] = fmt::format("{} = ?1", column);
            // Unlike the SELECTs, the INSERT names every column of the schema, whether or not the
            // file has it. The creation statements must therefore have run before insertRow is
            // used.
            insertColumns += fmt::format(", {}", column);
            insertValues += fmt::format(", {}", placeholder(bindIndex));
            ++bindIndex;
        }
        if (property.kind() == PropertyKind::toOne)
            clearReference[key] = fmt::format("UPDATE {} SET {} = NULL WHERE {} = ?1", table, column, column);
        if (property.kind() == PropertyKind::toMany) {
            const std::string name = joinTableName(entity, property);
            const std::string join = quoted(name);
            // The SQL is made even when the file lacks the join table; exists tells whether there
            // is a table to run it on.
            mJoinTables[key] = JoinTable{
                existingTables.contains(name),
                fmt::format("SELECT \"Z_TARGET\" FROM {} WHERE \"Z_OWNER\" = ?1 ORDER BY rowid", join),
                fmt::format("SELECT \"Z_OWNER\", \"Z_TARGET\" FROM {} ORDER BY rowid", join),
                fmt::format("INSERT INTO {} (\"Z_OWNER\", \"Z_TARGET\") VALUES (?1, ?2)", join),
                fmt::format("DELETE FROM {} WHERE \"Z_OWNER\" = ?1", join),
                fmt::format("DELETE FROM {} WHERE \"Z_TARGET\" = ?1", join),
            };
        }
    }

    selectAll = fmt::format("SELECT {} FROM {} ORDER BY \"Z_PK\"", columns, table);
    readAll = fmt::format("SELECT {} FROM {}", columns, table);
    selectKeys = fmt::format("SELECT \"Z_PK\" FROM {}", table);
    selectOne = fmt::format("SELECT {} FROM {} WHERE \"Z_PK\" = ?1", columns, table);
    for (std::string& condition : selectWhere)
        if (!condition.empty())
            condition = fmt::format("SELECT {} FROM {} WHERE {} ORDER BY \"Z_PK\"", columns, table, condition);
    insertRow = fmt::format("INSERT INTO {} ({}) VALUES ({})", table, insertColumns, insertValues);
    deleteRow = fmt::format("DELETE FROM {} WHERE \"Z_PK\" = ?1", table);
    // Keys are never used twice, not even those of deleted rows.
    const std::string largestKey = fmt::format("coalesce((SELECT max(\"Z_PK\") FROM {}), 0)", table);
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, and a statement naming it
    // fails to prepare in a file without it. With a recorded sequence of 9 and a largest present
    // key of 7 the next key is 10; an empty table with no sequence starts at 1.
    nextKeyTakesName = existingTables.contains("sqlite_sequence");
    if (nextKeyTakesName)
        nextKey = fmt::format("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), {}) + 1",
                              largestKey);
    else
        nextKey = fmt::format("SELECT {} + 1", largestKey);
}

std::string EntityTable::updateRow(std::uint64_t keys) const
{
    std::string assignments;
    std::size_t bindIndex = 2;
    const auto& properties = mEntity->properties();
    for (std::size_t key = 0; key < properties.size(); ++key) {
        // A property without a column uses up no parameter. With bits 0, 2 and 3 set and key 2 a
        // to-many, key 0 is bound as ?2 and key 3 as ?3.
        if (!properties[key]->hasColumn() || !(keys >> key & 1))
            continue;
        assignments += fmt::format("{}{} = {}", assignments.empty() ? "" : ", ", quoted(properties[key]->columnName()),
                                   placeholder(bindIndex++));
    }
    // An UPDATE needs at least one assignment; there is none when keys holds only to-many
    // properties, whose targets live in join tables.
    if (assignments.empty())
        return {};
    return fmt::format("UPDATE {} SET {} WHERE \"Z_PK\" = ?1", quoted(mEntity->tableName()), assignments);
}

} // namespace corvane
