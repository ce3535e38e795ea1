/*
 * Checks what a spot shows on Home as a card or a list row, and what clicks, selection, deletion
 * and dragging do to the page state. Each test stores spots through the fixture, then builds an
 * entry from the controller or sends it a click, and compares the entry, the state or the recorded
 * callbacks. The controller is created when first needed and then kept, so data staged before that
 * point is there when the page is first shown. Opening and deleting end in recorders, so handing a
 * spot over leaves it in the store.
 */
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/RelativeTime.h"
#include "Corvane/home/StartPageController.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/home/StartPageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homeentrycontenttests {

using Section = HomeCardProbe::Section;

// A tour that points at one spot's row outside Starred.
class EntryTestTour final : public HomeTour {
public:
    std::optional<Uuid> replaySampleSpotID() const override { return std::nullopt; }
    bool isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const override
    {
        // All three conditions must hold, so a test sees an anchor only if the builder passes the
        // right flags as well as the right id.
        return enabled && !excluded && spotID == sample;
    }
    Uuid sample;
};

class HomeEntryContentTest : public startpagetest::StartPageFixture {
protected:
    void TearDown() override
    {
        // The controller holds pointers and callbacks into this fixture, so it goes before the
        // base class takes the store down. The timing switch is static and would otherwise stay on
        // for the next test.
        controller.reset();
        HomePerf::setEnabledForTesting(false);
        StartPageFixture::TearDown();
    }

    // Creates the controller at the first call and returns the same one afterwards. A test that
    // resets the member gets a new controller, with fresh state, from the next call.
    StartPageController& page()
    {
        if (!controller) {
            StartPageController::Services given = services();
            given.tour = &pointing;
            given.callbacks.onDeleteSpots = [this](const std::vector<HomeCallbacks::Spot>& spots) {
                // One inner list is added for each call, so the size of handed counts the calls
                // and each list keeps the order in which the spots came.
                handed.emplace_back();
                for (const auto& spot : spots)
                    handed.back().push_back(spot->id());
            };
            given.callbacks.onOpenSpot = [this](const HomeCallbacks::Spot& spot) { opened.push_back(spot->id()); };
            controller = std::make_unique<StartPageController>(given);
            controller->shown();
            settle();
        }
        return *controller;
    }

    // A stored spot with its seats, its played hand and its import record as given.
    std::shared_ptr<SpotModel> fullSpot(const std::string& name, const std::vector<std::int64_t>& seats,
                                        std::optional<std::pair<std::int64_t, std::int64_t>> potAndBlind = {},
                                        std::vector<std::string> board = {})
    {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        std::vector<std::shared_ptr<SpotMemberModel>> members;
        for (const std::int64_t slot : seats) {
            members.push_back(std::make_shared<SpotMemberModel>());
            members.back()->setSlot(slot);
        }
        spot->setMembers(members);
        // Without this pair the spot gets no replay at all, which is how a test makes an unplayed
        // hand. A big blind of 0 still makes a played one.
        if (potAndBlind) {
            auto replay = std::make_shared<SpotReplay>();
            replay->setFinalPotChips(potAndBlind->first);
            replay->setBigBlindChips(potAndBlind->second);
            spot->setReplay(replay);
        }
        if (!board.empty())
            spot->setBoardSlots(std::move(board));
        container->mainContext().insert(spot);
        container->mainContext().save();
        return spot;
    }

    // Builds the entry at the current time. If nothing is built, the test is marked as failed but
    // goes on with a default entry, so an empty optional is not read.
    HomeEntryContent entry(const std::shared_ptr<SpotModel>& spot, bool isListRow, bool inStarred = false)
    {
        auto built =
            HomeEntryContent::build(page(), spot->id(), isListRow, inStarred, std::chrono::system_clock::now());
        EXPECT_TRUE(built);
        return built.value_or(HomeEntryContent{});
    }

    // The caller states whether the entry is selectable; it is not taken from the built entry.
    // Passing false plays the part of a card or a draft's row.
    void click(const std::shared_ptr<SpotModel>& spot, Qt::KeyboardModifiers modifiers, bool selectable = true)
    {
        page().handleEntryClick(spot->id(), selectable, modifiers);
    }

    std::set<Uuid> selected() { return page().state().selection.ids; }

    // The rename field and the menu's Tags… set these fields; until they land the test does.
    StartPageController::State& stateToStage() { return const_cast<StartPageController::State&>(page().state()); }

