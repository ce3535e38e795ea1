/*
 * Checks how a SpotPlayedHand keeps the content of one spot in step with its store. attach binds
 * the reader to a session and a store and returns the content at once, while later changes in
 * either only queue a read that runs when posted events are delivered. That read compares the new
 * content with the held one and emits aboutToChange only if they differ. The tests drive this
 * cycle by hand: attach, change something, call settle, then look at the lookups, the signal count
 * and held().
 */
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/hands/SpotPlayedHand.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>

using namespace corvane;
using handtest::planWithPlayers;
using handtest::storedSpot;
using handtest::TestSession;
using handtest::TestStore;

namespace {

// Sets up one stored spot of tournament 4711 and a reader that is not attached yet, so each test
// picks the session id and the store itself.
class SpotPlayedHandTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        store = std::make_unique<TestStore>();
        spot = storedSpot(*store, planWithPlayers("4711", {"hero", "fish77"}), "day1.txt");
        readerObject = std::make_unique<SpotPlayedHand>();
        // held() is sampled inside the handler, because after the signal the old content can no
        // longer be observed.
        QObject::connect(readerObject.get(), &SpotPlayedHand::aboutToChange, [this] {
            ++announced;
            heldAtSignal = reader().held();
        });
    }
    void TearDown() override
    {
        // The reader is destroyed here and not with the other members, since those outlive the
        // TearDown of the base fixture.
        readerObject.reset();
        GuiTest::TearDown();
    }

    SpotPlayedHand& reader() { return *readerObject; }

    // Runs the reads queued so far.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<TestStore> store;
    std::shared_ptr<SpotModel> spot;
    TestSession session;
    std::unique_ptr<SpotPlayedHand> readerObject;
    int announced = 0;
    std::optional<HandBlockContent> heldAtSignal;
};

} // namespace

TEST_F(SpotPlayedHandTest, AnUnsavedSpotHasNoContentUntilItsFirstWrite)
{
    // As long as the session has no id there is nothing to look up, so attach returns nullopt
    // without asking the store, however often it is called.
    EXPECT_EQ(reader().attach(session, *store), std::nullopt);
    EXPECT_EQ(reader().attach(session, *store), std::nullopt);
    EXPECT_EQ(store->spotLookups, 0);

    session.id = spot->id();
    // The id is picked up by simply attaching again. This call costs one lookup; the repeat below
    // returns the held content without a second one.
    const auto content = reader().attach(session, *store);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->aliasSource, "4711");
    EXPECT_FALSE(content->isManual);
    EXPECT_EQ(store->spotLookups, 1);
    EXPECT_EQ(reader().attach(session, *store), content);
    EXPECT_EQ(store->spotLookups, 1);
    settle();
    // The first content reaches the caller as a return value, so it is not announced as a change
    // as well.
    EXPECT_EQ(announced, 0);
}

TEST_F(SpotPlayedHandTest, ABurstOfChangesIsReadOnceOnTheNextTurn)
{
    session.id = spot->id();
    reader().attach(session, *store);
    settle();
    EXPECT_EQ(store->spotLookups, 1);

    // Ten store changes and one session change share a single queued read: the count stays at 1
    // until settle and is then 2, not 12.
    for (int i = 0; i < 10; ++i)
        store->announceChange();
    session.announceBoardSlotsChange();
    EXPECT_EQ(store->spotLookups, 1);
    settle();
    EXPECT_EQ(store->spotLookups, 2);
    // Nothing the hand shows changed.
    EXPECT_EQ(announced, 0);
}

TEST_F(SpotPlayedHandTest, ADifferentContentIsAnnouncedBeforeItIsHeld)
{
    session.id = spot->id();
    const auto before = reader().attach(session, *store);

    PlayerAliases::setPlayerAlias("Big Fish", "fish77", "4711", *store);
    ParsedTournamentSummary summary;
    summary.tournamentNumber = "4711";
    summary.name = "Bounty Hunters";
    TournamentSummaries::record(summary, "summary.txt", *store);
    // The note needs the summary row that record has just created; for a number without a row it
    // would be dropped. The three writes change the aliases, the summary number and the note, yet
    // lead to one announcement.
    TournamentSummaries::setContextNote("ITM soon", "4711", *store);
    settle();

    EXPECT_EQ(announced, 1);
    // During the signal the reader still holds what attach returned, which gives a listener a last
    // look at the old content.
    EXPECT_EQ(heldAtSignal, before);
    ASSERT_TRUE(reader().held());
    EXPECT_EQ(reader().held()->aliases, (std::map<std::string, std::string>{{"fish77", "Big Fish"}}));
    EXPECT_EQ(reader().held()->summaryNumber, "4711");
    EXPECT_EQ(reader().held()->contextNote, "ITM soon");
}

TEST_F(SpotPlayedHandTest, AnotherStoreRebindsTheReader)
{
    session.id = spot->id();
    reader().attach(session, *store);
    TestStore other;
    // The spot exists in the first store alone, so the result is nullopt and not content carried
    // over from the earlier binding.
    EXPECT_EQ(reader().attach(session, other), std::nullopt);
    const int lookups = store->spotLookups;

    store->announceChange();
    settle();
    // An unchanged count shows that the reader no longer listens to the first store.
    EXPECT_EQ(store->spotLookups, lookups);
    EXPECT_EQ(other.spotLookups, 1);
    // Finding no spot does not stop the reader from following the new store: a change there still
    // leads to another lookup.
    other.announceChange();
    settle();
    EXPECT_EQ(other.spotLookups, 2);
}

TEST_F(SpotPlayedHandTest, AGoneStoreOrReplayLeavesNoContent)
{
    session.id = spot->id();
    ASSERT_TRUE(reader().attach(session, *store));

    // Without its replay the spot has no plan to show, so the content goes from a value to
    // nullopt, and that counts as a change.
    store->mainContext().remove(*spot->replay());
    store->mainContext().save();
    store->announceChange();
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(reader().held(), std::nullopt);

    auto second = storedSpot(*store, planWithPlayers("", {"a"}));
    session.id = second->id();
    ASSERT_TRUE(reader().attach(session, *store));
    store.reset();
    // The store is gone and can announce nothing, so the read is queued through the session. The
    // count then rises from 1 to 2, which also shows that attaching the second spot was not
    // announced.
    session.announceBoardSlotsChange();
    settle();
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(reader().held(), std::nullopt);
}

TEST_F(SpotPlayedHandTest, ContentOfAHandEnteredByHand)
{
    auto manual = storedSpot(*store, planWithPlayers("", {"BTN", "BB"}));
    // A label given for the empty source must not reach the hand; the aliases are expected to be
    // empty below.
    PlayerAliases::setPlayerAlias("Someone", "BB", "", *store);
    session.id = manual->id();
    const auto content = reader().attach(session, *store);
    ASSERT_TRUE(content);
    // This spot has neither a tournament number nor a file name and counts as manual, unlike the
    // one from SetUp, which has both.
    EXPECT_TRUE(content->isManual);
    EXPECT_EQ(content->aliasSource, "");
    EXPECT_TRUE(content->aliases.empty());
    EXPECT_EQ(content->summaryNumber, std::nullopt);
    EXPECT_EQ(content->contextNote, "");
    EXPECT_EQ(content->plan, SpotReplayStore::plan(*manual->replay()));
}
