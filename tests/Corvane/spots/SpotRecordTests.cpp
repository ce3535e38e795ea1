/*
 * Checks the two directions between a session and its stored record: store->write copies a session
 * into a record and saves it, and store->restoreSession builds a session from a record. Round
 * trips fill a session, write it, reopen the library and compare; the repair and selection tests
 * instead store records directly, with values a session would not hold. A session gets its spotID
 * from its first successful write, and later writes find the record by that id. Failure tests
 * switch failSaves or failFetches on and off and watch the session's unwritten-edit flag, which
 * tells whether its state still has to be stored. The last test follows the recents list kept by
 * the store.
 */
#include "Corvane/spots/SpotRecord.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

// Both parsed cards are dereferenced unchecked, so the strings must name valid cards.
HandCombo comboOf(const char* first, const char* second)
{
    return HandCombo(*Card::from(first), *Card::from(second));
}

class SpotRecordTest : public SpotStoreTest {
protected:
    // No id, no name and only the hero present, so writing such a session as it is stores a single
    // seat, in slot 0.
    std::unique_ptr<SpotSession> newSession()
    {
        return std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    }

    // Records a failure and gives null when the record is missing. ASSERT_TRUE can't be used here,
    // because it returns without a value.
    std::unique_ptr<SpotSession> reopened(const Uuid& id)
    {
        auto record = store->spotModel(id);
        EXPECT_TRUE(record);
        return record ? store->restoreSession(*record, executor, {}) : nullptr;
    }

    // A record with seats in the given slots, written straight to the library.
    std::shared_ptr<SpotModel> recordWithSeats(const std::vector<std::int64_t>& seatSlots, std::int64_t activeSlot)
    {
        auto spot = storedSpot("Seats");
        spot->setActiveSlot(activeSlot);
        std::vector<std::shared_ptr<SpotMemberModel>> seats;
        // Slots are stored unchecked, so tests can pass ones outside 0 to 3. Each seat holds the
        // same one combo, which shows later whether a seat's range was taken over.
        for (const std::int64_t slot : seatSlots)
            seats.push_back(std::make_shared<SpotMemberModel>(Uuid::random(), slot, ComboWeightMap{{"AsKd", 1.0}},
                                                              std::map<std::string, std::string>{}));
        spot->setMembers(std::move(seats));
        container->mainContext().save();
        return spot;
    }

    static RangeGroup group(int cell)
    {
        RangeGroup made;
        made.name = u"G"_s;
        made.cells = {cell};
        return made;
    }

    // Includes rows without an owner, so seats or groups that a rewrite replaced but did not
    // remove would raise the count.
    template<typename T>
    std::size_t storedCount()
    {
        return container->mainContext().fetch<T>().size();
    }

    InlineExecutor executor;
};

