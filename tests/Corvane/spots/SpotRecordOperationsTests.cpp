/*
 * Exercises the store operations that act on a whole spot record: checking names, committing the
 * save sheet, promoting drafts, duplicating, deleting and inserting the sample. Each test arranges
 * records through the fixture, calls the store, and in many cases runs reopen() and fetches again,
 * so that the assertions look at what reached the library and not at objects still in memory. The
 * base fixture's failSaves and failFetches switches stay in force until the test sets them back,
 * which is how failure and recovery are tried in one test. spotCreatedEvents() tells whether an
 * operation counted as creating a spot.
 */
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

class SpotRecordOperationsTest : public SpotStoreTest {
protected:
    // The session has no record yet: spotID() is empty until a commit, a promotion or a sample
    // insert succeeds in giving it one. The failed-commit test relies on the name set here, since
    // that is the name it expects back.
    std::unique_ptr<SpotSession> newDraft()
    {
        auto session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->layOutNewDraft(SpotStartsWith::villain);
        session->setName(u"Untitled"_s);
        return session;
    }

    // A stored spot with two seats of two groups each, filed, starred and tagged.
    std::shared_ptr<SpotModel> filedSpot(const std::string& name)
    {
        auto spot = storedSpot(name, {"Bluff", "3bet"});
        spot->setFolderID(store->createFolder("Turns", false)->id());
        spot->setStarredAt(spot->createdAt());
        std::vector<std::shared_ptr<SpotMemberModel>> seats;
        for (const std::int64_t slot : {0, 1}) {
            auto seat = std::make_shared<SpotMemberModel>(Uuid::random(), slot, ComboWeightMap{{"AsKd", 0.5}},
                                                          std::map<std::string, std::string>{{"topPair", "keep"}});
            std::vector<std::shared_ptr<RangeGroupModel>> groups;
            // Built in the order 1, 0, so the vector disagrees with the order field and a reader
            // has to sort. The frequency 1.7 is above 1 and the cell 169 lies just past the last
            // cell, 168; both are stored on purpose to show which operations repair values and
            // which copy them.
            for (const std::int64_t order : {1, 0})
                groups.push_back(std::make_shared<RangeGroupModel>(
                    Uuid::random(), "G" + std::to_string(order), order, 1.7, "highCard", std::vector<std::int64_t>{4},
                    std::vector<std::int64_t>{}, std::vector<std::int64_t>{169}, 3, true, false, true, 1));
            seat->setGroups(std::move(groups));
            seats.push_back(std::move(seat));
        }
        spot->setMembers(std::move(seats));
        container->mainContext().save();
        store->refresh();
        return spot;
    }

    // Counts rows of a type whoever owns them, so a seat or group left behind by a deleted parent
    // would show.
    template<typename T>
    std::size_t storedCount()
    {
        return container->mainContext().fetch<T>().size();
    }

    // Every id of the spot, its seats and their groups.
    static std::set<Uuid> idsOf(const SpotModel& spot)
    {
        // members() and groups() are dereferenced unchecked, so the spot and its seats need both
        // lists set.
        std::set<Uuid> ids{spot.id()};
        for (const auto& seat : *spot.members()) {
            ids.insert(seat->id());
            for (const auto& group : *seat->groups())
                ids.insert(group->id());
        }
        return ids;
    }

    InlineExecutor executor;
};

