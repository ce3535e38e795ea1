/*
 * Checks when edits to a spot are written to the store and when they are sent on to live equity.
 * An edit noted on the pipeline marks the session unwritten and starts a wait, and the save
 * follows when the wait elapses. Fake waits and executors let the tests decide when that happens,
 * while the live equity tests run event loop turns. The last test uses the real timer and checks
 * who owns it.
 */
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/LiveEquityFeed.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/WorkingSave.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class WorkingSaveTest : public spotstoretest::SpotStoreTest {
protected:
    WorkingSaveTest()
    {
        session = std::make_unique<SpotSession>(sessionExecutor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->setName(u"Working"_qs);
        pipeline = std::make_unique<AnalysisPipeline>(*session, pipelineExecutor, compute.function(),
                                                      debounce.function(), nullptr, saveWait.function());
    }
    ~WorkingSaveTest() override
    {
        // The hold is set through a free function and would outlast the fixture, so it is lifted
        // here even if a test stopped early. The pipeline then goes before the session it was
        // built on.
        setRigsHoldWrites(false);
        pipeline.reset();
        session.reset();
    }

    AnalysisPipeline::Host activeHost()
    {
        AnalysisPipeline::Host result = host(true);
        result.spotStore = store.get();
        // Counts the calls in the fixture, so a host must not be used after the test object is
        // gone.
        result.tabsWritten = [this] { ++tabsTold; };
        return result;
    }

    InlineExecutor sessionExecutor;
    SteppedExecutor pipelineExecutor;
    FakeWait debounce;
    FakeWait saveWait;
    FakeCompute compute;
    std::unique_ptr<SpotSession> session;
    std::unique_ptr<AnalysisPipeline> pipeline;
    int tabsTold = 0;
};

TEST_F(WorkingSaveTest, ARunOfEditsWritesTheSpotOnceAfterTheLast)
{
    for (int edit = 0; edit < 5; ++edit)
        pipeline->noteManualEdit(activeHost());
    EXPECT_TRUE(session->hasUnwrittenEdit());
    // The first of the five edits finds no wait to cancel, which leaves four cancellations.
    EXPECT_EQ(saveWait.cancelled(), 4) << "every edit restarts the wait";
    EXPECT_EQ(saves, 0);
    saveWait.elapse();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(session->hasUnwrittenEdit());
    EXPECT_TRUE(session->spotID());
    EXPECT_EQ(tabsTold, 1);
}

TEST_F(WorkingSaveTest, InactiveTabsHeldSavesAndRestoringSessionsStartNoSave)
{
    pipeline->noteManualEdit(host(false));
    pipeline->hostChanged(host(false));
    EXPECT_FALSE(session->hasUnwrittenEdit());
    EXPECT_TRUE(saveWait.entries.empty());
    EXPECT_FALSE(session->liveEquity().inputs()) << "an inactive host does nothing at all";

    setRigsHoldWrites(true);
    pipeline->noteManualEdit(activeHost());
    EXPECT_FALSE(session->hasUnwrittenEdit());
    // Lifted before the next case, so that the restoring session alone explains why no wait
    // starts.
    setRigsHoldWrites(false);

    // Unlike a held save, restoring still marks the edit as unwritten; just the wait is left out.
    session->setIsRestoring(true);
    pipeline->noteManualEdit(activeHost());
    EXPECT_TRUE(saveWait.entries.empty());
    EXPECT_TRUE(session->hasUnwrittenEdit()) << "closing or quitting still writes it";
    EXPECT_EQ(saves, 0);
}

TEST_F(WorkingSaveTest, AFailedWriteLeavesTheSpotUnwritten)
{
    failSaves = true;
    pipeline->noteManualEdit(activeHost());
    saveWait.elapse();
    // The mark is cleared by a successful write, not by the attempt, so the edit isn't lost from
    // view after a failure.
    EXPECT_TRUE(session->hasUnwrittenEdit());
    EXPECT_TRUE(store->saveError());
}

TEST_F(WorkingSaveTest, EditsOfOneTurnSendOneLiveEquityRequest)
{
    session->attachBoard();
    pipeline->rebind(activeHost(), {}, {});
    // Lets requests caused by binding go out first, so that the round read next is a steady
    // baseline.
    runEventLoopTurns();
    const std::uint64_t before = session->liveEquity().round();

    session->analyzer()->setBoard(board({"Ah", "Kd", "7c"}));
    pipeline->hostChanged(activeHost());
    WeightedRange range;
    range.set(combo("QsQh"), 1.0);
    session->heroModel().setWeighted(range);
    session->heroModel().recompose();
    // The second notice in the same turn joins the first: the round rises by one, and the request
    // carries both the board and the range.
    pipeline->hostChanged(activeHost());
    EXPECT_EQ(session->liveEquity().round(), before) << "nothing before the next turn";
    runEventLoopTurns();
    EXPECT_EQ(session->liveEquity().round(), before + 1);
    EXPECT_EQ(session->liveEquity().inputs(), session->equityInputs()) << "the combined effect";
}

TEST_F(WorkingSaveTest, AFeedGoneBeforeItsTurnSendsNothing)
{
    auto feed = std::make_unique<LiveEquityFeed>(*session);
    feed->start();
    EXPECT_TRUE(feed->isPending());
    // The turn is still pending when the feed is destroyed, so its callback must not run on the
    // dead object.
    feed.reset();
    runEventLoopTurns();
    EXPECT_FALSE(session->liveEquity().inputs());
}

} // namespace

using WorkingSaveTimerWait = GuiTest;

TEST_F(WorkingSaveTimerWait, AWaitTheQuitLeavesRunningOrCancelledGoesWithTheApplication)
{
    const auto timers = [] { return qApp->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).size(); };
    // The application may own other timers already, so the test compares against this count and
    // not against zero.
    const auto before = timers();
    int resumed = 0;
    const auto cancelRunning = WorkingSave::timerWait(std::chrono::hours(1), Qt::CoarseTimer, [&] { ++resumed; });
    const auto cancelled = WorkingSave::timerWait(std::chrono::hours(1), Qt::CoarseTimer, [&] { ++resumed; });
    // Cancelling defers the timer's deletion, so the object still counts until its DeferredDelete
    // event is delivered.
    cancelled();
    // Neither the running wait nor the cancelled one's pending deletion is left without an owner.
    EXPECT_EQ(timers(), before + 2);
    // Delivers the pending deletions directly, as no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(timers(), before + 1);
    cancelRunning();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(timers(), before);
    // Neither the cancelled waits nor their deletion may call the resume function.
    EXPECT_EQ(resumed, 0);
}
