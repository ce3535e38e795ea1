#pragma once

#include "Corvane/app/ToastSpec.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The start of a hand-history import: the files of a drop or a choice read into one pick list
// (newest export first, each hand once) or a message for the drop stage, with the tournament
// summaries found on the way recorded and reported.
namespace corvane::HHImportBatch {

// The most of one file that is read; a longer file is turned away whole.
inline constexpr std::int64_t readLimitBytes = std::int64_t(64) << 20;

// One file as read: a tournament summary, or an export's parse (none when the file could not
// be read, for the reason given). The file name is the file's last path component.
struct Read {
    enum class Kind : std::uint8_t { summary, hands };
    // Why a file gave no text.
    enum class Refusal : std::uint8_t {
        notText,        // unreadable, or not UTF-8
        tooLarge,       // over readLimitBytes
        notRegularFile, // a pipe, socket, device or folder
        missing,        // nothing at the path
        unopenable,     // there, but not to be opened: a link loop, no permission
    };

    Kind kind = Kind::hands;
    std::optional<ParsedTournamentSummary> summary;
    std::optional<SessionParse> parse;
    std::string fileName;
    Refusal refusal = Refusal::notText; // read only without a parse

    static Read ofSummary(ParsedTournamentSummary summary, std::string fileName);
    static Read ofHands(std::optional<SessionParse> parse, std::string fileName);
    static Read refused(Refusal refusal, std::string fileName);

    bool operator==(const Read&) const = default;
};

struct Intake {
    // Where the sheet goes next: the drop stage with a message (and the parse when there was one),
    // or the picker with the hands.
    struct Landing {
        enum class Kind : std::uint8_t { note, pick };

        Kind kind = Kind::note;
        QString message; // empty for a pick
        std::optional<SessionParse> parse;

        bool operator==(const Landing&) const = default;
    };

    Landing landing;
    // The file for a single read, the folder otherwise.
    std::string sourceFileName;
    // Hand id to file name, filled only when several exports were merged.
    std::map<std::string, std::string> sourceFiles;
    std::optional<ToastSpec> toast;
    // For a pick whose intake was built off the GUI thread: the picker's start, made there too.
    std::optional<HHPickerFilter::Start> pickStart;

    bool operator==(const Intake&) const = default;
};

// Stores or updates a summary under its file name; none when that failed (the store has
// reported why).
using Recorder = std::function<std::optional<TournamentSummaries::Outcome>(const ParsedTournamentSummary&,
                                                                           const std::string& fileName)>;

// The reads of a folder, none when it could not be listed. Runs on the GUI thread: the recorder
// writes to the library.
Intake intake(const std::optional<std::vector<Read>>& reads, const std::string& folderName, const Recorder& record);
// Exactly one read, as for a single dropped or chosen file.
Intake intakeSingle(const Read& read, const Recorder& record);

struct Merged {
    std::vector<ParsedHand> hands;
    std::int64_t skippedHands = 0;
    std::vector<std::string> notes;
    std::map<std::string, std::string> sourceFiles;
    std::int64_t otherGames = 0;

    bool operator==(const Merged&) const = default;
};
// Exports newest first by their first hand (an export without hands last, equal times in read
// order), each hand id kept from the first export that has it.
Merged merge(const std::vector<std::pair<std::string, SessionParse>>& exports);

// "No hands imported — 3 hand blocks skipped.", or the not-an-export text with nothing skipped;
// of the skipped, otherGames were of another game, which it names as the reason.
QString noHandsMessage(std::int64_t skipped, std::int64_t otherGames);
// The line of the files that were not text; none for no file.
std::optional<QString> unreadableLine(const std::vector<std::string>& fileNames);
// The note of one file turned away unread: too large, not a regular file, missing or not to be
// opened.
QString refusedLine(const Read& read);
// The line of a folder's files turned away unread; none for no file.
std::optional<QString> leftOutLine(const std::vector<std::string>& fileNames);
// Our line for a summary whose save failed.
QString summaryNotSavedLine(const std::string& fileName);
// "Night Owl $15 · 12 hands · 2024-03-05"; none without hands.
std::optional<QString> sessionLine(const std::vector<ParsedHand>& hands);

// Reads one file off the GUI thread: a summary when the summary reader takes it, else the
// export's parse. The file is only read: opened without blocking, turned away unless it is a
// regular file of at most readLimitBytes (however large it says it is) holding UTF-8 text.
Read readFile(const std::filesystem::path& file);
// The hand-history files of the folder (handHistoryFiles), in that order; none when the folder
// cannot be listed.
std::optional<std::vector<Read>> readFolder(const std::filesystem::path& folder);
// The same reads, telling steps the share of the whole work done (the bytes read, then the
// hands parsed) every few megabytes and every few hundred hands. Once steps answers false the
// read stops, and what it answers is incomplete: the caller that stopped it drops it.
Read readFile(const std::filesystem::path& file, const HHParser::Steps& steps);
std::optional<std::vector<Read>> readFolder(const std::filesystem::path& folder, const HHParser::Steps& steps);

} // namespace corvane::HHImportBatch
