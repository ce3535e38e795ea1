#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

class Schema;
class SqliteDatabase;

// The mark a library file carries in its header: our application id and the version of
// its layout. A file without the id (written before the mark existed) is ours only when
// its tables of our names have a layout we can read.
namespace StoreFormat {

// "CRVN" in the header's application id field.
inline constexpr std::int32_t applicationId = 0x4352564E;
// The layout this build writes; a newer one is opened read-only.
inline constexpr std::int32_t version = 1;

struct Marker {
    std::int32_t applicationId = 0;
    std::int32_t version = 0;
};

Marker read(SqliteDatabase& database);
void write(SqliteDatabase& database);

// Why a file with the tables of schema cannot be read as our store; none when it can.
// Each table of ours needs its key column, each column of ours its type, and each join
// table its two key columns.
std::optional<std::string> layoutFault(SqliteDatabase& database, const Schema& schema);

} // namespace StoreFormat

} // namespace corvane
