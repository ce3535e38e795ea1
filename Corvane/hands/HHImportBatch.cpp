/*
 * Turns files on disk into the start of an import in two stages. First readFile and readFolder
 * check a file, load its bytes and pass them to the summary reader or the hand parser; a file that
 * fails still comes back as a Read with a reason. Then intake sorts the reads: summaries go
 * through the recorder, exports through merge, refusals into message lines. It ends in a pick when
 * at least one hand was found, otherwise in a note. The stages share no state, so they can run on
 * different threads.
 */
#include "Corvane/hands/HHImportBatch.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "CorvaneCore/base/Utf8.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHSummaryParser.h"

#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <system_error>
#include <unistd.h>

namespace corvane::HHImportBatch {

namespace {

// A long read asks its steps after every piece of this many bytes; the bytes count for this
// share of its work, the parse for the rest.
constexpr std::size_t stepBytes = std::size_t(4) << 20;
constexpr double readShare = 0.1;

QString quoted(const std::string& name)
{
    return QStringLiteral("\u201C") + QString::fromStdString(name) + QStringLiteral("\u201D");
}

QString notTextLine(const std::string& name)
{
    return QStringLiteral("Couldn't read ") + quoted(name) + QStringLiteral(" \u2014 not a text file?");
}

Intake note(QString message, std::optional<SessionParse> parse, std::string sourceFileName)
{
    Intake result;
    result.landing = {Intake::Landing::Kind::note, std::move(message), std::move(parse)};
    result.sourceFileName = std::move(sourceFileName);
    return result;
}

// A recorded summary: the outcome, or the file whose save failed.
struct Recorded {
    std::optional<TournamentSummaries::Outcome> outcome;
    std::string fileName;

    QString line() const
    {
        return outcome ? TournamentSummaries::pairedLine(outcome->created, outcome->pairedSpotCount, outcome->name)
                       : summaryNotSavedLine(fileName);
    }
};

// Runs the recorder, so a call stores something: make it once for a summary and reuse the result,
// as the callers do for note and toast. The read must be of the summary kind, since its summary is
// dereferenced here.
Recorded recorded(const Read& read, const Recorder& record)
{
    return {record(*read.summary, read.fileName), read.fileName};
}

// The summary part of a toast: the line of the recorded ones, then one line per failed save.
std::optional<QString> summaryToastLine(const std::vector<Recorded>& summaries)
{
    std::vector<TournamentSummaries::Outcome> outcomes;
    QStringList lines;
    for (const Recorded& summary : summaries)
        if (summary.outcome)
            outcomes.push_back(*summary.outcome);
    if (auto line = TournamentSummaries::summaryLine(outcomes))
        lines << *line;
    for (const Recorded& summary : summaries)
        if (!summary.outcome)
            lines << summary.line();
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QStringLiteral(" \u00B7 "));
}

bool anyRecorded(const std::vector<Recorded>& summaries)
{
    return std::ranges::any_of(summaries, [](const Recorded& summary) { return summary.outcome.has_value(); });
}

} // namespace

Read Read::ofSummary(ParsedTournamentSummary summary, std::string fileName)
{
    return {Kind::summary, std::move(summary), std::nullopt, std::move(fileName)};
}

Read Read::ofHands(std::optional<SessionParse> parse, std::string fileName)
{
    return {Kind::hands, std::nullopt, std::move(parse), std::move(fileName)};
}

// A refusal is a hands read without a parse, so code that branches on the kind must test the parse
// before it looks at the refusal.
Read Read::refused(Refusal refusal, std::string fileName)
{
    return {Kind::hands, std::nullopt, std::nullopt, std::move(fileName), refusal};
}

Intake intakeSingle(const Read& read, const Recorder& record)
{
    if (read.kind == Read::Kind::summary) {
        const Recorded summary = recorded(read, record);
        Intake result = note(summary.line(), std::nullopt, read.fileName);
        result.toast = ToastSpec{summary.line(), summary.outcome.has_value()};
        return result;
    }
    if (!read.parse)
        return note(read.refusal == Read::Refusal::notText ? notTextLine(read.fileName) : refusedLine(read),
                    std::nullopt, read.fileName);
    if (read.parse->hands.empty())
        return note(noHandsMessage(read.parse->skippedHands, read.parse->otherGames), read.parse, read.fileName);
    Intake result;
    result.landing = {Intake::Landing::Kind::pick, {}, read.parse};
    result.sourceFileName = read.fileName;
    return result;
}

