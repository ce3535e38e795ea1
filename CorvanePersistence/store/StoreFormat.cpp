/*
 * Reads and writes the two header numbers that mark a library file, and checks whether the tables
 * in a file fit the schema. The check compares declared column types from SQLite's own table
 * description with those the property descriptors expect, and stops at the first mismatch. It is
 * lenient about what is absent: a missing table or property column is no fault, only one that is
 * there in another shape.
 */
#include "CorvanePersistence/store/StoreFormat.h"

#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/EntityTable.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/SqliteDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace corvane::StoreFormat {

namespace {

std::int32_t pragmaValue(SqliteDatabase& database, const std::string& sql)
{
    auto& statement = database.statement(sql);
    const std::int64_t value = statement.step() ? statement.columnInt64(0) : 0;
    // One step leaves the statement on its row and still running; the reset ends that read.
    statement.reset();
    return static_cast<std::int32_t>(value);
}

std::string upper(std::string_view text)
{
    std::string result(text);
    // Going through unsigned char matters: toupper is undefined for the negative values a plain
    // char can have.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The declared type of each column of table, in upper case; empty when there is no table.
std::map<std::string, std::string> columnTypes(SqliteDatabase& database, const std::string& table)
{
    std::map<std::string, std::string> types;
    auto& statement = database.statement("SELECT name, type FROM pragma_table_info(?1)");
    statement.bindText(1, table);
    while (statement.step())
        types.emplace(statement.columnText(0), upper(statement.columnText(1)));
    return types;
}

} // namespace

Marker read(SqliteDatabase& database)
{
    return {pragmaValue(database, "PRAGMA application_id"), pragmaValue(database, "PRAGMA user_version")};
}

void write(SqliteDatabase& database)
{
    // Pragmas take no bound values; both numbers are our own constants.
    database.execute(fmt::format("PRAGMA application_id = {}", applicationId));
    database.execute(fmt::format("PRAGMA user_version = {}", version));
}

std::optional<std::string> layoutFault(SqliteDatabase& database, const Schema& schema)
{
    for (const EntitySchema* entity : schema.entities()) {
        const auto types = columnTypes(database, entity->tableName());
        if (types.empty())
            continue;
        // Column names are matched exactly as stored; only the types were put in upper case, so a
        // key declared "integer" passes.
        const auto key = types.find("Z_PK");
        if (key == types.end() || key->second != "INTEGER")
            return fmt::format("The table {} has no integer key column Z_PK.", entity->tableName());
        for (const auto& property : entity->properties()) {
            // A property without a column lives in a join table, where only the presence of the
            // two key columns is checked, not their types.
            if (!property->hasColumn()) {
                const auto join = columnTypes(database, EntityTable::joinTableName(*entity, *property));
                if (!join.empty() && (!join.contains("Z_OWNER") || !join.contains("Z_TARGET")))
                    return fmt::format("The table {} lacks its key columns.",
                                       EntityTable::joinTableName(*entity, *property));
                continue;
            }
            const auto column = types.find(property->columnName());
            // For a property of type INTEGER, a column declared "integer" passes and one declared
            // "text" is reported as TEXT. A column declared without a type has an empty string
            // here and is reported as untyped.
            if (column != types.end() && column->second != property->columnType())
                return fmt::format("The column {} of {} holds {} values where Corvane keeps {}.",
                                   property->columnName(), entity->tableName(),
                                   column->second.empty() ? "untyped" : column->second, property->columnType());
        }
    }
    return std::nullopt;
}

} // namespace corvane::StoreFormat
