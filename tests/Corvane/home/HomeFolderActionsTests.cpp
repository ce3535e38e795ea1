/*
 * Checks the folder actions behind Home: renaming, creating, filing spots, deleting and the Move
 * to menu. Tests set folders and spots up in a real library, call an action by id, and compare its
 * result, the spots' folder ids and the reasons given for the saves. Deleting a folder with its
 * spots spreads over turns of the event loop, so those tests drive the loop themselves before they
 * look at the outcome. The large-library tests also reopen the file, because what is in memory
 * does not show what reached the disk.
 */
#include "Corvane/home/HomeFolderActions.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/SqliteDatabase.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/CorvanePersistence/support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

namespace FolderActions = HomeFolderActions;

class HomeFolderActionsTest : public SpotStoreTest {
protected:
    std::shared_ptr<FolderModel> folderNamed(const std::string& name) { return store->createFolder(name, false); }

    // Sets the draft flag and the folder directly on the record, past the actions under test, so
    // it can also file a draft, which the actions refuse. It saves and refreshes before returning,
    // so tests start counting saves after their setup.
    std::shared_ptr<SpotModel> spotIn(const std::string& name, const std::shared_ptr<FolderModel>& folder,
                                      bool isDraft = false)
    {
        auto spot = storedSpot(name);
        spot->setIsDraft(isDraft);
        if (folder)
            spot->setFolderID(folder->id());
        container->mainContext().save();
        store->refresh();
        return spot;
    }

    std::set<Uuid> folderIDsNow() { return store->folderIDs(); }
};

TEST_F(HomeFolderActionsTest, RenamingTrimsTheNameAndAnExactMatchWritesNothing)
{
    const auto cash = folderNamed("Cash");
    folderNamed("Tournaments");
    // Taken after the setup, so the four refused renames below must leave the count where it is.
    const int before = saves;
    // The four refusals are the same name, the same name once trimmed, a blank name and an unknown
    // folder.
    EXPECT_FALSE(FolderActions::rename(cash->id(), u"Cash"_s, *store));
    EXPECT_FALSE(FolderActions::rename(cash->id(), u" Cash \n"_s, *store));
    EXPECT_FALSE(FolderActions::rename(cash->id(), u"   "_s, *store));
    EXPECT_FALSE(FolderActions::rename(Uuid::random(), u"Other"_s, *store));
    EXPECT_EQ(saves, before);
    // The comparison is exact, so a change of case alone counts as a new name and is written.
    EXPECT_EQ(reasonsOf([&] { EXPECT_TRUE(FolderActions::rename(cash->id(), u"CAsh"_s, *store)); }),
              std::vector<std::string>{"rename folder"});
    EXPECT_EQ(cash->name(), "CAsh");
    // Another folder already has this name; names need not be unique, since folders are told apart
    // by id.
    EXPECT_TRUE(FolderActions::rename(cash->id(), u" Tournaments "_s, *store));
    EXPECT_EQ(cash->name(), "Tournaments");
}

TEST_F(HomeFolderActionsTest, CreatingAFolderAroundASpotWritesTwiceAndRefusesDraftsUnknownIdsAndBlankNames)
{
    const auto spot = spotIn("Loose", nullptr);
    const auto draft = spotIn("Draft", nullptr, true);
    // Each of these is refused before anything is created. Checking the spot later would leave an
    // empty folder behind, which the check on folderIDsNow() would show.
    EXPECT_EQ(FolderActions::createFolder(u" \t"_s, *store), nullptr);
    EXPECT_EQ(FolderActions::createFolder(u"New"_s, draft->id(), *store), nullptr);
    EXPECT_EQ(FolderActions::createFolder(u"New"_s, Uuid::random(), *store), nullptr);
    EXPECT_EQ(FolderActions::createFolder(u"  "_s, spot->id(), *store), nullptr);
    EXPECT_TRUE(folderIDsNow().empty());

    std::shared_ptr<FolderModel> created;
    // The folder must be stored before a spot can point at it, so there are two writes in this
    // order, each with its own reason.
    EXPECT_EQ(reasonsOf([&] { created = FolderActions::createFolder(u" River study "_s, spot->id(), *store); }),
              (std::vector<std::string>{"create folder", "assign to folder"}));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name(), "River study");
    EXPECT_EQ(spot->folderID(), created->id());
    EXPECT_EQ(FolderActions::folder(*spot, *store), created);
    EXPECT_EQ(reasonsOf([&] { EXPECT_NE(FolderActions::createFolder(u"Empty"_s, *store), nullptr); }),
              std::vector<std::string>{"create folder"});
}

