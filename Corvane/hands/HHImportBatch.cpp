#include "Corvane/hands/HHImportBatch.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHSummaryParser.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace corvane::HHImportBatch {

namespace {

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
        return outcome ? TournamentSummaries::pairedLine(outcome->created, outcome->pairedSpotCount,
                                                         outcome->name)
                       : summaryNotSavedLine(fileName);
    }
};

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
    return std::ranges::any_of(summaries,
                               [](const Recorded& summary) { return summary.outcome.has_value(); });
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

Intake intakeSingle(const Read& read, const Recorder& record)
{
    if (read.kind == Read::Kind::summary) {
        const Recorded summary = recorded(read, record);
        Intake result = note(summary.line(), std::nullopt, read.fileName);
        result.toast = ToastSpec{summary.line(), summary.outcome.has_value()};
        return result;
    }
    if (!read.parse)
        return note(notTextLine(read.fileName), std::nullopt, read.fileName);
    if (read.parse->hands.empty())
        return note(noHandsMessage(read.parse->skippedHands), read.parse, read.fileName);
    Intake result;
    result.landing = {Intake::Landing::Kind::pick, {}, read.parse};
    result.sourceFileName = read.fileName;
    return result;
}

Intake intake(const std::optional<std::vector<Read>>& reads, const std::string& folderName,
              const Recorder& record)
{
    if (!reads)
        return note(QStringLiteral("Couldn't read the folder ") + quoted(folderName) + QStringLiteral("."),
                    std::nullopt, folderName);
    if (reads->empty())
        return note(quoted(folderName) + QStringLiteral(" holds no .txt hand histories."), std::nullopt,
                    folderName);
    if (reads->size() == 1)
        return intakeSingle(reads->front(), record);

    std::vector<std::pair<std::string, SessionParse>> exports;
    std::vector<std::string> unreadable;
    std::vector<Recorded> summaries;
    for (const Read& read : *reads) {
        if (read.kind == Read::Kind::summary)
            summaries.push_back(recorded(read, record));
        else if (read.parse)
            exports.emplace_back(read.fileName, *read.parse);
        else
            unreadable.push_back(read.fileName);
    }
    Merged merged = merge(exports);

    Intake result;
    result.sourceFileName = folderName;
    if (!merged.hands.empty()) {
        result.landing = {
            Intake::Landing::Kind::pick,
            {},
            SessionParse{std::move(merged.hands), merged.skippedHands, std::move(merged.notes)}};
        result.sourceFiles = std::move(merged.sourceFiles);
        QStringList parts;
        if (auto line = summaryToastLine(summaries))
            parts << *line;
        if (auto line = unreadableLine(unreadable))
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
    std::optional<SessionParse> kept;
    if (summaries.empty() && !exports.empty()) {
        lines << noHandsMessage(merged.skippedHands);
        kept = SessionParse{{}, merged.skippedHands, std::move(merged.notes)};
    }
    result.landing = {Intake::Landing::Kind::note, lines.join(QLatin1Char('\n')), std::move(kept)};
    if (auto line = summaryToastLine(summaries))
        result.toast = ToastSpec{*line, anyRecorded(summaries)};
    return result;
}

Merged merge(const std::vector<std::pair<std::string, SessionParse>>& exports)
{
    std::vector<const std::pair<std::string, SessionParse>*> order;
    for (const auto& entry : exports)
        order.push_back(&entry);
    const auto firstTime = [](const SessionParse& parse) {
        return parse.hands.empty() ? std::chrono::sys_seconds::min() : parse.hands.front().timestamp;
    };
    std::ranges::stable_sort(
        order, [&](const auto* a, const auto* b) { return firstTime(a->second) > firstTime(b->second); });

    Merged merged;
    std::set<std::string> seen;
    for (const auto* entry : order) {
        for (const ParsedHand& hand : entry->second.hands) {
            if (!seen.insert(hand.id).second)
                continue;
            merged.hands.push_back(hand);
            merged.sourceFiles[hand.id] = entry->first;
        }
        merged.skippedHands += entry->second.skippedHands;
        merged.notes.insert(merged.notes.end(), entry->second.notes.begin(), entry->second.notes.end());
    }
    return merged;
}

QString noHandsMessage(std::int64_t skipped)
{
    if (skipped < 1)
        return QStringLiteral(
            "This file holds no hands Corvane can read \u2014 it isn't a hand history export.");
    return QStringLiteral("No hands imported \u2014 ") + pluralized(u"hand block", skipped) +
           QStringLiteral(" skipped.");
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
    std::string fileName = file.filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Read::ofHands(std::nullopt, std::move(fileName));
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof())
        return Read::ofHands(std::nullopt, std::move(fileName));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded =
        decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return Read::ofHands(std::nullopt, std::move(fileName));
    if (auto summary = HHSummaryParser::parse(bytes))
        return Read::ofSummary(std::move(*summary), std::move(fileName));
    return Read::ofHands(HHParser::parse(bytes), std::move(fileName));
}

std::optional<std::vector<Read>> readFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        std::ranges::transform(extension, extension.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
        if (name.starts_with('.') || extension != ".txt")
            continue;
        files.push_back(entry.path());
    }
    std::ranges::sort(files, [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    std::vector<Read> reads;
    for (const auto& file : files)
        reads.push_back(readFile(file));
    return reads;
}

} // namespace corvane::HHImportBatch
