/*
 * Drives the controller behind the start page through its own calls: tests set up a store,
 * preferences, requests or rigs, show the page, change it and read back state, content, blocks or
 * scroll requests. Showing refreshes the store and reads the stored choices again. A change makes
 * the content out of date and is announced on a later turn of the event loop, as are scrolls and
 * focus, so tests let the loop settle before they check those results.
 */
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/HomeSpotSort.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "tests/Corvane/home/StartPageTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace startpagecontrollertests {

class StartPageControllerTest : public startpagetest::StartPageFixture {
protected:
    // Built on first use, so a test can fill the store, the preferences, a request or a rig before
    // the controller exists. After controller.reset() the next call builds a new one from the
    // services as they are then.
    StartPageController& page()
    {
        if (!controller)
            controller = std::make_unique<StartPageController>(services());
        return *controller;
    }
    // Shows the page on each call, not just the first, so calling it again rereads the stored
    // choices. A test that wants no further show must hold on to the reference instead.
    StartPageController& shownPage()
    {
        page().shown();
        return *controller;
    }

    // Gathers the scroll requests sent while the work runs and until the loop has settled, since
    // scrolls come on a later turn.
    std::vector<HomeScroll> scrollsDuring(const std::function<void()>& work)
    {
        std::vector<HomeScroll> scrolls;
        auto connection = QObject::connect(&page(), &StartPageController::scrollRequested,
                                           [&](const HomeScroll& scroll) { scrolls.push_back(scroll); });
        work();
        settle();
        // The slot holds scrolls by reference, so it has to be cut off before that local goes
        // away.
        QObject::disconnect(connection);
        return scrolls;
    }

    // Members of a derived class go before those of its base, so the controller is destroyed while
    // the fixture's own members still exist.
    std::unique_ptr<StartPageController> controller;
};

TEST_F(StartPageControllerTest, EachShowReadsTheStoredSortScopesAndOpenFoldersAgain)
{
    struct Case {
        std::optional<QString> sort;
        HomeSpotSort expected;
    };
    // A missing value and one that is not a known sort, such as name, both fall back to
    // lastChanged.
    for (const auto& [sort, expected] :
         {Case{std::nullopt, HomeSpotSort::lastChanged}, Case{u"name"_s, HomeSpotSort::lastChanged},
          Case{u"az"_s, HomeSpotSort::az}, Case{u"pot"_s, HomeSpotSort::pot}}) {
        SCOPED_TRACE(sort.value_or(u"missing"_s).toStdString());
        if (sort)
            defaults->setString(QString::fromLatin1(homeSpotSortKey), *sort);
        else
            defaults->remove(QString::fromLatin1(homeSpotSortKey));
        EXPECT_EQ(shownPage().state().spotSort, expected);
    }
    struct Scopes {
        std::optional<QStringList> stored;
        HomeSearchScopes expected;
    };
    // The expected pair holds spots and then folders. An empty list would leave nothing to search,
    // so it is read as both, the same as a missing one.
    for (const auto& [stored, expected] :
         {Scopes{QStringList{u"folders"_s}, {false, true}}, Scopes{QStringList{}, {true, true}},
          Scopes{QStringList{u"spots"_s, u"folders"_s}, {true, true}}, Scopes{std::nullopt, {true, true}}}) {
        SCOPED_TRACE(stored.value_or(QStringList{u"missing"_s}).join(u',').toStdString());
        if (stored)
            defaults->setStringList(QString::fromLatin1(homeSearchScopesKey), *stored);
        else
            defaults->remove(QString::fromLatin1(homeSearchScopesKey));
        EXPECT_EQ(shownPage().state().searchScopes, expected);
    }
    const Uuid open = Uuid::random();
    HomeFoldersQuery::saveOpenFolderIDs({open}, *defaults);
    EXPECT_EQ(shownPage().state().openFolders, std::set<Uuid>{open});
}

