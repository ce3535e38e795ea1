#pragma once

#include <filesystem>
#include <optional>

namespace corvane {

// Where a container keeps its store and whether it may write there.
struct ModelConfiguration {
    // The store file; none keeps the store in memory only.
    std::optional<std::filesystem::path> url;
    // False opens the file read-only: no table is made or changed, and saving fails.
    bool allowsSave = true;
};

} // namespace corvane
