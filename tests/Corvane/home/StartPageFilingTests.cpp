/*
 * Exercises folder work on the start page through its controller: filing a selection, then
 * creating, renaming and deleting folders. Each test first puts spots or folders in the store,
 * then builds the page with shownPage() and makes the calls a user's actions would cause. Results
 * are read back from the controller's state(), from the store and from the open-folder set in the
 * preferences. Several tests compare persistCount() before and after a call, so the number of
 * saves is part of the expected behaviour. Rename focus and folder deletion finish on a later
 * event-loop turn, so those tests pump events before checking.
 */
#include "Corvane/home/StartPageController.h"
#include "tests/Corvane/home/StartPageTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace startpagefilingtests {

class StartPageFilingTest : public startpagetest::StartPageFixture {
protected:
    // Replaces the page held in controller, so a reference from an earlier call dangles after the
    // next one. Tests that loop over cases call this once per case and start with a fresh
    // selection and no open editor, while the store and preferences carry over.
    StartPageController& shownPage()
    {
        controller = std::make_unique<StartPageController>(services());
        controller->shown();
        return *controller;
    }

    // The final argument marks the spot as a draft, which a move of the selection is expected to
    // leave unfiled.
    std::shared_ptr<SpotModel> draftSpot(const std::string& name)
    {
        return storedSpotAt(name, std::chrono::system_clock::now(), true);
    }

    // Names need not be unique, and the first match wins. Null means no such folder, which one
    // test relies on to show that nothing was created.
    std::shared_ptr<FolderModel> folderNamed(const std::string& name) const
    {
        for (const auto& folder : store->folders())
            if (folder->name() == name)
                return folder;
        return nullptr;
    }

    // The IDs are sorted because the store's order is not what the tests are about. An expected
    // list with more than one ID must be sorted the same way before comparing.
    std::vector<Uuid> spotIDsIn(const FolderModel& folder) const
    {
        std::vector<Uuid> ids;
        for (const auto& spot : store->spots(folder))
            ids.push_back(spot->id());
        std::ranges::sort(ids);
        return ids;
    }

    // Types a name into an open new-folder field and commits it as Return does.
    void commitName(StartPageController& home, const QString& name)
    {
        home.setNewFolderDraft(name);
        home.commitNewFolder();
    }

    std::unique_ptr<StartPageController> controller;
};

// Three spots are selected but two are filed, because the draft is passed over. A difference of 1
// in the save count shows that both spots were written together, not one by one. Equality with a
// default State covers the mode and the selected IDs at once.
TEST_F(StartPageFilingTest, MovingTheSelectionFilesTheSavedSpotsInOneSaveAndLeavesTheMode)
{
    const auto flop = storedSpot("Flop");
    const auto turn = storedSpot("Turn");
    const auto draft = draftSpot("Draft");
    const auto folder = folderWith("Hands", {});
    StartPageController& home = shownPage();
    home.enterSelectionMode();
    for (const auto& spot : {flop, turn, draft})
        home.toggleSelection(spot->id());
    // Read after the toggles, so the difference counts the move alone.
    const int saves = store->persistCount();
    home.moveSelection(folder->id());
    EXPECT_EQ(store->persistCount() - saves, 1);
    std::vector<Uuid> filed{flop->id(), turn->id()};
    std::ranges::sort(filed);
    EXPECT_EQ(spotIDsIn(*folder), filed);
    EXPECT_FALSE(draft->folderID()) << "a draft stays where it was";
    EXPECT_EQ(home.state().selection, HomeSelection::State{});
}

// Two outcomes that are easily confused: with nothing selected the move neither saves nor leaves
// the mode, while moving a spot into the folder it is already in still costs one save and ends the
// mode.
TEST_F(StartPageFilingTest, MovingIntoTheirOwnFolderWritesTheSpotsAgainAndAnEmptySelectionDoesNothing)
{
    const auto flop = storedSpot("Flop");
    const auto folder = folderWith("Hands", {flop});
    StartPageController& home = shownPage();
    home.enterSelectionMode();
    int saves = store->persistCount();
    home.moveSelection(folder->id());
    EXPECT_EQ(store->persistCount(), saves);
    EXPECT_TRUE(home.state().selection.inMode) << "nothing selected keeps the mode";

    home.toggleSelection(flop->id());
    // Taken again so that the second move is measured from its own starting point.
    saves = store->persistCount();
    home.moveSelection(folder->id());
    EXPECT_EQ(store->persistCount() - saves, 1);
    EXPECT_EQ(flop->folderID(), folder->id());
    EXPECT_FALSE(home.state().selection.inMode);
}

