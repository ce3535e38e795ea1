/*
 * Runs the edits that move whole seats about in one session (install, duplicate, swap, remove,
 * make Hero, add) and checks contents, presence, selection and undo after each. A test usually
 * sets the scene with cast() and fill(), calls one operation, and reads the seats back with
 * seatContents() to compare them whole. Operations answer a refusal with false or an empty
 * optional and leave the session as it was. The steps they record share the session's undo
 * manager, so the order of edits decides what each undo brings back.
 */
#include "Corvane/spots/SeatMenus.h"
#include "Corvane/spots/SeatOperations.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

class SeatOperationsTest : public ::testing::Test {
protected:
    SeatOperationsTest() : session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}) {}

    // A range of the combinations, one group over AA at half frequency, and a keep mode: three
    // seats filled this way differ by their combinations.
    CastSeatContents contents(std::initializer_list<const char*> combos, const char* mode)
    {
        CastSeatContents seat;
        for (const char* text : combos)
            seat.range.set(combo(text), 1.0);
        RangeGroup group;
        group.name = u"Aces"_s;
        group.cells = {AA};
        group.frequency = 0.5;
        group.colorIndex = 2;
        group.isLocked = true;
        seat.groups = {group};
        seat.modes = {{mode, StatFilterMode::keep}};
        return seat;
    }

    void fill(int seat, const CastSeatContents& seatContents) { setSeatContents(session, seatContents, seat); }

    // Villains present by seat number.
    void cast(bool hero, std::set<int> villains, int selected)
    {
        // The selection is set last, so it holds whatever the changes of presence did to it.
        session.setHeroPresent(hero);
        session.setVillainsPresent({villains.contains(1), villains.contains(2), villains.contains(3)});
        session.setActiveCast(selected);
    }

    UndoManager& undo() { return session.undoManager(); }

    InlineExecutor executor;
    // Declared below the executor because it is constructed with it, and members are initialised
    // in declaration order.
    SpotSession session;
};

TEST_F(SeatOperationsTest, InstallingASeatSetsItsRangeGroupsComposedGridAndModes)
{
    const CastSeatContents aces = contents({"AsAh", "KsKh"}, "pair");
    fill(2, aces);
    const MatrixModel& model = *session.seatModel(2);
    EXPECT_EQ(seatContents(session, 2), aces);
    // The group decides every ace combination at its frequency.
    EXPECT_DOUBLE_EQ(model.composed()[combo("AdAc")], 0.5);
    // The kings lie outside the group's one cell, so their own weight of 1.0 stands.
    EXPECT_DOUBLE_EQ(model.composed()[combo("KsKh")], 1.0);
    // Row 0, column 0 of the mirror is the AA cell. It shows the group's 0.5 and not the 1.0 that
    // the range gives AsAh, so the mirror follows the composed grid.
    EXPECT_DOUBLE_EQ(session.seatMirror(2)->cells()[0][0].weight, 0.5);
    // The installed group uses colour index 2, so the next group made in this seat takes 3 and
    // does not repeat its colour.
    EXPECT_EQ(model.nextColorIndex(), 3);
    // A seat number out of range reads as empty contents.
    EXPECT_EQ(seatContents(session, 7), CastSeatContents::empty());
}

TEST_F(SeatOperationsTest, TheFirstEmptyVillainSlotAndTheSeatThatTakesOverTheSelection)
{
    struct Case {
        bool hero;
        std::set<int> villains;
        std::optional<int> firstEmpty;
        int firstPresent;
    };
    // The last column is the seat that takes the selection: 0 while Hero is present, otherwise the
    // lowest villain, and 0 again when nobody is left. With villains 2 and 3 and no Hero, slot 1
    // is the first empty one and seat 2 takes over.
    const Case cases[] = {
        {true, {}, 1, 0},      {true, {1, 3}, 2, 0}, {true, {1, 2, 3}, std::nullopt, 0},
        {false, {2, 3}, 1, 2}, {false, {3}, 1, 3},   {false, {}, 1, 0},
    };
    for (const Case& c : cases) {
        cast(c.hero, c.villains, 0);
        EXPECT_EQ(firstEmptyVillainSlot(session), c.firstEmpty);
        EXPECT_EQ(CastSeatContents::firstPresentVillain(session), c.firstPresent);
    }
}

