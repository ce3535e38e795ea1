/*
 * Checks the import of many parsed hands into a folder of the spot store. A request carries the
 * hands, the picked ids, the folder and a time budget for saves; the run makes spots chunk by
 * chunk, reports progress after saving and answers with an outcome or a failure. It goes on over
 * turns of the event loop, so a test has to keep the loop turning until the answer is there. Many
 * tests count saves or reopen the library, to hold the reported counts against what was really
 * written.
 */
#include "Corvane/spots/HHBulkImport.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/SqliteDatabase.h"
#include "CorvanePersistence/store/SqliteStatement.h"
#include "tests/Corvane/hands/ImportTestHands.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/CorvanePersistence/support/FileSizeLimit.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

using namespace corvane;
using namespace corvane::HHBulkImport;
using importtest::importTestHand;

namespace {

// The ids are H0, H1 and so on, by position. Tests pick hands by these ids, and a repeated call
// gives hands with the same ids.
std::vector<ParsedHand> bulkTestHands(int count)
{
    std::vector<ParsedHand> hands;
    for (int i = 0; i < count; ++i)
        hands.push_back(importTestHand("H" + std::to_string(i), {"Ah", "7d", "2c"}));
    return hands;
}

std::set<std::string> bulkTestIDs(const std::vector<ParsedHand>& hands)
{
    std::set<std::string> ids;
    for (const ParsedHand& hand : hands)
        ids.insert(hand.id);
    return ids;
}

// However slow a loaded machine makes the saves, a run of these tests goes a whole chunk a step.
constexpr std::chrono::nanoseconds anySave = std::chrono::hours(1);

// Every hand of the export into a new folder named "Night".
Request nightImport(const std::vector<ParsedHand>& hands)
{
    // Hands and ids are held through shared pointers to copies, so the request does not depend on
    // the caller's vectors while the run goes on.
    return {std::make_shared<const std::vector<ParsedHand>>(hands),
            std::make_shared<const std::set<std::string>>(bulkTestIDs(hands)),
            "Night",
            {},
            "export.txt",
            {},
            FolderTarget::named,
            anySave};
}

class HHBulkImportTest : public spotstoretest::SpotStoreTest {
protected:
    // The selection is passed separately from the hands, so a test can pick only some of them or
    // name an id that no hand has.
    Answer runImport(const std::vector<ParsedHand>& hands, const std::set<std::string>& selection,
                     const std::string& name, FolderTarget target = FolderTarget::named)
    {
        return runRequest({std::make_shared<const std::vector<ParsedHand>>(hands),
                           std::make_shared<const std::set<std::string>>(selection),
                           name,
                           {},
                           "export.txt",
                           {},
                           target,
                           anySave});
    }