TEST_F(SpotRecordOperationsTest, NameChecksTrimBlanksAndIgnoreCase)
{
    const auto river = storedSpot("River");
    const auto draft = storedSpot("Untitled 3");
    draft->setIsDraft(true);
    storedSpot("Été");
    store->refresh();
    // Spaces and tabs are trimmed before comparing, but a line feed is not, so "River\n" is a
    // different name from "River". Case folding reaches beyond ASCII, as ÉTÉ meets Été. Excluding
    // an id only lifts the clash with that one spot: river may keep its own name, while the draft
    // may not take it. Names of drafts count as taken too.
    const struct {
        QString name;
        std::optional<Uuid> excluding;
        std::optional<QString> problem;
    } cases[] = {
        {u"   "_s, std::nullopt, u"Enter a name."_s},
        {u"\t \t"_s, std::nullopt, u"Enter a name."_s},
        {u" river "_s, std::nullopt, u"That name is taken."_s},
        {u" river "_s, river->id(), std::nullopt},
        {u"\tRIVER"_s, draft->id(), u"That name is taken."_s},
        {u"untitled 3"_s, std::nullopt, u"That name is taken."_s},
        {u"ÉTÉ"_s, std::nullopt, u"That name is taken."_s},
        {u"River\n"_s, std::nullopt, std::nullopt},
        {u"Rivers"_s, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(store->nameProblem(c.name, c.excluding), c.problem);
    }
    // isNameTaken compares the name as given, without trimming, unlike nameProblem.
    EXPECT_FALSE(store->isNameTaken(u" River"_s));
}

TEST_F(SpotRecordOperationsTest, CommittingTheSaveSheetNamesTheSpotFilesItAndCountsTheNewSpot)
{
    const auto folder = store->createFolder("Rivers", false);
    auto session = newDraft();
    // The callback edits the record as part of the commit, so naming and filing succeed or fail
    // together. The tags " Bluff " and "bluff" are trimmed and matched without regard to case, and
    // the first spelling is kept, leaving just "Bluff".
    ASSERT_TRUE(store->commitSaveSheet(*session, u"Hero folds"_s, [&](SpotModel& record) {
        store->applyFolderAndTags(record, {"Hero folds", false, folder->id(), {" Bluff ", "bluff"}});
    }));
    EXPECT_FALSE(session->isDraft());
    EXPECT_EQ(spotCreatedEvents(), 1);
    reopen();
    const auto record = store->spotModel(*session->spotID());
    EXPECT_EQ(record->name(), "Hero folds");
    EXPECT_FALSE(record->isDraft());
    EXPECT_EQ(record->folderID(), folder->id());
    EXPECT_EQ(record->tags(), std::vector<std::string>{"Bluff"});

    // Saving a saved spot again counts nothing.
    auto reopened = store->restoreSession(*record, executor, {});
    ASSERT_TRUE(store->commitSaveSheet(*reopened, u"Hero folds river"_s, {}));
    EXPECT_EQ(spotCreatedEvents(), 1);
}

TEST_F(SpotRecordOperationsTest, AFailedCommitOfANewSpotLeavesNoRecordBehind)
{
    auto session = newDraft();
    // Set by hand so the test can see that a failed commit does not clear it.
    session->setHasUnwrittenEdit(true);
    failSaves = true;
    EXPECT_FALSE(store->commitSaveSheet(*session, u"Flop probe"_s, {}));
    EXPECT_EQ(session->name(), u"Untitled"_s);
    EXPECT_TRUE(session->isDraft());
    EXPECT_FALSE(session->spotID());
    EXPECT_TRUE(session->hasUnwrittenEdit());
    // The new record must be withdrawn from the context as well as from the session. Left pending,
    // it would be written by the next save that succeeds, which the persist below would bring to
    // light.
    EXPECT_TRUE(container->mainContext().inserted<SpotModel>().empty());
    EXPECT_EQ(spotCreatedEvents(), 0);

    failSaves = false;
    EXPECT_TRUE(store->persist("save"));
    reopen();
    EXPECT_EQ(storedCount<SpotModel>(), 0u);
    EXPECT_EQ(storedCount<SpotMemberModel>(), 0u);
}

TEST_F(SpotRecordOperationsTest, AFailedCommitOfAStoredSpotPutsTheRecordsValuesBack)
{
    const auto spot = filedSpot("Draft turn");
    // Saved as a draft first, so that true is the stored value the failed commit has to return to.
    spot->setIsDraft(true);
    container->mainContext().save();
    const std::optional<Uuid> folder = spot->folderID();
    auto session = store->restoreSession(*spot, executor, {});
    failSaves = true;
    // The callback clears the folder and replaces the tags, so the rollback has to cover what the
    // callback changed, not only the name and the draft state.
    EXPECT_FALSE(store->commitSaveSheet(*session, u"Named turn"_s, [&](SpotModel& record) {
        store->applyFolderAndTags(record, {"Named turn", false, std::nullopt, {"New"}});
    }));
    EXPECT_EQ(session->name(), u"Draft turn"_s);
    EXPECT_TRUE(session->isDraft());
    EXPECT_EQ(session->spotID(), spot->id());
    EXPECT_EQ(spot->name(), "Draft turn");
    EXPECT_TRUE(spot->isDraft());
    EXPECT_EQ(spot->folderID(), folder);
    EXPECT_EQ(spot->tags(), (std::vector<std::string>{"Bluff", "3bet"}));
    EXPECT_EQ(spotCreatedEvents(), 0);

    failSaves = false;
    // The retry counts the spot, so the failed attempt neither counted it nor used up its turn.
    ASSERT_TRUE(store->commitSaveSheet(*session, u"Named turn"_s, {}));
    EXPECT_EQ(spotCreatedEvents(), 1);
}

TEST_F(SpotRecordOperationsTest, APromotedDraftCountsOnceAfterTheFirstSaveThatSucceeds)
{
    auto session = newDraft();
    failSaves = true;
    store->promoteDraft(*session, u"Named"_s);
    // Unlike a failed commit, a failed promotion is not undone: the session stays promoted and the
    // count waits for a save to succeed.
    EXPECT_FALSE(session->isDraft());
    EXPECT_EQ(spotCreatedEvents(), 0);
    failSaves = false;
    // The waiting count goes out with the next successful save, even one made for another purpose.
    EXPECT_TRUE(store->persist("star spot"));
    EXPECT_EQ(spotCreatedEvents(), 1);
    store->promoteDraft(*session, u"Renamed"_s);
    EXPECT_EQ(spotCreatedEvents(), 1);
    EXPECT_EQ(store->spotModel(*session->spotID())->name(), "Renamed");

    // A draft deleted before any save succeeded is never counted.
    auto gone = newDraft();
    failSaves = true;
    store->promoteDraft(*gone, u"Gone"_s);
    failSaves = false;
    // This save succeeds, yet the total stays at 1: deleting the spot drops its waiting count.
    EXPECT_TRUE(store->deleteSpot(*store->spotModel(*gone->spotID())));
    EXPECT_EQ(spotCreatedEvents(), 1);
}

TEST_F(SpotRecordOperationsTest, ADuplicateIsACopyUnderNewIds)
{
    // An empty name is read as "Untitled" before " copy" is added, and copying the copy adds the
    // suffix again.
    const auto source = filedSpot("");
    source->setReplay(std::make_shared<SpotReplay>(1, 2, 0, "perPlayer", "chips", "", "", "", 0, -1, 0));
    container->mainContext().save();

    const auto copy = store->duplicate(*source);
    EXPECT_EQ(copy->name(), "Untitled copy");
    EXPECT_EQ(store->duplicate(*copy)->name(), "Untitled copy copy");
    EXPECT_EQ(spotCreatedEvents(), 2);
    reopen();
    const auto stored = store->spotModel(copy->id());
    const auto original = store->spotModel(source->id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->folderID(), original->folderID());
    EXPECT_EQ(stored->starredAt(), original->starredAt());
    EXPECT_EQ(stored->tags(), original->tags());
    EXPECT_EQ(stored->schemaVersion(), 2);
    EXPECT_FALSE(stored->replay());
    EXPECT_FALSE(stored->importMeta());
    // The source has seven ids: one spot, two seats and four groups. None may appear in the copy,
    // or two records would share an identity.
    for (const Uuid& id : idsOf(*stored))
        EXPECT_FALSE(idsOf(*original).contains(id));
    ASSERT_EQ(stored->members()->size(), 2u);
    const auto& groups = *(*stored->members())[0]->groups();
    ASSERT_EQ(groups.size(), 2u);
    // Copied as stored, in order, with what a reader would repair.
    EXPECT_EQ(groups[0]->name(), "G0");
    EXPECT_EQ(groups[0]->frequency(), 1.7);
    EXPECT_EQ(groups[0]->cellKeys(), std::vector<std::int64_t>{169});
    // The one replay left is the source's; a copy carries neither replay nor import details.
    EXPECT_EQ(storedCount<SpotReplay>(), 1u);

    auto draft = storedSpot("Draft");
    draft->setIsDraft(true);
    container->mainContext().save();
    // Cleared so the two earlier copies don't hide the result: copying a draft counts nothing.
    events.clear();
    store->duplicate(*draft);
    EXPECT_EQ(spotCreatedEvents(), 0);
}

TEST_F(SpotRecordOperationsTest, DeletingASpotTakesItsSeatsGroupsProvenanceAndReplay)
{
    const auto spot = filedSpot("Imported");
    const auto kept = filedSpot("Kept");
    const StoreDate now = std::chrono::system_clock::now();
    spot->setImportMeta(std::make_shared<SpotImportMeta>("hands.txt", "1", "Hold'em", "cash", now, now));
    auto replay = std::make_shared<SpotReplay>(1, 2, 0, "perPlayer", "chips", "", "", "", 0, -1, 0);
    // A player hangs below the replay, so the deletion has to reach two levels down.
    replay->setPlayers(std::vector{std::make_shared<ReplayPlayer>(
        "Hero", 1, "BTN", 100, true, std::vector<std::string>{"Ah", "Kd"}, std::vector<std::string>{})});
    spot->setReplay(replay);
    container->mainContext().save();

    EXPECT_TRUE(store->deleteSpot(*spot));
    EXPECT_EQ(store->recents().size(), 1u);
    reopen();
    EXPECT_FALSE(store->spotModel(spot->id()));
    // filedSpot makes two seats with two groups each, so 2 and 4 are exactly what the kept spot
    // owns.
    EXPECT_EQ(storedCount<SpotMemberModel>(), 2u);
    EXPECT_EQ(storedCount<RangeGroupModel>(), 4u);
    EXPECT_EQ(storedCount<SpotImportMeta>(), 0u);
    EXPECT_EQ(storedCount<SpotReplay>(), 0u);
    EXPECT_EQ(storedCount<ReplayPlayer>(), 0u);
    EXPECT_TRUE(store->spotModel(kept->id()));
}

TEST_F(SpotRecordOperationsTest, TheSampleSpotIsInsertedOnlyUnderAFreeIdWhileTheSpotsCanBeRead)
{
    const auto taken = storedSpot("Sample");
    auto session = newDraft();
    EXPECT_FALSE(store->insertSampleSpot(*session, taken->id()));
    EXPECT_FALSE(session->spotID());

    // With the fetch failing, the store can't tell whether the id is free, so it refuses and
    // leaves nothing pending in the context.
    failFetches = true;
    EXPECT_FALSE(store->insertSampleSpot(*session, Uuid::random()));
    EXPECT_FALSE(container->mainContext().hasChanges());
    failFetches = false;

    failSaves = true;
    EXPECT_FALSE(store->insertSampleSpot(*session, Uuid::random()));
    EXPECT_FALSE(session->spotID());
    EXPECT_TRUE(container->mainContext().inserted<SpotModel>().empty());
    failSaves = false;

    const Uuid id = Uuid::random();
    EXPECT_TRUE(store->insertSampleSpot(*session, id));
    EXPECT_EQ(session->spotID(), id);
    reopen();
    // The spot stored at the start plus the one accepted insert; the three refused ones added
    // nothing.
    EXPECT_EQ(storedCount<SpotModel>(), 2u);
    EXPECT_EQ(store->spotModel(id)->schemaVersion(), 2);
}

TEST_F(SpotRecordOperationsTest, TheVillainsPresentAreTheSlotsOneToThree)
{
    // Flag i stands for slot i + 1, so {0, 2} gives only the middle flag. Slot 0 has no flag,
    // repeats such as {3, 1, 1} change nothing, and 4 and -1 are ignored.
    const std::pair<std::vector<std::int64_t>, std::array<bool, 3>> cases[] = {
        {{}, {false, false, false}},
        {{0, 2}, {false, true, false}},
        {{3, 1, 1}, {true, false, true}},
        {{4, -1, 0}, {false, false, false}},
    };
    for (const auto& [seatSlots, present] : cases)
        EXPECT_EQ(SpotStore::villainsPresent(seatSlots), present) << testing::PrintToString(seatSlots);
}

} // namespace
