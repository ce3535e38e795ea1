/*
 * Checks how a hand-entry setup becomes an open spot and how a finished hand gets its name. A
 * setup is first turned into a plan, with a name, villain slots and an empty replay, and start
 * then opens a tab from that plan and writes the spot before its replay. The tests share one store
 * and one tab manager, and read results back through the store, so they see what was written and
 * not just what the session holds.
 */
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <memory>
#include <optional>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;
using Names = std::vector<std::string>;

namespace {

class HandEntryAssemblyTest : public SpotStoreTest {
protected:
    HandEntryAssemblyTest() { tabs->setStore(store.get()); }

    static HandEntrySetup::Setup handed(int players)
    {
        HandEntrySetup::Setup setup;
        setup.handed = players;
        return setup;
    }

    // Looks the replay up by the session's spot ID in the store. No ID, an ID the store does not
    // know and a spot without a replay all give nullopt, so a caller cannot tell these cases
    // apart.
    std::optional<SpotReplayStore::Plan> storedReplay(const SpotSession& session)
    {
        const auto spot = session.spotID() ? store->spotModel(*session.spotID()) : nullptr;
        if (!spot || !spot->replay())
            return std::nullopt;
        return SpotReplayStore::plan(*spot->replay());
    }

    // Declaration order matters: the tab manager is built from the preferences and the executor,
    // so both must be constructed before it and destroyed after it.
    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
};

TEST_F(HandEntryAssemblyTest, ASetupPlansItsSpotNameVillainSlotsAndEmptyReplay)
{
    struct Case {
        int players;
        QString name;
        int slotCount;
        Names villains;
        int overflow;
    };
    // Slots stop at three and the rest is overflow: nine players leave eight villains, so 8 - 3 =
    // 5. BTN is in none of the lists, and the blinds come first, before the other seats in order
    // of action.
    const Case cases[] = {
        {6, u"New hand · 6-max"_s, 3, {"SB", "BB", "UTG", "HJ", "CO"}, 2},
        {2, u"New hand · 2-max"_s, 1, {"BB"}, 0},
        {3, u"New hand · 3-max"_s, 2, {"SB", "BB"}, 0},
        {4, u"New hand · 4-max"_s, 3, {"SB", "BB", "CO"}, 0},
        {9, u"New hand · 9-max"_s, 3, {"SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        const HandEntryAssembly::SpotPlan plan = HandEntryAssembly::spotPlan(handed(c.players));
        EXPECT_EQ(plan.name, c.name);
        EXPECT_EQ(plan.villainSlotCount, c.slotCount);
        EXPECT_EQ(plan.seatedVillainPositions, c.villains);
        EXPECT_EQ(plan.overflowCount, c.overflow);
        EXPECT_EQ(plan.replay, HandEntrySetup::plan(handed(c.players)));
    }
}

TEST_F(HandEntryAssemblyTest, StartOpensTheNamedSpotInFrontWithItsEmptyReplayStored)
{
    // Counters are compared as differences, because the fixture's store may already have saved or
    // refreshed before this point.
    const int savesBefore = saves;
    const int refreshesBefore = store->refreshCount();
    SpotSession& session = HandEntryAssembly::start(HandEntryAssembly::spotPlan(handed(6)), *store, *tabs);
    EXPECT_EQ(tabs->activeSession(), &session);
    EXPECT_EQ(tabs->sessions().size(), 1u);
    EXPECT_EQ(session.name(), u"New hand · 6-max"_s);
    EXPECT_FALSE(session.isDraft());
    EXPECT_EQ(session.villainsPresent(), (SpotSession::VillainFlags{true, true, true}));
    EXPECT_EQ(session.activeCast(), 0);
    EXPECT_TRUE(session.handEntryOpen());
    EXPECT_EQ(saves - savesBefore, 2) << "the spot, then its replay";
    EXPECT_EQ(store->refreshCount() - refreshesBefore, 2) << "the write's own refresh, then the list's";

    const auto replay = storedReplay(session);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->players.size(), 6u);
    EXPECT_TRUE(replay->streets.empty());
    EXPECT_EQ(*replay, HandEntrySetup::plan(handed(6)));
    // The entry in the recents list must carry the replay too, which needs the list to be
    // refreshed after the second write and not only after the first.
    const auto listed = std::ranges::find(store->recents(), session.spotID(),
                                          [](const auto& spot) { return std::optional(spot->id()); });
    ASSERT_NE(listed, store->recents().end());
    EXPECT_TRUE((*listed)->replay());

    // A second start on the same store and tabs must take over the front tab. With one villain,
    // only the first of the three flags is set.
    SpotSession& headsUp = HandEntryAssembly::start(HandEntryAssembly::spotPlan(handed(2)), *store, *tabs);
    EXPECT_EQ(tabs->activeSession(), &headsUp);
    EXPECT_EQ(headsUp.name(), u"New hand · 2-max"_s);
    EXPECT_EQ(headsUp.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
}

TEST_F(HandEntryAssemblyTest, AFailedFirstWriteLeavesTheNamedTabOpenWithoutAReplay)
{
    // The refreshes of a first write that fails, the spot being written alone.
    failSaves = true;
    // The baseline is measured with a plain draft whose write fails too, so the test holds however
    // many refreshes a failed write makes.
    int refreshesBefore = store->refreshCount();
    store->write(tabs->newDraftSession(std::nullopt));
    const int writeRefreshes = store->refreshCount() - refreshesBefore;

    const int savesBefore = saves;
    refreshesBefore = store->refreshCount();
    SpotSession& session = HandEntryAssembly::start(HandEntryAssembly::spotPlan(handed(6)), *store, *tabs);
    EXPECT_EQ(saves - savesBefore, 1) << "no replay write after the failed one";
    EXPECT_EQ(store->refreshCount() - refreshesBefore, writeRefreshes) << "no refresh of its own";
    EXPECT_EQ(tabs->activeSession(), &session);
    EXPECT_EQ(session.name(), u"New hand · 6-max"_s);
    EXPECT_TRUE(session.handEntryOpen());
    // The session must still count its edit as unwritten, since the name exists only in the open
    // tab after the failed save.
    EXPECT_TRUE(session.hasUnwrittenEdit());
    EXPECT_EQ(storedReplay(session), std::nullopt);
}

TEST_F(HandEntryAssemblyTest, AFinishedHandIsNamedByHerosCardsAndItsDeepestStreet)
{
    using namespace HandEntryEngine;
    const SpotReplayStore::Plan table = HandEntrySetup::plan(handed(6));
    SpotReplayStore::Plan flop = table;
    // The six moves close the preflop round: a raise to 300, two folds, a call and two more folds
    // leave two players with equal bets, so the flop can be dealt. The empty strings are the turn
    // and river slots.
    for (const Move& move :
         {Move::raiseTo(300), Move::fold(), Move::fold(), Move::checkOrCall(), Move::fold(), Move::fold()})
        flop = record(move, flop);
    flop = HandEntryEngine::advance(flop, {"2c", "7d", "Js", "", ""});
    ASSERT_EQ(HandEntryAssembly::deepestStreet(flop), HHStreet::flop) << "the streets are only " << flop.streets.size();

    struct Case {
        Names heroCards;
        bool flop;
        QString name;
    };
    // The higher rank comes first whatever the entry order, so Kd Ah reads AhKd, while equal ranks
    // keep theirs. Fewer than two cards fall back to "hand". Text that is no card, such as "x", is
    // kept as typed, and a duplicate card is not rejected.
    const Case cases[] = {
        {{"Kd", "Ah"}, true, u"AhKd · flop · manual"_s},     {{"Ah", "Kd"}, true, u"AhKd · flop · manual"_s},
        {{}, false, u"hand · preflop · manual"_s},           {{"Ah"}, false, u"hand · preflop · manual"_s},
        {{"Ah", "Ah"}, false, u"AhAh · preflop · manual"_s}, {{"Ah", "x"}, true, u"Ahx · flop · manual"_s},
        {{"2c", "2h"}, true, u"2c2h · flop · manual"_s},
    };
    for (const Case& c : cases) {
        SpotReplayStore::Plan plan = c.flop ? flop : table;
        plan.players[0].holeCards = c.heroCards;
        EXPECT_EQ(HandEntryAssembly::spotName(plan), c.name);
    }
    SpotReplayStore::Plan noHero = flop;
    noHero.players[0].isHero = false;
    EXPECT_EQ(HandEntryAssembly::spotName(noHero), u"hand · flop · manual"_s);

    // Dealing order is not street order: the latest street counts.
    SpotReplayStore::Plan shuffled = flop;
    std::swap(shuffled.streets[0], shuffled.streets[1]);
    EXPECT_EQ(HandEntryAssembly::deepestStreet(shuffled), HHStreet::flop);
}

} // namespace