    // Declared before the controller, which keeps a pointer to it, so it is destroyed after the
    // controller.
    EntryTestTour pointing;
    std::unique_ptr<StartPageController> controller;
    std::vector<std::vector<Uuid>> handed;
    std::vector<Uuid> opened;
};

TEST_F(HomeEntryContentTest, KeysFollowThePlaceAndOnlySavedListRowsSelectOrDrag)
{
    const auto saved = storedSpot("Saved");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    // The form and the place choose the section: a card falls under recents or drafts by the
    // spot's draft flag, a row under All spots or Starred by where it stands.
    EXPECT_EQ(entry(saved, false).key, (HomeCardProbe::Key{Section::recents, saved->id()}));
    EXPECT_EQ(entry(draft, false).key, (HomeCardProbe::Key{Section::drafts, draft->id()}));
    EXPECT_EQ(entry(saved, true).key, (HomeCardProbe::Key{Section::allSpots, saved->id()}));
    EXPECT_EQ(entry(saved, true, true).key, (HomeCardProbe::Key{Section::starred, saved->id()}));
    EXPECT_TRUE(entry(saved, true).selectable);
    EXPECT_FALSE(entry(saved, false).selectable);
    EXPECT_FALSE(entry(draft, true).selectable);

    EXPECT_FALSE(entry(saved, true).canDrag) << "no folder to drop it on";
    folderWith("Hands", {});
    // Dropping the controller makes the next entry() build a new page, which finds the folder just
    // added.
    controller.reset();
    EXPECT_TRUE(entry(saved, true).canDrag);
    EXPECT_FALSE(entry(saved, false).canDrag);
    EXPECT_FALSE(entry(draft, true).canDrag);
    // Selection mode stops dragging even with a folder present, and dims the row that cannot be
    // selected while the saved row keeps its look.
    page().enterSelectionMode();
    EXPECT_FALSE(entry(saved, true).canDrag);
    EXPECT_TRUE(entry(draft, true).dimmed);
    EXPECT_FALSE(entry(saved, true).dimmed);
    EXPECT_FALSE(entry(draft, false).dimmed) << "cards dim as one block";
}

TEST_F(HomeEntryContentTest, TheFirstUnnamedSavedSpotContinuesOnItsCardAndReadsUntitledOnItsRow)
{
    // An hour older, so the unnamed spot comes first among the recents.
    const auto older = storedSpotAt("Older", std::chrono::system_clock::now() - std::chrono::hours(1));
    const auto first = storedSpot("");
    const HomeEntryContent card = entry(first, false);
    EXPECT_TRUE(card.continueHere);
    EXPECT_EQ(card.name, u"Continue where you left off"_s);
    EXPECT_FALSE(card.isUntitled);
    const HomeEntryContent row = entry(first, true);
    EXPECT_FALSE(row.continueHere);
    EXPECT_EQ(row.name, u"Untitled"_s);
    EXPECT_TRUE(row.isUntitled);
    // Now both spots lack a name, so it is the place among the recents that keeps this one from
    // continuing.
    older->setName("");
    container->mainContext().save();
    EXPECT_FALSE(entry(older, false).continueHere) << "only the first saved recent";
}

TEST_F(HomeEntryContentTest, TheTourPointsOnlyAtTheSampleSpotsRowOutsideStarred)
{
    const auto sample = storedSpot("Sample");
    const auto other = storedSpot("Other");
    pointing.sample = sample->id();
    // This case meets every condition; each of the next three changes one thing: the Starred
    // place, the card form, or the spot.
    EXPECT_TRUE(entry(sample, true).tourAnchor);
    EXPECT_FALSE(entry(sample, true, true).tourAnchor);
    EXPECT_FALSE(entry(sample, false).tourAnchor);
    EXPECT_FALSE(entry(other, true).tourAnchor);
}