    // Runs the import to its answer, gathering its progress.
    Answer runRequest(Request request)
    {
        std::optional<Answer> answer;
        // Cleared for each run, so a second import in the same test starts with an empty list.
        progress.clear();
        run(
            std::move(request), *store, executor,
            [this](std::size_t written, std::size_t total) { progress.emplace_back(written, total); },
            [&answer](const Answer& result) { answer = result; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
        // If the wait times out, the check above has failed already, and an empty answer is
        // returned instead of reading an unset optional.
        return answer.value_or(Answer{});
    }

    // An imported spot of the hand in the folder, saved, with or without its replay.
    std::shared_ptr<SpotModel> importedSpot(const ParsedHand& hand, const FolderModel& folder, bool withReplay,
                                            std::optional<std::string> name = std::nullopt)
    {
        auto plan = HHImportAssembly::spotPlan(hand, {}, "old.txt", {});
        if (!withReplay)
            plan.replay.reset();
        if (name)
            plan.name = *name;
        // Making and storing the spot goes through the store's own saves, so tests that compare
        // save counts note the count after this setup.
        auto spot = makeSpot(plan, *store);
        spot->setFolderID(folder.id());
        EXPECT_TRUE(store->persist("assign to folder"));
        store->refresh();
        return spot;
    }

    // Counts the spots of the first folder with this name, after a refresh, and gives 0 if there
    // is none.
    std::size_t spotsIn(const std::string& name)
    {
        store->refresh();
        const auto found = folders(name, *store);
        return found.empty() ? 0 : store->spots(*found.front()).size();
    }

    // The reads of the spot table so far.
    int fetches()
    {
        // The counter is put in place by the first call, so reads before it are not counted. The
        // flag keeps a later call from wrapping the function again, which would count each read
        // twice.
        if (!countsFetches) {
            countsFetches = true;
            const auto plainFetch = store->calls.fetch;
            // The earlier function is copied before it is replaced, so the counting version can
            // pass the call on to it.
            store->calls.fetch = [this, plainFetch](ModelContext& context,
                                                    const FetchDescriptor<SpotModel>& descriptor) {
                ++fetchCount;
                return plainFetch(context, descriptor);
            };
        }
        return fetchCount;
    }

    InlineExecutor executor;
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    bool countsFetches = false;
    int fetchCount = 0;
};

} // namespace

TEST_F(HHBulkImportTest, ABlankNameIsRefused)
{
    const int before = saves;
    // A name made only of blanks counts as empty, and it is refused before any folder is created
    // or saved.
    const Answer answer = runImport(bulkTestHands(2), {"H0"}, " \t ");
    EXPECT_EQ(answer.failure, Failure::emptyFolderName);
    EXPECT_TRUE(store->folders().empty());
    EXPECT_EQ(saves, before);
}

TEST_F(HHBulkImportTest, OnlyKnownHandsImportNothingAndWriteNothing)
{
    const auto hands = bulkTestHands(2);
    const auto folder = store->createFolder("Night", false);
    importedSpot(hands[0], *folder, true);
    importedSpot(hands[1], *folder, true);
    const int before = saves;
    // The name is trimmed before the folder is looked up, so " Night " finds "Night".
    EXPECT_EQ(duplicateIDs(" Night ", *store), (std::set<std::string>{"H0", "H1"}));
    // "gone" belongs to no hand of the export. It must not count as something to import, or the
    // answer would not be a failure.
    const Answer answer = runImport(hands, {"H0", "H1", "gone"}, "Night");
    EXPECT_EQ(answer.failure, Failure::nothingToImport);
    EXPECT_EQ(store->folders().size(), 1u);
    EXPECT_EQ(saves, before);
}

TEST_F(HHBulkImportTest, TheRunListsItsSpotsAsAFullRefreshWouldWithoutReadingTheTable)
{
    storedSpot("Older");
    store->refresh();
    const int refreshes = store->refreshCount();
    // This first call installs the counter, so it has to come before the run whose reads are to be
    // counted.
    const int reads = fetches();
    const auto hands = bulkTestHands(60);
    ASSERT_TRUE(runImport(hands, bulkTestIDs(hands), "Night").outcome);
    // The whole run ends in one refresh, and the table is not read for it.
    EXPECT_EQ(store->refreshCount(), refreshes + 1);
    EXPECT_EQ(fetches(), reads);
    const SpotStore::Spots listed = store->recents();
    ASSERT_EQ(listed.size(), 61u);
    // A real refresh must give the same 61 spots in the same order, which shows that the list
    // built without reading was right.
    store->refresh();
    EXPECT_EQ(store->recents(), listed);
}

TEST_F(HHBulkImportTest, SixtyItemsGoInChunksOfTwentyFive)
{
    const auto hands = bulkTestHands(60);
    const Answer answer = runImport(hands, bulkTestIDs(hands), "  Night  ");
    ASSERT_TRUE(answer.outcome);
    // In order: hands imported, the trimmed folder name, whether an existing folder was used,
    // hands skipped as already there, replays attached, and whether everything was written.
    EXPECT_EQ(*answer.outcome, (Outcome{60, "Night", false, 0, 0, true}));
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{25, 60}, {50, 60}, {60, 60}}));
    reopen();
    ASSERT_EQ(spotsIn("Night"), 60u);
    const auto spot = store->spots(*folders("Night", *store).front()).front();
    ASSERT_TRUE(spot->importMeta());
    EXPECT_EQ(spot->importMeta()->sourceFileName(), "export.txt");
    EXPECT_TRUE(spot->replay());
    EXPECT_EQ(spot->activeSlot(), 0);
    EXPECT_EQ(spot->schemaVersion(), 2);
    // The three flop cards are padded with empty texts to five board slots.
    EXPECT_EQ(spot->boardSlots(), (std::vector<std::string>{"Ah", "7d", "2c", "", ""}));
}

