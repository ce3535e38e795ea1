#pragma once

#include "CorvaneCore/base/TimePoint.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/JsonColumn.h"
#include "CorvanePersistence/store/SqliteStatement.h"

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
// is kept as JSON text: through JsonColumn where it can, else through nlohmann.
template<typename V>
struct ColumnCodec {
    static constexpr const char* sqlType = "TEXT";
    static void bind(SqliteStatement& statement, int index, const V& value)
    {
        if constexpr (JsonColumn::Native<V>) {
            statement.bindText(index, JsonColumn::write(value));
        } else {
            // Invalid UTF-8 in a text is replaced rather than failing the whole save.
            statement.bindText(index,
                               nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
    static std::optional<V> read(const SqliteStatement& statement, int column)
    {
        if constexpr (JsonColumn::Native<V>) {
            V value;
            if (JsonColumn::read(statement.columnText(column), value))
                return value;
            return std::nullopt;
        }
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
    static void bind(SqliteStatement& statement, int index, const std::string& value)
    {
        statement.bindText(index, value);
    }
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
    using SystemTime = std::chrono::system_clock::time_point;
    static constexpr const char* sqlType = "REAL";
    static constexpr SystemTime referenceDate{std::chrono::seconds{978307200}};

    static void bind(SqliteStatement& statement, int index, SystemTime value)
    {
        statement.bindDouble(index, std::chrono::duration<double>(value - referenceDate).count());
    }
    static std::optional<SystemTime> read(const SqliteStatement& statement, int column)
    {
        // Seconds the clock cannot hold (about 292 years either side of 1970, or another
        // program's 1e300) do not decode: converting them would overflow.
        using std::chrono::microseconds;
        const double seconds = statement.columnDouble(column);
        // Far beyond the clock's range either way; the test also refuses NaN.
        if (!(seconds > -1e12 && seconds < 1e12))
            return std::nullopt;
        // A double holds these seconds to about a tenth of a microsecond: whole microseconds
        // come back exactly. Counted in microseconds since 1970 the sum cannot overflow.
        const microseconds sinceEpoch = std::chrono::duration_cast<microseconds>(referenceDate.time_since_epoch()) +
                                        std::chrono::round<microseconds>(std::chrono::duration<double>(seconds));
        if (sinceEpoch <= std::chrono::duration_cast<microseconds>(SystemTime::min().time_since_epoch()) ||
            sinceEpoch >= std::chrono::duration_cast<microseconds>(SystemTime::max().time_since_epoch()))
            return std::nullopt;
        return SystemTime(std::chrono::duration_cast<SystemTime::duration>(sinceEpoch));
    }
};

// The files' own seconds since 2001, kept bit for bit.
template<>
struct ColumnCodec<TimePoint> {
    static constexpr const char* sqlType = "REAL";
    static void bind(SqliteStatement& statement, int index, TimePoint value)
    {
        statement.bindDouble(index, value.secondsSince2001);
    }
    static std::optional<TimePoint> read(const SqliteStatement& statement, int column)
    {
        return TimePoint{statement.columnDouble(column)};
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
