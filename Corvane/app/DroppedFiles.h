#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QMimeData;

namespace corvane {

class CommandBus;
class Executor;

// The first dropped URL that names a local file or folder; none otherwise. Every drop target
// that takes files reads its drag through this one test.
std::optional<QUrl> firstFileURLProvider(const QMimeData& data);

// A local file whose extension, in any letter case, is "txt".
bool isHandHistoryFile(const QUrl& url);
// Whether the URL names a local folder (links followed); false when that cannot be told.
bool isFolder(const QUrl& url);

// One entry of a folder: its path, and whether it is a folder (false when that cannot be read).
struct FolderEntry {
    std::filesystem::path path;
    bool isFolder = false;
};
// The folder's direct entries, hidden ones included, in listing order; none when it cannot be
// listed.
using FolderListing = std::function<std::optional<std::vector<FolderEntry>>(const std::filesystem::path&)>;
std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder);

// What a dropped or chosen URL gives to read: a folder's non-hidden hand-history files directly
// inside it, in name order (letters without regard to case, digit runs by value), none when the
// folder cannot be listed; a hand-history file alone; anything else nothing. Safe off the GUI
// thread.
std::optional<std::vector<QUrl>> handHistoryFiles(const QUrl& url, const FolderListing& list = listFolder);

// Asks the window to open the import sheet with the URL as dropped.
void postHandHistoryImport(CommandBus& bus, const QUrl& url);

// Where a drop on Home goes: the executor whose pool lists it and which brings the post back
// to the GUI thread, and the post itself.
struct DropRoute {
    Executor& executor;
    std::function<void(const QUrl&)> post;
};

// A drop on Home: false when it carries no local file URL. Otherwise true at once, and the
// first file URL alone is listed on the pool; when it holds a hand-history file, the post
// follows on the GUI thread with the URL as dropped, as one queued call.
bool handleDroppedItem(const QMimeData& data, const DropRoute& route);
// The listing step of a drop, on the thread that runs it: nothing for no URL, a folder that
// cannot be listed or nothing to read.
void handleDroppedURLs(const std::optional<QUrl>& url, const DropRoute& route);

} // namespace corvane