TEST_F(HomeFolderActionsTest, AssigningRefusesDraftsAndRepeatsTheWriteAndRemovingNeedsAnExistingFolder)
{
    const auto cash = folderNamed("Cash");
    const auto gone = folderNamed("Gone");
    const auto filed = spotIn("Filed", cash);
    const auto draft = spotIn("Draft", nullptr, true);
    const auto loose = spotIn("Loose", nullptr);
    const auto stale = spotIn("Stale", gone);
    store->deleteFolder(*gone);
    // Puts the deleted folder's id back by hand, which leaves a spot that points at a folder the
    // store no longer has.
    stale->setFolderID(gone->id());

    EXPECT_FALSE(FolderActions::assign(draft->id(), *cash, *store));
    EXPECT_FALSE(FolderActions::assign(Uuid::random(), *cash, *store));
    EXPECT_FALSE(draft->folderID());
    // The spot is already in this folder. Filing it again still succeeds and writes, unlike
    // renaming to the same name.
    EXPECT_EQ(reasonsOf([&] { EXPECT_TRUE(FolderActions::assign(filed->id(), *cash, *store)); }),
              std::vector<std::string>{"assign to folder"});

    EXPECT_FALSE(FolderActions::removeFromFolder(loose->id(), *store));
    // An id without a folder behind it counts as not being in a folder, so nothing is removed and
    // the old id stays on the spot.
    EXPECT_FALSE(FolderActions::removeFromFolder(stale->id(), *store));
    EXPECT_EQ(stale->folderID(), gone->id());
    EXPECT_EQ(FolderActions::folder(*stale, *store), nullptr);
    EXPECT_EQ(reasonsOf([&] { EXPECT_TRUE(FolderActions::removeFromFolder(filed->id(), *store)); }),
              std::vector<std::string>{"remove from folder"});
    EXPECT_FALSE(filed->folderID());
}

TEST_F(HomeFolderActionsTest, ASelectionMovesInIdTextOrderOneWriteEachAndLeavesDraftsOut)
{
    const auto cash = folderNamed("Cash");
    std::vector<std::shared_ptr<SpotModel>> spots{spotIn("A", nullptr), spotIn("B", nullptr), spotIn("C", nullptr)};
    const auto draft = spotIn("Draft", nullptr, true);
    std::vector<Uuid> expected;
    for (const auto& spot : spots)
        expected.push_back(spot->id());
    // The ids are random, so the expected order has to be sorted by their text; the order of
    // creation would match only by chance.
    std::ranges::sort(expected, [](const Uuid& a, const Uuid& b) { return a.uuidString() < b.uuidString(); });
    // Five ids go in: three saved spots, a draft and an id that no spot has. The last two are
    // skipped without stopping the others, so three writes remain.
    const std::set<Uuid> selection{spots[0]->id(), spots[1]->id(), spots[2]->id(), draft->id(), Uuid::random()};

    std::vector<Uuid> moved;
    EXPECT_EQ(reasonsOf([&] { moved = FolderActions::assignSelection(selection, *cash, *store); }),
              std::vector<std::string>(3, "assign to folder"));
    EXPECT_EQ(moved, expected);
    EXPECT_FALSE(draft->folderID());

    // A selection with nothing to move still gives a new folder, which stays empty.
    const auto created = FolderActions::newFolder(u"Drafts only"_s, {draft->id()}, *store);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(store->spots(*created).empty());
    // The blank name is refused although this selection has spots that could move.
    EXPECT_EQ(FolderActions::newFolder(u" "_s, selection, *store), nullptr);
}

