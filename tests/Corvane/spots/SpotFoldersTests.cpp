/*
 * Tests how the spot store keeps folders, stars and tags, and the free functions that clean and
 * remove tags. Records are placed straight into the container, and refresh() is called where the
 * store has to list them. Setting failSaves makes the store's saves fail, while saves, events and
 * log show what was written and reported. After a failed save, folder changes and directly set
 * tags stay in memory, whereas renaming or deleting a tag is rolled back; reopen() then shows what
 * reached the disk.
 */
#include "Corvane/spots/SpotTags.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;

namespace {

using Tags = std::vector<std::string>;

class SpotFoldersTest : public SpotStoreTest {
protected:
    // Inserts past createFolder, so a test can choose the order value freely, even with gaps. The
    // name follows from it: order 3 gives "F3".
    std::shared_ptr<FolderModel> storedFolder(std::int64_t order)
    {
        auto folder = std::make_shared<FolderModel>(Uuid::random(), "F" + std::to_string(order), order,
                                                    std::chrono::system_clock::now(), 1);
        container->mainContext().insert(folder);
        container->mainContext().save();
        return folder;
    }
};

TEST_F(SpotFoldersTest, ANewFolderTakesTheOrderAboveTheHighestAndRecordsItsEventOnlyWhenSaved)
{
    EXPECT_EQ(store->createFolder("First", true)->order(), 0);
    EXPECT_EQ(events, std::vector<AnalyticsEvent>{AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::folder)});
    store->deleteFolder(*store->folders().front());
    // Orders 0 and 3 leave a gap on purpose. The next folder gets 3 + 1 = 4, whereas counting the
    // folders would give 2.
    storedFolder(0);
    storedFolder(3);
    events.clear();
    failSaves = true;
    const auto next = store->createFolder("  Named as given ", true);
    // The failed save does not take the folder back: it is returned with its order and its name
    // untrimmed, but no event is recorded for it.
    EXPECT_EQ(next->order(), 4);
    EXPECT_EQ(next->name(), "  Named as given ");
    EXPECT_TRUE(events.empty());
    failSaves = false;
    // With false as the second argument no event is recorded, although this save succeeds.
    store->createFolder("Import", false);
    EXPECT_TRUE(events.empty());
    // The four are F0, F3, the folder whose save failed and "Import"; "First" was deleted earlier.
    EXPECT_EQ(store->folders().size(), 4u);
    EXPECT_EQ(store->folderIDs().count(next->id()), 1u);
}

TEST_F(SpotFoldersTest, DeletingAFolderLeavesItsSpotsLooseInTheLibrary)
{
    auto folder = storedFolder(0);
    auto inside = storedSpot("Inside");
    auto loose = storedSpot("Loose");
    store->refresh();
    EXPECT_TRUE(store->assignToFolder(*inside, folder.get()));
    EXPECT_EQ(store->spots(*folder), SpotStore::Spots{inside});
    failSaves = true;
    // The delete reports failure but stays pending, so the later persist() carries it out without
    // a second deleteFolder call.
    EXPECT_FALSE(store->deleteFolder(*folder));
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (delete folder): disk full"), log.end());
    failSaves = false;
    EXPECT_TRUE(store->persist("save"));
    // Reading everything back from the store on disk shows that both spots survived and that their
    // folder reference was cleared there, not just in memory.
    reopen();
    store->refresh();
    EXPECT_EQ(store->recents().size(), 2u);
    EXPECT_TRUE(store->folders().empty());
    for (const auto& spot : store->recents())
        EXPECT_FALSE(spot->folderID());
}

TEST_F(SpotFoldersTest, TakingASpotOutOfItsFolderSavesUnderItsOwnReason)
{
    auto folder = storedFolder(0);
    auto spot = storedSpot("Filed");
    store->assignToFolder(*spot, folder.get());
    failSaves = true;
    EXPECT_FALSE(store->assignToFolder(*spot, nullptr));
    // The spot has left the folder in memory although the save failed. The log line below names
    // the removal, not the assignment, as the reason.
    EXPECT_FALSE(spot->folderID());
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (remove from folder): disk full"), log.end());
}

TEST_F(SpotFoldersTest, AStarKeepsItsFirstDateAndRepeatedStarsWriteNothing)
{
    auto spot = storedSpot("Starred");
    // Two hours in the past, so that a second star replacing the date would be noticed.
    const auto first = std::chrono::system_clock::now() - std::chrono::hours(2);
    store->star(*spot, first);
    EXPECT_EQ(saves, 1);
    store->star(*spot, std::chrono::system_clock::now());
    EXPECT_EQ(spot->starredAt(), first);
    EXPECT_EQ(saves, 1);
    store->unstar(*spot);
    EXPECT_FALSE(spot->starredAt());
    store->unstar(*spot);
    // One save for the first star and one for the first unstar; repeating either adds none.
    EXPECT_EQ(saves, 2);
}

TEST(SpotTags, NormalisationTrimsCutsAndDropsEmptyAndRepeatedTags)
{
    const std::string long45 = std::string(45, 'a');
    // The 40th character is a space.
    std::string spaceAt40(45, 'c');
    // Positions 0 to 38 hold b, position 39 the space and 40 to 44 hold c. Cutting to 40
    // characters leaves the space at the end, so trimming has to follow the cut as well, which
    // gives 39 characters.
    std::fill_n(spaceAt40.begin(), 39, 'b');
    spaceAt40[39] = ' ';
    const struct {
        Tags given;
        Tags cleaned;
    } cases[] = {
        {{" Bounty ", "bounty", "", "Review", "  "}, {"Bounty", "Review"}},
        {{long45}, {std::string(40, 'a')}},
        {{spaceAt40}, {std::string(39, 'b')}},
        {{"\n Late\t", "LATE", "late night"}, {"Late", "late night"}},
    };
    // When spellings repeat, the first one is kept: " Bounty " wins over "bounty", and "Late" over
    // "LATE". "late night" stays because whole tags are compared.
    for (const auto& each : cases)
        EXPECT_EQ(normalizedTags(each.given), each.cleaned);
}