TEST_F(StartPageControllerTest, BackFromASpotTheSearchSelectionAndEditorsAreGoneWhileStoredChoicesStay)
{
    const auto spot = storedSpot("Flop");
    defaults->setString(QString::fromLatin1(homeSpotSortKey), u"az"_s);
    defaults->setStringList(QString::fromLatin1(homeSearchScopesKey), {u"folders"_s});
    const Uuid open = Uuid::random();
    HomeFoldersQuery::saveOpenFolderIDs({open}, *defaults);
    StartPageController& home = shownPage();
    home.setQuery(u"btn"_s);
    home.setSelection({{spot->id()}, spot->id(), false});
    home.beginFolderCreation(spot->id(), false);
    home.hidden();

    const int refreshes = store->refreshCount();
    home.shown();
    EXPECT_EQ(store->refreshCount(), refreshes + 1);
    EXPECT_TRUE(home.state().query.isEmpty());
    EXPECT_EQ(home.state().selection, HomeSelection::State{});
    EXPECT_FALSE(home.state().creatingFolder);
    EXPECT_FALSE(home.state().pendingFolderSpotID);
    EXPECT_EQ(home.state().spotSort, HomeSpotSort::az);
    EXPECT_EQ(home.state().searchScopes, (HomeSearchScopes{false, true}));
    EXPECT_EQ(home.state().openFolders, std::set<Uuid>{open});
}

TEST_F(StartPageControllerTest, EachShowReloadsTheSavedRanges)
{
    StartPageController& home = shownPage();
    EXPECT_TRUE(home.content().ranges.empty());
    savedRange("BTN open");
    home.hidden();
    home.shown();
    ASSERT_EQ(home.content().ranges.size(), 1u);
    EXPECT_EQ(home.content().ranges[0].name, "BTN open");
}

TEST_F(StartPageControllerTest, ContentIsComputedOnceForABurstOfChangesInOneTurn)
{
    storedSpot("Flop");
    StartPageController& home = shownPage();
    // Lets the show's own announcement pass first, or it would count as part of the burst below.
    settle();
    // Stands in for a view by asking for the content at each announcement. Four changes announced
    // one by one could give four runs; one joined announcement gives one.
    QObject::connect(&home, &StartPageController::changed, [&] { home.content(); });
    const int before = home.contentRuns();
    home.setQuery(u"f"_s);
    home.setQuery(u"fl"_s);
    home.enterSelectionMode();
    store->refresh();
    EXPECT_EQ(home.contentRuns(), before);
    settle();
    EXPECT_EQ(home.contentRuns(), before + 1);
    // Nothing changed: nothing computed.
    home.content();
    settle();
    EXPECT_EQ(home.contentRuns(), before + 1);
}

TEST_F(StartPageControllerTest, TimingAddsTheWholeComputationOnlyWhileTheSwitchIsOn)
{
    storedSpot("Flop");
    StartPageController& home = shownPage();
    // The counters and the switch are reached without a page object and outlast this one, so the
    // test clears them first and again at the end to keep other tests from being affected.
    HomePerf::reset();
    HomePerf::setEnabledForTesting(false);
    // Each part sets another query, since content that is still current would not be worked out
    // again and there would be nothing to time.
    home.setQuery(u"a"_s);
    home.content();
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::pageNanoseconds), 0u);
    HomePerf::setEnabledForTesting(true);
    home.setQuery(u"b"_s);
    home.content();
    EXPECT_GT(HomePerf::value(HomePerf::Counter::pageNanoseconds), 0u);
    HomePerf::setEnabledForTesting(false);
    HomePerf::reset();
}

TEST_F(StartPageControllerTest, ASpotGoneFromTheStoreLeavesTheSelectionAndTheRestStays)
{
    const auto kept = storedSpot("Kept");
    const auto gone = storedSpot("Gone");
    StartPageController& home = shownPage();
    home.setSelection({{kept->id(), gone->id()}, gone->id(), true});
    ASSERT_TRUE(store->deleteSpot(*gone));
    EXPECT_EQ(home.state().selection.ids, std::set<Uuid>{kept->id()});
    // The anchor keeps the id of the deleted spot: just the set of ids is trimmed to what the
    // store still has.
    EXPECT_EQ(home.state().selection.anchor, gone->id());
    EXPECT_TRUE(home.state().selection.inMode);
    // A new order of the same spots keeps every id.
    kept->setUpdatedAt(std::chrono::system_clock::now() + std::chrono::hours(1));
    container->mainContext().save();
    store->refresh();
    EXPECT_EQ(home.state().selection.ids, std::set<Uuid>{kept->id()});
}

