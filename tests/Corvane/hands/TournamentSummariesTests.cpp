/*
 * Tests how parsed tournament summaries are stored and matched with spots. record inserts or
 * updates the row of a tournament number and returns an Outcome: whether the row is new, how many
 * stored spots carry the number, and the name. pairedLine and summaryLine turn outcomes into text
 * for the user. A spot finds its summary by number when asked, so hands and summaries may arrive
 * in either order. The context note is written separately through setContextNote, and a later
 * recording must leave it alone.
 */
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::TournamentSummaries;
using handtest::planWithPlayers;
using handtest::storedSpot;
using handtest::TestStore;
using Texts = std::vector<std::string>;

namespace {

// Fills in the same figures for each number, so a test varies only what it is about. The amounts
// are in cents and agree with each other: 312 entries times 1000 + 500 for prize and bounty give
// the pool of 468'000.
ParsedTournamentSummary parsedSummary(std::string number, std::string name)
{
    ParsedTournamentSummary summary;
    summary.tournamentNumber = std::move(number);
    summary.name = std::move(name);
    summary.buyInPrizeCents = 1000;
    summary.buyInRakeCents = 80;
    summary.buyInBountyCents = 500;
    summary.entries = 312;
    summary.prizePoolCents = 468'000;
    summary.startedAt = std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000));
    summary.heroFinish = 7;
    summary.heroPayoutCents = 2'550;
    return summary;
}

std::vector<std::shared_ptr<TournamentSummary>> summaryRows(TestStore& store)
{
    return store.mainContext().fetch<TournamentSummary>();
}

} // namespace