TEST_F(SpotRecordTest, EveryFieldOfASpotSurvivesReopeningTheLibrary)
{
    auto session = newSession();
    session->setName(u"River probe"_s);
    session->setNotes(u"Check-raise\nline two"_s);
    session->setAnalysisOverrides({{"analysisBoardPlays", "false"}, {"preflopStrengthPreset", "Tight"}});
    session->setDeadCards({"2s", "3h"});
    // Mixes cards, a "?" and an empty slot, since the last two must come back as different things.
    session->boardSlots().setBoard({"Ah", "Kd", "7c", "?", ""});
    // The middle flag is slot 2, which is why seat 2 is filled below and can be the active one.
    session->setVillainsPresent({false, true, false});
    session->setActiveCast(2);

    MatrixModel& hero = *session->seatModel(0);
    WeightedRange heroRange;
    heroRange.set(comboOf("Ac", "As"), 0.5);
    heroRange.set(comboOf("Qs", "Jd"), 1.0);
    hero.setWeighted(heroRange);
    RangeGroup suited;
    suited.name = u"Suited broadways"_s;
    suited.cells = {1, 2, 14};
    suited.frequency = 0.35;
    suited.suitRule = {SuitRuleScope::highCard, {Suit::clubs, Suit::spades}, {Suit::hearts}};
    suited.colorIndex = 5;
    suited.isLocked = true;
    suited.isHighlighted = true;
    RangeGroup pairs;
    pairs.name = u"Pairs"_s;
    // 0 and 168 are the first and last cells of the 13 by 13 grid, so both ends of the range are
    // tried.
    pairs.cells = {0, 168};
    pairs.suitRule = {SuitRuleScope::excludes, {Suit::diamonds}, {}};
    pairs.colorIndex = 2;
    pairs.isCollapsed = true;
    hero.installGroups({suited, pairs});
    session->heroFilters().setMode(StatFilterMode::keep, "topPair");
    session->heroFilters().setMode(StatFilterMode::delete_, "flushExBoard");

    MatrixModel& villain = *session->seatModel(2);
    WeightedRange villainRange;
    villainRange.set(comboOf("Kh", "Kc"), 0.25);
    villain.setWeighted(villainRange);
    // The villain gets no groups to install, so its composed range is recomputed directly;
    // composed() is compared with the restored seat below.
    villain.recompose();
    session->seatFilters(2)->setMode(StatFilterMode::delete_, "overpair");

    ASSERT_TRUE(store->write(*session));
    ASSERT_TRUE(session->spotID());
    const Uuid id = *session->spotID();
    reopen();

    const auto record = store->spotModel(id);
    ASSERT_TRUE(record);
    std::vector<std::int64_t> seatSlots;
    for (const auto& seat : *record->members())
        seatSlots.push_back(seat->slot());
    // Only present seats are stored: the hero and the villain in slot 2, with no empty rows for
    // slots 1 and 3.
    EXPECT_EQ(seatSlots, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(record->schemaVersion(), 2);
    EXPECT_EQ(record->boardSlots(), (std::vector<std::string>{"Ah", "Kd", "7c", "?", ""}));

    const auto back = store->restoreSession(*record, executor, {});
    EXPECT_EQ(back->spotID(), id);
    EXPECT_EQ(back->name(), u"River probe"_s);
    EXPECT_EQ(back->notes(), u"Check-raise\nline two"_s);
    EXPECT_FALSE(back->isDraft());
    EXPECT_EQ(back->analysisOverrides(), session->analysisOverrides());
    EXPECT_EQ(back->deadCards(), (std::vector<std::string>{"2s", "3h"}));
    EXPECT_EQ(back->boardSlots().cardStrings(), (std::vector<std::string>{"Ah", "Kd", "7c", "?", ""}));
    EXPECT_TRUE(back->heroPresent());
    EXPECT_EQ(back->villainsPresent(), (SpotSession::VillainFlags{false, true, false}));
    EXPECT_EQ(back->activeCast(), 2);
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(back->seatModel(slot)->weighted(), session->seatModel(slot)->weighted());
        EXPECT_EQ(back->seatModel(slot)->groups(), session->seatModel(slot)->groups());
        EXPECT_EQ(back->seatModel(slot)->composed(), session->seatModel(slot)->composed());
        EXPECT_EQ(back->seatFilters(slot)->modes(), session->seatFilters(slot)->modes());
    }
    // One past the highest stored colour index: the hero's groups have 5 and 2, so the next is 6,
    // whatever order they are in.
    EXPECT_EQ(back->seatModel(0)->nextColorIndex(), 6);
    EXPECT_FALSE(back->isRestoring());
    // Filling the session from the record must not count as an edit, or opening a spot would leave
    // it waiting to be written.
    EXPECT_FALSE(back->hasUnwrittenEdit());
    EXPECT_FALSE(back->draftBirthCast());
}

TEST_F(SpotRecordTest, AWriteStoresUntitledRaisesTheVersionAndKeepsWhatItDoesNotOwn)
{
    // Pairs of the version stored before and after a write. An older 1 is raised to 2, while a
    // higher 5 is kept, so a write never lowers the version.
    for (const auto& [stored, written] : {std::pair{1, 2}, {2, 2}, {5, 5}}) {
        SCOPED_TRACE(stored);
        auto made = storedSpot("");
        made->setSchemaVersion(stored);
        made->setTags({"Bluff"});
        made->setStarredAt(made->createdAt());
        container->mainContext().save();
        reopen();
        const auto record = store->spotModel(made->id());
        // Taken out as values before the write, because the write updates the same record.
        const StoreDate created = record->createdAt();
        const std::optional<StoreDate> starred = record->starredAt();
        const StoreDate updated = record->updatedAt();
        auto session = newSession();
        // The fresh session is tied to the record by its id alone and knows nothing of the tags or
        // the star, so those survive only if the write leaves them untouched.
        session->setSpotID(record->id());
        ASSERT_TRUE(store->write(*session));
        reopen();
        const auto back = store->spotModel(record->id());
        EXPECT_EQ(back->name(), "Untitled");
        // "Untitled" goes into the record only; the session's own name stays empty.
        EXPECT_TRUE(session->name().isEmpty());
        EXPECT_EQ(back->schemaVersion(), written);
        EXPECT_EQ(back->tags(), std::vector<std::string>{"Bluff"});
        EXPECT_EQ(back->starredAt(), starred);
        EXPECT_EQ(back->createdAt(), created);
        EXPECT_GT(back->updatedAt(), updated);
    }
}

