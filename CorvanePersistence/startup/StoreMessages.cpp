/*
 * Builds the storage sentences shown to the user. A function that receives a SystemError passes
 * its fixed text through withSystemDetail, which asks systemDescription for a usable description,
 * trims it and appends it. Functions given only a path, names or a version return their sentence
 * without any system detail. Paths go through pathText and quoted names through inQuotes, so both
 * look the same in each sentence. Nothing here touches the disk: the sentences state what was
 * saved, moved or left alone, and the caller must have made that true.
 */
#include "CorvanePersistence/startup/StoreMessages.h"

#include "CorvanePersistence/startup/HomePath.h"

#include <charconv>

namespace corvane::StoreMessages {

namespace {

std::string pathText(const std::filesystem::path& path)
{
    return HomePath::abbreviated(path.string(), HomePath::current());
}

bool isTrimmed(unsigned char c)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    // Bytes above 127 do not match, so trimming cannot cut into a multi-byte UTF-8 character.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text, which must outlive it. Text made only of white
// space comes back empty.
std::string_view trimmedDescription(std::string_view text)
{
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string inQuotes(std::string_view name)
{
    // The name goes in unchanged between typographic quotes; quotes inside it are not escaped.
    return "\u201C" + std::string(name) + "\u201D";
}

} // namespace

// The answer may still be empty or blank, because the POSIX and SQLite texts are passed on
// unchecked; withSystemDetail catches that after trimming.
std::optional<std::string> systemDescription(const SystemError& error)
{
    if (error.localizedDescription && !error.localizedDescription->empty())
        return error.localizedDescription;
    switch (error.domain) {
    case SystemError::Domain::posix: return error.description;
    // SQLite's own message, where no system call's description came with it.
    case SystemError::Domain::sqlite: return error.description;
    case SystemError::Domain::fileSystem:
        // Code 1023 still gives its text, while 1024 or a negative code gives none and the
        // sentence stands alone.
        if (error.code >= 0 && error.code <= 1023)
            return error.description;
        return std::nullopt;
    // An error of Domain::other, as the adoption code builds for failures that are not a
    // StoreError, shows the user no detail unless it carries a localized description.
    default: return std::nullopt;
    }
}

// With the description "disk full" and a line break after it, the text gains " The system says:
// disk full." A description ending in "!" keeps that mark and gets no full stop.
std::string withSystemDetail(std::string_view text, const SystemError& error)
{
    // Kept in a local because trimmed below is a view into it.
    const auto description = systemDescription(error);
    if (!description)
        return std::string(text);
    const std::string_view trimmed = trimmedDescription(*description);
    // Without this check, a blank description would add an empty system remark, and back() below
    // would be called on an empty view, which is undefined.
    if (trimmed.empty())
        return std::string(text);
    const char last = trimmed.back();
    // Only the last byte is compared, so a text ending in a bracket or a quote still gets a full
    // stop.
    const bool closed = last == '.' || last == '!' || last == '?';
    return std::string(text) + " The system says: " + std::string(trimmed) + (closed ? "" : ".");
}

std::string spotsNotSaved(const SystemError& error)
{
    return withSystemDetail("Corvane could not save the spots, so your latest changes are not on disk yet. Free "
                            "some disk space and keep Corvane open: it saves again at your next change.",
                            error);
}

std::string spotsNotRead(const std::optional<SystemError>& error)
{
    // With no error at hand the sentence is short and gives no advice; an error without a usable
    // description still gets the longer text below.
    if (!error)
        return "Corvane could not read the saved spots.";
    return withSystemDetail("Corvane could not read the saved spots, so some may be missing from Home. Quit and "
                            "reopen Corvane to read them again.",
                            *error);
}

std::string importsNotRead(const std::optional<SystemError>& error)
{
    if (!error)
        return "Corvane could not read the imported hand histories.";
    return withSystemDetail("Corvane could not read the imported hand histories, so some may be missing from "
                            "Home. Quit and reopen Corvane to read them again.",
                            *error);
}

std::string rangeNotSaved(std::string_view name, const SystemError& error)
{
    return withSystemDetail("Corvane could not save the range " + inQuotes(name) +
                                ", so it is not in the Range Library yet. Free some disk space, then save it again.",
                            error);
}

std::string rangeNotDeleted(std::string_view name, const SystemError& error)
{
    return withSystemDetail("Corvane could not delete the range " + inQuotes(name) +
                                ", so it is still in the Range Library. Try deleting it again in a moment.",
                            error);
}

std::string rangeNotRenamed(std::string_view name, const SystemError& error)
{
    return withSystemDetail("Corvane could not rename the range " + inQuotes(name) +
                                ", so it keeps its old name. Try renaming it again in a moment.",
                            error);
}

std::string workingRangeNotSaved(const SystemError& error)
{
    return withSystemDetail("Corvane could not save the range you are editing, so its latest change is not on "
                            "disk yet. Free some disk space, then edit the range again.",
                            error);
}

std::string rangesNotRead(const SystemError& error)
{
    return withSystemDetail("Corvane could not read the saved ranges, so some may be missing from the Range "
                            "Library. Quit and reopen Corvane to read them again.",
                            error);
}

std::string legacyRangesNotMoved(const SystemError& error)
{
    // Holds only if the caller leaves the older ranges in place after a failed move.
    return withSystemDetail("Corvane could not move the ranges an older version saved into its library. They "
                            "are still where they were; quit and reopen Corvane to try again.",
                            error);
}

std::string libraryFileSetAside(const std::filesystem::path& folder)
{
    // The closing words about backups beside it are true only when the folder lies in the backups
    // folder.
    return "Corvane could not read its library, so it moved the file, unopened, to " + pathText(folder) +
           " and started an empty library. Keep that folder: your spots may still be in it, or in the backups "
           "beside it.";
}

std::string libraryFileLeftUnopened(const std::filesystem::path& file)
{
    // Names the file itself, not a folder, because nothing was moved and the user must find it in
    // its old place.
    return "Corvane could not read its library and could not move it aside, so it left the file as it was and "
           "did not open it. Keep " +
           pathText(file) + ": your spots may still be in it.";
}

// The names are listed as given and need at least one entry for the sentence to read properly.
std::string libraryWithoutHeaderSetAside(const std::filesystem::path& folder, const std::vector<std::string>& names)
{
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first name gets no separator, the last is joined by "and", and those between by a
        // comma: A, then "A and B", then "A, B and C".
        if (i)
            listed += i + 1 == names.size() ? " and " : ", ";
        listed += names[i];
    }
    return "Corvane found its library file too short to be read while the log beside it holds changes, so it "
           "moved " +
           listed + ", unopened, to " + pathText(folder) +
           " and started an empty library. Keep that folder: your latest spots may still be in that log, or in "
           "the backups beside it.";
}

std::string libraryFolderNotWritable(const std::filesystem::path& folder)
{
    return "Corvane cannot write in the folder " + pathText(folder) +
           ", so it did not open its library there and nothing you change now will be saved; the library is left "
           "as it was. Give yourself permission to write in that folder, or move the library to a folder you can "
           "write in, then quit and reopen Corvane.";
}

std::string libraryFileNotWritable(const std::filesystem::path& file)
{
    return "Corvane cannot write to the library file " + pathText(file) +
           ", so it did not open it and nothing you change now will be saved; the file is left as it was. Give "
           "yourself permission to write to that file, then quit and reopen Corvane.";
}

std::string namedLibraryNotRead(const std::filesystem::path& file)
{
    // The advice speaks of CORVANE_STORE_URL, so this sentence suits only a library chosen through
    // that variable.
    return "Corvane could not read the file at " + pathText(file) +
           " as a library, so nothing you change now will be saved. The file is left as it was; quit Corvane "
           "and point CORVANE_STORE_URL at a Corvane library, or unset it to use your own.";
}

std::string libraryFromNewerVersion(int formatVersion)
{
    char digits[16];
    // A 32-bit int takes at most 11 characters, as in -2147483648, so 16 are enough and the error
    // code is not looked at. to_chars writes no terminating zero, so the string below is built
    // from the start and end pointers.
    const auto end = std::to_chars(digits, digits + sizeof digits, formatVersion).ptr;
    return "Corvane opened its library read-only, because a newer version of Corvane wrote it (library format " +
           std::string(digits, end) +
           "), so nothing you change now will be saved and the library stays as it was. Open it with that newer "
           "version of Corvane.";
}

std::string setAsideLibraryNote(const std::filesystem::path& folder)
{
    // Tells the user to move the folder out of Backups, so it must be given a folder that lies
    // there.
    return "A library Corvane could not read is set aside, unopened, in " + pathText(folder) +
           ". Keep it while your spots may be in it; move it out of Backups to stop this note.";
}

std::string launchBackupFailed(const SystemError& error)
{
    return withSystemDetail("Corvane could not back up your library as it opened, so your newest backup is from "
                            "an earlier launch. Free some disk space, then quit and reopen Corvane.",
                            error);
}

std::string olderSpotsNotBroughtIn(const SystemError& error, const std::filesystem::path& sharedStore)
{
    // The folder is shown through pathText and the bare file name follows in brackets, so for
    // default.store the user reads the folder, then "(default.store)".
    return withSystemDetail("Corvane found spots and ranges from an older version but could not bring them into "
                            "its library. That file was left as it was, in " +
                                pathText(sharedStore.parent_path()) + " (" + sharedStore.filename().string() +
                                "); keep it.",
                            error);
}

std::string rangeFileNotRead(const std::optional<std::string>& name, const SystemError& error)
{
    // Without a name the sentence says "the file", unquoted; a name that is present but empty is
    // still put in quotes. The explicit std::string gives both branches of the conditional one
    // type.
    return withSystemDetail("Corvane could not read " + (name ? inQuotes(*name) : std::string("the file")) +
                                " as a range, so the spot is as it was.",
                            error);
}

std::string rangeFileNotWritten(const SystemError& error)
{
    return withSystemDetail(
        "Corvane could not write the range file, so the range was not exported; try another folder.", error);
}

std::string summaryNotRecorded(std::string_view name, const SystemError& error)
{
    // The failure told here is one of reading the stored summaries, so the caller must stop before
    // writing for the promise of an unchanged library to hold.
    return withSystemDetail("Corvane could not read the tournament summaries it holds, so the summary for " +
                                inQuotes(name) +
                                " was not recorded and the library is as it was. Import the summary file again "
                                "in a moment.",
                            error);
}

std::string contextNoteNotSaved(const SystemError& error)
{
    return withSystemDetail("Corvane could not read the tournament summary, so your latest change to its context "
                            "note was not saved and the stored note is as it was. Edit the note again in a moment.",
                            error);
}

std::string playerLabelNotSaved(const SystemError& error)
{
    // Also a read failure: the sentence promises that the earlier label stands, so no label may
    // have been written before it is shown.
    return withSystemDetail("Corvane could not read the player labels, so the new label was not saved and the "
                            "player keeps the label they had. Label the player again in a moment.",
                            error);
}

std::string playerLabelNotRemoved(const SystemError& error)
{
    return withSystemDetail("Corvane could not read the player labels, so the label was not removed and the "
                            "player keeps it. Remove it again in a moment.",
                            error);
}

} // namespace corvane::StoreMessages