TEST_F(HHBulkImportTest, SavesOverTheBudgetShrinkTheStepsAndTheProgressStillComesChunkByChunk)
{
    const auto hands = bulkTestHands(60);
    Request request = nightImport(hands);
    // Every save is over a budget of nothing: after the first chunk each item is a step of its own.
    request.saveBudget = {};
    const int before = saves;
    const Answer answer = runRequest(std::move(request));
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{60, "Night", false, 0, 0, true}));
    // The reports are the same as with whole chunks, although the items after the first 25 are now
    // saved singly.
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{25, 60}, {50, 60}, {60, 60}}));
    // The folder and its check, the first chunk whole, then the 35 items left one by one.
    EXPECT_EQ(saves - before, 2 + 1 + 35);
    reopen();
    EXPECT_EQ(spotsIn("Night"), 60u);
}

TEST(HHBulkImport, TheNextStepTakesWhatFitsTheBudgetShrinkingAtOnceAndGrowingByOne)
{
    using std::chrono::milliseconds;
    // What fits is items × budget / took. For 25 items in 16 ms against 8 ms that is 12.5, so the
    // next step is 12. A smaller result is taken at once, a larger one raises the step only by
    // one, and the step stays between 1 and 25.
    struct Case {
        // The step is the planned size, items is what the save really held. They differ when a
        // chunk is split evenly: 25 items at a step of 13 go as 13 and 12.
        std::size_t step;
        std::size_t items;
        milliseconds took;
        milliseconds budget;
        std::size_t next;
    };
    for (const Case& c : {
             Case{25, 25, milliseconds(4), milliseconds(8), 25},  // within: a chunk stays a chunk
             Case{25, 25, milliseconds(16), milliseconds(8), 12}, // twice the budget: half
             Case{25, 25, milliseconds(400), milliseconds(8), 1}, // never under one item
             Case{12, 12, milliseconds(2), milliseconds(8), 13},  // room for 48: one more
             Case{13, 12, milliseconds(8), milliseconds(8), 12},  // the even split's smaller half
             Case{24, 24, milliseconds(1), milliseconds(8), 25},  // never over a chunk
             Case{5, 5, milliseconds(0), milliseconds(8), 6},     // too quick to measure
             Case{25, 25, milliseconds(1), milliseconds(0), 1},   // no budget
         })
        EXPECT_EQ(nextStep(c.step, c.items, c.took, c.budget), c.next)
            << c.step << " " << c.items << " " << c.took.count() << " " << c.budget.count();
}