TEST_F(SpotRecordTest, ASecondWriteReplacesTheSeatsButKeepsTheGroupIdentities)
{
    auto session = newSession();
    session->seatModel(0)->installGroups({group(3)});
    ASSERT_TRUE(store->write(*session));
    const auto record = store->spotModel(*session->spotID());
    // Copied out now, since the second write replaces this seat with a new one.
    const Uuid firstSeat = (*record->members())[0]->id();
    ASSERT_TRUE(store->write(*session));
    reopen();
    const auto back = store->spotModel(*session->spotID());
    ASSERT_EQ(back->members()->size(), 1u);
    EXPECT_NE((*back->members())[0]->id(), firstSeat);
    // A group's id comes from the session, so it stays the same across writes, while the seat
    // holding it gets a new id each time.
    EXPECT_EQ((*(*back->members())[0]->groups())[0]->id(), session->seatModel(0)->groups()[0].id);
    // One row of each type shows that the replaced seat and its group were removed and not left
    // behind without an owner.
    EXPECT_EQ(storedCount<SpotMemberModel>(), 1u);
    EXPECT_EQ(storedCount<RangeGroupModel>(), 1u);
}

TEST_F(SpotRecordTest, AFailedWriteLeavesTheFileAsItWasAndTheNextOneStoresItWhole)
{
    auto session = newSession();
    session->setNotes(u"first"_s);
    ASSERT_TRUE(store->write(*session));
    const Uuid id = *session->spotID();

    session->setNotes(u"second"_s);
    // Three more seats and a group make the failing write much larger than the first one, so a
    // partly stored write would show in the row counts.
    session->setVillainsPresent({true, true, true});
    session->seatModel(3)->installGroups({group(7)});
    session->setHasUnwrittenEdit(true);
    failSaves = true;
    EXPECT_FALSE(store->write(*session));
    EXPECT_TRUE(session->hasUnwrittenEdit());
    {
        // Another program's view of the file: nothing of the failed write.
        auto other = PersistenceController::container(false, libraryFile());
        // The file must still hold the first write alone: its notes, the one hero seat and no
        // groups.
        const auto spots = other->mainContext().fetch<SpotModel>();
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_EQ(spots[0]->notes(), "first");
        EXPECT_EQ(other->mainContext().fetch<SpotMemberModel>().size(), 1u);
        EXPECT_TRUE(other->mainContext().fetch<RangeGroupModel>().empty());
    }

    failSaves = false;
    // Changed once more after the failure, so the next write has to store the session as it now
    // is, not replay the failed attempt.
    session->setNotes(u"third"_s);
    EXPECT_TRUE(store->write(*session));
    EXPECT_FALSE(session->hasUnwrittenEdit());
    reopen();
    EXPECT_EQ(store->spotModel(id)->notes(), "third");
    // The hero and three villains, stored once, although two writes tried to add them.
    EXPECT_EQ(storedCount<SpotMemberModel>(), 4u);
    EXPECT_EQ(storedCount<RangeGroupModel>(), 1u);
}

