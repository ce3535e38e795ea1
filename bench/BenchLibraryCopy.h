#pragma once

// A spot store over the bench's own copy of the library file tools/BenchLibraryGenerator writes,
// removed again at the end:
//     build/tools/BenchLibraryGenerator build/bench-library.store
// CORVANE_BENCH_LIBRARY names another file.
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContainer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace corvane::benchlibrary {

class NoSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

inline std::filesystem::path generatedLibrary()
{
    const char* named = std::getenv("CORVANE_BENCH_LIBRARY");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path("build/bench-library.store");
}

// The generated library, or none when there is no such file: the bench is then skipped with a
// line that says where to read how to make it.
inline std::optional<std::filesystem::path> generatedLibraryFor(benchmark::State& state)
{
    const std::filesystem::path source = generatedLibrary();
    if (std::filesystem::exists(source))
        return source;
    state.SkipWithError(("no bench library " + source.string() + ": see bench/BenchLibraryCopy.h").c_str());
    return std::nullopt;
}

struct StoreOnCopy {
    StoreOnCopy(const std::filesystem::path& source, const std::string& name)
        : file(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".store"))
    {
        remove();
        std::filesystem::copy_file(source, file);
        container = PersistenceController::container(false, file);
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, sink);
    }
    ~StoreOnCopy()
    {
        store.reset();
        container.reset();
        remove();
    }
    StoreOnCopy(const StoreOnCopy&) = delete;
    StoreOnCopy& operator=(const StoreOnCopy&) = delete;

    void remove() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
    }

    std::filesystem::path file;
    NoSink sink;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
};

} // namespace corvane::benchlibrary