TEST_F(HomeFolderActionsTest, OnlyAFolderWithSpotsAsksAndPlainDeletionLeavesTheSpotsLoose)
{
    const auto one = folderNamed("One");
    const auto two = folderNamed("Two");
    const auto empty = folderNamed("Empty");
    const auto single = spotIn("Single", one);
    spotIn("First", two);
    spotIn("Second", two);

    const auto asked = FolderActions::deleteConfirmation(one->id(), *store);
    EXPECT_EQ(asked, (FolderActions::DeleteConfirmation{one->id(), u"One"_s, 1}));
    // With one spot the sentence uses the singular in both places; the folder with two below takes
    // the plural.
    EXPECT_EQ(FolderActions::deleteMessage(*asked),
              u"This folder contains 1 spot \u2014 the spot will be deleted as well."_s);
    EXPECT_EQ(FolderActions::deleteMessage(*FolderActions::deleteConfirmation(two->id(), *store)),
              u"This folder contains 2 spots \u2014 the spots will be deleted as well."_s);
    // No value means that there is nothing to ask, either because the folder is empty or because
    // it does not exist.
    EXPECT_EQ(FolderActions::deleteConfirmation(empty->id(), *store), std::nullopt);
    EXPECT_EQ(FolderActions::deleteConfirmation(Uuid::random(), *store), std::nullopt);

    EXPECT_FALSE(FolderActions::deleteFolder(Uuid::random(), *store));
    // Deleting the folder and letting its spot go loose is a single write, so no save can hold one
    // without the other.
    EXPECT_EQ(reasonsOf([&] { EXPECT_TRUE(FolderActions::deleteFolder(one->id(), *store)); }),
              std::vector<std::string>{"delete folder"});
    EXPECT_FALSE(folderIDsNow().contains(one->id()));
    store->refresh();
    EXPECT_EQ(store->recents().size(), 3u);
    EXPECT_FALSE(single->folderID());
}

TEST_F(HomeFolderActionsTest, DeletingWithSpotsGoesInBatchesOf25YieldingAfterEachAndWritesOnce)
{
    const auto folder = folderNamed("Big");
    const auto other = folderNamed("Other");
    for (int index = 0; index < 60; ++index) {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName("Spot " + std::to_string(index));
        spot->setFolderID(folder->id());
        container->mainContext().insert(spot);
    }
    container->mainContext().save();
    store->refresh();
    const SpotStore::Spots inFolder = store->spots(*folder);
    ASSERT_EQ(inFolder.size(), 60u);
    // Position 40 lies in the second batch, positions 25 to 49, so the spot can still leave the
    // folder after the first batch has run.
    const std::shared_ptr<SpotModel> movedOut = inFolder[40];

    std::vector<Uuid> handed;
    int finished = 0;
    const int before = saves;
    ASSERT_TRUE(FolderActions::deleteWithSpots(
        folder->id(), *store,
        [&](SpotModel& spot) {
            handed.push_back(spot.id());
            store->deleteSpot(spot);
        },
        [&](bool deleted) { finished += deleted ? 1 : 0; }));
    // The first batch runs inside the call itself, before the event loop gets a turn.
    EXPECT_EQ(handed.size(), 25u);
    // While this deletion is under way the same folder can be deleted neither with its spots nor
    // plainly.
    EXPECT_FALSE(FolderActions::deleteWithSpots(folder->id(), *store, [](SpotModel&) {}, {}));
    EXPECT_FALSE(FolderActions::deleteFolder(folder->id(), *store));
    // The spot leaves the folder after the deletion has begun. It must be spared, so a spot's
    // folder has to be looked at again when its batch comes up.
    movedOut->setFolderID(other->id());

    std::vector<std::size_t> afterEachTurn;
    for (int turn = 0; turn < 3; ++turn) {
        // Delivers the queued calls that are waiting now; what a batch queues for later is left
        // for the next turn, so each turn runs one step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        afterEachTurn.push_back(handed.size());
    }
    // The first turn covers 25 positions but skips the one moved out, so 25 + 24 = 49. The second
    // takes the last 10, giving 59, and the third finds no more spots.
    EXPECT_EQ(afterEachTurn, (std::vector<std::size_t>{49, 59, 59}));
    EXPECT_EQ(finished, 1);
    // All 59 deletions and that of the folder share one save, although they ran in different
    // turns.
    EXPECT_EQ(saves, before + 1);
    EXPECT_EQ(std::ranges::find(handed, movedOut->id()), handed.end());
    for (std::size_t index = 0; index < 25; ++index)
        EXPECT_EQ(handed[index], inFolder[index]->id());
    EXPECT_FALSE(folderIDsNow().contains(folder->id()));
    store->refresh();
    ASSERT_EQ(store->recents().size(), 1u);
    EXPECT_EQ(store->recents().front()->id(), movedOut->id());
}