// The new-folder field survives leaving selection mode and a following Esc, and keeps its pending
// move of the selection. Entering selection mode again is what closes it.
TEST_F(StartPageFilingTest, DoneAndEscLeaveTheFolderFieldOpenWhileSelectCloses)
{
    storedSpot("Flop");
    StartPageController& home = shownPage();
    QWidget window;
    windows.key = &window;
    home.enterSelectionMode();
    home.startNewFolder(true);
    home.leaveSelectionMode();
    EXPECT_TRUE(home.state().creatingFolder);
    home.escape();
    EXPECT_TRUE(home.state().creatingFolder);
    EXPECT_TRUE(home.state().pendingSelectionMove);
    home.enterSelectionMode();
    EXPECT_FALSE(home.state().creatingFolder);
    // Starting the field queued a focus turn that has not run yet. Running it now proves that a
    // late turn does not reopen a field closed in the meantime.
    settle();
    EXPECT_FALSE(home.state().creatingFolder) << "the focus turn after the start opens nothing";
    EXPECT_TRUE(store->folders().empty());
}

// The rename is ended before its queued focus turn has run. After settle() the turn has had its
// chance, and the focus flag must still be false.
TEST_F(StartPageFilingTest, SelectEndsTheFolderRenameAndAnyEditor)
{
    const auto folder = folderWith("Hands", {});
    StartPageController& home = shownPage();
    home.beginFolderRename(folder->id());
    home.enterSelectionMode();
    EXPECT_FALSE(home.state().renamingFolderID);
    settle();
    EXPECT_FALSE(home.state().folderRenameFocused) << "the focus turn finds the rename ended";
}

// The typed "  Openers  " is stored as "Openers", although a folder of that name exists. Return
// commits once and the loss of focus would commit again, so a total of 2 folders, not 3, shows
// that the second attempt did nothing.
TEST_F(StartPageFilingTest, ANewFolderTakesTheTrimmedNameOpensAndIsStoredOnlyOnce)
{
    const auto existing = folderWith("Openers", {});
    StartPageController& home = shownPage();
    home.startNewFolder(false);
    home.setNewFolderFocused(true);
    commitName(home, u"  Openers  "_s);
    // The field disappears after Return and loses the keys: that commit finds it closed.
    home.setNewFolderFocused(false);
    store->refresh();
    ASSERT_EQ(store->folders().size(), 2u) << "a name in use makes a second folder beside it";
    std::shared_ptr<FolderModel> made;
    // Both folders are called "Openers", so the new one has to be told apart by its ID;
    // folderNamed() could return either.
    for (const auto& folder : store->folders())
        if (folder->id() != existing->id())
            made = folder;
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Openers");
    EXPECT_FALSE(home.state().creatingFolder);
    EXPECT_TRUE(home.state().openFolders.contains(made->id()));
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).contains(made->id()));
}

// Covers three ways to end the field without a folder. The Esc case types the valid name "River",
// so it is the cancel and not a blank name that prevents the folder.
TEST_F(StartPageFilingTest, ABlankNameOrEscMakesNoFolderAndKeepsTheSelection)
{
    const auto flop = storedSpot("Flop");
    struct Case {
        const char* what;
        QString typed;
        bool escaped;
    };
    for (const Case& c : {Case{"empty", {}, false}, Case{"spaces and newlines", u"  \n\t \n"_s, false},
                          Case{"Esc", u"River"_s, true}}) {
        SCOPED_TRACE(c.what);
        StartPageController& home = shownPage();
        home.enterSelectionMode();
        home.toggleSelection(flop->id());
        // Copied once the spot is selected, to show that giving up on the folder leaves both the
        // mode and the selected IDs alone.
        const HomeSelection::State selected = home.state().selection;
        home.startNewFolder(true);
        home.setNewFolderDraft(c.typed);
        if (c.escaped)
            home.cancelFolderCreation();
        else
            home.commitNewFolder();
        // Closing the field also takes its focus away. After Esc this must not commit the "River"
        // still typed in it.
        home.setNewFolderFocused(false);
        EXPECT_FALSE(home.state().creatingFolder);
        EXPECT_EQ(home.state().selection, selected);
        store->refresh();
        EXPECT_TRUE(store->folders().empty());
    }
}