TEST_F(HomeEntryContentTest, TheDateLineIsTheAgeWithThePotInBigBlindsForAPlayedHand)
{
    // A pot of 250 chips at a big blind of 20 is 250 / 20 = 12.5 big blinds.
    const auto played = fullSpot("Played", {}, std::pair<std::int64_t, std::int64_t>{250, 20});
    // With a blind of 0 there is nothing to divide by, so the line must fall back to the age
    // alone.
    const auto noBlind = fullSpot("No blind", {}, std::pair<std::int64_t, std::int64_t>{250, 0});
    const auto unplayed = fullSpot("Unplayed", {});
    const StoreDate now = std::chrono::system_clock::now();
    // Takes the time as an argument so that a test can move the clock. It reads the result
    // unchecked, so the spot must still be in the store.
    auto line = [&](const std::shared_ptr<SpotModel>& spot, StoreDate at) {
        return HomeEntryContent::build(page(), spot->id(), true, false, at)->dateLine;
    };
    // The expected age comes from the same formatter, so the test checks how the line is put
    // together and not how ages are worded.
    const QString age = RelativeTime::shortText(played->updatedAt(), now + std::chrono::hours(3));
    EXPECT_EQ(line(played, now + std::chrono::hours(3)), age + u" · 12.5 bb"_s);
    EXPECT_EQ(line(noBlind, now + std::chrono::hours(3)), age);
    EXPECT_EQ(line(unplayed, unplayed->updatedAt()), RelativeTime::zeroText());
    EXPECT_EQ(line(unplayed, unplayed->updatedAt() - std::chrono::minutes(5)), RelativeTime::zeroText())
        << "a change in the future reads now";
}

TEST_F(HomeEntryContentTest, SeatsAreTheCastsSlotsUpToThree)
{
    const auto three = fullSpot("Three", {3, 0, 1});
    const auto nobody = fullSpot("Nobody", {});
    const auto far = fullSpot("Far", {5, 2});
    // The cast was given as 3, 0, 1; the seats come back in ascending order.
    EXPECT_EQ(entry(three, true).seats, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(entry(nobody, true).seats.empty());
    // Slot 5 is left out although slot 3 was kept above, so the limit is on the slot's number and
    // not just on how many seats there are.
    EXPECT_EQ(entry(far, true).seats, (std::vector<int>{2}));
}

TEST_F(HomeEntryContentTest, ChipsAndTheBadgeFollowTheFormTheDraftAndTheTagSettings)
{
    using Chips = std::vector<HomeTagsRow::Chip>;
    const auto draft = storedSpotAt("Named draft", std::chrono::system_clock::now(), true);
    draft->setTags({"mine"});
    // Three cards and two blank slots make a board that has reached the flop. The spot also
    // carries the stored tag \"Flop\", which differs from the automatic one in case.
    const auto flop = fullSpot("Flop", {}, std::nullopt, {"As", "Kd", "2c", "", ""});
    flop->setTags({"Flop", "mine"});
    container->mainContext().save();

    const HomeEntryContent draftRow = entry(draft, true);
    EXPECT_TRUE(draftRow.showsDraftBadge);
    // The draft does have a tag, so the empty list shows that its row leaves chips out in favour
    // of the badge.
    EXPECT_TRUE(draftRow.chips.empty());
    EXPECT_FALSE(entry(draft, false).showsDraftBadge);
    EXPECT_TRUE(entry(flop, false).chips.empty());

    HomeTagRegistry::archive(u"flop"_s, *defaults);
    // The stored \"Flop\" gives no second chip beside the automatic one. That one, marked true,
    // comes last and stays although the tag is archived.
    EXPECT_EQ(entry(flop, true).chips, (Chips{{u"mine"_s, false}, {u"flop"_s, true}}));
    // The controller is kept, so the changed setting has to reach a page that is already shown.
    defaults->setBoolean(u"homeShowAutoTags"_s, false);
    EXPECT_EQ(entry(flop, true).chips, (Chips{{u"mine"_s, false}}));
}

TEST_F(HomeEntryContentTest, AMarkupNameIsKeptAsTextAndAGoneSpotBuildsNoEntry)
{
    const auto marked = storedSpot("<b>x</b>");
    EXPECT_EQ(entry(marked, true).name, u"<b>x</b>"_s);
    const auto gone = storedSpot("Gone");
    // The page is created while the spot still exists, so the checks below cover a spot that
    // disappears under an open page.
    page();
    store->deleteSpot(*gone);
    // Calls build directly, because entry() would count the missing result as a failure.
    EXPECT_FALSE(HomeEntryContent::build(page(), gone->id(), true, false, std::chrono::system_clock::now()));
    click(gone, Qt::NoModifier);
    EXPECT_TRUE(opened.empty()) << "a click on a spot gone since does nothing";
}

TEST_F(HomeEntryContentTest, EachBuildIsCountedAndTimedOnlyWhileTheTimingSwitchIsOn)
{
    const auto spot = storedSpot("Timed");
    // Creating the page first and resetting afterwards keeps its own work out of the counters.
    page();
    HomePerf::reset();
    entry(spot, true);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::entryBuilds), 0u);
    HomePerf::setEnabledForTesting(true);
    entry(spot, true);
    entry(spot, false);
    // Two builds ran with the switch on, one row and one card; the row built before it is not
    // counted. Each of the two looked up its cast once.
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::entryBuilds), 2u);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::castLookups), 2u);
    EXPECT_GT(HomePerf::value(HomePerf::Counter::pageNanoseconds), 0u);
}