Intake intake(const std::optional<std::vector<Read>>& reads, const std::string& folderName, const Recorder& record)
{
    if (!reads)
        return note(QStringLiteral("Couldn't read the folder ") + quoted(folderName) + QStringLiteral("."),
                    std::nullopt, folderName);
    if (reads->empty())
        return note(quoted(folderName) + QStringLiteral(" holds no .txt hand histories."), std::nullopt, folderName);
    // A lone file in a folder is treated as if it had been chosen itself: the source name is the
    // file's, not the folder's, and the map from hand to file stays empty.
    if (reads->size() == 1)
        return intakeSingle(reads->front(), record);

    std::vector<std::pair<std::string, SessionParse>> exports;
    std::vector<std::string> unreadable;
    std::vector<std::string> leftOut;
    std::vector<Recorded> summaries;
    for (const Read& read : *reads) {
        // The summary kind must be tested first. A summary has no parse and keeps the default
        // refusal, notText, so the later branches would list it as unreadable.
        if (read.kind == Read::Kind::summary)
            summaries.push_back(recorded(read, record));
        else if (read.parse)
            exports.emplace_back(read.fileName, *read.parse);
        else if (read.refusal == Read::Refusal::notText)
            unreadable.push_back(read.fileName);
        else
            leftOut.push_back(read.fileName);
    }
    Merged merged = merge(exports);

    Intake result;
    result.sourceFileName = folderName;
    // Hands win over messages: the picker opens, and the lines about summaries and files not read
    // move to the toast, which is left out when there are none.
    if (!merged.hands.empty()) {
        result.landing = {
            Intake::Landing::Kind::pick,
            {},
            SessionParse{std::move(merged.hands), merged.skippedHands, std::move(merged.notes), merged.otherGames}};
        result.sourceFiles = std::move(merged.sourceFiles);
        QStringList parts;
        if (auto line = summaryToastLine(summaries))
            parts << *line;
        if (auto line = unreadableLine(unreadable))
            parts << *line;
        if (auto line = leftOutLine(leftOut))
            parts << *line;
        if (!parts.isEmpty())
            result.toast = ToastSpec{parts.join(QStringLiteral(" \u00B7 ")), anyRecorded(summaries)};
        return result;
    }

    QStringList lines;
    for (const Recorded& summary : summaries)
        lines << summary.line();
    for (const std::string& name : unreadable)
        lines << notTextLine(name);
    if (auto line = leftOutLine(leftOut))
        lines << *line;
    std::optional<SessionParse> kept;
    // The no-hands message needs a folder without summaries. One summary beside one empty export
    // reports just the summary, and the parse with its counts is then not kept.
    if (summaries.empty() && !exports.empty()) {
        lines << noHandsMessage(merged.skippedHands, merged.otherGames);
        kept = SessionParse{{}, merged.skippedHands, std::move(merged.notes), merged.otherGames};
    }
    result.landing = {Intake::Landing::Kind::note, lines.join(QLatin1Char('\n')), std::move(kept)};
    if (auto line = summaryToastLine(summaries))
        result.toast = ToastSpec{*line, anyRecorded(summaries)};
    return result;
}

Merged merge(const std::vector<std::pair<std::string, SessionParse>>& exports)
{
    // Sorting pointers avoids copying whole parses. They point into the argument, so they are good
    // only during this call.
    std::vector<const std::pair<std::string, SessionParse>*> order;
    for (const auto& entry : exports)
        order.push_back(&entry);
    const auto firstTime = [](const SessionParse& parse) {
        // The earliest time there is serves for an export without hands, which puts it last in the
        // descending sort.
        return parse.hands.empty() ? std::chrono::sys_seconds::min() : parse.hands.front().timestamp;
    };
    // The order decides which export owns a hand found in two of them, so the sort must come
    // before the loop.
    std::ranges::stable_sort(order,
                             [&](const auto* a, const auto* b) { return firstTime(a->second) > firstTime(b->second); });

    Merged merged;
    std::set<std::string> seen;
    for (const auto* entry : order) {
        for (const ParsedHand& hand : entry->second.hands) {
            // A repeated id is dropped, within one export as well as across them. If exports
            // opening on 5 March and 1 March both hold hand 7, the hand and its entry in
            // sourceFiles come from the 5 March one.
            if (!seen.insert(hand.id).second)
                continue;
            merged.hands.push_back(hand);
            merged.sourceFiles[hand.id] = entry->first;
        }
        merged.skippedHands += entry->second.skippedHands;
        merged.otherGames += entry->second.otherGames;
        merged.notes.insert(merged.notes.end(), entry->second.notes.begin(), entry->second.notes.end());
    }
    return merged;
}