// The spot to file is fixed when the field opens but looked up when the name is committed, so it
// can vanish in between.
TEST_F(StartPageFilingTest, ANewFolderFromASpotsMenuFilesItUnlessTheSpotIsGone)
{
    const auto kept = storedSpot("Kept");
    const auto gone = storedSpot("Gone");
    StartPageController& home = shownPage();
    home.beginFolderCreation(kept->id(), false);
    commitName(home, u"River"_s);
    store->refresh();
    const auto river = folderNamed("River");
    ASSERT_TRUE(river);
    EXPECT_EQ(spotIDsIn(*river), std::vector<Uuid>{kept->id()});

    home.beginFolderCreation(gone->id(), false);
    // Deleted while the field is open; the commit that follows must then create nothing, not an
    // empty folder.
    ASSERT_TRUE(store->deleteSpot(*gone));
    commitName(home, u"Turn"_s);
    store->refresh();
    EXPECT_FALSE(folderNamed("Turn")) << "no folder at all for a spot deleted meanwhile";
}

// Creating the folder and filing three spots must together cost one save. The fourth spot, D, is
// still selected but no longer stored, and must neither stop the others nor be filed.
TEST_F(StartPageFilingTest, ANewFolderForTheSelectionFilesItInOneSaveSkippingASpotGoneMeanwhile)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    for (const char* name : {"A", "B", "C", "D"})
        spots.push_back(storedSpot(name));
    StartPageController& home = shownPage();
    home.enterSelectionMode();
    for (const auto& spot : spots)
        home.toggleSelection(spot->id());
    home.startNewFolder(true);
    home.setNewFolderDraft(u"Batch"_s);
    // Gone from the library but still in the page's selection until the page reads the store.
    container->mainContext().remove(*spots.back());
    container->mainContext().save();
    // Read after the removal has been saved, so the difference covers commitNewFolder() alone.
    const int saves = store->persistCount();
    home.commitNewFolder();
    EXPECT_EQ(store->persistCount() - saves, 1);
    const auto batch = folderNamed("Batch");
    ASSERT_TRUE(batch);
    std::vector<Uuid> filed{spots[0]->id(), spots[1]->id(), spots[2]->id()};
    std::ranges::sort(filed);
    EXPECT_EQ(spotIDsIn(*batch), filed);
    EXPECT_EQ(home.state().selection, HomeSelection::State{});
    EXPECT_TRUE(home.state().openFolders.contains(batch->id()));
}

// The cases build on each other: the folder goes from "Hands" to "Flops" to "River" and then
// stays. The third case is the folder's own name just because the second one set it, so their
// order matters.
TEST_F(StartPageFilingTest, ARenameCommitsTheTrimmedNameOnceAndRefusedNamesWriteNothing)
{
    const auto hands = folderWith("Hands", {});
    folderWith("River", {});
    struct Case {
        const char* what;
        QString typed;
        std::string expected;
        bool writes;
    };
    for (const Case& c :
         {Case{"trimmed", u"  Flops \n"_s, "Flops", true}, Case{"another folder's name", u"River"_s, "River", true},
          Case{"its own name", u"River"_s, "River", false}, Case{"empty", u"  "_s, "River", false}}) {
        SCOPED_TRACE(c.what);
        StartPageController& home = shownPage();
        home.beginFolderRename(hands->id());
        EXPECT_EQ(home.state().folderNameDraft, QString::fromStdString(hands->name()));
        EXPECT_FALSE(home.state().folderRenameFocused);
        // Focus arrives on a later turn, after the rename has begun. The wait gives up after ten
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return home.state().folderRenameFocused; }, 10000));
        home.setFolderNameDraft(c.typed);
        const int saves = store->persistCount();
        home.commitFolderRename(hands->id());
        // Losing focus after the commit is a second chance to commit. The save count below must
        // still be 1 for a changed name and 0 for a refused one.
        home.setFolderRenameFocused(false, hands->id());
        EXPECT_EQ(store->persistCount() - saves, c.writes ? 1 : 0);
        EXPECT_FALSE(home.state().renamingFolderID);
        EXPECT_EQ(hands->name(), c.expected);
    }
}