TEST_F(SpotRecordTest, AClosedSpotAMissingRecordAndAFailedFetchWriteNothing)
{
    const auto stored = storedSpot("Kept");
    // In each case the write has to stop before saving. A session whose id finds no record must
    // not create one, since the spot may have been deleted; a failed fetch looks different from a
    // missing record but must be just as harmless to the file.
    const struct {
        const char* name;
        bool closed;
        std::optional<Uuid> spotID;
        bool fetchFails;
    } cases[] = {
        {"closed", true, std::nullopt, false},
        {"record gone", false, Uuid::random(), false},
        {"fetch failed", false, stored->id(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = newSession();
        session->setIsClosed(c.closed);
        session->setSpotID(c.spotID);
        session->setHasUnwrittenEdit(true);
        failFetches = c.fetchFails;
        // Compared after the write to show that no save was even attempted, not merely that one
        // failed.
        const int savesBefore = saves;
        EXPECT_FALSE(store->write(*session));
        EXPECT_EQ(saves, savesBefore);
        EXPECT_TRUE(session->hasUnwrittenEdit());
        EXPECT_EQ(session->spotID(), c.spotID);
        EXPECT_FALSE(container->mainContext().hasChanges());
    }
    failFetches = false;
    // Read again with fetches working: the single spot stored at the start is still the only one.
    store->refresh();
    EXPECT_EQ(store->recents().size(), 1u);
}

TEST_F(SpotRecordTest, AWriteInsideABatchIsWrittenOnlyByTheBatchsSave)
{
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        auto session = newSession();
        {
            // The batch saves when it goes out of scope, so the inner block decides when that
            // happens.
            auto batch = store->openWriteBatch();
            // Inside a batch, true means the record was updated, not that it reached the file.
            EXPECT_TRUE(store->write(*session));
            session->setNotes(u"again"_s);
            EXPECT_TRUE(store->write(*session));
            EXPECT_FALSE(session->hasUnwrittenEdit());
            // Set after both writes and just before the batch closes, so only the batch's own save
            // can fail.
            failSaves = fails;
        }
        // The flag was cleared early, by the writes inside the batch. If the batch's save fails it
        // has to be set again, or the edit would be taken as stored and lost.
        EXPECT_EQ(session->hasUnwrittenEdit(), fails);
        failSaves = false;
    }
}

TEST_F(SpotRecordTest, ADraftWhoseRecordWasSavedTakesTheSavedNameAndState)
{
    auto record = storedSpot("Saved elsewhere");
    auto session = newSession();
    // The session still believes it is a draft called "Untitled 2", while its record is already a
    // saved spot. The write settles this in favour of the record, so an outdated draft can't
    // rename a saved spot or turn it back into a draft.
    session->setSpotID(record->id());
    session->setIsDraft(true);
    session->setName(u"Untitled 2"_s);
    ASSERT_TRUE(store->write(*session));
    EXPECT_FALSE(session->isDraft());
    EXPECT_EQ(session->name(), u"Saved elsewhere"_s);
    EXPECT_EQ(record->name(), "Saved elsewhere");
    EXPECT_FALSE(record->isDraft());
}

TEST_F(SpotRecordTest, TheSelectedSeatFallsBackToAPresentOne)
{
    // The stored active slot is kept when it has a seat, as with {2} and active 2. Otherwise the
    // hero is chosen if present, and else the lowest villain: {1, 3} with active 0 gives 1. A
    // record with no seat in slots 0 to 3, whether empty or holding only 4 and -1, opens with the
    // hero present so there is something to select.
    const struct {
        std::vector<std::int64_t> seatSlots;
        std::int64_t activeSlot;
        bool hero;
        SpotSession::VillainFlags villains;
        int selected;
    } cases[] = {
        {{0, 1}, 2, true, {true, false, false}, 0},   {{1, 3}, 0, false, {true, false, true}, 1},
        {{0, 2}, 7, true, {false, true, false}, 0},   {{0, 1}, 3, true, {true, false, false}, 0},
        {{2}, 2, false, {false, true, false}, 2},     {{}, 1, true, {false, false, false}, 0},
        {{4, -1}, 0, true, {false, false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.seatSlots) + " active " + std::to_string(c.activeSlot));
        const auto session = store->restoreSession(*recordWithSeats(c.seatSlots, c.activeSlot), executor, {});
        EXPECT_EQ(session->heroPresent(), c.hero);
        EXPECT_EQ(session->villainsPresent(), c.villains);
        EXPECT_EQ(session->activeCast(), c.selected);
    }
    const auto offSlots = store->restoreSession(*recordWithSeats({4, -1}, 0), executor, {});
    // The hero added here starts empty; the combo stored with slots 4 and -1 must not end up in
    // it.
    EXPECT_TRUE(offSlots->seatModel(0)->weighted().isEmpty());
}

TEST_F(SpotRecordTest, OpeningRepairsWhatTheRecordCannotMean)
{
    auto record = storedSpot("Damaged");
    // Case is put right, the unreadable "Zz" becomes an empty slot and the missing fifth slot is
    // added. Among the dead cards "ah" repeats "Ah" and is dropped, and so is "Zz", since that
    // list has no places to keep.
    record->setBoardSlots({"ah", "KD", "2C", "Zz"});
    record->setDeadCards({"Ah", "ah", "Zz", "Kd"});
    // " KdAs " is trimmed, matched whichever card comes first and cut from 1.5 to 1. "AsAs" names
    // one card twice and goes, as does the negative weight; 0.25 stays. In the filters
    // "overpairExBoard" becomes "overpair", but the flush and nothing keys keep their ending.
    // "KEEP" is not an exact match for keep and reads as delete.
    auto seat = std::make_shared<SpotMemberModel>(
        Uuid::random(), 0, ComboWeightMap{{" KdAs ", 1.5}, {"AsAs", 1.0}, {"QhQs", -0.3}, {"JhJs", 0.25}},
        std::map<std::string, std::string>{
            {"overpairExBoard", "keep"}, {"flushExBoard", "keep"}, {"nothingExBoard", "delete"}, {"topPair", "KEEP"}});
    // The group with order 1 is stored first, so opening has to sort. Frequencies are held to 0
    // through 1, so 1.7 becomes 1 and -0.2 becomes 0. Of the cells 168, 169, -1, 0, 0 only 0 and
    // 168 remain.
    seat->setGroups(std::vector{
        std::make_shared<RangeGroupModel>(Uuid::random(), "Second", 1, 1.7, "HIGHCARD",
                                          std::vector<std::int64_t>{3, 4, -1}, std::vector<std::int64_t>{},
                                          std::vector<std::int64_t>{168, 169, -1, 0, 0}, 9, false, false, false, 1),
        std::make_shared<RangeGroupModel>(Uuid::random(), "First", 0, -0.2, "excludes", std::vector<std::int64_t>{},
                                          std::vector<std::int64_t>{}, std::vector<std::int64_t>{5}, 0, false, false,
                                          false, 1)});
    record->setMembers(std::vector{seat});
    container->mainContext().save();
    reopen();

    const auto session = store->restoreSession(*store->spotModel(record->id()), executor, {});
    EXPECT_EQ(session->boardSlots().cardStrings(), (std::vector<std::string>{"Ah", "Kd", "2c", "", ""}));
    EXPECT_EQ(session->deadCards(), (std::vector<std::string>{"Ah", "Kd"}));
    WeightedRange expected;
    expected.set(comboOf("As", "Kd"), 1.0);
    expected.set(comboOf("Jh", "Js"), 0.25);
    EXPECT_EQ(session->seatModel(0)->weighted(), expected);
    const auto& groups = session->seatModel(0)->groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, u"First"_s);
    EXPECT_EQ(groups[0].frequency, 0);
    EXPECT_EQ(groups[0].suitRule.scope, SuitRuleScope::excludes);
    EXPECT_EQ(groups[1].frequency, 1);
    EXPECT_EQ(groups[1].cells, (std::set<int>{0, 168}));
    // "HIGHCARD" does not match in this case and falls back to contains. Of the suit numbers 3, 4
    // and -1 only 3 is valid, and it stands for clubs.
    EXPECT_EQ(groups[1].suitRule, (SuitRule{SuitRuleScope::contains, {Suit::clubs}, {}}));
    // A stored colour index is kept, so the seat's next group continues after it.
    EXPECT_EQ(groups[1].colorIndex, 9);
    EXPECT_EQ(session->seatModel(0)->nextColorIndex(), 10);
    EXPECT_EQ(session->seatFilters(0)->modes(), (FilterModel::Modes{{"overpair", StatFilterMode::keep},
                                                                    {"flushExBoard", StatFilterMode::keep},
                                                                    {"nothingExBoard", StatFilterMode::delete_},
                                                                    {"topPair", StatFilterMode::delete_}}));
    // Opening repairs the session alone; the stored board keeps its four entries until a write
    // puts in the full five.
    EXPECT_EQ(record->boardSlots().size(), 4u);
    ASSERT_TRUE(store->write(*session));
    EXPECT_EQ(store->spotModel(record->id())->boardSlots().size(), 5u);
}