TEST_F(HHBulkImportTest, TheSpotPlansAreBuiltAFewChunksAheadOfTheirSpotsNotAllAtOnce)
{
    // Background jobs run only when the test runs them, one at a time.
    class SteppedExecutor final : public Executor {
    public:
        void runInBackground(Job job) override { jobs.push_back(std::move(job)); }
        // Work for the main thread runs at once, so a job has handed over its result before the
        // call that runs it returns.
        void postToMain(Job job) override { job(); }
        std::vector<Job> jobs;
    };
    SteppedExecutor stepped;
    const auto hands = bulkTestHands(200);
    std::optional<Answer> answer;
    // With 50 hands written, the bound checked in the progress callback is 1 + 2 + 3 = 6 of the 9
    // jobs there are in all.
    std::size_t jobsRun = 0;
    std::size_t mostJobsWaiting = 0;
    run(
        nightImport(hands), *store, stepped,
        [&](std::size_t written, std::size_t total) {
            progress.emplace_back(written, total);
            // The pick, then the plans of the chunks written, the chunk being made and two ahead.
            EXPECT_LE(jobsRun, 1 + written / importChunk + 3) << written;
        },
        [&answer](const Answer& result) { answer = result; });
    // Each turn runs at most one background job and then lets the event loop work. The limit on
    // turns ends the test if no answer ever comes.
    for (int turn = 0; !answer && turn < 10'000; ++turn) {
        mostJobsWaiting = std::max(mostJobsWaiting, stepped.jobs.size());
        if (!stepped.jobs.empty()) {
            // The job is moved out and its place erased before it runs, because running it may
            // queue another job and change the vector.
            auto job = std::move(stepped.jobs.front());
            stepped.jobs.erase(stepped.jobs.begin());
            job();
            ++jobsRun;
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(answer && answer->outcome);
    EXPECT_EQ(*answer->outcome, (Outcome{200, "Night", false, 0, 0, true}));
    // One job for the pick and one for each chunk: 1 + 200 / 25 = 9.
    EXPECT_EQ(jobsRun, 1 + 200 / importChunk);
    // The next job is queued only once the one before it has run, so the plans never pile up.
    EXPECT_EQ(mostJobsWaiting, 1u);
    ASSERT_EQ(progress.size(), 200 / importChunk);
    EXPECT_EQ(progress.back(), (std::pair<std::size_t, std::size_t>{200, 200}));
    reopen();
    ASSERT_EQ(spotsIn("Night"), 200u);
    // Only spots with both import data and a replay are gathered. 200 spots that yield 200
    // different ids leave no room for a hand missing or made twice.
    std::set<std::string> imported;
    for (const auto& spot : store->spots(*folders("Night", *store).front()))
        if (spot->importMeta() && spot->replay())
            imported.insert(spot->importMeta()->handID());
    EXPECT_EQ(imported, bulkTestIDs(hands));
}

TEST_F(HHBulkImportTest, NewHandsAreCreatedAndSpotsWithoutReplayUpgraded)
{
    const auto hands = bulkTestHands(5);
    const auto folder = store->createFolder("Night", false);
    importedSpot(hands[0], *folder, true);
    importedSpot(hands[1], *folder, true);
    // This spot carries the generated clock name, so attaching the replay may change it to the
    // default name. The next one has a name of its own, which must survive.
    const auto bare = importedSpot(hands[2], *folder, false, HHImportAssembly::clockName(hands[2]));
    const auto keptName = importedSpot(hands[3], *folder, false, "my name");

    // H0 and H1 are already complete and skipped, H2 gets its replay and H4 is new. H3 is not
    // picked, so its spot stays without a replay.
    const Answer answer = runImport(hands, {"H0", "H1", "H2", "H4"}, "Night");
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{1, "Night", true, 2, 1, true}));
    EXPECT_TRUE(bare->replay());
    EXPECT_EQ(bare->name(), HHImportAssembly::defaultName(hands[2]));
    EXPECT_FALSE(keptName->replay());

    // H4 was created by the first import and is now skipped, while H3 gets its replay. An import
    // that only attaches replays is still an outcome, not a failure.
    const Answer second = runImport(hands, {"H3", "H4"}, "Night");
    ASSERT_TRUE(second.outcome);
    EXPECT_EQ(*second.outcome, (Outcome{0, "Night", true, 1, 1, true}));
    EXPECT_EQ(keptName->name(), "my name");
    reopen();
    // The four spots from the setup and H4: attaching a replay changes a spot in place and adds
    // none.
    EXPECT_EQ(spotsIn("Night"), 5u);
}

