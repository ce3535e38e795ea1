/*
 * Checks how the spot store saves, reads, reports failures and batches its writes, with faults
 * switched on by fixture flags. A test changes spots in the container's main context, calls
 * persist or refresh, and reads the outcome from the store's error text, the alert band, the log
 * and the counters. The flags are shared state, so they are set just before the call that should
 * fail and cleared before the one that should recover. Inside a write batch persist merely notes a
 * reason; saves, refreshes, events and owed sessions are settled when the outermost batch ends or
 * settle is called.
 */
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/CorvanePersistence/support/FileSizeLimit.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;

namespace {

// The sentence is spelled out instead of being built through StoreMessages, so a change of wording
// there shows up as a failure here. Its last words are the reason the failing saves give, "disk
// full".
const std::string savedSentence =
    "Corvane could not save the spots, so your latest changes are not on disk yet. Free some disk space and keep "
    "Corvane open: it saves again at your next change. The system says: disk full.";

// Delivers what the store scheduled for its next turn.
void nextTurn()
{
    // Without arguments this dispatches what is already posted to objects of this thread and then
    // returns, so a test can look at the state just before and just after the store's deferred
    // step.
    QCoreApplication::sendPostedEvents();
}

// Adds a session factory and text helpers to the shared store fixture; the store, the band, the
// fault flags and the save counter come from the base class.
class SpotStoreCoreTest : public SpotStoreTest {
protected:
    std::unique_ptr<SpotSession> openSession()
    {
        // The compute function and the recorder are default-built, since these tests use a session
        // for its unwritten-edit flag alone.
        return std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    }

    std::vector<std::string> bandMessages() const
    {
        std::vector<std::string> texts;
        for (const StoreAlert& alert : band.alerts())
            texts.push_back(alert.message);
        return texts;
    }

    // The reason is read at the moment of the call, so the expected text follows any change a test
    // makes to fetchFailure.
    std::string readSentence() const { return StoreMessages::spotsNotRead(SpotStoreTest::described(fetchFailure)); }

