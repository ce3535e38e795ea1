#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace storetest {

// A folder of its own for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& root() const { return mPath; }
    std::filesystem::path path(const std::string& name) const { return mPath / name; }
    // Writes the bytes to the named file in the folder and gives its path.
    std::filesystem::path file(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path mPath;
};

// Runs SQL on a file through a plain SQLite connection of its own (the test's view of
// the file, apart from the store) and gives every row as texts ("NULL" for NULL).
std::vector<std::vector<std::string>> query(const std::filesystem::path& file, const std::string& sql);
void execute(const std::filesystem::path& file, const std::string& sql);

// Every table's rows, as text, for comparing a file's contents before and after.
std::vector<std::vector<std::string>> contents(const std::filesystem::path& file);

std::string bytes(const std::filesystem::path& file);

} // namespace storetest
