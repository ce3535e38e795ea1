#pragma once

#include "CorvanePersistence/startup/SystemError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::StoreMessages {

// The user-facing storage sentences: what failed, what stays as it was, what to do,
// followed where the system gives a usable description by " The system says: " and it.

std::string spotsNotSaved(const SystemError& error);
std::string spotsNotRead(const std::optional<SystemError>& error);
std::string importsNotRead(const std::optional<SystemError>& error);
std::string rangeNotSaved(std::string_view name, const SystemError& error);
std::string rangeNotDeleted(std::string_view name, const SystemError& error);
std::string rangeNotRenamed(std::string_view name, const SystemError& error);
std::string workingRangeNotSaved(const SystemError& error);
std::string rangesNotRead(const SystemError& error);
std::string legacyRangesNotMoved(const SystemError& error);
std::string libraryFileSetAside(const std::filesystem::path& folder);
std::string libraryFileLeftUnopened(const std::filesystem::path& file);
// A library file too short for a header was set aside with the log or journal that holds its
// changes; names are the files moved, in the order they were moved.
std::string libraryWithoutHeaderSetAside(const std::filesystem::path& folder, const std::vector<std::string>& names);
// The library's folder, or the library file itself, cannot be written, so it was not opened.
std::string libraryFolderNotWritable(const std::filesystem::path& folder);
std::string libraryFileNotWritable(const std::filesystem::path& file);
// The library CORVANE_STORE_URL names could not be read as one; the store runs in memory.
std::string namedLibraryNotRead(const std::filesystem::path& file);
std::string setAsideLibraryNote(const std::filesystem::path& folder);
// The library was written by a newer build, in the given format version, and opened read-only.
std::string libraryFromNewerVersion(int formatVersion);
std::string launchBackupFailed(const SystemError& error);
// Names the folder that holds the older shared store.
std::string olderSpotsNotBroughtIn(const SystemError& error, const std::filesystem::path& sharedStore);
std::string rangeFileNotRead(const std::optional<std::string>& name, const SystemError& error);
std::string rangeFileNotWritten(const SystemError& error);
// Played hands: the stored summaries or player labels could not be read, so nothing was written.
std::string summaryNotRecorded(std::string_view name, const SystemError& error);
std::string contextNoteNotSaved(const SystemError& error);
std::string playerLabelNotSaved(const SystemError& error);
std::string playerLabelNotRemoved(const SystemError& error);

inline constexpr std::string_view runningInMemory =
    "Corvane could not open its library, so nothing you change now will be saved. Quit Corvane, make sure "
    "the disk has free space, and open it again; your saved spots are untouched.";

// The text, then " The system says: " and the error's description with a closing full stop
// unless it already ends in ".", "!" or "?"; the text alone when there is no description.
std::string withSystemDetail(std::string_view text, const SystemError& error);

// The error's user-readable description: its own when present and not empty, else the
// POSIX text or SQLite's message, else a file-system text for codes 0...1023; none otherwise.
std::optional<std::string> systemDescription(const SystemError& error);

} // namespace corvane::StoreMessages