TEST_F(HomeFolderActionsTest, DeletingAnEmptyFolderWithItsSpotsFinishesAtOnce)
{
    const auto folder = folderNamed("Empty");
    int finished = 0;
    // An unknown folder is refused and the finishing function is not called, so the count of 1
    // below comes from the empty folder alone.
    EXPECT_FALSE(FolderActions::deleteWithSpots(
        Uuid::random(), *store, [](SpotModel&) {}, [&](bool) { ++finished; }));
    // With no spots there is no batch to wait for, so the finishing function runs before the call
    // returns and no event loop is needed.
    EXPECT_TRUE(FolderActions::deleteWithSpots(
        folder->id(), *store, [](SpotModel&) {}, [&](bool) { ++finished; }));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(folderIDsNow().empty());
    // The finishing function may be left empty.
    EXPECT_TRUE(FolderActions::deleteWithSpots(folderNamed("Again")->id(), *store, [](SpotModel&) {}, {}));
}

// A folder of 2,000 spots, each with two seats, as a library that has been used for a while
// holds them.
class HomeFolderBigDeletionTest : public HomeFolderActionsTest {
protected:
    static constexpr int spotCount = 2000;

    std::shared_ptr<FolderModel> generatedFolderOfSpots()
    {
        auto folder = folderNamed("Imported");
        ModelContext& context = container->mainContext();
        for (int index = 0; index < spotCount; ++index) {
            auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
            spot->setName("Hand " + std::to_string(index));
            spot->setFolderID(folder->id());
            context.insert(spot);
            std::vector<std::shared_ptr<SpotMemberModel>> seats;
            for (std::int64_t slot = 0; slot < 2; ++slot) {
                // A fifth of the combinations, as a typical preflop range holds.
                WeightedRange range;
                // Takes every fifth combination, starting at a place that shifts with the spot and
                // the seat, so the ranges differ. The weights run from 0.01 to 1.00 and are never
                // 0: for spot 0 and slot 0, combination 0 gets 0.01 and combination 5 gets (35 +
                // 1) / 100 = 0.36.
                for (int combo = (index + int(slot)) % 5; combo < COMBO_NB; combo += 5)
                    range.setAt(combo, ((combo * 7 + index) % 100 + 1) / 100.0);
                seats.push_back(std::make_shared<SpotMemberModel>(Uuid::random(), slot, SeatFields::comboWeights(range),
                                                                  std::map<std::string, std::string>{}));
                context.insert(seats.back());
            }
            spot->setMembers(std::move(seats));
            // Saves after every 500 spots so that no single save has to hold the whole library.
            // The save after the loop would catch a rest if the count were not a multiple of 500.
            if (index % 500 == 499)
                context.save();
        }
        context.save();
        store->refresh();
        return folder;
    }

