#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

// Where the library, its backups and the older shared store live, and the stamps of their copies.
namespace corvane::StoreStartup {

using Path = std::filesystem::path;
using Clock = std::function<std::chrono::system_clock::time_point()>;

Path applicationSupport();
Path ownStoreDirectory();
Path ownStoreURL();
Path backupsDirectory();
Path sharedDefaultStoreURL();

// The library's "-wal" and "-shm" companions, in that order.
std::pair<Path, Path> sidecarURLs(const Path& store);

// The clock's time, or the system's when no clock is given.
std::chrono::system_clock::time_point currentTime(const Clock& clock);

// "yyyyMMdd-HHmmss" in local time: fifteen characters that sort in the order of time.
std::string timestamp(std::chrono::system_clock::time_point when);

} // namespace corvane::StoreStartup