TEST(SpotTags, RemovingATagIgnoresCaseAndSpaces)
{
    // The given tag is trimmed and matched whole, ignoring case, so "reviews" survives a removal
    // of "review".
    EXPECT_EQ(tagsRemoving(" review ", {"Review", "x", "REVIEW", "reviews"}), (Tags{"x", "reviews"}));
    EXPECT_EQ(tagsRemoving("none", {"a", "b"}), (Tags{"a", "b"}));
}

TEST_F(SpotFoldersTest, RenamingATagMergesItWithTheNewTagAlreadyOnASpot)
{
    auto merged = storedSpot("Merged", {"b", "x", "A"});
    auto untouched = storedSpot("Untouched", {"x"});
    store->refresh();
    // "A" matches "a" regardless of case and turns into "b", which the spot already has. The
    // repeat is dropped, so {"b", "x", "A"} becomes {"b", "x"}.
    EXPECT_EQ(store->renameTag("a", "b"), 1);
    EXPECT_EQ(merged->tags(), (Tags{"b", "x"}));
    EXPECT_EQ(untouched->tags(), Tags{"x"});
    EXPECT_EQ(saves, 1);
}

TEST_F(SpotFoldersTest, RenamingATagCountsTheSpotsItChangedAndRefusesEmptyOrUnchangedNames)
{
    auto lower = storedSpot("Lower", {"review"});
    auto upper = storedSpot("Upper", {"REVIEW", "cash"});
    storedSpot("Other", {"cash"});
    store->refresh();
    // Identical names are refused outright, even though two spots carry other spellings that a
    // rename would have changed.
    EXPECT_EQ(store->renameTag("Review", "Review"), 0);
    EXPECT_EQ(store->renameTag("  ", "New"), 0);
    EXPECT_EQ(store->renameTag("review", " \n "), 0);
    EXPECT_EQ(saves, 0);
    // After trimming, the names differ only in case, which is enough for a rename. Two spots
    // change, yet the store saves once for both.
    EXPECT_EQ(store->renameTag(" review ", "Review"), 2);
    EXPECT_EQ(lower->tags(), Tags{"Review"});
    EXPECT_EQ(upper->tags(), (Tags{"Review", "cash"}));
    EXPECT_EQ(saves, 1);
}

TEST_F(SpotFoldersTest, ATagChangeWhoseSaveFailsPutsEverySpotsTagsBack)
{
    auto lower = storedSpot("Lower", {"review", "cash"});
    auto upper = storedSpot("Upper", {"CASH"});
    store->refresh();
    failSaves = true;
    // The count is 0 because nothing lasting was changed, although both spots carry a spelling of
    // "cash".
    EXPECT_EQ(store->renameTag("cash", "review"), 0);
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (rename tag): disk full"), log.end());
    EXPECT_EQ(store->deleteTagPermanently("review"), 0);
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (delete tag permanently): disk full"), log.end());
    EXPECT_EQ(lower->tags(), (Tags{"review", "cash"}));
    EXPECT_EQ(upper->tags(), Tags{"CASH"});
    // The next save that reaches the disk writes nothing of the failed changes.
    failSaves = false;
    // If a rolled-back change were still pending, this successful save would write it, and the
    // tags read after reopening would differ.
    EXPECT_TRUE(store->persist("save"));
    reopen();
    store->refresh();
    for (const auto& spot : store->recents())
        EXPECT_EQ(spot->tags(), spot->name() == "Lower" ? (Tags{"review", "cash"}) : Tags{"CASH"});
}

TEST_F(SpotFoldersTest, DeletingATagRemovesEverySpellingAndWritesOnlyWhenASpotChanged)
{
    auto mixed = storedSpot("Mixed", {"review", "cash"});
    auto upper = storedSpot("Upper", {"REVIEW"});
    auto without = storedSpot("Without", {"cash"});
    store->refresh();
    // A tag that is blank after trimming and a tag no spot has both end with 0 and without a save.
    EXPECT_EQ(store->deleteTagPermanently(" \t"), 0);
    EXPECT_EQ(store->deleteTagPermanently("missing"), 0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(store->deleteTagPermanently(" REVIEW "), 2);
    EXPECT_EQ(mixed->tags(), Tags{"cash"});
    EXPECT_TRUE(upper->tags().empty());
    EXPECT_EQ(without->tags(), Tags{"cash"});
    EXPECT_EQ(saves, 1);
}

TEST_F(SpotFoldersTest, SettingTagsStoresThemCleaned)
{
    auto spot = storedSpot("Tagged");
    failSaves = true;
    EXPECT_FALSE(store->setTags(*spot, {" Bounty ", "bounty", "Review"}));
    // Unlike a rename, a failed save here leaves the cleaned tags on the spot.
    EXPECT_EQ(spot->tags(), (Tags{"Bounty", "Review"}));
    EXPECT_NE(std::ranges::find(log, "[SpotStore] SAVE FAILED (set tags): disk full"), log.end());
}

} // namespace