TEST_F(StartPageControllerTest, EscClearsTheSelectionOnlyWhileAWindowTakesTheKeys)
{
    const auto spot = storedSpot("Flop");
    StartPageController& home = shownPage();
    const HomeSelection::State selected{{spot->id()}, spot->id(), true};
    home.setSelection(selected);
    EXPECT_FALSE(home.escape());
    EXPECT_EQ(home.state().selection, selected);
    QWidget window;
    windows.key = &window;
    EXPECT_TRUE(home.escape());
    EXPECT_EQ(home.state().selection, HomeSelection::State{});
}

TEST_F(StartPageControllerTest, TheFolderAlertAsksAndOnlyTheDestructiveAnswerDeletesTheFolderWithItsSpots)
{
    const auto spot = storedSpot("River");
    const auto folder = folderWith("Hands", {spot});
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    StartPageController& home = shownPage();
    const auto prompt = HomeFolderActions::deleteConfirmation(folder->id(), *store);
    ASSERT_TRUE(prompt);
    home.setFolderDeletePrompt(prompt);
    const auto confirmation = home.folderDeleteConfirmation();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->question, u"Delete “Hands” and its 1 spot?"_s);
    EXPECT_EQ(confirmation->message, u"This folder contains 1 spot — the spot will be deleted as well."_s);
    using Role = Confirmation::Answer::Role;
    ASSERT_EQ(confirmation->answers.size(), 2);
    EXPECT_EQ(confirmation->answers[0], (Confirmation::Answer{u"Delete Folder & Spots"_s, Role::destructive}));
    EXPECT_EQ(confirmation->answers[1], (Confirmation::Answer{u"Cancel"_s, Role::cancel}));

    home.answerFolderDelete(confirmation->answers[1]);
    settle();
    EXPECT_FALSE(home.state().folderDeletePrompt);
    EXPECT_TRUE(calls.deleted.empty());
    ASSERT_EQ(store->folders().size(), 1u);

    home.setFolderDeletePrompt(prompt);
    home.answerFolderDelete(confirmation->answers[0]);
    EXPECT_FALSE(home.state().folderDeletePrompt);
    EXPECT_TRUE(calls.deleted.empty()) << "the alert closes before the deletion runs";
    // A second answer after the prompt went finds nothing to do.
    home.answerFolderDelete(confirmation->answers[0]);
    // The folder leaves the list before the deletion's save has ended, and the open folders
    // are forgotten when it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().empty() && store->writeBatchDepth() == 0; }, 10000));
    // One id, not two: the second answer found no prompt and started no deletion of its own.
    EXPECT_EQ(calls.deleted, std::vector<Uuid>{spot->id()});
    EXPECT_FALSE(home.state().openFolders.contains(folder->id()));
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).empty());
}

TEST_F(StartPageControllerTest, RequestsFromTheSwitcherAreTakenOnShowAndWhileOnScreen)
{
    const auto folder = folderWith("Hands", {storedSpot("River")});
    // Posted before the controller is built, so no signal can reach it; show has to look for a
    // waiting request.
    requests.post(HomeRequest::Search{u"btn"_s});
    StartPageController& home = page();
    EXPECT_TRUE(home.state().query.isEmpty()) << "not taken before the page is shown";
    home.shown();
    EXPECT_EQ(home.state().query, u"btn"_s);
    EXPECT_FALSE(requests.pending());

    // A folder request also drops the btn search, which does not match the folder Hands and so
    // would leave no row to scroll to.
    const auto scrolls = scrollsDuring([&] { requests.post(HomeRequest::Folder{folder->id()}); });
    EXPECT_TRUE(home.state().query.isEmpty());
    EXPECT_FALSE(requests.pending());
    EXPECT_EQ(scrolls, (std::vector<HomeScroll>{{folder->id(), HomeScroll::Align::top, false}}));

    home.hidden();
    requests.post(HomeRequest::Search{u"later"_s});
    settle();
    EXPECT_TRUE(requests.pending()) << "a hidden page leaves the request for its next show";
}