TEST_F(HHBulkImportTest, FivePickedTwoNewOneUpgrade)
{
    const auto hands = bulkTestHands(5);
    const auto folder = store->createFolder("Night", false);
    importedSpot(hands[0], *folder, true);
    importedSpot(hands[1], *folder, true);
    importedSpot(hands[2], *folder, false);
    // H0 and H1 are skipped, H2 gets its replay, and H3 and H4 become new spots.
    const Answer answer = runImport(hands, bulkTestIDs(hands), "Night");
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{2, "Night", true, 2, 1, true}));
}

TEST_F(HHBulkImportTest, TheOneSaveNamesWhatTheImportDidAndItsFailureCountsNothing)
{
    const auto hands = bulkTestHands(5);
    const auto folder = store->createFolder("Night", false);
    importedSpot(hands[0], *folder, true);
    importedSpot(hands[1], *folder, true);
    importedSpot(hands[2], *folder, false);
    Answer answer;
    // New spots and attached replays share one save, whose reason names both. As that save fails,
    // the two counts stay 0, while the 2 skipped hands still count because nothing had to be
    // written for them.
    EXPECT_EQ(reasonsOf([&] { answer = runImport(hands, bulkTestIDs(hands), "Night"); }),
              (std::vector<std::string>{"import 2 hands, attach 1 replays"}));
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{0, "Night", true, 2, 0, false}));
    // Progress is reported for what has been saved, so a failed first save brings no report.
    EXPECT_TRUE(progress.empty());
}

TEST_F(HHBulkImportTest, ANewFolderWhoseSaveFailsGetsNoSpot)
{
    Answer answer;
    // The two reasons are the save of the folder and the check after it. With neither written the
    // run stops, and no save for hands is tried.
    EXPECT_EQ(reasonsOf([&] {
                  answer = runImport(bulkTestHands(3), {"H0", "H1", "H2"}, "Night");
              }),
              (std::vector<std::string>{"create folder", "create folder"}));
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{0, "Night", false, 0, 0, false}));
    reopen();
    EXPECT_TRUE(store->folders().empty());
}

TEST_F(HHBulkImportTest, ASeparateFolderOfTheSameNameTakesEveryHand)
{
    const auto hands = bulkTestHands(2);
    const auto folder = store->createFolder("Night", false);
    // In the named folder this spot would only get its replay. With a new folder as the target it
    // is not looked at, so both hands are created.
    importedSpot(hands[0], *folder, false);
    const Answer answer = runImport(hands, bulkTestIDs(hands), "Night", FolderTarget::newFolder);
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{2, "Night", false, 0, 0, true}));
    EXPECT_EQ(folders("Night", *store).size(), 2u);
}

TEST_F(HHBulkImportTest, AFailedSaveStopsTheRunAndCountsOnlyWhatIsOnDisk)
{
    const auto hands = bulkTestHands(60);
    int chunkSaves = 0;
    const auto countingSave = store->calls.save;
    // The fixture's save is called from within the new one, so its counting and its failSaves
    // switch go on working.
    store->calls.save = [&, countingSave](ModelContext& context) {
        // Saves count only once the folder is in the store. The fifth is the third chunk, and the
        // switch is set before the save is passed on, so that very save fails and 50 hands remain.
        if (!folders("Night", *store).empty() && ++chunkSaves == 5) // the folder, its check, two chunks
            failSaves = true;
        countingSave(context);
    };
    const Answer answer = runImport(hands, bulkTestIDs(hands), "Night");
    ASSERT_TRUE(answer.outcome);
    EXPECT_EQ(*answer.outcome, (Outcome{50, "Night", false, 0, 0, false}));
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{25, 60}, {50, 60}}));
    // Further turns of the event loop must bring no more saves, which shows that the run has ended
    // and does not try the remaining hands.
    const int after = saves;
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(saves, after);
    // The logged reason gives the size of the whole import, 60 hands, not that of the chunk that
    // failed.
    bool namesLastReason = false;
    for (const std::string& line : log)
        namesLastReason =
            namesLastReason || line.find("SAVE FAILED (import 60 hands, attach 0 replays)") != std::string::npos;
    EXPECT_TRUE(namesLastReason);
    failSaves = false;
    reopen();
    EXPECT_EQ(spotsIn("Night"), 50u);
}

