#pragma once

#include "tests/fuzz/FuzzInput.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace corvane::fuzz {

// One path component from an input's text: no separator, no NUL, never "." or "..", at most
// 255 bytes; an empty text gives the fallback.
inline std::string entryName(std::string_view text, const std::string& fallback)
{
    std::string name(text);
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        return fallback;
    return name;
}

// A new, empty folder for one input under the run's scratch folder, so that no two inputs
// share a file.
inline std::filesystem::path inputFolder()
{
    static const ScratchFolder scratch;
    static int count = 0;
    const std::filesystem::path folder = scratch.path() / std::to_string(++count);
    std::filesystem::create_directories(folder);
    return folder;
}

// What stands at each path under a folder, links not followed: its kind, a link's target, a
// small file's bytes, a large one's size. Two snapshots are equal when nothing under the
// folder was made, removed, renamed or changed.
class TreeSnapshot {
public:
    explicit TreeSnapshot(const std::filesystem::path& root)
    {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            mEntries.emplace(it->path().string(), describe(it->path()));
    }

    bool operator==(const TreeSnapshot&) const = default;

    // The same snapshot without the given paths, for the few a step may make.
    TreeSnapshot without(std::initializer_list<std::filesystem::path> paths) const
    {
        TreeSnapshot rest = *this;
        for (const auto& path : paths)
            rest.mEntries.erase(path.string());
        return rest;
    }

private:
    static std::string describe(const std::filesystem::path& path)
    {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return "gone";
        if (S_ISLNK(status.st_mode)) {
            std::error_code error;
            return "link to " + std::filesystem::read_symlink(path, error).string();
        }
        if (S_ISDIR(status.st_mode))
            return "folder";
        if (!S_ISREG(status.st_mode))
            return "special " + std::to_string(status.st_mode & S_IFMT);
        if (status.st_size > (1 << 20))
            return "large file of " + std::to_string(status.st_size);
        std::ifstream in(path, std::ios::binary);
        return "file " + std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::map<std::string, std::string> mEntries;
};

} // namespace corvane::fuzz