TEST_F(StartPageControllerTest, TheTourReplayOpensTheSampleSpotsFolderAndScrollsItThenTheRowIntoView)
{
    const auto spot = storedSpot("Sample");
    const auto folder = folderWith("Hands", {spot});
    // The folder is closed at this point, so the row of its spot is not listed and could not be
    // scrolled to until the replay opens the folder.
    StartPageController& home = shownPage();
    home.setQuery(u"x"_s);
    home.setSearchFocused(true);
    const auto scrolls = scrollsDuring([&] { tour.setReplay(spot->id()); });
    EXPECT_TRUE(home.state().query.isEmpty());
    EXPECT_FALSE(home.state().searchFocused);
    EXPECT_TRUE(home.state().openFolders.contains(folder->id()));
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), std::set<Uuid>{folder->id()});
    EXPECT_FALSE(home.state().replayScrollTarget);
    const HomeCardProbe::Key row{HomeCardProbe::Section::allSpots, spot->id()};
    // Order counts: the folder goes to the top and then the row to the centre, so the row decides
    // where the page comes to rest.
    EXPECT_EQ(scrolls, (std::vector<HomeScroll>{{folder->id(), HomeScroll::Align::top, false},
                                                {row, HomeScroll::Align::centre, false}}));
    // A replay of a spot that is gone changes nothing.
    home.setQuery(u"y"_s);
    EXPECT_TRUE(scrollsDuring([&] { tour.setReplay(Uuid::random()); }).empty());
    EXPECT_EQ(home.state().query, u"y"_s);
}

TEST_F(StartPageControllerTest, TheSampleNoteShowsOnlyForALibraryOfTheNeverOpenedSampleSpot)
{
    const auto spot = storedSpot("Sample");
    StartPageController& home = shownPage();
    const QString everOpened = QString::fromLatin1(SampleSpot::homeSpotEverOpenedKey.data());
    struct Case {
        Uuid id;
        bool opened;
        bool unreadable;
        bool shows;
    };
    // Both sample ids count as the sample spot. The other three rows each break one condition: a
    // foreign id, a spot opened before, and a store that could not be read.
    for (const auto& [id, opened, unreadable, shows] :
         {Case{sampleSpotID, false, false, true}, Case{SampleSpot::alternateSampleSpotID, false, false, true},
          Case{Uuid::random(), false, false, false}, Case{sampleSpotID, true, false, false},
          Case{sampleSpotID, false, true, false}}) {
        SCOPED_TRACE(id.uuidString());
        spot->setId(id);
        container->mainContext().save();
        defaults->setBoolean(everOpened, opened);
        // The first refresh works and brings in the new id; the second then runs with the row's
        // failure setting. Were just the failing one run, the store would not have read this row's
        // id.
        failFetches = false;
        store->refresh();
        failFetches = unreadable;
        store->refresh();
        EXPECT_EQ(home.showsSampleNote(), shows);
    }
    failFetches = false;
    spot->setId(sampleSpotID);
    defaults->setBoolean(everOpened, false);
    storedSpot("Second");
    store->refresh();
    EXPECT_FALSE(home.showsSampleNote());
}