// A commit carries the ID of its folder, and one that does not match the rename in progress is
// ignored without ending it. After the cancel, the loss of focus must not write the draft either.
TEST_F(StartPageFilingTest, EscInARenameKeepsTheOldNameAndACommitForAnotherFolderDoesNothing)
{
    const auto hands = folderWith("Hands", {});
    const auto river = folderWith("River", {});
    StartPageController& home = shownPage();
    home.beginFolderRename(hands->id());
    home.setFolderNameDraft(u"Flops"_s);
    home.commitFolderRename(river->id());
    EXPECT_EQ(home.state().renamingFolderID, hands->id());
    home.cancelFolderRename();
    home.setFolderRenameFocused(false, hands->id());
    EXPECT_EQ(hands->name(), "Hands");
    EXPECT_EQ(home.state().folderNameDraft, u"Flops"_s) << "the draft keeps its text";
}

TEST_F(StartPageFilingTest, AnEmptyFolderGoesNextTurnWithoutAQuestionAndLeavesTheOpenFolders)
{
    const auto folder = folderWith("Empty", {});
    // Stored before the page is built, so the set starts with this folder and the final check can
    // see it removed.
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    StartPageController& home = shownPage();
    home.requestFolderDelete(folder->id());
    EXPECT_FALSE(home.state().folderDeletePrompt);
    EXPECT_EQ(store->folders().size(), 1u) << "the deletion runs as its own task";
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().empty(); }, 10000));
    EXPECT_FALSE(home.state().openFolders.contains(folder->id()));
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).empty());
}

TEST_F(StartPageFilingTest, AFolderWithSpotsAsksAndCancelLeavesItOpenOrClosedAsItWas)
{
    const auto spot = storedSpot("River");
    const auto folder = folderWith("X", {spot});
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        // Both arms name std::set<Uuid> because a conditional expression cannot take bare braced
        // lists.
        HomeFoldersQuery::saveOpenFolderIDs(open ? std::set<Uuid>{folder->id()} : std::set<Uuid>{}, *defaults);
        StartPageController& home = shownPage();
        home.requestFolderDelete(folder->id());
        ASSERT_TRUE(home.state().folderDeletePrompt);
        EXPECT_EQ(home.folderDeleteConfirmation()->question, u"Delete “X” and its 1 spot?"_s);
        // answers[1] cancels; answers[0], used in the next test, deletes.
        home.answerFolderDelete(home.folderDeleteConfirmation()->answers[1]);
        settle();
        EXPECT_FALSE(home.state().folderDeletePrompt);
        EXPECT_EQ(store->folders().size(), 1u);
        EXPECT_EQ(home.state().openFolders.contains(folder->id()), open);
    }
}

TEST_F(StartPageFilingTest, TenThousandSpotsAreCountedGroupedAndDeleted25AtATime)
{
    constexpr int count = 10000;
    const auto folder = folderOfSpots("Big", count);
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    StartPageController& home = shownPage();
    home.requestFolderDelete(folder->id());
    const auto confirmation = home.folderDeleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->question, u"Delete “Big” and its 10,000 spots?"_s);
    EXPECT_EQ(confirmation->message, u"This folder contains 10,000 spots — the spots will be deleted as well."_s);
    home.answerFolderDelete(confirmation->answers[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.deleted.empty(); }, 10000));
    // The wait ends once it sees a noted deletion, so the list holds just the first batch. At 25
    // spots a batch, 10,000 spots take 400 batches.
    EXPECT_EQ(calls.deleted.size(), std::size_t(HomeFolderActions::deleteBatchSize)) << "one batch per turn";
    // The folder leaves the list at once; the deletion ends with its save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().empty() && store->writeBatchDepth() == 0; }, 120000));
    EXPECT_EQ(calls.deleted.size(), std::size_t(count));
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).empty());
}

// The deletion must not depend on the page that started it: the page is destroyed after the first
// spots are gone, yet all 1000 go and the stored open folders shrink from two to one.
TEST_F(StartPageFilingTest, ADeletionOutlivesItsPageAndStillUpdatesTheStoredOpenFolders)
{
    const auto folder = folderOfSpots("Long", 1000);
    const auto other = folderWith("Kept", {});
    HomeFoldersQuery::saveOpenFolderIDs({folder->id(), other->id()}, *defaults);
    StartPageController& home = shownPage();
    home.deleteFolder(folder->id(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.deleted.empty(); }, 10000));
    // The home reference is dead from here on. The checks below use the store, the preferences and
    // calls, which belong to the fixture.
    controller.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().size() == 1 && store->writeBatchDepth() == 0; }, 120000));
    EXPECT_EQ(calls.deleted.size(), 1000u);
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), std::set<Uuid>{other->id()});
}

} // namespace startpagefilingtests
