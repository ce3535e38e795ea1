#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class PlayedHandStore;
class SpotModel;
class TournamentSummary;
struct ParsedTournamentSummary;

} // namespace corvane

// The stored tournament summaries, one per tournament number: recording an imported summary,
// finding a spot's summary through its replay's tournament number, the context note, and the
// outcome lines of an import. Lookups fetch every row and compare in memory; a failed fetch
// counts as no rows, except while recording, which then writes nothing and reports it.
namespace corvane::TournamentSummaries {

struct Outcome {
    // The tournament had no stored summary before.
    bool created = false;
    // Stored spots whose replay belongs to the tournament.
    std::int64_t pairedSpotCount = 0;
    std::string name;

    bool operator==(const Outcome&) const = default;
};

// Stores the summary read from the file of that name (its last path component), keeping the
// first row of its number and its context note and deleting any other row of the number; saves
// under "record tournament summary" and announces the change. None when the stored summaries
// could not be read (then nothing is written and the failure goes to the store's sink) or when
// the save failed (the store reports it).
std::optional<Outcome> record(const ParsedTournamentSummary& parsed, const std::string& fileName,
                              PlayedHandStore& store);

// The first summary of the spot's replay's tournament; none without a replay or number.
std::shared_ptr<TournamentSummary> summary(const SpotModel& spot, PlayedHandStore& store);

// Stores the note exactly as given on the first summary of the number, saving under "set summary
// context note", unless there is none or it already holds that text.
void setContextNote(const std::string& note, const std::string& tournamentNumber, PlayedHandStore& store);

// "Summary for “N” saved · paired with 3 imported spots", "… updated · no imported spots from
// this tournament yet".
QString pairedLine(bool created, std::int64_t pairedSpotCount, const std::string& name);
// The line of one import: none without outcomes, the paired line of a single one, else
// "2 tournament summaries recorded · …" with the total paired.
std::optional<QString> summaryLine(const std::vector<Outcome>& outcomes);

// The stored summaries with exactly this number, in store order.
std::vector<std::shared_ptr<TournamentSummary>> summaries(const std::string& tournamentNumber, PlayedHandStore& store);
// How many stored spots, drafts included, have a replay of the tournament; 0 for "".
std::int64_t pairedSpotCount(const std::string& tournamentNumber, PlayedHandStore& store);

} // namespace corvane::TournamentSummaries