    InlineExecutor executor;
};

TEST_F(SpotStoreCoreTest, AFailedSaveIsLoggedWithItsReasonShownInTheBandAndClearedByTheNextSave)
{
    auto spot = storedSpot("Flop");
    spot->setNotes("edited");
    failSaves = true;
    EXPECT_FALSE(store->persist("star spot"));
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (star spot): disk full"), log.end());
    EXPECT_EQ(store->saveError(), savedSentence);
    ASSERT_EQ(band.alerts().size(), 1u);
    EXPECT_EQ(band.alerts()[0].source, StoreAlert::Source::spotStore);
    EXPECT_EQ(band.alerts()[0].message, savedSentence);
    // The failed save leaves the edit pending in the context. That is why the later persist can
    // write it although the notes are not set again.
    EXPECT_TRUE(container->mainContext().hasChanges());

    failSaves = false;
    EXPECT_TRUE(store->persist("rename"));
    EXPECT_FALSE(store->saveError());
    EXPECT_TRUE(band.alerts().empty());
    // Reading through a reopened store shows that the notes came from the library file and not
    // from the model still held in memory.
    reopen();
    EXPECT_EQ(store->spotModel(spot->id())->notes(), "edited");
}

TEST_F(SpotStoreCoreTest, ASaveThatTheSystemRefusesSaysWhyOnceAndLeavesTheSavedSpot)
{
    auto spot = storedSpot("Flop");
    // The notes are far larger than a database page, so this save has to append many frames to the
    // write-ahead log.
    spot->setNotes(std::string(300'000, 'n'));
    // The limit is set to the log's exact current size: what is already there stays valid, and the
    // first byte appended beyond it is refused by the system.
    const auto logSize = std::filesystem::file_size(libraryFile().string() + "-wal");
    ASSERT_GT(logSize, 0u);
    {
        // The save's frames go after the log's end, past the limit.
        const storetest::FileSizeLimit limit(logSize);
        // Without a limit in force the save would succeed and the expectations after it would mean
        // nothing, so the test stops here.
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(store->persist("notes"));
    }
    const std::string sentence =
        "Corvane could not save the spots, so your latest changes are not on disk yet. Free some disk space and "
        "keep Corvane open: it saves again at your next change. The system says: File too large.";
    EXPECT_EQ(store->saveError(), sentence);
    ASSERT_EQ(band.alerts().size(), 1u);
    EXPECT_EQ(band.alerts()[0].message, sentence);
    // The log line carries SQLite's general message with the system's reason in brackets, while
    // the sentence shown to the user has the system's reason alone.
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (notes): disk I/O error (File too large)"), log.end());

    reopen();
    const auto stored = store->spotModel(spot->id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "Flop");
    // None of the 300,000 characters may survive: the refused save leaves the spot as it was
    // stored before.
    EXPECT_EQ(stored->notes(), "");
}

// Three problems share one line in the order write, read, import. The test raises them from the
// lowest rank up, then cures them from the top down, so each cure uncovers the next problem.
TEST_F(SpotStoreCoreTest, TheWriteProblemHidesTheReadProblemWhichHidesTheImportProblem)
{
    failFetches = true;
    failImports = true;
    store->refresh();
    EXPECT_FALSE(store->importRecords());
    EXPECT_TRUE(store->recentsUnreadable());
    EXPECT_TRUE(store->lastFetchFailed());
    EXPECT_EQ(store->saveError(), readSentence());
    // A failed import read is not published within the call that met it; it appears after the
    // store's next turn.
    EXPECT_FALSE(store->importReadError());
    nextTurn();
    const std::string importSentence = StoreMessages::importsNotRead(SpotStoreTest::described("input/output error"));
    EXPECT_EQ(store->importReadError(), importSentence);
    EXPECT_EQ(store->saveError(), readSentence());

    failSaves = true;
    EXPECT_FALSE(store->persist("save"));
    EXPECT_EQ(store->saveError(), savedSentence);
    // The band holds a single line for all three problems, so the write sentence replaces the read
    // sentence instead of standing next to it.
    EXPECT_EQ(bandMessages(), std::vector<std::string>{savedSentence});

    failSaves = false;
    EXPECT_TRUE(store->persist("save"));
    // The successful save removes the write problem alone; the fetches still fail, so the read
    // sentence comes back.
    EXPECT_EQ(store->saveError(), readSentence());
    failFetches = false;
    store->refresh();
    EXPECT_FALSE(store->recentsUnreadable());
    EXPECT_EQ(store->saveError(), importSentence);
    failImports = false;
    EXPECT_TRUE(store->importRecords());
    // Clearing is deferred just as reporting is: the import read has already succeeded, yet its
    // sentence stays until the next turn.
    EXPECT_EQ(store->saveError(), importSentence);
    nextTurn();
    EXPECT_FALSE(store->saveError());
    EXPECT_TRUE(band.alerts().empty());
}

TEST_F(SpotStoreCoreTest, TheSameFailureTwicePublishesOnceAndARefreshKeepsWhatItHeld)
{
    storedSpot("Kept");
    store->refresh();
    ASSERT_EQ(store->recents().size(), 1u);
    int published = 0;
    // Connected after the first good refresh, so the count covers the failures alone.
    QObject::connect(store.get(), &SpotStore::saveErrorChanged, [&] { ++published; });
    failFetches = true;
    store->refresh();
    // A second read fails for the same reason as the refresh before it, which must not raise the
    // signal again; the count stays at 1.
    EXPECT_FALSE(store->spotModel(store->recents()[0]->id()));
    EXPECT_EQ(published, 1);
    // A failed refresh keeps the previous list, so the one spot listed earlier is still there.
    EXPECT_EQ(store->recents().size(), 1u);
    // A new reason changes the sentence, and that counts as a new publication: 1 becomes 2.
    fetchFailure = "no such file";
    store->refresh();
    EXPECT_EQ(published, 2);
}

TEST_F(SpotStoreCoreTest, RecentsListEveryStoredSpotNewestFirst)
{
    auto older = storedSpot("Older");
    auto newer = storedSpot("Newer");
    // The two spots are made moments apart, so an explicit gap of one hour makes the expected
    // order certain.
    older->setUpdatedAt(newer->updatedAt() - std::chrono::hours(1));
    store->persist("save");
    store->refresh();
    ASSERT_EQ(store->recents().size(), 2u);
    EXPECT_EQ(store->recents()[0]->name(), "Newer");
    // This compares pointers: the lookup hands back the very object the test holds, not an equal
    // copy.
    EXPECT_EQ(store->spotModel(older->id()), older);
    EXPECT_FALSE(store->spotModel(Uuid::random()));
}

TEST_F(SpotStoreCoreTest, SpotsAddedInChunksAreListedAsAFullRefreshListsThem)
{
    const StoreDate base = std::chrono::system_clock::now();
    const auto at = [&base](int hours) { return base + std::chrono::hours(hours); };
    storedSpotAt("Listed at 2", at(2));
    storedSpotAt("Listed at 8", at(8));
    storedSpotAt("Listed at 4", at(4));
    store->refresh();
    // Taken after the refresh and before the additions, so refreshAdding can be told which row set
    // the current list stands for.
    const std::uint64_t before = store->spotRowSetVersion();
    // Chunks out of order, with ties among themselves and with the listed spots.
    const std::vector<std::vector<int>> chunks{{5, 3}, {4, 9, 4}, {1}, {9}};
    SpotStore::AddedSpots added;
    std::size_t count = 0;
    for (const auto& chunk : chunks) {
        SpotStore::Spots saved;
        for (const int hours : chunk)
            saved.push_back(storedSpotAt("Added at " + std::to_string(hours), at(hours)));
        count += saved.size();
        added.add(std::move(saved));
    }
    ASSERT_EQ(added.size(), count);
    const int refreshes = store->refreshCount();
    store->refreshAdding(std::move(added), {}, before);
    // Merging the added spots counts as one refresh, however many chunks were collected.
    EXPECT_EQ(store->refreshCount(), refreshes + 1);
    const SpotStore::Spots listed = store->recents();
    ASSERT_EQ(listed.size(), count + 3);
    store->refresh();
    // The full refresh is the reference: the lists are compared element by element, so spots with
    // equal times must also stand in the same order.
    EXPECT_EQ(listed, store->recents());
}

TEST_F(SpotStoreCoreTest, APlayedHandFetchThatFailsIsReportedNotTakenAsEmpty)
{
    failFetches = true;
    EXPECT_TRUE(store->fetchEvery<SpotModel>().failure);
    failImports = true;
    EXPECT_TRUE(store->fetchEvery<SpotImportMeta>().failure);
    // Summaries are touched by neither flag, so this fetch shows that a failure belongs to the
    // type being fetched.
    EXPECT_FALSE(store->fetchEvery<TournamentSummary>().failure);
    store->failures().storeFailed("Summary not recorded.");
    // The failed fetches above hand their failure to the caller and add no line here; the one line
    // is the failure passed in explicitly.
    EXPECT_EQ(bandMessages(), std::vector<std::string>{"Summary not recorded."});
}

TEST_F(SpotStoreCoreTest, ABatchSavesOnceUnderTheFirstReason)
{
    storedSpot("Flop")->setNotes("changed");
    {
        auto batch = store->openWriteBatch();
        // Within a batch the answer true means that the save was taken on, not that anything is on
        // disk.
        EXPECT_TRUE(store->persist("assign to folder"));
        EXPECT_TRUE(store->persist("set tags"));
        store->refresh();
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(store->refreshCount(), 0);
        // Switched on at the last moment, so the batch's closing save is the one that fails and
        // its reason can be read from the log.
        failSaves = true;
    }
    // The counter includes failed attempts, so 1 means that a single save was tried for both
    // persist calls.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(store->persistCount(), 1);
    // The refresh asked for inside the batch still runs when the batch's save has failed.
    EXPECT_EQ(store->refreshCount(), 1);
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (assign to folder): disk full"), log.end());
}

TEST_F(SpotStoreCoreTest, OnlyTheOutermostBatchSettlesAndABatchWithoutSavesOnlyRefreshes)
{
    {
        auto outer = store->openWriteBatch();
        {
            auto inner = store->openWriteBatch();
            store->persist("delete");
            store->refresh();
        }
        // Closing the inner batch only lowers the depth from 2 to 1; its save and refresh pass to
        // the outer one.
        EXPECT_EQ(store->writeBatchDepth(), 1);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(store->refreshCount(), 0);
    }
    EXPECT_EQ(store->writeBatchDepth(), 0);
    // No spot is edited here, so it is the noted persist call that makes the batch save.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(store->refreshCount(), 1);

    {
        auto batch = store->openWriteBatch();
        store->refresh();
    }
    // A batch that was asked for a refresh alone performs no save: the count stays at 1 while the
    // refreshes go from 1 to 2.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(store->refreshCount(), 2);
}

TEST_F(SpotStoreCoreTest, ABatchRecordsItsEventsAndWritesItsSpotsOnlyWhenItsSaveReachesTheDisk)
{
    // The failing pass comes first, then the same steps with a working disk; events are cleared in
    // between so that each pass is judged by its own.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        events.clear();
        auto session = openSession();
        session->setHasUnwrittenEdit(true);
        {
            auto batch = store->openWriteBatch();
            storedSpot("Turn");
            EXPECT_TRUE(store->defersSaves());
            // In the second pass failSaves is still true from the first one, and the answer is
            // true all the same, because nothing is written before the batch ends.
            EXPECT_TRUE(store->persist("save"));
            // The session's flag may be cleared only once its edit is on disk, so the batch keeps
            // the session on its list until the save has succeeded.
            store->oweSession(*session);
            store->recordAnalytics(AnalyticsEvent::spotCreated());
            store->recordAnalytics(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::folder));
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(session->hasUnwrittenEdit());
            failSaves = fails;
        }
        EXPECT_EQ(session->hasUnwrittenEdit(), fails);
        if (fails)
            EXPECT_TRUE(events.empty());
        else
            EXPECT_EQ(events,
                      (std::vector<AnalyticsEvent>{AnalyticsEvent::spotCreated(),
                                                   AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::folder)}));
    }
}

