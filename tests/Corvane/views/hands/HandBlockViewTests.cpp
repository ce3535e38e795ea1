#include "Corvane/views/hands/HandBlockView.h"

#include "Corvane/hands/SpotPlayedHand.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using Plan = SpotReplayStore::Plan;

namespace handblockviewtest {

using Cursor = std::pair<std::string, std::int64_t>;
using Board = std::vector<std::string>;

// A hand of two actions preflop, none on the flop (all in) and one on the turn, ending there.
Plan allInHand()
{
    Plan plan;
    const SpotReplayStore::ActionPlan act{"p1", ReplayVerb::call, 100, false};
    plan.streets = {
        {HHStreet::preflop, {}, 0, {act, act}},
        {HHStreet::flop, {"Ah", "7d", "2c"}, 200, {}},
        {HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 200, {act}},
    };
    return plan;
}

// A stored spot with the hand as its replay, open in a session of its own.
class HandBlockViewTest : public spotstoretest::SpotStoreTest {
protected:
    HandBlockViewTest()
    {
        stored = storedSpot("River");
        SpotReplayStore::attach(allInHand(), *stored, *store, true);
        session.setSpotID(stored->id());
    }

    Cursor cursor() const
    {
        const auto replay = store->spotModel(stored->id())->replay();
        return {replay->cursorStreetRaw(), replay->cursorAction()};
    }

    InlineExecutor executor;
    std::shared_ptr<SpotModel> stored;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
};

TEST_F(HandBlockViewTest, TheCursorStoresTheStreetAndActionAndTheBoardKnownThere)
{
    const Board turn = {"Ah", "7d", "2c", "Ks"};
    struct Case {
        const char* name;
        std::function<void(SpotSession&, PlayedHandStore&)> set;
        Cursor stored;
        Board board;
    };
    const Plan plan = allInHand();
    const auto street = [&plan](std::optional<HHStreet> s) {
        return [&plan, s](SpotSession& spot, PlayedHandStore& to) { HandBlockView::setReplayCursor(s, plan, spot, to); };
    };
    const auto action = [&plan](std::optional<std::int64_t> index) {
        return [&plan, index](SpotSession& spot, PlayedHandStore& to) {
            HandBlockView::setReplayCursor(index, plan, spot, to);
        };
    };
    const Case cases[] = {
        {"the flop of an all-in hand: the last preflop action", street(HHStreet::flop), {"flop", 1},
         {"Ah", "7d", "2c"}},
        {"the river of a hand ended on the turn: its last action, the whole board", street(HHStreet::river),
         {"river", 2}, turn},
        {"no street clears the cursor", street(std::nullopt), {"", -1}, turn},
        {"action 0: preflop, no board", action(0), {"preflop", 0}, {}},
        {"the turn's action", action(2), {"turn", 2}, turn},
        {"one past the last action clears the cursor", action(3), {"", -1}, turn},
        {"a negative index clears the cursor", action(-1), {"", -1}, turn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.boardSlots().setBoard({"Qs", "Qd", "Qc"});
        c.set(session, *store);
        EXPECT_EQ(cursor(), c.stored);
        Board shown = c.board;
        shown.resize(5);
        EXPECT_EQ(session.boardSlots().cardStrings(), shown);
    }
}

TEST_F(HandBlockViewTest, TheSameCursorAgainIsNotSavedAndAnUnstoredSpotKeepsItsBoard)
{
    const Plan plan = allInHand();
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, session, *store);
    const int saved = saves;
    session.boardSlots().setBoard({"Qs", "Qd", "Qc"});
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, session, *store);
    EXPECT_EQ(saves, saved);
    EXPECT_EQ(session.boardSlots().cardStrings()[3], "Ks");

    SpotSession unstored{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    unstored.boardSlots().setBoard({"Qs", "Qd", "Qc"});
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), plan, unstored, *store);
    EXPECT_EQ(unstored.boardSlots().cardStrings()[0], "Qs");
    EXPECT_EQ(saves, saved);
}

TEST_F(HandBlockViewTest, AMoveIsNoUndoStepAndNoManualEdit)
{
    const Plan plan = allInHand();
    int edits = 0;
    int applied = 0;
    session.boardSlots().setOnManualEdit([&edits] { ++edits; });
    session.boardSlots().setOnManualEditApplied([&applied](const BoardSlots::Strings&) { ++applied; });
    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    HandBlockView::setReplayCursor(std::optional<std::int64_t>(2), plan, session, *store);
    EXPECT_EQ(cursor(), (Cursor{"turn", 2}));
    EXPECT_FALSE(session.undoManager().canUndo());
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(applied, 0);
}

TEST_F(HandBlockViewTest, OneCursorSaveMakesTheReaderPublishOnce)
{
    const Plan plan = allInHand();
    SpotPlayedHand reader;
    int published = 0;
    QObject::connect(&reader, &SpotPlayedHand::aboutToChange, [&published] { ++published; });
    ASSERT_TRUE(reader.attach(session, *store));
    const int saved = saves;

    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(saves, saved + 1);
    EXPECT_EQ(published, 1);
    ASSERT_TRUE(reader.held());
    EXPECT_EQ(reader.held()->cursor, HHStreet::flop);

    // The same cursor again sets the board but changes nothing the hand shows.
    HandBlockView::setReplayCursor(std::optional(HHStreet::flop), plan, session, *store);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(published, 1);
}

} // namespace handblockviewtest