QString noHandsMessage(std::int64_t skipped, std::int64_t otherGames)
{
    if (skipped < 1)
        return QStringLiteral("This file holds no hands Corvane can read \u2014 it isn't a hand history export.");
    const QString line =
        QStringLiteral("No hands imported \u2014 ") + pluralized(u"hand block", skipped) + QStringLiteral(" skipped");
    if (otherGames < 1)
        return line + QStringLiteral(".");
    // With 3 skipped and 3 of another game, the game explains them all. With 5 and 2 the last
    // return names the 2 apart from the rest.
    if (otherGames >= skipped)
        return line + QStringLiteral(": only hold'em hands are read, and ") +
               (skipped == 1 ? QStringLiteral("it is another game.") : QStringLiteral("these are other games."));
    return line + QStringLiteral("; ") + NumberFormat::grouped(otherGames).toQString() +
           (otherGames == 1 ? QStringLiteral(" is another game") : QStringLiteral(" are other games")) +
           QStringLiteral(", and only hold'em hands are read.");
}

std::optional<QString> unreadableLine(const std::vector<std::string>& fileNames)
{
    if (fileNames.empty())
        return std::nullopt;
    if (fileNames.size() == 1)
        return notTextLine(fileNames.front());
    return QStringLiteral("Couldn't read ") + pluralized(u"file", std::int64_t(fileNames.size())) +
           QStringLiteral(" \u2014 not text files?");
}

QString refusedLine(const Read& read)
{
    QString why;
    switch (read.refusal) {
    case Read::Refusal::tooLarge: why = QStringLiteral(" \u2014 it is larger than 64 MiB"); break;
    case Read::Refusal::missing: why = QStringLiteral(" \u2014 the file is missing"); break;
    case Read::Refusal::unopenable: why = QStringLiteral(" \u2014 the file cannot be opened"); break;
    case Read::Refusal::notText:
    case Read::Refusal::notRegularFile: why = QStringLiteral(" \u2014 it is not a regular file"); break;
    }
    return QStringLiteral("Couldn't read ") + quoted(read.fileName) + why +
           QStringLiteral(", so nothing was imported.");
}