    // Deletes the folder with its spots as Home does and runs the event loop until it is done,
    // with a timer on this thread that ticks every millisecond: the most processor time the
    // thread spent between two ticks, the last turn included, is the longest it was held. The
    // thread's own time is counted, so a busy machine's waits do not. meanwhile runs at every
    // tick before the end.
    qint64 longestStretchMsDeleting(const FolderModel& folder, const std::function<void()>& meanwhile = {})
    {
        QEventLoop loop;
        const auto threadMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        // Read before the deletion starts, so the first batch, which runs inside the call below,
        // counts towards the first stretch.
        qint64 lastTick = threadMs();
        qint64 longest = 0;
        const auto tick = [&] {
            const qint64 now = threadMs();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
        };
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // Measured before meanwhile runs, so the time that meanwhile takes falls into the next
            // stretch and is counted there.
            tick();
            if (meanwhile)
                meanwhile();
        });
        probe.start();
        // Ends the wait after two minutes if the deletion does not finish; the check on finished
        // then fails the test instead of letting it hang.
        QTimer::singleShot(std::chrono::minutes(2), &loop, &QEventLoop::quit);
        bool finished = false;
        EXPECT_TRUE(FolderActions::deleteWithSpots(
            folder.id(), *store, [&](SpotModel& spot) { store->deleteSpot(spot); },
            [&](bool) {
                // The timer does not tick again before the loop ends, so the last stretch is
                // closed here.
                tick();
                finished = true;
                loop.quit();
            }));
        // A quit asked for before exec() is forgotten when the loop starts, so a deletion that is
        // already done must not enter it; the loop would run until the time limit.
        if (!finished)
            loop.exec();
        EXPECT_TRUE(finished);
        return longest;
    }

    // Once the store's own checkpoint has caught up, the next save starts the log again from its
    // beginning, and the log's file goes on past the log's end by however much it held before:
    // how much depends on when that checkpoint ran. The log is emptied here, waiting out a
    // checkpoint still running, and one spot is saved into it.
    void logEndingWhereItsFileEnds()
    {
        // A connection of its own to the same file, so the log can be emptied without going
        // through the store.
        const SqliteDatabase other = SqliteDatabase::openFile(libraryFile(), SqliteDatabase::Access::readWrite);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Truncating succeeds only when no other connection is in the way. A busy result
                // is tried again for up to two minutes, and success leaves the log file at 0
                // bytes.
                return sqlite3_wal_checkpoint_v2(other.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                                 nullptr) == SQLITE_OK;
            },
            120000));
        ASSERT_EQ(std::filesystem::file_size(libraryFile().string() + "-wal"), 0u);
        // With the log empty beforehand, this save makes the file exactly as long as its contents,
        // so the next write has to make it grow.
        storedSpot("Saved after the checkpoint");
    }

    std::size_t storedSpotsIn(const Uuid& folderID)
    {
        // Counts by the id on each spot and does not ask for the folder, so spots left behind by a
        // deleted folder would still be found.
        store->refresh();
        return std::ranges::count_if(store->recents(), [&](const auto& spot) { return spot->folderID() == folderID; });
    }
};