TEST_F(HomeEntryContentTest, TheTagPanelStandsOnlyOnTheEntryWhereTagsWasChosen)
{
    const auto spot = storedSpot("Tagged");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    // The flag beside the id says whether Tags was chosen in Starred, since the same spot can have
    // a row there and another in All spots.
    stateToStage().tagEditing = TagEditing{spot->id(), true};
    EXPECT_TRUE(entry(spot, true, true).tagPanelOpen);
    EXPECT_FALSE(entry(spot, true).tagPanelOpen) << "its row in All spots";
    EXPECT_FALSE(entry(spot, false).tagPanelOpen);
    stateToStage().tagEditing = TagEditing{draft->id(), false};
    EXPECT_FALSE(entry(draft, true).tagPanelOpen);

    stateToStage().tagEditing = TagEditing{spot->id(), false};
    // The id matches but the place does not. Closing compares both, so a late close from one panel
    // cannot shut the panel that is open elsewhere.
    page().tagPanelClosed(TagEditing{spot->id(), true});
    EXPECT_EQ(page().state().tagEditing, (TagEditing{spot->id(), false})) << "another panel's close";
    page().tagPanelClosed(TagEditing{spot->id(), false});
    EXPECT_FALSE(page().state().tagEditing);
}

// The clicks.

TEST_F(HomeEntryContentTest, APlainClickOpensAndCtrlTogglesBeforeShift)
{
    const auto spot = storedSpot("Spot");
    click(spot, Qt::NoModifier);
    EXPECT_EQ(opened, std::vector<Uuid>{spot->id()});
    EXPECT_TRUE(selected().empty());
    click(spot, Qt::ControlModifier);
    EXPECT_EQ(selected(), std::set<Uuid>{spot->id()});
    EXPECT_EQ(page().state().selection.anchor, spot->id());
    EXPECT_EQ(page().selectionCountText(), u"1 selected"_s);
    // A run from the anchor to this same spot would leave it selected, so the empty selection
    // proves that the click toggled.
    click(spot, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(selected().empty()) << "Ctrl wins over Shift";
    // Deselecting a spot does not take the anchor away from it.
    EXPECT_EQ(page().state().selection.anchor, spot->id());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HomeEntryContentTest, ShiftSelectsARunFromTheAnchorInOnScreenOrder)
{
    for (int i = 0; i < 6; ++i)
        storedSpotAt("Spot " + std::to_string(i), std::chrono::system_clock::now() - std::chrono::minutes(i));
    // Positions are taken from the page's own order, so the runs below hold however the page
    // arranges its sections.
    const std::vector<Uuid> order = page().content().visibleSpots(page().state().openFolders);
    ASSERT_GE(order.size(), 6u);
    page().handleEntryClick(order[1], true, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::set<Uuid>{order[1]}) << "no anchor: it toggles and anchors";
    // The anchor is at position 1 and the click at 4, so the run is positions 1 to 4 with both
    // ends included.
    page().handleEntryClick(order[4], true, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<Uuid>{order[1], order[2], order[3], order[4]}));
    // The run from 1 up to 0 adds one new spot to the four, which makes five. The anchor stays at
    // 1, so a further run would start there again.
    page().handleEntryClick(order[0], true, Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), 5u) << "upwards adds too, and keeps what was selected";
    EXPECT_EQ(page().state().selection.anchor, order[1]);
}