std::optional<QString> leftOutLine(const std::vector<std::string>& fileNames)
{
    if (fileNames.empty())
        return std::nullopt;
    QStringList names;
    for (const std::string& name : fileNames)
        names << quoted(name);
    return QStringLiteral("Left out ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" \u2014 only regular files of at most 64 MiB are read.");
}

QString summaryNotSavedLine(const std::string& fileName)
{
    return QStringLiteral("Couldn't save the summary ") + quoted(fileName) +
           QStringLiteral(" \u2014 the alert under the header says why.");
}

std::optional<QString> sessionLine(const std::vector<ParsedHand>& hands)
{
    if (hands.empty())
        return std::nullopt;
    const ParsedHand& first = hands.front();
    return QString::fromStdString(first.gameTitle) + QStringLiteral(" \u00B7 ") +
           pluralized(u"hand", std::int64_t(hands.size())) + QStringLiteral(" \u00B7 ") +
           QString::fromStdString(ImportDates::isoDay(first.timestamp));
}

Read readFile(const std::filesystem::path& file)
{
    // An empty function means that no progress is told and the read cannot be stopped; the code
    // below tests steps before calling it.
    return readFile(file, HHParser::Steps());
}

Read readFile(const std::filesystem::path& file, const HHParser::Steps& steps)
{
    std::string fileName = file.filename().string();
    // Non-blocking, so a pipe or a device cannot hold the read; it is turned away below.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // ENOTDIR means that a parent in the path is not a folder, so nothing can be at that path
    // either, and it counts as missing.
    if (descriptor < 0)
        return Read::refused(errno == ENOENT || errno == ENOTDIR ? Read::Refusal::missing : Read::Refusal::unopenable,
                             std::move(fileName));
    // Closes the descriptor on whichever return is taken below. It is set up after open has
    // succeeded, so it never gets a negative descriptor.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    // Asks the open descriptor rather than the path, so the kind and size belong to the very file
    // that is read, even if the path has since come to name another.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return Read::refused(Read::Refusal::notText, std::move(fileName));
    if (!S_ISREG(status.st_mode))
        return Read::refused(Read::Refusal::notRegularFile, std::move(fileName));
    if (status.st_size > readLimitBytes)
        return Read::refused(Read::Refusal::tooLarge, std::move(fileName));
    // The size may have changed since: at most one byte past the limit is ever read.
    std::string bytes;
    // One byte more than the stated size lets the loop see the end without growing the buffer: for
    // 10 bytes the buffer is 11, and once 10 are in, the next read asks for 1 and gets 0.
    bytes.resize(std::size_t(std::max<std::int64_t>(status.st_size, 0)) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file is longer than it said. The buffer doubles, capped at one
        // byte over the limit, and filling that byte proves the file too long. Growing here also
        // keeps the next read from asking for 0 bytes, whose answer of 0 would look like the end
        // of the file.
        if (filled == bytes.size()) {
            if (bytes.size() > std::size_t(readLimitBytes))
                return Read::refused(Read::Refusal::tooLarge, std::move(fileName));
            bytes.resize(std::min(bytes.size() * 2, std::size_t(readLimitBytes) + 1));
        }
        // Pieces exist for the sake of steps; without it one call asks for the whole rest. A short
        // read does no harm, as the loop goes on until it gets 0.
        const std::size_t want = steps ? std::min(bytes.size() - filled, stepBytes) : bytes.size() - filled;
        const ssize_t got = ::read(descriptor, bytes.data() + filled, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Read::refused(Read::Refusal::notText, std::move(fileName));
        if (got == 0)
            break;
        // The share told below is measured against the buffer: 8 MiB into a 32 MiB file gives 0.1
        // * 8 / 32, about 0.025.
        filled += std::size_t(got);
        // Only a full piece can be followed by more.
        if (steps && std::size_t(got) == want && !steps(readShare * double(filled) / double(bytes.size())))
            return Read::refused(Read::Refusal::notText, std::move(fileName));
    }
    // Cuts off the spare bytes, which are zeros and would otherwise reach the parsers as part of
    // the text.
    bytes.resize(filled);
    if (!Utf8::isWellFormed(bytes))
        return Read::refused(Read::Refusal::notText, std::move(fileName));
    if (auto summary = HHSummaryParser::parse(bytes))
        return Read::ofSummary(std::move(*summary), std::move(fileName));
    if (!steps)
        return Read::ofHands(HHParser::parse(bytes), std::move(fileName));
    // The parser's share is fitted into what reading left over: halfway through the parse gives
    // 0.1 + 0.9 * 0.5 = 0.55, so progress carries on from where the bytes ended.
    return Read::ofHands(
        HHParser::parse(bytes, [&steps](double share) { return steps(readShare + (1 - readShare) * share); }),
        std::move(fileName));
}

std::optional<std::vector<Read>> readFolder(const std::filesystem::path& folder)
{
    return readFolder(folder, HHParser::Steps());
}

std::optional<std::vector<Read>> readFolder(const std::filesystem::path& folder, const HHParser::Steps& steps)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder.string()));
    if (!isFolder(url))
        return std::nullopt;
    const std::optional<std::vector<QUrl>> files = handHistoryFiles(url);
    if (!files)
        return std::nullopt;
    std::vector<Read> reads;
    reads.reserve(files->size());
    // Keeps the last answer of steps for the loop, since a stopped readFile gives back an ordinary
    // Read that does not tell it was stopped.
    bool going = true;
    const double count = double(files->size());
    for (const QUrl& file : *files) {
        // Files count equally, whatever their size: in a folder of 4, halfway through the third is
        // 2/4 + 0.5/4 = 0.625. An empty folder makes count 0, but then the loop has no round to
        // run.
        const double before = double(reads.size()) / count;
        // Each file's steps are its share of the folder's.
        const HHParser::Steps fileSteps = [&](double share) { return going = steps(before + share / count); };
        // fileSteps always tests as set, so passing it on when steps is empty would make readFile
        // call through to an empty function, which throws.
        reads.push_back(readFile(file.toLocalFile().toStdString(), steps ? fileSteps : HHParser::Steps()));
        if (!going)
            break;
    }
    return reads;
}

} // namespace corvane::HHImportBatch