TEST(TournamentSummaries, RecordingAgainUpdatesTheOneRowAndKeepsItsNote)
{
    TestStore store;
    // Stored before the summary, so the first recording already finds one paired spot.
    storedSpot(store, planWithPlayers("4711", {"Ann"}));

    const auto first = record(parsedSummary("4711", "Bounty Hunters"), "GG-summary.txt", store);
    EXPECT_EQ(first, (Outcome{true, 1, "Bounty Hunters"}));
    ASSERT_EQ(summaryRows(store).size(), 1u);
    const auto row = summaryRows(store).front();
    EXPECT_EQ(row->name(), "Bounty Hunters");
    EXPECT_EQ(row->buyInPrizeCents(), 1000);
    EXPECT_EQ(row->buyInRakeCents(), 80);
    EXPECT_EQ(row->buyInBountyCents(), 500);
    EXPECT_EQ(row->entries(), 312);
    EXPECT_EQ(row->prizePoolCents(), 468'000);
    EXPECT_EQ(row->startedAt(), StoreDate(std::chrono::seconds(1'700'000'000)));
    EXPECT_EQ(row->heroFinish(), 7);
    EXPECT_EQ(row->heroPayoutCents(), 2'550);
    EXPECT_EQ(row->sourceFileName(), "GG-summary.txt");

    // The note is kept on the row and is not part of a parsed summary. The second recording must
    // therefore update name, entries and file name field by field; replacing the row would lose
    // the note.
    setContextNote("ITM soon", "4711", store);
    auto again = parsedSummary("4711", "Bounty Hunters Final");
    again.entries = 400;
    EXPECT_EQ(record(again, "GG-summary (1).txt", store), (Outcome{false, 1, "Bounty Hunters Final"}));
    ASSERT_EQ(summaryRows(store).size(), 1u);
    EXPECT_EQ(summaryRows(store).front()->contextNote(), "ITM soon");
    EXPECT_EQ(summaryRows(store).front()->entries(), 400);
    EXPECT_EQ(summaryRows(store).front()->sourceFileName(), "GG-summary (1).txt");
    EXPECT_EQ(store.persistReasons,
              (Texts{"record tournament summary", "set summary context note", "record tournament summary"}));
    EXPECT_EQ(store.announcements, 3);
}

TEST(TournamentSummaries, RecordingKeepsTheFirstOfDuplicateRows)
{
    TestStore store;
    const auto now = std::chrono::system_clock::now();
    auto kept = RecordCreation::tournamentSummary("9", now);
    // Only the first row gets a note, so the test would notice if the wrong duplicate survived.
    kept->setContextNote("first");
    store.mainContext().insert(kept);
    store.mainContext().insert(RecordCreation::tournamentSummary("9", now));
    store.mainContext().save();

    // A row for the number exists, so the outcome says updated. The same call writes the new name
    // into the first row and deletes the second.
    EXPECT_EQ(record(parsedSummary("9", "Nine"), "s.txt", store), (Outcome{false, 0, "Nine"}));
    EXPECT_EQ(summaryRows(store), std::vector{kept});
    EXPECT_EQ(kept->name(), "Nine");
    EXPECT_EQ(kept->contextNote(), "first");
}

TEST(TournamentSummaries, ASpotFindsItsSummaryOnlyThroughAStoredNumber)
{
    TestStore store;
    // No spot carries 77 yet, so the count is 0. The spots stored further down still find this
    // summary.
    EXPECT_EQ(record(parsedSummary("77", "Later"), "s.txt", store), (Outcome{true, 0, "Later"}));
    // A summary without a number is stored too. This gives the cash spot below, whose number is
    // also empty, a row it could wrongly match.
    EXPECT_EQ(record(parsedSummary("", "Nameless"), "n.txt", store), (Outcome{true, 0, "Nameless"}));

    const auto imported = storedSpot(store, planWithPlayers("77", {"Ann"}));
    auto draft = storedSpot(store, planWithPlayers("77", {"Bob"}));
    draft->setIsDraft(true);
    const auto cash = storedSpot(store, planWithPlayers("", {"Cy"}));
    const auto noReplay = storedSpot(store, std::nullopt);

    const auto found = summary(*imported, store);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "Later");
    // The draft is counted here, unlike in the search by player label, which leaves drafts out.
    EXPECT_EQ(pairedSpotCount("77", store), 2);
    // An empty number pairs with nothing, although the cash spot is stored with exactly that
    // number.
    EXPECT_EQ(pairedSpotCount("", store), 0);
    EXPECT_EQ(summary(*cash, store), nullptr);
    EXPECT_EQ(summary(*noReplay, store), nullptr);
}

TEST(TournamentSummaries, ContextNoteIsWrittenOnlyWhenItDiffers)
{
    TestStore store;
    record(parsedSummary("5", "Five"), "s.txt", store);
    // Drops the reason left by record, so the list checked below holds note writes alone.
    store.persistReasons.clear();

    setContextNote("table tough", "5", store);
    setContextNote("table tough", "5", store);
    // Notes are compared and stored as typed, without trimming, so the trailing space is a
    // difference and is kept. Player labels are trimmed instead.
    setContextNote("table tough ", "5", store);
    // No summary has the number 6, so the note is dropped and nothing is persisted.
    setContextNote("anything", "6", store);
    EXPECT_EQ(store.persistReasons, (Texts{"set summary context note", "set summary context note"}));
    EXPECT_EQ(summaryRows(store).front()->contextNote(), "table tough ");
}

TEST(TournamentSummaries, AFailedFetchWritesNothingAndIsReported)
{
    TestStore store;
    store.failingFetches = {"TournamentSummary"};
    // Whether to insert or update depends on the rows found, so a failed fetch ends the call with
    // nullopt before the context is touched.
    EXPECT_EQ(record(parsedSummary("1", "Sunday Million"), "s.txt", store), std::nullopt);
    setContextNote("lost?", "1", store);

    store.failingFetches.clear();
    EXPECT_TRUE(summaryRows(store).empty());
    EXPECT_FALSE(store.mainContext().hasChanges());
    EXPECT_TRUE(store.persistReasons.empty());
    EXPECT_EQ(store.announcements, 0);
    const SystemError failure{SystemError::Domain::sqlite, 10, "disk I/O error", std::nullopt};
    EXPECT_EQ(store.reported, (Texts{StoreMessages::summaryNotRecorded("Sunday Million", failure),
                                     StoreMessages::contextNoteNotSaved(failure)}));

    // A failed count of the paired spots only counts none.
    store.failingFetches = {"SpotModel"};
    // The summary itself is stored and the outcome says new, which also confirms that the failed
    // attempt above left no row behind.
    EXPECT_EQ(record(parsedSummary("1", "Sunday Million"), "s.txt", store), (Outcome{true, 0, "Sunday Million"}));
}

TEST(TournamentSummaries, OutcomeLines)
{
    EXPECT_EQ(pairedLine(true, 3, "N"),
              QStringLiteral("Summary for \u201CN\u201D saved \u00B7 paired with 3 imported spots"));
    EXPECT_EQ(pairedLine(false, 1, "N"),
              QStringLiteral("Summary for \u201CN\u201D updated \u00B7 paired with 1 imported spot"));
    // The name is inserted unescaped, markup characters included, so the line is plain text and
    // must be shown as such.
    EXPECT_EQ(
        pairedLine(true, 0, "<b>N</b>"),
        QStringLiteral("Summary for \u201C<b>N</b>\u201D saved \u00B7 no imported spots from this tournament yet"));

    // No outcomes give no line at all, and a single outcome gets the detailed line with its name.
    EXPECT_EQ(summaryLine({}), std::nullopt);
    EXPECT_EQ(summaryLine({{false, 1, "N"}}), pairedLine(false, 1, "N"));
    // From two outcomes on, the names are left out and the paired spots are added up. A sum of 0
    // has its own wording, and 1 + 0 below takes the singular "spot".
    EXPECT_EQ(summaryLine({{true, 0, "A"}, {false, 0, "B"}}),
              QStringLiteral("2 tournament summaries recorded \u00B7 no imported spots from these tournaments yet"));
    EXPECT_EQ(summaryLine({{true, 1, "A"}, {false, 0, "B"}}),
              QStringLiteral("2 tournament summaries recorded \u00B7 paired with 1 imported spot"));
    // Both numbers get thousands separators: 10'000 outcomes with 2 spots each add up to 20,000.
    const std::vector<Outcome> many(10'000, Outcome{true, 2, "M"});
    EXPECT_EQ(summaryLine(many),
              QStringLiteral("10,000 tournament summaries recorded \u00B7 paired with 20,000 imported spots"));
}

TEST(TournamentSummaries, SummariesAreReadThroughTheNumberIndexAlone)
{
    TestStore store;
    const auto now = std::chrono::system_clock::now();
    auto nine = RecordCreation::tournamentSummary("9", now);
    // The rows are inserted directly, because record would look for existing rows first and add
    // fetches of its own to the counters.
    store.mainContext().insert(nine);
    store.mainContext().insert(RecordCreation::tournamentSummary("10", now));
    store.mainContext().save();

    EXPECT_EQ(summaries("9", store), std::vector{nine});
    EXPECT_TRUE(summaries("8", store).empty());
    // One keyed fetch for each call, the one that finds nothing included; a miss does not fall
    // back to reading the whole table.
    EXPECT_EQ(store.keyedFetches, 2);
    EXPECT_EQ(store.wholeFetches, 0);
}