TEST_F(SeatOperationsTest, DuplicateCopiesIntoTheFreeSeatWithNewGroupIdsAndSelectsIt)
{
    cast(true, {1, 2}, 2);
    const CastSeatContents source = contents({"AsAh"}, "pair");
    fill(2, source);

    // Seats 1 and 2 are taken, so the copy lands in 3. This copy kind leaves the filter modes
    // behind, which is why they are expected empty below.
    EXPECT_EQ(CastChipMenu::duplicate(session, 2, CastCopy::rangeGroups), 3);
    EXPECT_TRUE(session.isSeatPresent(3));
    EXPECT_EQ(session.activeCast(), 3);
    const CastSeatContents copy = seatContents(session, 3);
    EXPECT_EQ(copy.range, source.range);
    ASSERT_EQ(copy.groups.size(), 1u);
    EXPECT_NE(copy.groups[0].id, source.groups[0].id);
    RangeGroup sameButId = copy.groups[0];
    // The id is levelled first, so the comparison covers the group's other fields in one go.
    sameButId.id = source.groups[0].id;
    EXPECT_EQ(sameButId, source.groups[0]);
    EXPECT_TRUE(copy.modes.empty());
    EXPECT_EQ(seatContents(session, 2), source);

    EXPECT_EQ(undo().undoActionName(), u"Duplicate Range"_s);
    undo().undo();
    EXPECT_FALSE(session.isSeatPresent(3));
    EXPECT_EQ(session.activeCast(), 2);
    EXPECT_EQ(seatContents(session, 3), CastSeatContents::empty());
    undo().redo();
    EXPECT_EQ(session.activeCast(), 3);
    // Redo is checked against the copy read before the undo, so it has to bring back the same
    // contents and not make a new variant.
    EXPECT_EQ(seatContents(session, 3), copy);
}

TEST_F(SeatOperationsTest, DuplicateTakesWhatItsCopyKindSays)
{
    const CastSeatContents source = contents({"AsAh"}, "pair");
    struct Case {
        CastCopy copy;
        std::size_t groups;
        bool modes;
    };
    for (const Case c :
         {Case{CastCopy::range, 0, false}, Case{CastCopy::rangeGroups, 1, false}, Case{CastCopy::all, 1, true}}) {
        // Each round starts with no villains, which frees seat 1 after the duplicate of the round
        // before.
        cast(true, {}, 0);
        fill(0, source);
        // Seat 1 is absent but given old contents on purpose. The duplicate has to overwrite them:
        // with CastCopy::range the old group and the flush mode must be gone, not left under the
        // new range.
        fill(1, contents({"KsKh"}, "flush"));
        ASSERT_EQ(CastChipMenu::duplicate(session, 0, c.copy), 1) << rawValue(c.copy);
        const CastSeatContents copy = seatContents(session, 1);
        EXPECT_EQ(copy.range, source.range);
        EXPECT_EQ(copy.groups.size(), c.groups);
        EXPECT_EQ(copy.modes, c.modes ? source.modes : FilterModel::Modes{});
    }
}