TEST_F(HomeEntryContentTest, ShiftFromAnAnchorInAClosedFolderTogglesTheClickedSpot)
{
    // Older than the six recent spots, so only its closed folder would show it.
    const auto filed = storedSpotAt("Filed", std::chrono::system_clock::now() - std::chrono::hours(1));
    folderWith("Closed", {filed});
    // Set again after the filing, so that the spot stays older than the loose ones even if being
    // put in a folder touched its date.
    filed->setUpdatedAt(std::chrono::system_clock::now() - std::chrono::hours(1));
    container->mainContext().save();
    std::shared_ptr<SpotModel> loose;
    for (int i = 0; i < 6; ++i)
        loose = storedSpot("Loose " + std::to_string(i));
    // Sets the anchor alone, with nothing selected, as the starting point for the Shift click.
    page().setSelection({{}, filed->id(), false});
    const auto order = page().content().visibleSpots(page().state().openFolders);
    ASSERT_EQ(std::find(order.begin(), order.end(), filed->id()), order.end());
    // The anchor has no place in the visible order, so there is no run to take; the clicked spot
    // is toggled and becomes the new anchor.
    click(loose, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::set<Uuid>{loose->id()});
    EXPECT_EQ(page().state().selection.anchor, loose->id());
}

TEST_F(HomeEntryContentTest, SelectionModeTogglesSavedRowsWhateverTheKeysAndIgnoresTheRest)
{
    const auto spot = storedSpot("Spot");
    page().enterSelectionMode();
    click(spot, Qt::NoModifier, false);
    EXPECT_TRUE(selected().empty()) << "a card or a draft's row";
    // Each pass selects with a modifier and deselects with a plain click, so the next one starts
    // from an empty selection again.
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        click(spot, keys);
        EXPECT_EQ(selected(), std::set<Uuid>{spot->id()});
        click(spot, Qt::NoModifier);
        EXPECT_TRUE(selected().empty());
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(HomeEntryContentTest, TheSpotBeingRenamedIgnoresClicks)
{
    const auto spot = storedSpot("Renaming");
    page();
    stateToStage().renamingID = spot->id();
    // A plain click would open the spot and a Ctrl click would select it, so the two checks below
    // cover one key each.
    for (const auto keys : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
        click(spot, keys);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(selected().empty());
}

TEST_F(HomeEntryContentTest, DeleteHandsTheSelectionInStoreOrderAndKeepsItCancelEmptiesIt)
{
    const auto a = storedSpotAt("A", std::chrono::system_clock::now() - std::chrono::minutes(3));
    const auto b = storedSpotAt("B", std::chrono::system_clock::now() - std::chrono::minutes(2));
    const auto c = storedSpotAt("C", std::chrono::system_clock::now() - std::chrono::minutes(1));
    storedSpot("Unselected");
    const auto gone = storedSpot("Gone");
    // The ids include a spot that is deleted next, so the selection holds one that the store can
    // no longer find when the deletion is asked for.
    page().setSelection({{a->id(), c->id(), b->id(), gone->id()}, b->id(), false});
    store->deleteSpot(*gone);
    // The expected order is read from the store, because the selection is a set ordered by id and
    // says nothing about it.
    std::vector<Uuid> inStore;
    for (const auto& spot : store->recents())
        if (spot->id() == a->id() || spot->id() == b->id() || spot->id() == c->id())
            inStore.push_back(spot->id());
    page().deleteSelected();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front(), inStore);
    // The three spots stay selected after being handed over, while the one that is gone has
    // dropped out.
    EXPECT_EQ(selected().size(), 3u);
    page().setSelection({{a->id()}, a->id(), true});
    page().clearSelection();
    // Clearing empties the ids and the anchor but leaves the last flag on.
    EXPECT_EQ(page().state().selection, (HomeSelection::State{{}, std::nullopt, true}));
}

TEST_F(HomeEntryContentTest, TheCountIsGrouped)
{
    std::set<Uuid> many;
    // Loops on the size and not on a counter, so a repeated id could not leave the set short.
    while (many.size() < 12345)
        many.insert(Uuid::random());
    page().setSelection({many, std::nullopt, false});
    EXPECT_EQ(page().selectionCountText(), u"12,345 selected"_s);
}

TEST_F(HomeEntryContentTest, TheDraggedSpotIsSetOnlyWhileItsDragRuns)
{
    const auto spot = storedSpot("Dragged");
    std::optional<Uuid> during;
    // The function passed in takes the place of the running drag. It has to run before dragSpot
    // returns, since its result is read at once.
    page().dragSpot(spot->id(), [&] { during = page().state().draggingSpotID; });
    EXPECT_EQ(during, spot->id());
    EXPECT_FALSE(page().state().draggingSpotID) << "cancelled or dropped elsewhere, it is cleared";
}

} // namespace homeentrycontenttests