TEST_F(HomeFolderBigDeletionTest, DeletingTwoThousandSpotsNeverHoldsTheThreadLongAndLeavesNoneOfThem)
{
    const auto folder = generatedFolderOfSpots();
    const auto keep = storedSpot("Elsewhere");
    // Makes sure the spots are there first; a deletion with nothing to do would pass the time
    // check easily.
    ASSERT_EQ(storedSpotsIn(folder->id()), std::size_t(spotCount));

    // Saved in one turn, this took over a second on the machine it was written on.
    EXPECT_LT(longestStretchMsDeleting(*folder), 100);
    EXPECT_FALSE(store->saveError());
    EXPECT_EQ(store->recents().size(), 1u);
    // Up to here the checks read the open store; from here on they read what the file holds.
    reopen();
    store->refresh();
    ASSERT_EQ(store->recents().size(), 1u);
    EXPECT_EQ(store->recents().front()->id(), keep->id());
    EXPECT_TRUE(store->folders().empty());
    // Fetches the seats of the whole library, so a seat that outlived its spot would show up here.
    EXPECT_TRUE(container->mainContext().fetch<SpotMemberModel>().empty());
}

TEST_F(HomeFolderBigDeletionTest, WritesAskedForWhileTheDeletionSavesReachTheDiskWithItOrAfterIt)
{
    const auto folder = generatedFolderOfSpots();
    const auto starred = storedSpot("Starred while its rows go");
    const auto renamed = storedSpot("Renamed while it commits");
    bool starredMeanwhile = false;
    bool renamedWhileCommitting = false;
    longestStretchMsDeleting(*folder, [&] {
        // This runs at each tick, so the flags make each write happen once. The star is set while
        // rows are being deleted and the rename is saved while the commit runs, the two moments at
        // which a write could get lost.
        if (!starredMeanwhile && store->mainContext().isDeletingRows()) {
            store->star(*starred, std::chrono::system_clock::now());
            starredMeanwhile = true;
        }
        if (!renamedWhileCommitting && store->mainContext().isCommitting()) {
            renamed->setName("Renamed");
            store->persist("rename");
            renamedWhileCommitting = true;
        }
    });
    // Without this check the test could pass although no write had fallen into the deletion.
    EXPECT_TRUE(starredMeanwhile);
    EXPECT_FALSE(store->saveError());
    // The deletion holds its writes together in a batch; a depth above 0 would mean that the batch
    // was left open.
    EXPECT_EQ(store->writeBatchDepth(), 0);

    reopen();
    store->refresh();
    EXPECT_TRUE(store->folders().empty());
    ASSERT_EQ(store->recents().size(), 2u);
    // Reads the search result without checking it, so it may be asked only for the two spots known
    // to be left.
    const auto named = [&](const Uuid& id) {
        return *std::ranges::find_if(store->recents(), [&](const auto& spot) { return spot->id() == id; });
    };
    EXPECT_TRUE(named(starred->id())->starredAt());
    // Only a commit that outgrew SQLite's page cache runs off the thread, which depends on how
    // the system's SQLite deletes; the store's own tests cover such a commit.
    EXPECT_EQ(named(renamed->id())->name(), renamedWhileCommitting ? "Renamed" : "Renamed while it commits");
}

TEST_F(HomeFolderBigDeletionTest, QuittingWhileTheDeletionSavesPutsAllOfItOnDisk)
{
    const auto folder = generatedFolderOfSpots();
    const auto keep = storedSpot("Elsewhere");
    bool finished = false;
    ASSERT_TRUE(FolderActions::deleteWithSpots(
        folder->id(), *store, [&](SpotModel& spot) { store->deleteSpot(spot); }, [&](bool) { finished = true; }));
    ModelContext& context = container->mainContext();
    // Waits until the save is under way. A save that ends between two looks would be missed, so a
    // finished deletion also ends the wait.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return context.isDeletingRows() || context.isCommitting() || finished; }, 120000));
    // Adds a change that the running save may not include, so settling has to write this one too.
    keep->setName("Renamed at quit");
    store->persist("rename");

    // Must bring the deletion and the rename to the end here, since the file is closed and read
    // again right after.
    EXPECT_TRUE(store->settle());
    EXPECT_FALSE(store->saveError());
    reopen();
    store->refresh();
    EXPECT_TRUE(store->folders().empty());
    ASSERT_EQ(store->recents().size(), 1u);
    EXPECT_EQ(store->recents().front()->name(), "Renamed at quit");
    EXPECT_TRUE(container->mainContext().fetch<SpotMemberModel>().empty());
}