TEST_F(SeatOperationsTest, DuplicateRefusesAnAbsentSourceAndAFullCast)
{
    cast(true, {1}, 0);
    // Seat 2 exists but is not in the cast, and seat 4 does not exist; both are refused alike.
    EXPECT_EQ(CastChipMenu::duplicate(session, 2, CastCopy::all), std::nullopt);
    EXPECT_EQ(CastChipMenu::duplicate(session, 4, CastCopy::all), std::nullopt);
    cast(true, {1, 2, 3}, 0);
    EXPECT_EQ(CastChipMenu::duplicate(session, 0, CastCopy::all), std::nullopt);
    // A refused duplicate records nothing, and neither does setting up the cast.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(SeatOperationsTest, SwapRangesIsItsOwnInverseAndTheSelectionFollowsTheRanges)
{
    cast(true, {1, 2}, 2);
    const CastSeatContents hero = contents({"AsAh"}, "pair");
    const CastSeatContents villain = contents({"KsKh", "QsQh"}, "facet.wet");
    fill(0, hero);
    fill(1, villain);

    ASSERT_TRUE(CastChipMenu::swapWithHero(session, 1));
    EXPECT_EQ(seatContents(session, 0), villain);
    EXPECT_EQ(seatContents(session, 1), hero);
    // Villain 2 takes no part in the swap, so the selection stays there.
    EXPECT_EQ(session.activeCast(), 2);
    EXPECT_EQ(undo().undoActionName(), u"Swap Ranges"_s);

    undo().undo();
    EXPECT_EQ(seatContents(session, 0), hero);
    EXPECT_EQ(seatContents(session, 1), villain);
    EXPECT_EQ(undo().redoActionName(), u"Swap Ranges"_s);
    undo().redo();
    EXPECT_EQ(seatContents(session, 0), villain);

    // With Hero selected the selection moves to the villain and back.
    undo().undo();
    session.setActiveCast(0);
    ASSERT_TRUE(CastChipMenu::swapWithHero(session, 1));
    // The selection moves with the ranges, so the user keeps looking at the aces, which now sit in
    // seat 1.
    EXPECT_EQ(session.activeCast(), 1);
    undo().undo();
    EXPECT_EQ(session.activeCast(), 0);
    EXPECT_EQ(seatContents(session, 0), hero);

    // Seat 3 is absent, and Hero cannot swap with himself.
    EXPECT_FALSE(CastChipMenu::swapWithHero(session, 3));
    EXPECT_FALSE(CastChipMenu::swapWithHero(session, 0));
}

TEST_F(SeatOperationsTest, CanRemoveKeepsTheLastVillainOfASpotWithoutHero)
{
    struct Case {
        int villain;
        bool hero;
        SpotSession::VillainFlags present;
        bool allowed;
    };
    // Without Hero, villain 1 alone may not go, as the spot would be left with nobody; with
    // villain 3 beside him he may. An absent villain is refused, and so are 0 and 4, which are not
    // villain seats.
    const Case cases[] = {
        {1, true, {true, false, false}, true},   {2, true, {true, false, false}, false},
        {1, false, {true, false, false}, false}, {1, false, {true, false, true}, true},
        {0, true, {true, true, true}, false},    {4, true, {true, true, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VillainRemoval::canRemove(c.villain, c.hero, c.present), c.allowed) << c.villain;
}

TEST_F(SeatOperationsTest, RemovingTheSelectedVillainSelectsHeroOrTheLowestRemainingVillain)
{
    cast(true, {1, 2}, 2);
    ASSERT_TRUE(VillainRemoval::perform(session, 2));
    EXPECT_EQ(session.activeCast(), 0);

    cast(false, {1, 2, 3}, 1);
    ASSERT_TRUE(VillainRemoval::perform(session, 1));
    // Seats 2 and 3 remain and Hero is absent, so the lower of the two is selected.
    EXPECT_EQ(session.activeCast(), 2);

    // An unselected villain leaves the selection alone.
    ASSERT_TRUE(VillainRemoval::perform(session, 3));
    EXPECT_EQ(session.activeCast(), 2);
    // Seat 2 is now the only one in the cast, so its removal is refused and it stays present.
    EXPECT_FALSE(VillainRemoval::perform(session, 2));
    EXPECT_TRUE(session.isSeatPresent(2));
}

TEST_F(SeatOperationsTest, UndoOfRemoveVillainBringsTheSeatBackAndRedoEmptiesItAgain)
{
    cast(true, {1, 2}, 2);
    const CastSeatContents villain = contents({"KsKh"}, "flush");
    fill(2, villain);

    ASSERT_TRUE(VillainRemoval::perform(session, 2));
    EXPECT_FALSE(session.isSeatPresent(2));
    // Removal empties the seat as well as hiding it, so the contents that undo brings back below
    // must come from the recorded step.
    EXPECT_EQ(seatContents(session, 2), CastSeatContents::empty());
    EXPECT_EQ(undo().undoActionName(), u"Remove Villain"_s);

    undo().undo();
    EXPECT_TRUE(session.isSeatPresent(2));
    EXPECT_EQ(session.activeCast(), 2);
    EXPECT_EQ(seatContents(session, 2), villain);
    EXPECT_EQ(undo().redoActionName(), u"Remove Villain"_s);

    undo().redo();
    EXPECT_FALSE(session.isSeatPresent(2));
    EXPECT_EQ(session.activeCast(), 0);
    EXPECT_EQ(seatContents(session, 2), CastSeatContents::empty());

    undo().undo();
    EXPECT_EQ(seatContents(session, 2), villain);

    // A record cannot put a seat back over one that is present again.
    const VillainRemoval record{2, CastSeatContents::empty(), false};
    // The record holds empty contents, so a restore that went ahead would wipe the villain's
    // range.
    EXPECT_FALSE(record.restore(session));
    EXPECT_EQ(seatContents(session, 2), villain);
}

TEST_F(SeatOperationsTest, MakeHeroMovesTheLastVillainIntoTheHeroSeatAsOneUndoStep)
{
    cast(false, {1}, 1);
    const CastSeatContents villain = contents({"KsKh"}, "flush");
    fill(1, villain);
    // This villain may not be removed, yet he can become Hero, because the spot then still has
    // somebody in it.
    EXPECT_FALSE(VillainRemoval::canRemove(1, session.heroPresent(), session.villainsPresent()));

    ASSERT_TRUE(CastSeatContents::makeHero(session, 1));
    EXPECT_TRUE(session.heroPresent());
    EXPECT_FALSE(session.isSeatPresent(1));
    EXPECT_EQ(session.activeCast(), 0);
    EXPECT_EQ(seatContents(session, 0), villain);
    EXPECT_EQ(seatContents(session, 1), CastSeatContents::empty());
    // Seat 1 was vacated by the move, so a second call finds no villain to promote.
    EXPECT_FALSE(CastSeatContents::makeHero(session, 1));

    EXPECT_EQ(undo().undoActionName(), u"Make Hero"_s);
    // One undo has to take back four things together: Hero's presence, the villain's presence, the
    // selection and the contents of both seats.
    undo().undo();
    EXPECT_FALSE(session.heroPresent());
    EXPECT_TRUE(session.isSeatPresent(1));
    EXPECT_EQ(session.activeCast(), 1);
    EXPECT_EQ(seatContents(session, 1), villain);
    EXPECT_EQ(seatContents(session, 0), CastSeatContents::empty());
    undo().redo();
    EXPECT_EQ(seatContents(session, 0), villain);
    EXPECT_EQ(session.activeCast(), 0);
}

TEST_F(SeatOperationsTest, AddVillainIsAnUndoStepSoAnOlderRemovalComesBackWhole)
{
    cast(true, {1}, 1);
    const CastSeatContents villain = contents({"KsKh"}, "flush");
    fill(1, villain);
    ASSERT_TRUE(VillainRemoval::perform(session, 1));

    // The freed seat comes back empty and the workspace selects it.
    ASSERT_TRUE(CastChipMenu::addVillain(session));
    // Selecting a seat is not an undo step of its own, so the latest step is still the added
    // villain.
    session.setActiveCast(1);
    EXPECT_TRUE(session.isSeatPresent(1));
    EXPECT_EQ(seatContents(session, 1), CastSeatContents::empty());
    EXPECT_EQ(undo().undoActionName(), u"Add Villain"_s);

    // The steps have to unwind in this order. The first undo takes the added empty seat away, and
    // only then can the older removal put its villain back, since a restore is refused while the
    // seat is present.
    undo().undo();
    EXPECT_FALSE(session.isSeatPresent(1));
    EXPECT_EQ(session.activeCast(), 0);
    undo().undo();
    EXPECT_TRUE(session.isSeatPresent(1));
    EXPECT_EQ(seatContents(session, 1), villain);

    // The first redo removes the villain again and the second adds the empty seat, ending with
    // seat 1 selected as it was before the undos.
    undo().redo();
    undo().redo();
    EXPECT_TRUE(session.isSeatPresent(1));
    EXPECT_EQ(session.activeCast(), 1);

    cast(true, {1, 2, 3}, 0);
    EXPECT_FALSE(CastChipMenu::addVillain(session));
}

TEST_F(SeatOperationsTest, EachSeatEditIsOneStepAndNoneWhileRegistrationIsOff)
{
    cast(true, {1}, 0);
    // The cast fills up step by step: the added villain takes seat 2 and the copy of Hero takes
    // seat 3. With the swap and the removal that makes four edits and four steps.
    ASSERT_TRUE(CastChipMenu::addVillain(session));
    ASSERT_EQ(CastChipMenu::duplicate(session, 0, CastCopy::all), 3);
    ASSERT_TRUE(CastChipMenu::swapWithHero(session, 2));
    ASSERT_TRUE(VillainRemoval::perform(session, 3));
    EXPECT_EQ(undo().stack()->count(), 4);

    // With registration off the edits still take effect, but the count stays at 4. Seat 3 is added
    // and removed again, so the cast ends as the last recorded step left it, and registration is
    // switched back on before the count is read.
    undo().disableRegistration();
    ASSERT_TRUE(CastChipMenu::addVillain(session));
    ASSERT_TRUE(VillainRemoval::perform(session, 3));
    undo().enableRegistration();
    EXPECT_EQ(undo().stack()->count(), 4);
}

} // namespace
