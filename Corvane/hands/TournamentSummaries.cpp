/*
 * Keeps one summary row per tournament number and turns import results into text. Summary lookups
 * share one fetch by number, and the first row it returns stands for the tournament. The two
 * writers check that fetch for failure and report it before touching a row, while the plain
 * lookups see a failure as an empty list. Recording returns an outcome, and the line builders work
 * from outcomes alone, without the store.
 */
#include "Corvane/hands/TournamentSummaries.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <algorithm>
#include <chrono>

namespace corvane::TournamentSummaries {

namespace {

using Summaries = std::vector<std::shared_ptr<TournamentSummary>>;

PlayedHandStore::Fetched<TournamentSummary> fetchNumbered(const std::string& tournamentNumber, PlayedHandStore& store)
{
    return store.fetchMatching<TournamentSummary>(&TournamentSummaryData::tournamentNumber, tournamentNumber);
}

// The caller supplies the wording for zero because one tournament and several need different
// sentences.
QString pairedText(std::int64_t count, QStringView none)
{
    if (count < 1)
        return none.toString();
    return QStringLiteral("paired with ") + pluralized(u"imported spot", count);
}

} // namespace

std::optional<Outcome> record(const ParsedTournamentSummary& parsed, const std::string& fileName,
                              PlayedHandStore& store)
{
    const auto found = fetchNumbered(parsed.tournamentNumber, store);
    // Must come before the emptiness test: a failed read taken for "no rows" would insert a second
    // row for a number that may already be stored.
    if (found.failure) {
        store.failures().storeFailed(StoreMessages::summaryNotRecorded(parsed.name, *found.failure));
        return std::nullopt;
    }
    const bool created = found.records.empty();
    std::shared_ptr<TournamentSummary> row;
    if (created) {
        row = RecordCreation::tournamentSummary(parsed.tournamentNumber, std::chrono::system_clock::now());
        store.mainContext().insert(row);
    } else {
        row = found.records.front();
        // The list is not empty here, so starting at the second row is valid. With three rows of
        // one number, the second and third are removed and the first is kept; the save below
        // covers the removals too.
        for (auto duplicate = found.records.begin() + 1; duplicate != found.records.end(); ++duplicate)
            store.mainContext().remove(**duplicate);
    }
    // Runs for new and existing rows alike, so importing again overwrites all these fields. The
    // context note is not among them, which is how it survives.
    row->setName(parsed.name);
    row->setBuyInPrizeCents(parsed.buyInPrizeCents);
    row->setBuyInRakeCents(parsed.buyInRakeCents);
    row->setBuyInBountyCents(parsed.buyInBountyCents);
    row->setEntries(parsed.entries);
    row->setPrizePoolCents(parsed.prizePoolCents);
    row->setStartedAt(StoreDate(parsed.startedAt));
    row->setHeroFinish(parsed.heroFinish);
    row->setHeroPayoutCents(parsed.heroPayoutCents);
    row->setSourceFileName(fileName);
    if (!store.persist("record tournament summary"))
        return std::nullopt;
    store.announceChange();
    // A failed read of the spots gives a count of 0 here; the summary is already saved by then.
    return Outcome{created, pairedSpotCount(parsed.tournamentNumber, store), parsed.name};
}

std::shared_ptr<TournamentSummary> summary(const SpotModel& spot, PlayedHandStore& store)
{
    const auto& replay = spot.replay();
    // A cash game's replay has an empty number, so it stops here instead of looking up summaries
    // numbered "".
    if (!replay || replay->tournamentNumber().empty())
        return nullptr;
    const auto found = summaries(replay->tournamentNumber(), store);
    return found.empty() ? nullptr : found.front();
}

void setContextNote(const std::string& note, const std::string& tournamentNumber, PlayedHandStore& store)
{
    const auto found = fetchNumbered(tournamentNumber, store);
    if (found.failure) {
        store.failures().storeFailed(StoreMessages::contextNoteNotSaved(*found.failure));
        return;
    }
    // An unchanged note returns early, which spares a save and a change announcement.
    if (found.records.empty() || found.records.front()->contextNote() == note)
        return;
    found.records.front()->setContextNote(note);
    store.persist("set summary context note");
    store.announceChange();
}

QString pairedLine(bool created, std::int64_t pairedSpotCount, const std::string& name)
{
    return QStringLiteral("Summary for \u201C") + QString::fromStdString(name) + QStringLiteral("\u201D ") +
           (created ? QStringLiteral("saved") : QStringLiteral("updated")) + QStringLiteral(" \u00B7 ") +
           pairedText(pairedSpotCount, u"no imported spots from this tournament yet");
}

std::optional<QString> summaryLine(const std::vector<Outcome>& outcomes)
{
    if (outcomes.empty())
        return std::nullopt;
    if (outcomes.size() == 1)
        return pairedLine(outcomes.front().created, outcomes.front().pairedSpotCount, outcomes.front().name);
    // Counts are added per outcome: two outcomes with 3 and 0 spots read "2 tournament summaries
    // recorded · paired with 3 imported spots".
    std::int64_t paired = 0;
    for (const auto& outcome : outcomes)
        paired += outcome.pairedSpotCount;
    return pluralized(u"tournament summary", std::int64_t(outcomes.size()), u"tournament summaries") +
           QStringLiteral(" recorded \u00B7 ") + pairedText(paired, u"no imported spots from these tournaments yet");
}

std::vector<std::shared_ptr<TournamentSummary>> summaries(const std::string& tournamentNumber, PlayedHandStore& store)
{
    return fetchNumbered(tournamentNumber, store).records;
}

std::int64_t pairedSpotCount(const std::string& tournamentNumber, PlayedHandStore& store)
{
    // Without this, "" would match the replay of every cash game.
    if (tournamentNumber.empty())
        return 0;
    const auto spots = store.fetchOrEmpty<SpotModel>();
    return std::ranges::count_if(spots, [&](const auto& spot) {
        // The replay is tested first because a spot may have none.
        return spot->replay() && spot->replay()->tournamentNumber() == tournamentNumber;
    });
}

} // namespace corvane::TournamentSummaries