TEST_F(StartPageControllerTest, NotesTellOfAnEmptyUnreadableOrUnmatchedLibrary)
{
    StartPageController& home = shownPage();
    EXPECT_EQ(home.emptyNoteText(), u"No spots."_s);
    EXPECT_FALSE(home.content().noMatchLine());

    // Unreadable, whatever the query.
    for (const QString& query : {QString(), u"zz"_s}) {
        SCOPED_TRACE(query.toStdString());
        // The failed read comes first and the query after it, so the message is checked for an
        // empty and a typed query; being unreadable outranks both other notes.
        failFetches = true;
        store->refresh();
        home.setQuery(query);
        EXPECT_EQ(home.emptyNoteText(), u"Corvane could not read the saved spots."_s);
        EXPECT_TRUE(home.showsAllSpots());
        EXPECT_FALSE(home.content().noMatchLine());
    }
    failFetches = false;
    store->refresh();

    // Spaces count as a query for this note, which quotes them as typed.
    home.setQuery(u"   "_s);
    EXPECT_EQ(home.emptyNoteText(), u"No spots match “   ”. Clear the search to see them all."_s);
    EXPECT_TRUE(home.showsAllSpots());

    storedSpot("Flop");
    store->refresh();
    // Trimmed to qq in this line, which speaks for spots, ranges and folders at once; while it
    // shows, the All spots block is hidden.
    home.setQuery(u"  qq "_s);
    EXPECT_EQ(home.content().noMatchLine(),
              u"No spots, ranges or folders match “qq”. Clear the search to see them all."_s);
    EXPECT_FALSE(home.showsAllSpots());

    // A range-only match: no note and no All spots block.
    savedRange("qq range");
    library->reloadSavedRanges();
    EXPECT_FALSE(home.content().noMatchLine());
    EXPECT_FALSE(home.showsAllSpots());

    // Selecting keeps All spots, with the query as typed.
    home.enterSelectionMode();
    home.setQuery(u"  zz "_s);
    EXPECT_TRUE(home.showsAllSpots());
    EXPECT_FALSE(home.content().noMatchLine());
    EXPECT_EQ(home.emptyNoteText(), u"No spots match “  zz ”. Clear the search to see them all."_s);
}

TEST_F(StartPageControllerTest, TheMainColumnsRowsFollowTheContentAndAreFoundByTheirScrollIdentity)
{
    using Kind = HomeBlock::Kind;
    const auto filed = storedSpot("Filed");
    const auto folder = folderWith("Hands", {filed});
    const auto loose = storedSpot("");
    store->refresh();
    StartPageController& home = shownPage();
    auto kinds = [&] {
        std::vector<Kind> shown;
        for (const HomeBlock& block : home.blocks())
            shown.push_back(block.kind);
        return shown;
    };
    // The folder is closed, so Filed is not listed though its folder's row is.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::searchRow, Kind::recentsAndDrafts, Kind::allSpotsHeader,
                                          Kind::listControls, Kind::folderSection, Kind::looseSpot}));
    // An open folder lists its spots under its row; the editor comes after the sections.
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    // Saving the open ids does not tell the page; hiding and showing makes it read them.
    home.hidden();
    home.shown();
    home.beginFolderCreation(std::nullopt, false);
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::searchRow, Kind::recentsAndDrafts, Kind::allSpotsHeader, Kind::listControls,
                                 Kind::folderSection, Kind::folderSpot, Kind::newFolderEditor, Kind::looseSpot}));
    HomeBlocksListModel model;
    model.setBlocks(home.blocks());
    using Key = HomeCardProbe::Key;
    // Rows count from 0 through the list above: search 0, recents 1, header 2, controls 3, folder
    // 4, its spot 5, editor 6, loose spot 7. A row is found by a folder id, a card key or a text
    // identity.
    EXPECT_EQ(model.row(folder->id()), 4);
    EXPECT_EQ(model.row(Key{HomeCardProbe::Section::allSpots, filed->id()}), 5);
    EXPECT_EQ(model.row(u"home.newFolderEditor"_s), 6);
    EXPECT_EQ(model.row(Key{HomeCardProbe::Section::allSpots, loose->id()}), 7);
    EXPECT_EQ(model.index(7).data(Qt::DisplayRole), u"Untitled"_s);
    // The same spot under another section has no row: the lookup needs section and id to match,
    // and gives an empty result rather than a row number.
    EXPECT_FALSE(model.row(Key{HomeCardProbe::Section::starred, loose->id()}));
    EXPECT_FALSE(model.row(Uuid::random()));

    // With no match the note comes second and the All spots blocks go, the open editor among them.
    home.setQuery(u"nothing like it"_s);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::searchRow, Kind::noMatchNote, Kind::recentsAndDrafts}));
}

