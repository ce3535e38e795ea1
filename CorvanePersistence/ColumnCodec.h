#pragma once

#include "CorvaneCore/Uuid.h"
#include "CorvanePersistence/SqliteStatement.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <concepts>
#include <exception>
#include <optional>
#include <string>

namespace corvane {

// How one attribute type is kept in a column: its SQL type, how it is bound and how it
// is read back. read gives nothing for a stored value that does not decode, and the
// attribute then keeps its default. Any type without a codec of its own (lists, maps)
// is kept as JSON text.
template<typename V>
struct ColumnCodec {
    static constexpr const char* sqlType = "TEXT";
    static void bind(SqliteStatement& statement, int index, const V& value)
    {
        // Invalid UTF-8 in a text is replaced rather than failing the whole save.
        statement.bindText(index, nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    static std::optional<V> read(const SqliteStatement& statement, int column)
    {
        const auto json = nlohmann::json::parse(statement.columnText(column), nullptr, false);
        if (json.is_discarded())
            return std::nullopt;
        try {
            return json.template get<V>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

template<>
struct ColumnCodec<std::string> {
    static constexpr const char* sqlType = "TEXT";
    static void bind(SqliteStatement& statement, int index, const std::string& value) { statement.bindText(index, value); }
    static std::optional<std::string> read(const SqliteStatement& statement, int column)
    {
        return std::string(statement.columnText(column));
    }
};

template<>
struct ColumnCodec<bool> {
    static constexpr const char* sqlType = "INTEGER";
    static void bind(SqliteStatement& statement, int index, bool value) { statement.bindInt64(index, value ? 1 : 0); }
    static std::optional<bool> read(const SqliteStatement& statement, int column)
    {
        return statement.columnInt64(column) != 0;
    }
};

template<std::integral V>
struct ColumnCodec<V> {
    static constexpr const char* sqlType = "INTEGER";
    static void bind(SqliteStatement& statement, int index, V value)
    {
        statement.bindInt64(index, static_cast<std::int64_t>(value));
    }
    static std::optional<V> read(const SqliteStatement& statement, int column)
    {
        return static_cast<V>(statement.columnInt64(column));
    }
};

template<std::floating_point V>
struct ColumnCodec<V> {
    static constexpr const char* sqlType = "REAL";
    static void bind(SqliteStatement& statement, int index, V value)
    {
        statement.bindDouble(index, static_cast<double>(value));
    }
    static std::optional<V> read(const SqliteStatement& statement, int column)
    {
        return static_cast<V>(statement.columnDouble(column));
    }
};

// Upper-case text, so that identifiers sort in the column as in their text form.
template<>
struct ColumnCodec<Uuid> {
    static constexpr const char* sqlType = "TEXT";
    static void bind(SqliteStatement& statement, int index, const Uuid& value)
    {
        statement.bindText(index, value.uuidString());
    }
    static std::optional<Uuid> read(const SqliteStatement& statement, int column)
    {
        return Uuid::parse(statement.columnText(column));
    }
};

// Points in time are seconds since 2001-01-01 00:00:00 UTC, as a real number, read back
// to the microsecond.
template<>
struct ColumnCodec<std::chrono::system_clock::time_point> {
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr const char* sqlType = "REAL";
    static constexpr TimePoint referenceDate{std::chrono::seconds{978307200}};

    static void bind(SqliteStatement& statement, int index, TimePoint value)
    {
        statement.bindDouble(index, std::chrono::duration<double>(value - referenceDate).count());
    }
    static std::optional<TimePoint> read(const SqliteStatement& statement, int column)
    {
        // A double holds these seconds to about a tenth of a microsecond: whole microseconds
        // come back exactly.
        const std::chrono::duration<double> seconds(statement.columnDouble(column));
        return referenceDate + std::chrono::round<std::chrono::microseconds>(seconds);
    }
};

// No value is NULL.
template<typename V>
struct ColumnCodec<std::optional<V>> {
    static constexpr const char* sqlType = ColumnCodec<V>::sqlType;
    static void bind(SqliteStatement& statement, int index, const std::optional<V>& value)
    {
        if (value)
            ColumnCodec<V>::bind(statement, index, *value);
        else
            statement.bindNull(index);
    }
    static std::optional<std::optional<V>> read(const SqliteStatement& statement, int column)
    {
        if (auto value = ColumnCodec<V>::read(statement, column))
            return std::optional<V>(std::move(*value));
        return std::nullopt;
    }
};

} // namespace corvane