TEST_F(HomeFolderBigDeletionTest, AFailedSaveLeavesEverySpotAndTheFolderAndShowsWhy)
{
    const auto folder = generatedFolderOfSpots();
    logEndingWhereItsFileEnds();
    // The limit equals the log's present size, so the store can still work with the file but
    // cannot make it longer.
    const auto logSize = std::filesystem::file_size(libraryFile().string() + "-wal");
    {
        // The deletion's pages go after the log's end, past the limit.
        const storetest::FileSizeLimit limit(logSize);
        ASSERT_TRUE(limit.isSet());
        // The stretch itself is not looked at here. The helper still expects the finishing
        // function to run, so a failed save must report its end as well.
        longestStretchMsDeleting(*folder);
    }
    const std::string sentence =
        "Corvane could not save the spots, so your latest changes are not on disk yet. Free some disk space and "
        "keep Corvane open: it saves again at your next change. The system says: File too large.";
    EXPECT_EQ(store->saveError(), sentence);
    // The deletion works in many steps, but its failure is shown in a single alert.
    ASSERT_EQ(band.alerts().size(), 1u);
    EXPECT_EQ(band.alerts()[0].message, sentence);
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (delete): disk I/O error (File too large)"), log.end());

    // The limit ended with the block above, so the library can be opened and written again.
    reopen();
    ASSERT_EQ(store->folders().size(), 1u);
    EXPECT_EQ(store->folders().front()->id(), folder->id());
    // A failed deletion must leave all of its work undone: the folder, its 2,000 spots and their
    // 4,000 seats are all back.
    EXPECT_EQ(storedSpotsIn(folder->id()), std::size_t(spotCount));
    EXPECT_EQ(container->mainContext().fetch<SpotMemberModel>().size(), std::size_t(2 * spotCount));
}

TEST_F(HomeFolderActionsTest, TheMoveToMenuMarksTheCurrentFolder)
{
    const auto cash = folderNamed("Cash");
    const auto mtt = folderNamed("MTT");
    const FolderActions::Folders folders{cash, mtt};
    const auto loose = spotIn("Loose", nullptr);
    const auto filed = spotIn("Filed", mtt);
    const auto draft = spotIn("Draft", cash, true);

    // The draft does sit in a folder and still gets no menu; the flag passed as false does the
    // same to a saved spot.
    EXPECT_EQ(FolderActions::menuModel(*draft, true, folders), FolderActions::MenuModel::empty);
    EXPECT_EQ(FolderActions::menuModel(*loose, false, folders), FolderActions::MenuModel::empty);
    EXPECT_EQ(FolderActions::MenuModel::empty, FolderActions::MenuModel{});
    // Each folder comes with its id, its name and whether the spot is in it. The flag after the
    // list is false because the spot is in no folder.
    EXPECT_EQ(FolderActions::menuModel(*loose, true, folders),
              (FolderActions::MenuModel{{{cash->id(), u"Cash"_s, false}, {mtt->id(), u"MTT"_s, false}}, false, true}));
    EXPECT_EQ(FolderActions::menuModel(*filed, true, folders),
              (FolderActions::MenuModel{{{cash->id(), u"Cash"_s, false}, {mtt->id(), u"MTT"_s, true}}, true, true}));
    // The spot's folder is missing from the list given, so nothing is marked and the spot counts
    // as being in no folder. The menu goes by that list and not by the id alone.
    EXPECT_EQ(FolderActions::menuModel(*filed, true, {cash}),
              (FolderActions::MenuModel{{{cash->id(), u"Cash"_s, false}}, false, true}));
}

} // namespace