TEST_F(StartPageControllerTest, AnEmptyFolderSectionKeepsTheNoteAway)
{
    folderWith("Empty", {});
    StartPageController& home = shownPage();
    ASSERT_EQ(home.content().allSpots.sections.size(), 1u);
    EXPECT_FALSE(home.emptyNoteText());
}

TEST_F(StartPageControllerTest, StartingFolderCreationTwiceClearsTheDraftAndFocusesAndScrollsNextTurn)
{
    const auto spot = storedSpot("Flop");
    StartPageController& home = shownPage();
    QSignalSpy focus(&home, &StartPageController::newFolderFocusRequested);
    // Focus and scroll are sent on a later turn, so the focus count of 1 below holds because
    // scrollsDuring settles the loop first.
    const auto scrolls = scrollsDuring([&] { home.beginFolderCreation(spot->id(), false); });
    EXPECT_TRUE(home.state().creatingFolder);
    EXPECT_EQ(home.state().pendingFolderSpotID, spot->id());
    EXPECT_TRUE(home.state().newFolderFocused);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(scrolls, (std::vector<HomeScroll>{{u"home.newFolderEditor"_s, HomeScroll::Align::centre, true}}));

    home.setQuery(u"draft"_s);
    // The second start replaces what the first had pending: the spot to be filed gives way to the
    // flag for moving the selection. Focus is asked for again, making 2, but there is no second
    // scroll.
    const auto again = scrollsDuring([&] { home.beginFolderCreation(std::nullopt, true); });
    EXPECT_TRUE(home.state().newFolderDraft.isEmpty());
    EXPECT_FALSE(home.state().pendingFolderSpotID);
    EXPECT_TRUE(home.state().pendingSelectionMove);
    EXPECT_EQ(focus.count(), 2);
    EXPECT_TRUE(again.empty()) << "the editor stays where it is";

    home.cancelFolderCreation();
    EXPECT_FALSE(home.state().creatingFolder);
    EXPECT_FALSE(home.state().pendingSelectionMove);
}

TEST_F(StartPageControllerTest, EnteringSelectionModeClosesEveryEditorAndLeavingOnlyClearsTheSelection)
{
    const auto spot = storedSpot("Flop");
    StartPageController& home = shownPage();
    home.beginFolderCreation(std::nullopt, false);
    home.setSelection({{spot->id()}, spot->id(), false});
    home.enterSelectionMode();
    EXPECT_EQ(home.state().selection, (HomeSelection::State{{}, std::nullopt, true}));
    EXPECT_FALSE(home.state().creatingFolder);
    EXPECT_FALSE(home.state().tagEditing);
    home.setSelection({{spot->id()}, spot->id(), true});
    home.leaveSelectionMode();
    EXPECT_EQ(home.state().selection, HomeSelection::State{});
}

TEST_F(StartPageControllerTest, OnlyTheZoneADragLastEnteredStaysLit)
{
    StartPageController& home = shownPage();
    const DropRegion a = DropRegion::folder(Uuid::random());
    const DropRegion b = DropRegion::folder(Uuid::random());
    // Entering a zone is not enough to light it: a spot of the page must be dragged at the time.
    home.setDropTargeted(a, true);
    EXPECT_FALSE(home.isDropHighlighted(a)) << "no spot of the page is dragged";
    // The callback runs while the drag is on, so what it checks holds during the drag and what
    // follows it comes after.
    home.dragSpot(Uuid::random(), [&] {
        home.setDropTargeted(b, true);
        // Leaving the first zone is reported after entering the second, as can happen when two
        // zones touch. A leave clears the target just when it names the current one, so the second
        // stays lit.
        home.setDropTargeted(a, false);
        EXPECT_FALSE(home.isDropHighlighted(a));
        EXPECT_TRUE(home.isDropHighlighted(b));
    });
    EXPECT_FALSE(home.isDropHighlighted(b)) << "the drag is over";
    home.setDropTargeted(b, false);
    EXPECT_FALSE(home.state().dropTarget);
    // The folder's row and its placeholder are separate zones, though they carry the same folder
    // id.
    EXPECT_NE(DropRegion::folder(*a.folderID), DropRegion::folderPlaceholder(*a.folderID));
}

