/*
 * Checks that one SpotSession keeps its four seats, board slots, card sets and undo history
 * consistent with each other. The fixture builds a session on an inline executor, with an empty
 * equity compute and an empty recorder, so a test sees just what it sets up. Tests change the
 * session through setters, seat models or Qt properties, then read the result back through
 * getters, display lines or signal counts. Slot 0 is the hero and slots 1 to 3 are the villains;
 * the presence flags count from 0, so flag i belongs to slot i + 1.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Texts = std::vector<std::string>;

class SpotSessionTest : public ::testing::Test {
protected:
    SpotSessionTest()
        : session(std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}))
    {
    }

    // Paints the seat's range with the combinations at full weight.
    void paint(int slot, std::initializer_list<const char*> combos)
    {
        // The slot must be 0 to 3, as seatModel() answers null for others. recompose() comes after
        // setWeighted(), so that the composed range the tests read is worked out from the new
        // weights.
        MatrixModel& model = *session->seatModel(slot);
        WeightedRange range;
        for (const char* text : combos)
            range.set(combo(text), 1.0);
        model.setWeighted(range);
        model.recompose();
    }

    // A seat model's group over the cells, opened and made active.
    static Uuid activeGroup(MatrixModel& model, std::set<int> cells)
    {
        // toggleActive() is a switch, so it is called once, on a group just created. Tests compare
        // the returned id with activeGroupID() and openGroupID(), which can differ.
        const RangeGroup group = model.createGroup(cells);
        model.toggleActive(group.id);
        return group.id;
    }

    // Declared before the session because members are built in this order and destroyed in
    // reverse: the executor handed to the session's constructor exists first and goes last.
    InlineExecutor executor;
    std::unique_ptr<SpotSession> session;
};

TEST_F(SpotSessionTest, ANewSessionHoldsTheHeroAloneUntitledWithTwoHundredUndoLevels)
{
    EXPECT_TRUE(session->heroPresent());
    EXPECT_EQ(session->villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(session->activeCast(), 0);
    EXPECT_EQ(session->name(), u""_s);
    EXPECT_EQ(session->displayName(), u"Untitled"_s);
    EXPECT_EQ(session->spotID(), std::nullopt);
    EXPECT_FALSE(session->isDraft());
    EXPECT_EQ(session->draftBirthCast(), std::nullopt);
    EXPECT_EQ(session->undoManager().levels(), 200);
    // The board slots and the four seat models share one UndoManager, compared by address here and
    // in the loop below. That sharing lets undo walk back over seat and board edits in the order
    // they were made.
    EXPECT_EQ(session->boardSlots().sessionUndoManager(), &session->undoManager());
    EXPECT_FALSE(session->analyzer()->persistState());
    EXPECT_TRUE(session->analyzer()->board().empty());
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        EXPECT_EQ(session->seatModel(slot)->mirror(), session->seatMirror(slot));
        EXPECT_FALSE(session->seatMirror(slot)->persistState());
        EXPECT_EQ(session->seatModel(slot)->sessionUndoManager(), &session->undoManager());
    }
    EXPECT_EQ(session->boardSlots().cardStrings(), (BoardSlots::Strings{"", "", "", "", ""}));

    session->setName(u"Squeeze"_s);
    EXPECT_EQ(session->displayName(), u"Squeeze"_s);
}

TEST_F(SpotSessionTest, TheStartingSeatComesFromThePreference)
{
    // Matching is exact, so a capital letter already makes "Hero" an unknown text. Unknown, empty
    // and missing values fall back to villain.
    const struct {
        std::optional<QString> stored;
        SpotStartsWith expected;
    } cases[] = {
        {u"hero"_s, SpotStartsWith::hero},       {u"villain"_s, SpotStartsWith::villain},
        {u"Hero"_s, SpotStartsWith::villain},    {u""_s, SpotStartsWith::villain},
        {std::nullopt, SpotStartsWith::villain},
    };
    PreferencesFile file;
    const auto prefs = file.open();
    const QString key = QString::fromLatin1(spotStartsWithKey);
    for (const auto& c : cases) {
        // The cases share one key, so the missing value has to be made by removing what the case
        // before it stored.
        if (c.stored)
            prefs->setString(key, *c.stored);
        else
            prefs->remove(key);
        EXPECT_EQ(spotStartsWith(*prefs), c.expected);
    }
    EXPECT_EQ(rawValue(SpotStartsWith::hero), "hero");
    EXPECT_EQ(spotStartsWithTexts.find("villain"), SpotStartsWith::villain);
}

TEST_F(SpotSessionTest, ANewDraftStartsOnItsSeat)
{
    // A villain draft adds the first villain beside the hero and makes slot 1 active; the hero
    // stays present.
    session->layOutNewDraft(SpotStartsWith::villain);
    EXPECT_TRUE(session->isDraft());
    EXPECT_EQ(session->draftBirthCast(), SpotStartsWith::villain);
    EXPECT_EQ(session->villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(session->activeCast(), 1);
    EXPECT_TRUE(session->heroPresent());

    SpotSession heroDraft(executor, {}, {});
    heroDraft.layOutNewDraft(SpotStartsWith::hero);
    EXPECT_EQ(heroDraft.villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(heroDraft.activeCast(), 0);
    EXPECT_EQ(heroDraft.draftBirthCast(), SpotStartsWith::hero);
}

TEST_F(SpotSessionTest, ActivatingASeatNeedsItToBePresent)
{
    int moves = 0;
    QObject::connect(session.get(), &SpotSession::activeCastChanged, [&] { ++moves; });
    int runs = 0;
    const auto count = [&](MatrixModel&) { ++runs; };

    // Slot 2 is a real seat that is not present, while 4 and -1 are no seats at all. Each refusal
    // returns false, leaves the active seat alone and does not run the callback.
    EXPECT_FALSE(session->activateCast(2, count));
    EXPECT_FALSE(session->activateCast(4, count));
    EXPECT_FALSE(session->activateCast(-1, count));
    EXPECT_EQ(session->activeCast(), 0);

    session->setVillainsPresent({false, true, false});
    EXPECT_TRUE(session->activateCast(2, [&](MatrixModel& model) {
        ++runs;
        EXPECT_EQ(&model, session->seatModel(2));
    }));
    EXPECT_EQ(session->activeCast(), 2);
    EXPECT_EQ(&session->activeModel(), session->seatModel(2));
    EXPECT_EQ(&session->activeFilters(), session->seatFilters(2));

    // With the hero gone, slot 0 is refused like an absent villain. The counts below stay at one
    // because just the move to slot 2 went through.
    session->setHeroPresent(false);
    EXPECT_FALSE(session->activateCast(0, count));
    EXPECT_EQ(session->activeCast(), 2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(moves, 1);
}

TEST_F(SpotSessionTest, ASlotOutsideTheFourSeatsIsRefused)
{
    // The property is a second way in, so it is tried as well: an index of 9 written by name has
    // to be refused like one passed to the setter.
    session->setActiveCast(4);
    session->setActiveCast(-1);
    session->setProperty("activeCast", 9);
    EXPECT_EQ(session->activeCast(), 0);
    EXPECT_EQ(session->seatModel(4), nullptr);
    EXPECT_EQ(session->seatFilters(-1), nullptr);
    EXPECT_EQ(session->seatMirror(4), nullptr);
    EXPECT_TRUE(session->liveCombos(4).empty());
    EXPECT_EQ(session->liveComboCountLine(-1), QString());
    EXPECT_EQ(session->rangeSizeLine(7), QString());
    EXPECT_FALSE(session->isSeatPresent(4));
}

TEST_F(SpotSessionTest, DeadCardsLeaveTheLiveCombinations)
{
    paint(0, {"AhAs", "KdKc", "QsQh"});
    // Ah removes AhAs and Kd removes KdKc, since one dead card is enough to rule out a
    // combination. QsQh shares no card with the list and keeps its weight of 1.0.
    session->setDeadCards({"Ah", "Kd"});
    const std::vector<WeightedCombination> live = session->liveCombos(0);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], (WeightedCombination{combo("QsQh"), 1.0}));
    // The seat's range itself keeps them.
    EXPECT_EQ(session->heroModel().composed().size(), 3);
}

TEST_F(SpotSessionTest, UsedAndBlockedCardsGatherTheirSources)
{
    // The Unknown card is no card; the river behind an empty turn is in use all the same.
    session->boardSlots().setBoard({"As", "?", "", "", "Kd"});
    session->setEquityExactCards(cards({"2c"}));
    session->setDeadCards({"7h", "zz"});
    // Set on the analyzer directly, without attachBoard(), so that its board differs from the
    // slots and the two sets below can be told apart.
    session->analyzer()->setBoard({card("Qs"), std::nullopt, card("Jc")});

    // usedCards() joins the board slots (As, Kd), the exact equity cards (2c) and the dead cards
    // (7h). blockedCards() joins the analyzer's board (Qs, Jc) with the dead cards, and so lacks
    // As, Kd and 2c. The unreadable "zz" appears in neither.
    EXPECT_EQ(session->usedCards(), cards({"As", "Kd", "2c", "7h"}));
    EXPECT_EQ(session->usedCards(), usedCards(session->boardSlots(), *session));
    EXPECT_EQ(session->blockedCards(), cards({"Qs", "Jc", "7h"}));
    EXPECT_EQ(session->deadCardMask(), cards({"7h"}));
    EXPECT_EQ(session->exactEquityCardMask(), cards({"2c"}));
}

TEST_F(SpotSessionTest, ARandomFlopLeavesOutTheDeadAndTheExactEquityCards)
{
    session->setDeadCards({"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"});
    session->setEquityExactCards(cards({"As", "Ks", "Qs", "Js"}));
    const CardMask kept = session->deadCardMask() | session->exactEquityCardMask();
    // The fixed seed makes a failure repeatable. Twelve cards are held back and 40 can be dealt,
    // so 300 flops, or 900 cards, leave practically no chance that one of the 40 is missed.
    std::mt19937 random(11);
    CardMask dealt = 0;
    for (int round = 0; round < 300; ++round) {
        session->boardSlots().dealRandomFlop(*session, random);
        ASSERT_EQ(popCount(session->boardSlots().knownCards()), 3);
        dealt |= session->boardSlots().knownCards();
    }
    EXPECT_EQ(dealt & kept, 0u);
    // The two spades left are dealt like every other card.
    EXPECT_EQ(dealt, FULL_DECK & ~kept);
}

TEST_F(SpotSessionTest, SeatAndBoardEditsAreStepsOfTheSpotsHistory)
{
    UndoManager& history = session->undoManager();
    session->seatModel(2)->toggle(0, 0);
    session->boardSlots().place(card("Ah"));
    EXPECT_EQ(history.undoActionName(), u"Board Change"_s);

    // Undo goes from the newest step to the oldest: the first call takes the card off the board
    // but leaves the seat's weight, and the second clears the seat and empties the history.
    history.undo();
    EXPECT_EQ(session->boardSlots().knownCards(), 0u);
    EXPECT_GT(session->seatModel(2)->totalWeight(), 0);
    history.undo();
    EXPECT_EQ(session->seatModel(2)->totalWeight(), 0);
    EXPECT_FALSE(history.canUndo());
}

TEST_F(SpotSessionTest, TheBoardReachesTheAnalyzerOnlyOnceAttached)
{
    session->boardSlots().place(card("Ah"));
    EXPECT_TRUE(session->analyzer()->board().empty());

    // Attaching hands over the card placed earlier, and later placements then follow by
    // themselves.
    session->attachBoard();
    EXPECT_TRUE(session->boardSlots().isActive());
    EXPECT_EQ(session->analyzer()->board(), (BoardAnalyzer::Board{card("Ah")}));
    session->boardSlots().place(card("Kd"));
    EXPECT_EQ(session->analyzer()->board(), (BoardAnalyzer::Board{card("Ah"), card("Kd")}));

    // A spot opened in another tab leaves the shown spot's board in charge until it is attached.
    SpotSession other(executor, {}, {});
    EXPECT_TRUE(session->boardSlots().isActive());
    other.boardSlots().place(card("Qs"));
    EXPECT_TRUE(other.analyzer()->board().empty());
    // One board is in charge at a time: attaching the other spot's board switches this one off.
    other.attachBoard();
    EXPECT_FALSE(session->boardSlots().isActive());
    EXPECT_EQ(other.analyzer()->board(), (BoardAnalyzer::Board{card("Qs")}));
}

TEST_F(SpotSessionTest, ChangingSeatEndsTheActiveGroupOfTheSeatLeft)
{
    session->setVillainsPresent({true, false, false});
    MatrixModel& hero = session->heroModel();
    const Uuid group = activeGroup(hero, {0, 1});

    // Setting the seat that is already active is no change of seat, so the hero's group stays
    // active.
    session->setActiveCast(0);
    EXPECT_EQ(hero.activeGroupID(), group);

    // Made active before the move, to show that only the seat being left loses its active group,
    // not the one arrived at.
    const Uuid villainGroup = activeGroup(*session->seatModel(1), {14});
    session->setActiveCast(1);
    EXPECT_EQ(hero.activeGroupID(), std::nullopt);
    // The card stays open.
    EXPECT_EQ(hero.openGroupID(), group);
    EXPECT_EQ(session->seatModel(1)->activeGroupID(), villainGroup);
}

TEST_F(SpotSessionTest, ClearingSelectionsReachesEverySeat)
{
    std::vector<Uuid> groups;
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        MatrixModel& model = *session->seatModel(slot);
        model.toggleSelection(slot, slot);
        groups.push_back(activeGroup(model, {13 * slot + 12}));
    }
    int emptied = 0;
    for (int slot = 0; slot < SpotSession::seatCount; ++slot)
        QObject::connect(session->seatModel(slot), &MatrixModel::selectedCellsChanged, [&] { ++emptied; });
    // An empty selection is left alone.
    session->seatModel(3)->clearSelection();
    // Clearing seat 3 may have raised the signal itself, so the count restarts here.
    emptied = 0;
    HighlightModel& highlight = session->highlight();
    highlight.setFilter(&session->activeFilters());
    highlight.toggleSticky("pair");
    highlight.hover(true, "flushDraw");
    // Without a sticky key and a hover key set at this point, the checks after the clearing would
    // pass with nothing done.
    ASSERT_FALSE(highlight.stickyKeys().empty());
    ASSERT_TRUE(highlight.hoverKey());

    session->clearSelections();
    // Seats 0, 1 and 2 had a selection to lose; seat 3 was already empty and sends no signal.
    EXPECT_EQ(emptied, 3);
    EXPECT_TRUE(highlight.stickyKeys().empty());
    EXPECT_FALSE(highlight.hoverKey());
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        const MatrixModel& model = *session->seatModel(slot);
        EXPECT_TRUE(model.selectedCells().empty());
        EXPECT_EQ(model.activeGroupID(), std::nullopt);
        EXPECT_EQ(model.openGroupID(), groups[std::size_t(slot)]);
        EXPECT_EQ(model.groups().size(), 1u);
    }
}

TEST_F(SpotSessionTest, TheSeatLinesCountLiveCombinationsAndTheRangeSize)
{
    paint(1, {"AhAs", "AdAc", "KsKh"});
    session->setDeadCards({"Ah"});
    session->analyzer()->setBoard({card("Ks")});
    // The dead Ah rules out AhAs and the board's Ks rules out KsKh, which leaves AdAc and the
    // singular "combo". The range size ignores both cards: 3 of 1326 hands is 0.226%, shown as
    // 0.2%.
    EXPECT_EQ(session->liveComboCountLine(1), u"1 combo"_s);
    EXPECT_EQ(session->rangeSizeLine(1), u"3 combos in range · 0.2% of all hands"_s);
    EXPECT_EQ(session->liveComboCountLine(2), u"0 combos"_s);
}

TEST_F(SpotSessionTest, AnUnknownBoardCardMakesEveryFilterUnavailable)
{
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        // Each seat gets a mode and a context first, so that there is something to drop.
        session->seatFilters(slot)->setMode(StatFilterMode::keep, "pair");
        session->seatFilters(slot)->update(FilterContext({{combo("AsAh"), 1.0}}, FilterContext::Members{}), true);
    }
    session->syncFilterAvailability({card("As"), std::nullopt, card("2c")});
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        const FilterModel& filters = *session->seatFilters(slot);
        EXPECT_FALSE(filters.filterAvailable());
        EXPECT_EQ(filters.lastContext(), std::nullopt);
        EXPECT_FALSE(filters.isActive());
    }

    // Once the three cards are known, filtering is available again, but the filters dropped above
    // do not come back as active.
    session->syncFilterAvailability({card("As"), card("Kd"), card("2c")});
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        EXPECT_TRUE(session->seatFilters(slot)->filterAvailable());
        EXPECT_FALSE(session->seatFilters(slot)->isActive());
    }
}

TEST_F(SpotSessionTest, StoredDeadCardsAreAlwaysNormalised)
{
    int changes = 0;
    QObject::connect(session.get(), &SpotSession::deadCardsChanged, [&] { ++changes; });
    session->setDeadCards({"ah", "AH", "Ah", "x", "Kd"});
    EXPECT_EQ(session->deadCards(), (Texts{"Ah", "Kd"}));
    // This normalises to the list already stored, so deadCardsChanged is not sent again and the
    // count stays at one.
    session->setDeadCards({"Ah", "Kd", "kd"});
    EXPECT_EQ(changes, 1);

    // Writing through the property applies the same normalisation as the setter: "qs" and "Qs"
    // become a single "Qs".
    EXPECT_TRUE(session->setProperty("deadCards", QVariant::fromValue(Texts{"qs", "Qs"})));
    EXPECT_EQ(session->property("deadCards").value<Texts>(), (Texts{"Qs"}));
}

TEST_F(SpotSessionTest, PickingADeadCardTakesItOutAndPickingAgainPutsItBack)
{
    session->setDeadCards({"Ah", "Kd", "2c"});
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c"}));
    // The card returns at the end of the list, not in its former place.
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c", "Ah"}));
    // An index past the list appends.
    session->pickDeadCard(card("9s"), 7);
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c", "Ah", "9s"}));
}

TEST_F(SpotSessionTest, WithEightDeadCardsOnlyAReplacementGetsIn)
{
    const Texts eight{"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"};
    session->setDeadCards(eight);
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), eight);
    // Index 2 puts Ah in place of 4s, the third entry, so the list stays at eight cards. Without
    // an index the pick would have to append, and is refused.
    session->pickDeadCard(card("Ah"), 2);
    EXPECT_EQ(session->deadCards(), (Texts{"2s", "3s", "Ah", "5s", "6s", "7s", "8s", "9s"}));
}

TEST_F(SpotSessionTest, ACardInUseCannotBeDead)
{
    session->boardSlots().setBoard({"As"});
    session->setEquityExactCards(cards({"Kh"}));
    session->setDeadCards({"2c"});
    session->pickDeadCard(card("As"));
    session->pickDeadCard(card("Kh"));
    // Naming a place to replace does not get round the rule: a card in use is refused and 2c keeps
    // its place.
    session->pickDeadCard(card("Kh"), 0);
    EXPECT_EQ(session->deadCards(), (Texts{"2c"}));
}

TEST_F(SpotSessionTest, PublishedPropertiesAnnounceChangesAndAreReachableByName)
{
    int overrides = 0;
    QObject::connect(session.get(), &SpotSession::analysisOverridesChanged, [&] { ++overrides; });
    session->modifyAnalysisOverrides([](SpotOverrides& map) { map["analysisBoardPlays"] = "false"; });
    // Equal to the map that the line above produced, so no second signal follows.
    session->setAnalysisOverrides({{"analysisBoardPlays", "false"}});
    EXPECT_EQ(overrides, 1);
    EXPECT_EQ(session->property("analysisOverrides").value<SpotOverrides>(),
              (SpotOverrides{{"analysisBoardPlays", "false"}}));

    // setProperty() returns true only for a property declared on the class, so these checks also
    // prove that the names are published.
    EXPECT_TRUE(
        session->setProperty("villainsPresent", QVariant::fromValue(SpotSession::VillainFlags{false, false, true})));
    EXPECT_TRUE(session->isSeatPresent(3));
    EXPECT_TRUE(session->setProperty("name", u"Flop bet"_s));
    EXPECT_EQ(session->name(), u"Flop bet"_s);
    EXPECT_TRUE(session->setProperty("handEntryOpen", true));
    EXPECT_TRUE(session->handEntryOpen());
    EXPECT_EQ(session->property("equityExactCards").toULongLong(), 0u);
}

// A named function, because std::function objects cannot be compared with each other, while the
// function pointer held inside one can.
void recordNothing(const AnalyticsEvent&) {}

TEST_F(SpotSessionTest, TheLiveEquityModelKeepsTheRecorderItWasGiven)
{
    using Record = void (*)(const AnalyticsEvent&);
    SpotSession spot(executor, {}, AnalyticsRecorder{&recordNothing});
    // target() gives null unless the stored type is exactly Record, so this has to hold before the
    // pointer is read through.
    ASSERT_NE(spot.liveEquity().analytics().record.target<Record>(), nullptr);
    EXPECT_EQ(*spot.liveEquity().analytics().record.target<Record>(), &recordNothing);
    EXPECT_EQ(*spot.analytics().record.target<Record>(), &recordNothing);
    EXPECT_FALSE(spot.liveEquity().compute());
}

} // namespace