TEST_F(SpotRecordTest, TracedWritesLogTheNameAndTheBoard)
{
    // The switch is set on the class, not on one store, so it has to be turned off again or it
    // would carry over into other tests.
    SpotStore::setTraceWrites(true);
    auto session = newSession();
    session->boardSlots().setBoard({"Ah", "?"});
    store->write(*session);
    SpotStore::setTraceWrites(false);
    store->write(*session);
    const auto traced =
        std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("[P8TRACE]"); });
    // Two writes but one traced line, as the second ran with the switch off.
    EXPECT_EQ(traced, 1);
    // The log shows the name as stored, "Untitled", though the session has none, and the two given
    // slots padded to five.
    EXPECT_NE(std::ranges::find(log, R"([P8TRACE] save 'Untitled' board=QList("Ah", "?", "", "", ""))"), log.end());
}

TEST_F(SpotRecordTest, AnAdjustmentIsSavedWithTheWriteAndItsOwnSavesAreHeld)
{
    auto session = newSession();
    const int savesBefore = saves;
    // setTags reports success inside the callback, but its save is held back, so the new record
    // and its tags go to the file together in one save.
    ASSERT_TRUE(
        store->write(*session, [this](SpotModel& record) { EXPECT_TRUE(store->setTags(record, {" Bluff "})); }));
    EXPECT_EQ(saves, savesBefore + 1);
    reopen();
    EXPECT_EQ(store->spotModel(*session->spotID())->tags(), std::vector<std::string>{"Bluff"});
}

} // namespace

