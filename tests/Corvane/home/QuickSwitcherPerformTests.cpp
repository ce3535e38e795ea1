/*
 * Carries out quick switcher actions against real tabs, a range library and the Home mailbox, and
 * checks what changed. The fixture's perform turns a kind, an id and a text into an action and
 * passes it on with everything it may touch. Spot actions open or select tabs, load actions write
 * to the seat being edited in the active tab, or in a new draft when Home is in front, and Home
 * actions leave a request and bring Home forward. Undo steps are counted as well as the ranges,
 * since each load has to be undoable by itself.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/QuickSwitcher.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Kind = QuickSwitcherAction::Kind;

// Tabs over a library file with saved ranges, and the mailbox emptied before and after.
class QuickSwitcherPerformTest : public spotstoretest::SpotStoreTest {
protected:
    // The tabs need the store before they can open a stored spot. The mailbox is one object shared
    // by the whole process, so a request left by one test would otherwise reach the next.
    QuickSwitcherPerformTest()
    {
        tabs->setStore(store.get());
        HomeRequest::shared().take();
    }
    ~QuickSwitcherPerformTest() override { HomeRequest::shared().take(); }

    void perform(Kind kind, const Uuid& id = {}, const QString& text = {})
    {
        QuickSwitcher::perform({kind, id, text}, {*tabs, &library, presets, *defaults});
    }

    // The refresh has to come between storing and opening, so that the tabs find the new spot. The
    // new tab is then the active one, and its session is returned.
    SpotSession& openStored(const std::string& name)
    {
        const auto spot = storedSpot(name);
        store->refresh();
        tabs->openInNewTab(spot->id());
        return *tabs->activeSession();
    }

    std::shared_ptr<RangeModel> saveRange(RangeModel::ComboWeights combos)
    {
        const StoreDate made = std::chrono::system_clock::now();
        auto range = std::make_shared<RangeModel>(Uuid::random(), "Premiums", std::vector<std::string>{},
                                                  std::move(combos), std::nullopt, "", made, made, 1);
        container->mainContext().insert(range);
        container->mainContext().save();
        library.reloadSavedRanges();
        return range;
    }

    // Counts every command on the stack, including undone ones, so undoing does not lower the
    // number.
    static int steps(SpotSession& spot) { return spot.undoManager().stack()->count(); }

    // Declared before the tabs, which are built from the executor and the preferences and, being
    // last, are destroyed first.
    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    MemoryKeyValueStore legacy;
    RangeLibrary library{*container, RangeLibrary::StoreCalls::live(), *defaults, legacy};
    std::vector<SavedRange> presets = QuickSwitcher::builtInPresets();
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
};

} // namespace

TEST_F(QuickSwitcherPerformTest, OpeningASpotSelectsItsTabAndANewTabOpensASecondOne)
{
    SpotSession& first = openStored("River");
    const Uuid spotID = *first.spotID();
    // Puts another tab in front, so that opening River has something to switch away from.
    tabs->newSpot(std::nullopt);

    perform(Kind::openSpot, spotID);
    EXPECT_EQ(tabs->activeID(), first.id());
    // Still two: the existing tab was selected and no third one opened.
    EXPECT_EQ(tabs->sessions().size(), 2u);

    perform(Kind::openSpotInNewTab, spotID);
    ASSERT_EQ(tabs->sessions().size(), 3u);
    SpotSession& second = *tabs->sessions().back();
    EXPECT_EQ(tabs->activeID(), second.id());
    EXPECT_EQ(second.spotID(), spotID);
    const QString id = QString::fromStdString(spotID.uuidString());
    // Both tabs show the same spot, so its id is saved twice in the list of open tabs.
    EXPECT_EQ(defaults->string(u"openSpotIDs"_s)->count(id), 2);
    EXPECT_EQ(defaults->string(u"activeSpotTabID"_s), id);

    // A spot that has gone meanwhile opens nothing.
    perform(Kind::openSpotInNewTab, Uuid::random());
    perform(Kind::openSpot, Uuid::random());
    EXPECT_EQ(tabs->sessions().size(), 3u);
    EXPECT_EQ(tabs->activeID(), second.id());
}

TEST_F(QuickSwitcherPerformTest, EachLoadIsOneUndoStepOfItsOwnInTheSeatBeingEdited)
{
    // A new draft seats Hero and Villain 1, Villain 1 being edited.
    SpotSession& spot = tabs->newSpot(std::nullopt);
    ASSERT_EQ(spot.activeCast(), 1);
    // Clears whatever making the draft recorded, so that the counts below are those of the loads.
    spot.undoManager().removeAll();
    const auto premiums = saveRange({{"AsKs", 1}, {"QhQd", 1}});

    perform(Kind::loadRange, premiums->id());
    EXPECT_EQ(steps(spot), 1);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Apply Range"_s);
    EXPECT_EQ(spot.seatModel(1)->weighted(), RangeConversions::weightedRange(premiums->comboWeights()));

    perform(Kind::loadPreset, {}, u"BTN Open ~45%"_s);
    const WeightedRange btn = spot.seatModel(1)->weighted();
    perform(Kind::loadPreset, {}, u"UTG Open ~15%"_s);
    // One saved range and two presets make three steps. The two presets are not merged, though
    // they come straight after each other.
    EXPECT_EQ(steps(spot), 3);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Top %"_s);
    // Makes the undo check below meaningful: were both presets equal, it would pass without an
    // undo.
    EXPECT_NE(spot.seatModel(1)->weighted(), btn);
    // Undo goes back to the first preset, which was on screen, not past it.
    spot.undoManager().stack()->undo();
    EXPECT_EQ(spot.seatModel(1)->weighted(), btn);
    EXPECT_EQ(spot.activeCast(), 1);
    // Hero's seat stays empty, as every load went to seat 1.
    EXPECT_EQ(spot.seatModel(0)->weighted().size(), 0);

    // Only a full preset name loads.
    perform(Kind::loadPreset, {}, u"UTG Open"_s);
    EXPECT_EQ(spot.seatModel(1)->weighted(), btn);
}

TEST_F(QuickSwitcherPerformTest, WithHomeInFrontALoadOpensADraftHoldingItAsHero)
{
    const auto premiums = saveRange({{"AsKs", 1}, {"QhQd", 1}});
    // No tab has been opened yet, so there is no spot to load into.
    perform(Kind::loadRange, premiums->id());
    ASSERT_EQ(tabs->sessions().size(), 1u);
    SpotSession* draft = tabs->activeSession();
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->isDraft());
    // Seat 0 is Hero. A plain new draft starts on seat 1, so the load has to choose the seat
    // itself.
    EXPECT_EQ(draft->activeCast(), 0);
    EXPECT_EQ(draft->heroModel().weighted().size(), 2);
    EXPECT_EQ(steps(*draft), 1);
}

TEST_F(QuickSwitcherPerformTest, ASeatTheSpotLacksChangesNothing)
{
    SpotSession& spot = openStored("River");
    spot.setActiveCast(0);
    // Takes Hero off while Hero is the seat being edited. The undo stack is cleared afterwards so
    // that this change is not counted.
    spot.setHeroPresent(false);
    spot.undoManager().removeAll();
    QuickSwitcher::loadSavedRange(*saveRange({{"AsKs", 1}}), *tabs);
    EXPECT_EQ(steps(spot), 0);
    EXPECT_EQ(spot.heroModel().weighted().size(), 0);
    // The load does not fall back to opening a draft: that is for Home in front, and here a spot
    // is.
    EXPECT_EQ(tabs->sessions().size(), 1u);
}

TEST_F(QuickSwitcherPerformTest, HomeGetsTheFolderOrSearchAndComesToTheFront)
{
    openStored("River");
    const Uuid folder = Uuid::random();
    // The spy and the key recorder have to be connected before the first action, or its signals
    // would be missed.
    QSignalSpy posted(&HomeRequest::shared(), &HomeRequest::posted);
    std::vector<QString> written;
    QObject::connect(defaults.get(), &Preferences::changed, [&written](const QString& key) { written.push_back(key); });
    const QString openKey = QString::fromLatin1(HomeFoldersQuery::openFolderIDsKey);

    perform(Kind::showFolderOnHome, folder);
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), std::set<Uuid>{folder});
    // pending looks at the request without taking it, so it is still there for the later steps.
    EXPECT_EQ(HomeRequest::shared().pending(), HomeRequest::Request{HomeRequest::Folder{folder}});
    // No active tab means that Home is in front.
    EXPECT_EQ(tabs->activeID(), std::nullopt);
    EXPECT_EQ(std::count(written.begin(), written.end(), openKey), 1);

    // An open folder is not written again; the request is posted all the same.
    perform(Kind::showFolderOnHome, folder);
    EXPECT_EQ(std::count(written.begin(), written.end(), openKey), 1);
    EXPECT_EQ(posted.count(), 2);

    // A newer request replaces the one Home has not taken, and Home takes it once.
    perform(Kind::searchHome, {}, u"btn"_s);
    EXPECT_EQ(posted.count(), 3);
    EXPECT_EQ(HomeRequest::shared().take(), HomeRequest::Request{HomeRequest::Search{u"btn"_s}});
    EXPECT_EQ(HomeRequest::shared().pending(), std::nullopt);
    // The second take finds nothing: the replaced folder request does not come back.
    EXPECT_EQ(HomeRequest::shared().take(), std::nullopt);
}