TEST_F(StartPageControllerTest, TheDragRigLightsAFolderWithTheFirstLooseSpotOnlyWhenOneIsLoose)
{
    const auto filed = storedSpot("Filed");
    const auto folder = folderWith("Hands", {filed});
    // The part after # picks the folder's placeholder; a bare name picks the folder itself.
    rigs.dragWash = u"Hands#empty"_s;
    EXPECT_FALSE(shownPage().state().dropTarget) << "no loose spot";

    const auto loose = storedSpot("Loose");
    store->refresh();
    // Discarding the controller makes the next show start with a new one, so the rig is applied to
    // a page without state from the run before.
    controller.reset();
    StartPageController& home = shownPage();
    EXPECT_EQ(home.state().draggingSpotID, loose->id());
    EXPECT_EQ(home.state().dropTarget, DropRegion::folderPlaceholder(folder->id()));

    rigs.dragWash = u"Hands"_s;
    controller.reset();
    EXPECT_EQ(shownPage().state().dropTarget, DropRegion::folder(folder->id()));
    rigs.dragWash = u"Elsewhere"_s;
    controller.reset();
    EXPECT_FALSE(shownPage().state().dropTarget);
}

TEST_F(StartPageControllerTest, TheSelectRigEntersSelectionModeWithTheNamedSavedSpots)
{
    const auto a = storedSpot("A");
    const auto b = storedSpot("");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    store->refresh();
    struct Case {
        QString value;
        std::set<Uuid> selected;
    };
    // The mode is entered even when no name fits. In the last row the parts are split at commas
    // and trimmed, Untitled finds the spot without a name, and Draft is left out because it is
    // one.
    for (const auto& [value, selected] :
         {Case{u"1"_s, {}}, Case{u"Nobody"_s, {}}, Case{u" A , Untitled,Draft"_s, {a->id(), b->id()}}}) {
        SCOPED_TRACE(value.toStdString());
        rigs.foldersSelect = value;
        controller.reset();
        const auto& selection = shownPage().state().selection;
        EXPECT_TRUE(selection.inMode);
        EXPECT_EQ(selection.ids, selected);
    }
}

TEST_F(StartPageControllerTest, TheTagsRigOpensTheNamedSpotsEditorOrLogsWhyNot)
{
    const auto x = storedSpot("X");
    store->refresh();
    struct Case {
        QString value;
        std::optional<TagEditing> editing;
    };
    // The suffix chooses where the editor opens: #starred sets the flag, #folder or none leaves it
    // off. A suffix outside the grammar opens nothing, even though X exists.
    for (const auto& [value, editing] :
         {Case{u"X#starred"_s, TagEditing{x->id(), true}}, Case{u"X#folder"_s, TagEditing{x->id(), false}},
          Case{u"X"_s, TagEditing{x->id(), false}}, Case{u"X#other"_s, std::nullopt}}) {
        SCOPED_TRACE(value.toStdString());
        rigs.tagsEditor = value;
        controller.reset();
        EXPECT_EQ(shownPage().state().tagEditing, editing);
    }
    // Emptied first, so that the message looked for below can come just from the name Y.
    log.clear();
    rigs.tagsEditor = u"Y"_s;
    controller.reset();
    EXPECT_FALSE(shownPage().state().tagEditing);
    const std::string expected = "[TagsEditorRig] no spot named 'Y' — nothing staged (grammar: <name>, "
                                 "<name>#starred, <name>#folder)";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [&](const std::string& line) { return line.find(expected) != std::string::npos; }));
}

} // namespace startpagecontrollertests
