/*
 * Gives store tests a throwaway folder and a way to read and change a store file without going
 * through a container. query() opens a connection, runs the statements in its text one after
 * another and closes the connection again, so none is kept between calls. execute() is query()
 * with the rows dropped, and contents() calls it once for the table names and once more for each
 * table.
 */
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <atomic>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace storetest {

TemporaryFolder::TemporaryFolder()
{
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side; the counter separates folders
    // within one process.
    mPath = std::filesystem::temp_directory_path() /
            ("corvane-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::vector<std::vector<std::string>> query(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it must still be
        // closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    const char* tail = sql.c_str();
    while (*tail) {
        // Compiles one statement and moves tail past it, so "DELETE ...; SELECT ..." takes two
        // rounds and their rows land in one list.
        if (sqlite3_prepare_v2(db, tail, -1, &statement, &tail) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        // Only blanks or a comment were left, for instance after the last semicolon.
        if (!statement)
            break;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.emplace_back(text ? text : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

void execute(const std::filesystem::path& file, const std::string& sql)
{
    query(file, sql);
}

std::vector<std::vector<std::string>> contents(const std::filesystem::path& file)
{
    std::vector<std::vector<std::string>> all;
    for (const auto& table : query(file, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        // A heading row keeps tables apart and lets an empty table show up in the comparison.
        all.push_back({"table", table[0]});
        for (auto& row : query(file, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid"))
            all.push_back(std::move(row));
    }
    return all;
}

std::filesystem::path TemporaryFolder::file(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = path(name);
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace storetest