TEST_F(HHBulkImportTest, OnAFullDiskTheCountsHoldWhatIsOnDiskAndTheChunkLeftPendingIsWrittenAtQuit)
{
    const auto hands = bulkTestHands(400);
    // The size limit holds for each file on its own, so it is taken from the largest of the
    // database and its two side files.
    const auto largestFile = [this] {
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-shm"})
            largest = std::max(largest, std::filesystem::file_size(libraryFile().string() + suffix));
        return largest;
    };
    // Counts through a connection of its own, which sees only committed rows and not the spots the
    // store still holds in memory.
    const auto rowsOnDisk = [this] {
        SqliteDatabase file = SqliteDatabase::openFile(libraryFile(), SqliteDatabase::Access::readOnly);
        auto& count = file.statement("SELECT count(*) FROM \"" + SpotModel::entity().tableName() + "\"");
        EXPECT_TRUE(count.step());
        return count.columnInt64(0);
    };
    // Once the first chunk is on disk, no file of the library may grow any more.
    std::optional<storetest::FileSizeLimit> full;
    std::optional<Answer> answer;
    run(
        nightImport(hands), *store, executor,
        [&](std::size_t, std::size_t) {
            // The first report comes after the first chunk is saved, so at least 25 hands are on
            // disk when the limit starts.
            if (!full)
                full.emplace(rlim_t(largestFile()));
        },
        [&](const Answer& result) { answer = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20'000));
    ASSERT_TRUE(full && full->isSet());
    ASSERT_TRUE(answer->outcome);
    const Outcome outcome = *answer->outcome;
    ASSERT_FALSE(outcome.allWritten);
    // How much still fits under the limit depends on the file sizes, so only the bounds are fixed:
    // the first chunk is in and the whole import is not.
    EXPECT_GE(outcome.importedCount, 25);
    EXPECT_LT(outcome.importedCount, 400);
    EXPECT_TRUE(store->writeError());

    // The window counts what is on disk: the folder's spots as Home lists them.
    const auto night = folders("Night", *store);
    ASSERT_EQ(night.size(), 1u);
    EXPECT_EQ(std::int64_t(store->spots(*night.front()).size()), outcome.importedCount);
    EXPECT_EQ(rowsOnDisk(), outcome.importedCount);

    // A quit on the full disk fails to write the chunk left pending, and loses nothing saved.
    EXPECT_FALSE(store->settle());
    // Lifts the limit. The row count is the same as before, as nothing is written until the store
    // settles again.
    full.reset();
    EXPECT_EQ(rowsOnDisk(), outcome.importedCount);
    // With room again, the quit writes it.
    EXPECT_TRUE(store->settle());
    reopen();
    // The chunk whose save failed was kept whole in the store, so settling adds exactly its 25
    // spots to those already counted.
    EXPECT_EQ(std::int64_t(spotsIn("Night")), outcome.importedCount + 25);
}

TEST_F(HHBulkImportTest, ABatchOpenDuringTheRunDelaysTheCount)
{
    const auto hands = bulkTestHands(30);
    // While this batch is open the store holds its writes back. The run may not report hands that
    // are not saved, so ten turns of the loop bring neither progress nor an answer.
    auto batch = std::make_unique<SpotStore::WriteBatch>(store->openWriteBatch());
    std::optional<Answer> answer;
    run(
        nightImport(hands), *store, executor,
        [this](std::size_t written, std::size_t total) { progress.emplace_back(written, total); },
        [&](const Answer& result) { answer = result; });
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(progress.empty());
    // Ending the batch lets the writes through, and the run can then go on to its answer.
    batch->end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
    ASSERT_TRUE(answer->outcome);
    EXPECT_EQ(answer->outcome->importedCount, 30);
    reopen();
    EXPECT_EQ(spotsIn("Night"), 30u);
}

TEST_F(HHBulkImportTest, ASpotWithoutHeroHasNoHeroSeat)
{
    auto hand = importTestHand("F", {"Ah", "7d", "2c"}, {"Ann", "Bob", "Cat", "Dan"});
    hand.actions = {importtest::importTestAction(HHStreet::preflop, "Hero", ParsedAction::Kind::fold)};
    const auto plan = HHImportAssembly::spotPlan(hand, {}, "x.txt", {});
    const auto spot = makeSpot(plan, *store);
    std::vector<std::int64_t> seatSlots;
    for (const auto& member : *spot->members())
        seatSlots.push_back(member->slot());
    // Slot 0 is kept for the hero. Without one the members start at slot 1, and the active slot
    // points there instead of at the empty seat.
    EXPECT_EQ(seatSlots, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(spot->activeSlot(), 1);
}

TEST(HHBulkImport, ClearsOnlyHeroOwnHoldingAtFullWeight)
{
    const auto plan = HHImportAssembly::replayPlan(importTestHand("H"));
    // The plan is optional, and the cases below read through it.
    ASSERT_TRUE(plan);
    struct Case {
        SpotMemberModel::ComboWeights weights;
        std::int64_t slot;
        bool cleared;
    };
    // The range is cleared only if slot 0 holds exactly the hero's own combination at weight 1.
    // Half weight, a second combination, the cards in the other order, another slot or an empty
    // range all leave it alone.
    const std::vector<Case> cases{
        {{{"AsKd", 1.0}}, 0, true},  {{{"AsKd", 0.5}}, 0, false}, {{{"AsKd", 1.0}, {"KdQs", 1.0}}, 0, false},
        {{{"KdAs", 1.0}}, 0, false}, {{{"AsKd", 1.0}}, 1, false}, {{}, 0, false},
    };
    for (const Case& c : cases) {
        SpotModel spot;
        spot.setMembers(std::vector{std::make_shared<SpotMemberModel>(Uuid::random(), c.slot, c.weights,
                                                                      std::map<std::string, std::string>{})});
        EXPECT_EQ(clearAutoHeroRange(spot, *plan), c.cleared);
        // A range that is not cleared must keep its weights, so it may be empty only if it was
        // empty from the start.
        EXPECT_EQ(spot.members()->front()->comboWeights().empty(), c.cleared || c.weights.empty());
    }
    // The same card twice is no holding. Even a range whose key matches that text at full weight
    // is therefore not cleared.
    auto noCards = *plan;
    noCards.players.front().holeCards = {"As", "As"};
    SpotModel spot;
    spot.setMembers(std::vector{std::make_shared<SpotMemberModel>(
        Uuid::random(), 0, SpotMemberModel::ComboWeights{{"AsAs", 1.0}}, std::map<std::string, std::string>{})});
    EXPECT_FALSE(clearAutoHeroRange(spot, noCards));
}

TEST(HHBulkImport, CollisionTexts)
{
    // The number is that of the folders with this name, not of the hands. With several, the
    // message also says that the first one would take the hands.
    EXPECT_EQ(collisionTitle("Night", 1), QStringLiteral("A folder named “Night” already exists."));
    EXPECT_EQ(collisionMessage(1), QStringLiteral("Add these hands to it, or keep them in a separate folder?"));
    EXPECT_EQ(collisionTitle("Night", 3), QStringLiteral("3 folders named “Night” already exist."));
    EXPECT_EQ(collisionMessage(2), QStringLiteral("2 folders already have this name. Add these hands to the first one, "
                                                  "or keep them in a separate folder?"));
}
