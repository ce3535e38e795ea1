/*
 * Checks how the tab manager opens, names, orders, remembers, closes and saves spots shown in
 * tabs. Each tab is a session; a draft has no spot id until it is first written to the store, and
 * from then on several tabs may show the same spot. The open and active tabs are kept in
 * preferences by spot id, so tests compare the sessions, the stored spots and the preferences
 * after each step. At quit, a watched manager writes its unwritten tabs through UnsavedEdits. The
 * last test adds the command bus, which can hold a command for a tab that is not listening yet.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/app/menu/MenuActions.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/spots/WorkingSave.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

// Gives each test a manager working on the base fixture's store and on a preferences file of its
// own.
class TabManagerTest : public SpotStoreTest {
protected:
    TabManagerTest() { tabs->setStore(store.get()); }
    // The hold is set through a free function and not on the manager, so it is lifted here to keep
    // one test from affecting the next.
    ~TabManagerTest() override { setRigsHoldWrites(false); }

    std::vector<Uuid> order() const
    {
        std::vector<Uuid> ids;
        for (const auto& session : tabs->sessions())
            ids.push_back(session->id());
        return ids;
    }

    // The marker tells a key that was never written from one that holds an empty string.
    QString pref(const char* key) const { return defaults->string(QString::fromLatin1(key)).value_or(u"<none>"_s); }
    static QString text(const Uuid& id) { return QString::fromStdString(id.uuidString()); }

    // A stored spot opened in a tab of its own.
    SpotSession& openStored(const std::string& name)
    {
        const auto spot = storedSpot(name);
        store->refresh();
        tabs->openInNewTab(spot->id());
        return *tabs->activeSession();
    }

    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    // Declared last, so the manager is destroyed before the preferences and the executor it was
    // built with; the store belongs to the base class and goes later still.
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
};

TEST_F(TabManagerTest, NamesDraftsUniquelyOverOpenTabsAndStoredSpots)
{
    EXPECT_EQ(tabs->newSpot(std::nullopt).name(), u"Untitled"_s);
    EXPECT_EQ(tabs->newSpot(std::nullopt).name(), u"Untitled 2"_s);

    // A fresh manager has no tabs of its own, so its numbering starts again and the stored spots
    // alone can get in the way.
    auto other = std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    other->setStore(store.get());
    // Written in lower case to show that a name counts as taken whatever its case. The second
    // draft below would be "Untitled 2" and therefore moves on to 3.
    storedSpot("untitled 2");
    store->refresh();
    other->newSpot(std::nullopt);
    SpotSession& third = other->newSpot(std::nullopt);
    EXPECT_EQ(third.name(), u"Untitled 3"_s);
    EXPECT_TRUE(third.isDraft());
    EXPECT_EQ(other->activeID(), third.id());
}

TEST_F(TabManagerTest, SeatsANewDraftAsItsBirthSeatSays)
{
    SpotSession& villain = tabs->newSpot(std::nullopt);
    // With no preference set by the test, a draft starts with the first villain present and the
    // active cast on 1.
    EXPECT_EQ(villain.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(villain.activeCast(), 1);
    defaults->setString(u"spotStartsWith"_s, u"hero"_s);
    SpotSession& hero = tabs->newSpot(std::nullopt);
    EXPECT_EQ(hero.villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(hero.activeCast(), 0);
    // The draft remembers the seat it was born with, which matters later when the manager decides
    // whether it was touched.
    EXPECT_EQ(hero.draftBirthCast(), SpotStartsWith::hero);
}

TEST_F(TabManagerTest, OpeningAnOpenSpotReusesItsTabAndRecordsTheOpen)
{
    const auto spot = storedSpot("River");
    store->refresh();
    tabs->open(spot->id());
    // Copied before another tab takes over, so the test can recognise the reused one.
    const Uuid tab = *tabs->activeID();
    tabs->newSpot(std::nullopt);
    const int persisted = store->persistCount();
    // Cleared so that the check below proves the second open recorded a new time instead of
    // finding the one left by the first.
    store->spotModel(spot->id())->setLastOpenedAt(std::nullopt);

    tabs->open(spot->id());
    // The river tab and the draft make 2; a third session would mean that the spot was opened
    // twice.
    EXPECT_EQ(tabs->sessions().size(), 2u);
    EXPECT_EQ(tabs->activeID(), tab);
    EXPECT_EQ(store->persistCount(), persisted + 1);
    EXPECT_TRUE(store->spotModel(spot->id())->lastOpenedAt().has_value());
    EXPECT_EQ(defaults->boolean(u"homeSpotEverOpened"_s), true);
}

TEST_F(TabManagerTest, OpeningAnUnknownSpotChangesNothing)
{
    tabs->openInNewTab(Uuid::random());
    EXPECT_TRUE(tabs->sessions().empty());
    EXPECT_FALSE(tabs->activeID());
}

TEST_F(TabManagerTest, CyclesThroughHomeAndTheTabsBothWays)
{
    // With no tabs the ring consists of Home alone, so a step either way stays there.
    tabs->cycleTab(1);
    tabs->cycleTab(-1);
    EXPECT_FALSE(tabs->activeID());

    const Uuid a = tabs->newSpot(std::nullopt).id();
    const Uuid b = tabs->newSpot(std::nullopt).id();
    tabs->setActiveID(std::nullopt);
    tabs->cycleTab(1);
    EXPECT_EQ(tabs->activeID(), a);
    tabs->cycleTab(1);
    EXPECT_EQ(tabs->activeID(), b);
    tabs->cycleTab(1);
    // Home is one of the stops: after the last tab a step forward leads there and not to the first
    // tab.
    EXPECT_EQ(tabs->activeID(), std::nullopt);
    tabs->cycleTab(-1);
    EXPECT_EQ(tabs->activeID(), b);
    // Steps wider than the ring wrap round as well.
    tabs->cycleTab(-4);
    // Counting Home as 0, a as 1 and b as 2, the step goes from 2 to -2, which wraps to 1 in a
    // ring of three.
    EXPECT_EQ(tabs->activeID(), a);
    tabs->cycleTab(4);
    // Forward from a: 1 + 4 = 5, which wraps to 2, the place of b.
    EXPECT_EQ(tabs->activeID(), b);
}

TEST_F(TabManagerTest, ADraggedTabTakesItsTargetsPlace)
{
    const Uuid one = tabs->newSpot(std::nullopt).id();
    const Uuid two = tabs->newSpot(std::nullopt).id();
    const Uuid three = tabs->newSpot(std::nullopt).id();
    tabs->moveTab(one, three);
    // The dragged tab ends at the index its target had. Moving right, from 0 to 2, it lands behind
    // the target; moving left, as below, it lands in front of it.
    EXPECT_EQ(order(), (std::vector<Uuid>{two, three, one}));
    tabs->moveTab(one, two);
    EXPECT_EQ(order(), (std::vector<Uuid>{one, two, three}));
    tabs->moveTab(three, one);
    EXPECT_EQ(order(), (std::vector<Uuid>{three, one, two}));
    // An unknown target and a tab dropped on itself both leave the order as it is.
    tabs->moveTab(three, Uuid::random());
    tabs->moveTab(two, two);
    EXPECT_EQ(order(), (std::vector<Uuid>{three, one, two}));
    // Moving tabs does not switch them: the one created last is still active.
    EXPECT_EQ(tabs->activeID(), three);
}

TEST_F(TabManagerTest, RestoresWhatIsStillThereAndRewritesTheMemory)
{
    const auto kept = storedSpot("Kept");
    const Uuid gone = Uuid::random();
    // The list holds an empty entry, a word that is no id, a stored spot's id in lower case and
    // the id of a spot that does not exist. Only the third can come back.
    defaults->setString(u"openSpotIDs"_s, u","_s + u"junk,"_s + text(kept->id()).toLower() + u","_s + text(gone));
    defaults->setString(u"activeSpotTabID"_s, text(kept->id()));
    tabs->restoreTabs();
    ASSERT_EQ(tabs->sessions().size(), 1u);
    EXPECT_EQ(tabs->sessions()[0]->spotID(), kept->id());
    EXPECT_EQ(tabs->activeSession(), tabs->sessions()[0].get());
    // Restoring writes the list back without the useless entries and with the id in its usual
    // spelling.
    EXPECT_EQ(pref("openSpotIDs"), text(kept->id()));
    EXPECT_EQ(pref("activeSpotTabID"), text(kept->id()));
}

TEST_F(TabManagerTest, RestoringWithAnActiveTabThatDidNotComeBackShowsHome)
{
    const auto kept = storedSpot("Kept");
    // The values are Home's own marker, the id of a spot that does not exist and a text that is no
    // id; all three must lead to Home.
    for (const QString& active : {u"start"_s, text(Uuid::random()), u"junk"_s}) {
        SCOPED_TRACE(active.toStdString());
        auto restored =
            std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        restored->setStore(store.get());
        // Set again in each pass, because restoring rewrites both preferences.
        defaults->setString(u"openSpotIDs"_s, text(kept->id()));
        defaults->setString(u"activeSpotTabID"_s, active);
        restored->restoreTabs();
        EXPECT_EQ(restored->sessions().size(), 1u);
        EXPECT_FALSE(restored->activeID());
        EXPECT_EQ(pref("activeSpotTabID"), u"start"_s);
    }
}

TEST_F(TabManagerTest, ANeverWrittenDraftIsLeftOutOfTheMemory)
{
    SpotSession& stored = openStored("River");
    tabs->newSpot(std::nullopt);
    EXPECT_EQ(pref("openSpotIDs"), text(*stored.spotID()));
    // The active tab is a draft without a spot id, so there is nothing to remember it by and
    // Home's marker is stored instead.
    EXPECT_EQ(pref("activeSpotTabID"), u"start"_s);
    tabs->setActiveID(stored.id());
    EXPECT_EQ(pref("activeSpotTabID"), text(*stored.spotID()));
}

TEST_F(TabManagerTest, AnInMemoryLibraryRemembersNothing)
{
    // Switched off before the first tab opens; otherwise that opening would already have written
    // the keys.
    tabs->setRemembersTabs(false);
    openStored("River");
    tabs->newSpot(std::nullopt);
    for (const char* key : {"openSpotIDs", "activeSpotTabID", "homeSpotEverOpened"})
        EXPECT_FALSE(defaults->contains(QString::fromLatin1(key))) << key;
}

// The file as another process would read it now.
QByteArray tabManagerTestFileText(const preferencestest::PreferencesFile& file)
{
    QFile read(file.path());
    // A file that cannot be opened reads as empty text, so its first appearance with content
    // counts as a change.
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

TEST_F(TabManagerTest, TwentySwitchesWriteTheFileAtMostOnceAndItEndsOnTheLastTab)
{
    std::vector<SpotSession*> shown;
    for (const char* name : {"Flop", "Turn", "River"})
        shown.push_back(&openStored(name));
    // Writes out what opening the three tabs left waiting, so the comparison starts from a settled
    // file.
    defaults->writeHeld();
    QByteArray before = tabManagerTestFileText(file);
    int writes = 0;
    for (int i = 0; i < 20; ++i) {
        // Remainders 0 to 2 pick the three tabs and 3 picks Home, so each step is a real switch.
        tabs->setActiveID(i % 4 == 3 ? std::nullopt : std::optional<Uuid>(shown[i % 4]->id()));
        // A turn of the event loop between clicks, as in the window.
        QCoreApplication::processEvents();
        const QByteArray now = tabManagerTestFileText(file);
        // Writes are counted by comparing the file's content from one turn to the next, so
        // rewriting the same text would go unnoticed.
        writes += now != before;
        before = now;
    }
    // The last switch (i = 19) showed Home, the one before it the third tab.
    EXPECT_EQ(pref("activeSpotTabID"), u"start"_s);
    // The write is held until the switching has been quiet for a while; ten such periods leave
    // room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !defaults->holdsUnwritten(); }, 10 * Preferences::quietMilliseconds));
    writes += tabManagerTestFileText(file) != before;
    EXPECT_LE(writes, 1);
    EXPECT_EQ(preferencestest::PreferencesFile::readBack(file.path(), u"activeSpotTabID"_s), u"start"_s);

    // The quit writes what a switch just before it left.
    UnsavedEdits edits;
    tabs->watch(edits);
    tabs->setActiveID(shown[1]->id());
    // The flush writes at once, without waiting for the quiet period to pass.
    edits.flush();
    EXPECT_EQ(preferencestest::PreferencesFile::readBack(file.path(), u"activeSpotTabID"_s), text(*shown[1]->spotID()));
}

TEST_F(TabManagerTest, ASaveSheetBelongsToTheTabItWasRaisedFor)
{
    tabs->raiseSaveSheet(SaveSheetPresentation::Sheet::spot);
    // With Home showing there is no tab for the sheet to belong to, so the request has no effect.
    EXPECT_EQ(tabs->saveSheets(), SaveSheetPresentation{});
    const Uuid a = tabs->newSpot(std::nullopt).id();
    tabs->newSpot(std::nullopt);
    tabs->setActiveID(a);
    tabs->raiseSaveSheet(SaveSheetPresentation::Sheet::spot);
    EXPECT_EQ(tabs->saveSheets(), (SaveSheetPresentation{SaveSheetPresentation::Sheet::spot, a}));
    tabs->cycleTab(1);
    EXPECT_EQ(tabs->saveSheets(), SaveSheetPresentation{});
    tabs->setActiveID(a);
    // Leaving the tab withdraws the sheet for good; coming back does not raise it again.
    EXPECT_EQ(tabs->saveSheets(), SaveSheetPresentation{});
}

// Closing.

TEST_F(TabManagerTest, DecidesWhetherClosingClosesDiscardsOrAsks)
{
    SpotSession& untouched = tabs->newSpot(std::nullopt);
    // A draft nobody has touched holds nothing worth asking about and may go without a question.
    EXPECT_EQ(tabs->closeDecision(untouched), CloseDecision::discard);
    untouched.setNotes(u"check-raise"_s);
    EXPECT_EQ(tabs->closeDecision(untouched), CloseDecision::ask);
    untouched.setIsDraft(false);
    // Once the spot is no draft it closes without a question, even though it has notes.
    EXPECT_EQ(tabs->closeDecision(untouched), CloseDecision::close);
}

TEST_F(TabManagerTest, ClosingTheActiveTabShowsTheRightmostOne)
{
    SpotSession& left = tabs->newSpot(std::nullopt);
    SpotSession& middle = tabs->newSpot(std::nullopt);
    SpotSession& right = tabs->newSpot(std::nullopt);
    // Copied now, because the session itself is closed before the id is last needed.
    const Uuid rightID = right.id();
    tabs->setActiveID(middle.id());
    tabs->close(middle, true);
    // The session is read after its tab was closed, so closing must not destroy the object at
    // once.
    EXPECT_TRUE(middle.isClosed());
    EXPECT_EQ(tabs->activeID(), rightID);
    tabs->close(left, true);
    EXPECT_EQ(tabs->activeID(), rightID);
    tabs->close(right, true);
    // With the last tab gone, Home is what remains.
    EXPECT_FALSE(tabs->activeID());
    EXPECT_TRUE(tabs->sessions().empty());
    QCoreApplication::processEvents();
}

TEST_F(TabManagerTest, ClosingWithdrawsTheTabsEquityRound)
{
    SpotSession& spot = tabs->newSpot(std::nullopt);
    const std::uint64_t before = spot.liveEquity().round();
    tabs->close(spot, false);
    // Every reset moves the round on, so a late result of the closed tab is dropped.
    EXPECT_EQ(spot.liveEquity().round(), before + 1);
    EXPECT_FALSE(spot.liveEquity().isRoundPending());
    QCoreApplication::processEvents();
}

TEST_F(TabManagerTest, ClosingWritesOnlyWhenSaving)
{
    SpotSession& kept = openStored("River");
    const Uuid keptID = *kept.spotID();
    kept.setNotes(u"kept"_s);
    kept.setHasUnwrittenEdit(true);
    tabs->close(kept, true);
    // Closing with the flag true writes the pending edit first; the second half passes false and
    // the stored notes stay empty.
    EXPECT_EQ(store->spotModel(keptID)->notes(), "kept");

    SpotSession& dropped = openStored("Turn");
    const Uuid droppedID = *dropped.spotID();
    dropped.setNotes(u"dropped"_s);
    dropped.setHasUnwrittenEdit(true);
    tabs->close(dropped, false);
    EXPECT_EQ(store->spotModel(droppedID)->notes(), "");
}

TEST_F(TabManagerTest, WhileRigsHoldWritesClosingWritesNothing)
{
    SpotSession& spot = openStored("River");
    const Uuid spotID = *spot.spotID();
    spot.setNotes(u"held"_s);
    spot.setHasUnwrittenEdit(true);
    tabs->newSpot(std::nullopt);
    setRigsHoldWrites(true);
    // Both calls would normally write, but while the hold is on they must leave the spot alone.
    tabs->saveUnwrittenEdits();
    tabs->flush();
    EXPECT_EQ(pref("activeSpotTabID"), u"start"_s);
    EXPECT_EQ(pref("openSpotIDs"), text(spotID));
    // Even a close that asks for saving writes nothing under the hold, so the stored notes remain
    // empty.
    tabs->close(spot, true);
    EXPECT_EQ(store->spotModel(spotID)->notes(), "");
}

TEST_F(TabManagerTest, AClosedSiblingsWorkIsAskedAboutAndKeptByNaming)
{
    SpotSession& a = tabs->newSpot(std::nullopt);
    a.setNotes(u"A's work"_s);
    // The write gives the draft a spot id, without which no second tab could be opened on it.
    ASSERT_TRUE(store->write(a));
    const Uuid spotID = *a.spotID();
    tabs->openInNewTab(spotID);
    SpotSession& b = *tabs->activeSession();
    ASSERT_TRUE(b.isDraft());
    // Emptied so that the second tab has no work of its own; whatever is asked about or kept later
    // comes from the first.
    b.setNotes({});
    EXPECT_EQ(tabs->siblings(a), std::vector<SpotSession*>{&b});
    // The other tab still shows the spot, so closing this one loses nothing and needs no question.
    EXPECT_EQ(tabs->closeDecision(a), CloseDecision::close);

    a.setNotes(u"A's work, more"_s);
    a.setHasUnwrittenEdit(true);
    tabs->close(a, true);
    EXPECT_TRUE(b.hasClosedDraftSibling());
    // The tab itself is empty, but it is now the last one on a draft that holds the closed tab's
    // notes, so discarding it silently would lose them.
    EXPECT_EQ(tabs->closeDecision(b), CloseDecision::ask);

    EXPECT_TRUE(tabs->saveDraft(b, u"Kept"_s, true));
    const auto stored = store->spotModel(spotID);
    EXPECT_EQ(stored->name(), "Kept");
    // Naming must not write this tab's empty notes over the fuller ones the closed tab left in the
    // store.
    EXPECT_EQ(stored->notes(), "A's work, more");
    EXPECT_FALSE(stored->isDraft());
    EXPECT_FALSE(b.isDraft());
    EXPECT_EQ(b.name(), u"Kept"_s);
    EXPECT_EQ(spotCreatedEvents(), 1);
}

TEST_F(TabManagerTest, AnUntouchedClosedSiblingLeavesNothingToAskAbout)
{
    SpotSession& a = tabs->newSpot(std::nullopt);
    ASSERT_TRUE(store->write(a));
    tabs->openInNewTab(*a.spotID());
    SpotSession& b = *tabs->activeSession();
    // Both tabs need the same birth seat, or the difference would make the second one look edited.
    b.setDraftBirthCast(a.draftBirthCast());
    tabs->close(a, true);
    ASSERT_TRUE(b.hasClosedDraftSibling());
    EXPECT_TRUE(tabs->closedSiblingSpot(b));
    // A closed sibling is found here too, but it left no work behind, so the draft may be dropped
    // without asking.
    EXPECT_EQ(tabs->closeDecision(b), CloseDecision::discard);
}

TEST_F(TabManagerTest, NamingADraftTrimsAndRefusesEmptyOrTakenNames)
{
    storedSpot("River");
    store->refresh();
    SpotSession& draft = tabs->newSpot(std::nullopt);
    EXPECT_FALSE(tabs->saveDraft(draft, u" \t "_s, false));
    // The comparison ignores case, so "rIVER" collides with the stored "River".
    EXPECT_FALSE(tabs->saveDraft(draft, u"rIVER"_s, false));
    EXPECT_TRUE(draft.isDraft());
    // A refused name has no side effect: the draft has not been written to the store either.
    EXPECT_FALSE(draft.spotID());

    EXPECT_TRUE(tabs->saveDraft(draft, u"  Turn\t"_s, false));
    EXPECT_EQ(draft.name(), u"Turn"_s);
    EXPECT_FALSE(draft.isDraft());
    ASSERT_TRUE(draft.spotID());
    EXPECT_EQ(store->spotModel(*draft.spotID())->name(), "Turn");
    EXPECT_EQ(pref("openSpotIDs"), text(*draft.spotID()));

    SpotSession& own = tabs->newSpot(std::nullopt);
    // The draft already bears this name, and its own name must not count as taken.
    EXPECT_TRUE(tabs->saveDraft(own, own.name(), false));
    EXPECT_FALSE(own.isDraft());
}

TEST_F(TabManagerTest, RenamingAStoredDraftUpdatesItsTabsAndAnnouncesTheSpot)
{
    SpotSession& draft = tabs->newSpot(std::nullopt);
    ASSERT_TRUE(store->write(draft));
    tabs->openInNewTab(*draft.spotID());
    const auto stored = store->spotModel(*draft.spotID());
    EXPECT_TRUE(tabs->rename(*stored, u" Flop "_s));
    for (const auto& session : tabs->sessions()) {
        EXPECT_EQ(session->name(), u"Flop"_s);
        // Naming the stored spot ends the draft state in both tabs that show it.
        EXPECT_FALSE(session->isDraft());
    }
    EXPECT_EQ(store->spotModel(stored->id())->name(), "Flop");
    // Two tabs show the spot, yet it is announced as created once.
    EXPECT_EQ(spotCreatedEvents(), 1);
    EXPECT_FALSE(tabs->rename(*stored, u""_s));
}

TEST_F(TabManagerTest, DeletingASpotClosesItsTabsWithoutWriting)
{
    SpotSession& first = openStored("River");
    const Uuid spotID = *first.spotID();
    SpotSession& other = tabs->newSpot(std::nullopt);
    tabs->openInNewTab(spotID);
    SpotSession& second = *tabs->activeSession();
    second.setNotes(u"unwritten"_s);
    // Two tabs show the spot and this one has an unwritten edit, which a saving close would try to
    // put into the spot being deleted.
    second.setHasUnwrittenEdit(true);
    tabs->deleteSpot(*store->spotModel(spotID));
    EXPECT_EQ(order(), std::vector<Uuid>{other.id()});
    EXPECT_EQ(tabs->activeID(), other.id());
    EXPECT_FALSE(store->spotModel(spotID));
    QCoreApplication::processEvents();
}

TEST_F(TabManagerTest, WindowCloseWritesEveryUnwrittenTab)
{
    SpotSession& river = openStored("River");
    SpotSession& draft = tabs->newSpot(std::nullopt);
    river.setNotes(u"river"_s);
    draft.setNotes(u"draft"_s);
    river.setHasUnwrittenEdit(true);
    draft.setHasUnwrittenEdit(true);
    tabs->saveUnwrittenEdits();
    EXPECT_FALSE(river.hasUnwrittenEdit());
    // The draft had no spot id before; writing it is what gives it one.
    ASSERT_TRUE(draft.spotID());
    EXPECT_EQ(store->spotModel(*river.spotID())->notes(), "river");
    EXPECT_EQ(store->spotModel(*draft.spotID())->notes(), "draft");
    // The draft was left out of the list while unwritten; now it is stored, it appears in tab
    // order after the river spot.
    EXPECT_EQ(pref("openSpotIDs"), text(*river.spotID()) + u","_s + text(*draft.spotID()));
    EXPECT_EQ(pref("activeSpotTabID"), text(*draft.spotID()));
}

// Saving at quit.

TEST_F(TabManagerTest, QuitFlushesWatchedManagersOnlyWhileTheyLive)
{
    UnsavedEdits edits;
    tabs->watch(edits);
    // Watching the same list a second time must do no harm.
    tabs->watch(edits);
    SpotSession& draft = tabs->newSpot(std::nullopt);
    draft.setNotes(u"at quit"_s);
    draft.setHasUnwrittenEdit(true);
    edits.flush();
    ASSERT_TRUE(draft.spotID());
    EXPECT_EQ(pref("openSpotIDs"), text(*draft.spotID()));
    const int saved = saves;
    edits.flush();
    // The first flush left nothing unwritten, so the second one causes no save.
    EXPECT_EQ(saves, saved);

    // The list of edits outlives the manager here, so the flush after this must pass over a
    // manager that is gone.
    tabs.reset();
    edits.flush();
    EXPECT_EQ(saves, saved);
}

// A batch (a folder deletion, an import) holds the library's saves; the working save writes
// the spot into it, the player changes the board again at once, and the quit comes while the
// batch's save is still in flight or just after it landed, before the next wait is over.
TEST_F(TabManagerTest, ABoardEditAfterItsWriteWentIntoABatchIsOnDiskAfterTheQuit)
{
    enum class Landing { atQuit, beforeQuit, inStepsBeforeQuit };
    // The quit's settle leaves the store saving at once, so the landing at quit comes last.
    for (const auto& [landing, name] :
         {std::pair{Landing::beforeQuit, "before quit"}, std::pair{Landing::inStepsBeforeQuit, "in steps before quit"},
          std::pair{Landing::atQuit, "at quit"}}) {
        SCOPED_TRACE(name);
        SpotSession& river = openStored(std::string("Landing ") + name);
        // Stands in for the save's delay, so the test itself decides when the wait is over.
        test::FakeWait wait;
        WorkingSave working(river, wait.function());
        // Optional, so that each landing can end the batch at its own moment.
        std::optional<SpotStore::WriteBatch> batch = store->openWriteBatch();
        river.boardSlots().setBoard({"Ah", "Kd", "7c"});
        ASSERT_TRUE(working.noteEdit(true, store.get(), {}));
        // The wait ends here, and the three-card board is written into the open batch, which keeps
        // it from the disk.
        wait.elapse();
        river.boardSlots().setBoard({"Ah", "Kd", "7c", "2s"});
        // This wait is never ended, so the fourth card is still unwritten when the quit comes.
        ASSERT_TRUE(working.noteEdit(true, store.get(), {}));
        if (landing == Landing::beforeQuit)
            batch.reset();
        if (landing == Landing::inStepsBeforeQuit) {
            // The batch is moved out and the variable left empty, so the reset further down has
            // nothing more to end; the turns of the event loop then let the steps finish.
            std::exchange(batch, std::nullopt)->endInSteps({});
            test::runEventLoopTurns();
        }
        // Confirms that the chosen landing really took place: the batch is open at the quit in one
        // case and over in the other two.
        ASSERT_EQ(store->writeBatchDepth(), landing == Landing::atQuit ? 1 : 0);

        UnsavedEdits edits;
        tabs->watch(edits);
        edits.flush();
        batch.reset();
        EXPECT_FALSE(river.hasUnwrittenEdit());
        // A second container on the same file sees what was saved there, not the store's unsaved
        // state.
        auto onDisk = PersistenceController::container(false, libraryFile());
        const auto spots = onDisk->mainContext().fetch<SpotModel>();
        const auto stored = std::ranges::find_if(spots, [&](const auto& spot) { return spot->id() == river.spotID(); });
        ASSERT_NE(stored, spots.end());
        // The board has five slots, so four cards are followed by one empty string.
        EXPECT_EQ((*stored)->boardSlots(), (std::vector<std::string>{"Ah", "Kd", "7c", "2s", ""}));
    }
}

} // namespace

TEST_F(TabManagerTest, AnImportHeldForADraftClosedBeforeItListenedIsGone)
{
    CommandBus bus;
    // This link tells the bus that a tab is gone, so that it can drop what it holds for that spot.
    QObject::connect(tabs.get(), &TabManager::tabClosed, &bus, &CommandBus::spotClosed);
    int imports = 0;
    QObject workspace;
    bus.listen(Command::importRange, &workspace, [&] { ++imports; });

    // Started from Home, the import opens a draft and leaves the command waiting until that
    // draft's workspace listens.
    ASSERT_TRUE(importRangeFromHome(*tabs, bus));
    const Uuid draft = *tabs->activeID();
    tabs->close(*tabs->activeSession(), false);
    // The closed draft reports itself late, which is the moment a command still held for it would
    // be delivered.
    bus.workspaceListening(draft);
    EXPECT_EQ(imports, 0) << "the closed draft's post is gone";

    const std::optional<Uuid> next = tabs->newSpot();
    ASSERT_TRUE(next);
    EXPECT_NE(*next, draft);
    // A different draft starts listening, so a command that had lost its addressee would show up
    // here.
    bus.workspaceListening(*next);
    EXPECT_EQ(imports, 0) << "the next draft does not receive it";
}