TEST_F(SpotRecordTest, AWriteKeepsTheRecentsAsAFullReadWouldAndReadsThemWholeOnlyWhenOthersChanged)
{
    storedSpot("First");
    storedSpot("Second");
    // storedSpot adds spots without the store noticing, so the list is brought up to date before
    // counting starts; otherwise the first write would need a full read.
    store->refresh();
    int fullReads = 0;
    const auto countedFetch = store->calls.fetch;
    // Wraps the store's own fetch to count full reads. A descriptor without an id asks for every
    // spot and adds 1; a lookup by id adds 0. The original call is copied first so the wrapper can
    // still pass the work on.
    store->calls.fetch = [&fullReads, countedFetch](ModelContext& context,
                                                    const FetchDescriptor<SpotModel>& descriptor) {
        fullReads += !descriptor.id;
        return countedFetch(context, descriptor);
    };
    const auto names = [](const SpotStore::Spots& spots) {
        std::vector<std::string> made;
        for (const auto& spot : spots)
            made.push_back(spot->name());
        return made;
    };
    // The names are taken before the refresh, since the refresh rebuilds the list they are
    // compared with. It is itself a full read, so the counter is put back afterwards.
    const auto expectAsAFullRead = [&] {
        const auto written = names(store->recents());
        const int before = fullReads;
        store->refresh();
        fullReads = before;
        EXPECT_EQ(written, names(store->recents()));
    };

    auto fresh = newSession();
    fresh->setName(u"Third"_s);
    ASSERT_TRUE(store->write(*fresh));
    EXPECT_EQ(fullReads, 0);
    EXPECT_EQ(store->recents().front()->name(), "Third");
    expectAsAFullRead();

    // The last entry is "First", the spot written longest ago. Writing it must move it to the
    // front without a full read.
    auto older = reopened(store->recents().back()->id());
    older->setNotes(u"again"_s);
    ASSERT_TRUE(store->write(*older));
    EXPECT_EQ(fullReads, 0);
    EXPECT_EQ(store->recents().front()->name(), "First");
    expectAsAFullRead();

    // A spot saved behind the store's back is only found by reading every spot.
    storedSpot("Behind");
    fresh->setNotes(u"later"_s);
    ASSERT_TRUE(store->write(*fresh));
    // The write notices a spot it did not add itself and reads everything once. "Third" leads as
    // the one just written, followed by "Behind", which was stored after the last write of
    // "First".
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(names(store->recents()), (std::vector<std::string>{"Third", "Behind", "First", "Second"}));
    expectAsAFullRead();

    // So is one deleted behind it.
    container->mainContext().remove(*store->recents().back());
    container->mainContext().save();
    older->setNotes(u"once more"_s);
    ASSERT_TRUE(store->write(*older));
    EXPECT_EQ(fullReads, 2);
    EXPECT_EQ(names(store->recents()), (std::vector<std::string>{"First", "Third", "Behind"}));
}