TEST_F(SpotStoreCoreTest, AHeldBatchDropsItsOwnReasonsAndRestoresWhatWasOwed)
{
    auto spot = storedSpot("River");
    {
        auto batch = store->openWriteBatch();
        store->persist("delete");
        // What is asked for while the batch is held is forgotten afterwards, whereas the "delete"
        // noted before it is put back.
        store->withHeldBatch([&] {
            spot->setNotes("held");
            EXPECT_TRUE(store->persist("save"));
            store->refresh();
        });
        EXPECT_EQ(store->writeBatchDepth(), 1);
        failSaves = true;
    }
    EXPECT_EQ(saves, 1);
    // The one refresh was requested inside the held part, so it was dropped and the batch ends
    // without any.
    EXPECT_EQ(store->refreshCount(), 0);
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (delete): disk full"), log.end());

    failSaves = false;
    // Holding works without an open batch as well: the persist inside it starts no save, so the
    // counter stays at 1.
    store->withHeldBatch([&] { store->persist("save"); });
    EXPECT_EQ(saves, 1);
    // The held edit never left the context, so the next ordinary save carries it to disk under an
    // unrelated reason.
    EXPECT_TRUE(store->persist("rename"));
    reopen();
    EXPECT_EQ(store->spotModel(spot->id())->notes(), "held");
}

TEST_F(SpotStoreCoreTest, ANamedDraftCountsAsCreatedOnlyOnceASaveReachesTheDisk)
{
    const auto draft = storedSpot("Draft")->id();
    store->addPendingTabPromotion(draft);
    failSaves = true;
    EXPECT_FALSE(store->persist("save"));
    // The promotion stays pending after the failed save, so it can still be counted by a later
    // one.
    EXPECT_EQ(spotCreatedEvents(), 0);
    {
        auto batch = store->openWriteBatch();
        failSaves = false;
        store->persist("save");
        EXPECT_EQ(spotCreatedEvents(), 0);
    }
    EXPECT_EQ(spotCreatedEvents(), 1);
    EXPECT_TRUE(store->pendingTabPromotions().empty());
    EXPECT_TRUE(store->persist("star spot"));
    // The successful save emptied the pending set, so a further save does not announce the same
    // spot again.
    EXPECT_EQ(spotCreatedEvents(), 1);

    const auto deleted = storedSpot("Gone")->id();
    store->addPendingTabPromotion(deleted);
    // A draft withdrawn before its save must not be announced by the save that records its
    // deletion.
    store->removePendingTabPromotion(deleted);
    store->persist("delete");
    EXPECT_EQ(spotCreatedEvents(), 1);
}

// The quit's writer: what the tabs would write, then the store's own debts.
class QuitWriter final : public UnsavedEdits::Source {
public:
    explicit QuitWriter(SpotStore& store) : mStore(store) {}
    // The interface returns nothing, so the result of settle is dropped here; the test judges it
    // by the save counter and the session's flag.
    void writeUnsavedEdits() override { mStore.settle(); }

private:
    SpotStore& mStore;
};

TEST_F(SpotStoreCoreTest, QuittingWhileAFolderDeleteIsSuspendedPutsTheSpotsOnDisk)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    for (int i = 0; i < 30; ++i)
        spots.push_back(storedSpot("Spot " + std::to_string(i)));
    // The last of the 30 spots lies outside the 25 removed below, so it must survive and carry the
    // later edits.
    const Uuid kept = spots.back()->id();
    auto session = openSession();
    // Held through a pointer to stand for a delete that is suspended between two chunks with its
    // batch still open.
    auto batch = std::make_shared<SpotStore::WriteBatch>(store->openWriteBatch());
    // The first chunk of 25 is gone from the context, then the delete waits for its next turn.
    for (int i = 0; i < 25; ++i)
        container->mainContext().remove(*spots[std::size_t(i)]);
    store->persist("delete");
    // An edit written meanwhile is taken over by the batch.
    spots.back()->setNotes("edited while deleting");
    session->setHasUnwrittenEdit(true);
    store->persist("save");
    store->oweSession(*session);
    EXPECT_EQ(saves, 0);

    UnsavedEdits edits;
    edits.add(std::make_shared<QuitWriter>(*store));
    edits.flush();
    // The flush makes the one save itself, without waiting for the batch to end.
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(session->hasUnwrittenEdit());
    // Writes after the flush no longer wait for the suspended batch.
    spots.back()->setName("Renamed at quit");
    EXPECT_TRUE(store->persist("rename"));
    EXPECT_EQ(saves, 2);

    reopen();
    store->refresh();
    // 30 spots less the 25 removed leaves 5, so the removals reached the disk together with the
    // edit.
    ASSERT_EQ(store->recents().size(), 5u);
    EXPECT_EQ(store->spotModel(kept)->notes(), "edited while deleting");
    EXPECT_EQ(store->spotModel(kept)->name(), "Renamed at quit");
    // Keeping the batch until here means that both saves above took place while it was still open.
    batch.reset();
}

TEST_F(SpotStoreCoreTest, AFailedSettleKeepsWhatIsOwed)
{
    storedSpot("Owed")->setNotes("owed");
    auto session = openSession();
    session->setHasUnwrittenEdit(true);
    {
        auto batch = store->openWriteBatch();
        store->persist("delete");
        store->oweSession(*session);
        failSaves = true;
        EXPECT_FALSE(store->settle());
        EXPECT_TRUE(session->hasUnwrittenEdit());
        // A failed settle leaves the batch in charge, so saves go on being deferred and its end
        // tries again.
        EXPECT_TRUE(store->defersSaves());
        failSaves = false;
    }
    // One attempt was the failed settle, the other the batch's end, which also releases the owed
    // session.
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(session->hasUnwrittenEdit());
}

} // namespace
