/*
 * Runs the fixture rigs against a test library and checks what they leave behind: spots, folders,
 * tabs, settings, log lines and posted commands. The fixture hands each rig a workspace whose
 * scheduler only queues work. A test can therefore look at the library right after staging, then
 * call `runLater` and look at the tabs once the delayed steps have run. The performance import is
 * the exception, as its test waits on the event loop instead.
 */
#include "Corvane/devrig/FeltRig.h"
#include "Corvane/devrig/FixtureRigs.h"
#include "Corvane/hands/HandBlockViewMode.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/SqliteDatabase.h"
#include "tests/Corvane/devrig/RigTestSupport.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The fixture rigs on the first workspace of a run, with their later steps held until the test
// runs them and the system log kept.
class FixtureRigsTest : public rigtest::RigTabsTest {
protected:
    // Built in the body, when the session, the fake compute and the fake waits it takes are all
    // constructed.
    FixtureRigsTest()
    {
        pipeline = std::make_unique<AnalysisPipeline>(session, executor, compute.function(), analysisWait.function(),
                                                      nullptr, saveWait.function());
    }
    // The pipeline works on the session and the executor, so it goes before the base class takes
    // its own state down.
    void TearDown() override
    {
        pipeline.reset();
        RigTabsTest::TearDown();
    }

    // The scheduler stores the delay beside the work instead of waiting for it, so tests stay fast
    // and can check the delays asked for. The workspace refers to the fixture's members and must
    // not outlive it.
    WorkspaceRigs::Workspace workspace()
    {
        return {session,
                *pipeline,
                *store,
                *tabs,
                &executor,
                [this](std::chrono::milliseconds delay, std::function<void()> work) {
                    later.emplace_back(delay, std::move(work));
                }};
    }

    // Runs the queued steps in the order they were queued, whatever their delays. Each entry is
    // moved out and erased before its work is called, because the work may queue more and so
    // change the vector; such new steps run in the same call. `ranDelays` keeps growing over
    // several calls.
    void runLater()
    {
        while (!later.empty()) {
            auto [delay, work] = std::move(later.front());
            later.erase(later.begin());
            ranDelays.push_back(delay);
            work();
        }
    }

    // A missing name records a failure and returns null without ending the test, so callers that
    // may go on should assert the result before using it.
    std::shared_ptr<SpotModel> spot(const std::string& name)
    {
        for (const auto& stored : store->recents())
            if (stored->name() == name)
                return stored;
        ADD_FAILURE() << "no spot " << name;
        return nullptr;
    }

    // Sorted, so expectations list the names in alphabetical order whatever order the store
    // returns. A folder that does not exist gives the same empty list as one without spots.
    std::vector<std::string> namesIn(const std::string& folderName)
    {
        std::vector<std::string> names;
        for (const auto& folder : store->folders())
            if (folder->name() == folderName)
                for (const auto& held : store->spots(*folder))
                    names.push_back(held->name());
        std::ranges::sort(names);
        return names;
    }

    double hoursSinceChange(const std::string& name)
    {
        return std::chrono::duration<double>(std::chrono::system_clock::now() - spot(name)->updatedAt()).count() /
               3600.0;
    }

    test::FakeCompute compute;
    test::FakeWait analysisWait;
    test::FakeWait saveWait;
    // The initialiser opens a draft tab, so every test starts with one open session.
    SpotSession& session = tabs->newDraftSession(std::nullopt);
    std::unique_ptr<AnalysisPipeline> pipeline;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> later;
    std::vector<std::chrono::milliseconds> ranDelays;
};

// Forty copies of the export's first hand, each under an id of its own.
QString fortyHandFile(const QTemporaryDir& dir)
{
    // The performance test needs more hands than its limit, and distinct ids keep the copies from
    // being the same hand. The text up to the first run of three newlines is one hand.
    QFile source(QString::fromStdString(
        (std::filesystem::path(CORVANE_SOURCE_DIR) / "tests/data/hand-histories/session-export.txt").string()));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(source.readAll());
    const QString first = all.left(all.indexOf(u"\n\n\n"_s)) + u"\n\n\n"_s;
    QString hands;
    // The index is padded to two digits, so the ids run from RC2000000000 to RC2000000039 and stay
    // as long as the one they replace. `replace` changes its string in place, hence the fresh copy
    // of `first` each time.
    for (int index = 0; index < 40; ++index)
        hands += QString(first).replace(u"RC1000000001"_s, u"RC20000000%1"_s.arg(index, 2, 10, QChar(u'0')));
    const QString path = dir.filePath(u"forty.txt"_s);
    // The file is flushed and closed when `out` goes out of scope on return, so the caller can
    // read the path at once.
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(hands.toUtf8());
    return path;
}

} // namespace

TEST_F(FixtureRigsTest, TheResetEmptiesTheLibraryInOneSaveAndLeavesTheTabsAlone)
{
    const auto promoted = storedSpot("Named draft");
    storedSpot("Other");
    store->refresh();
    store->addPendingTabPromotion(promoted->id());
    const auto folder = store->createFolder("Old", false);
    store->assignToFolder(*spot("Other"), folder.get());
    tabs->openInNewTab(promoted->id());
    // Read after the preparation, so only the saves made by the reset are counted.
    const int savesBefore = saves;

    SqliteDatabase& database = store->mainContext().container().database();
    // Switched on beforehand to give the last check a known value to find: SQLite answers 1 for
    // this setting when it is fully on.
    database.execute("PRAGMA secure_delete=1");
    FixtureRigs::resetLibrary(*store);
    EXPECT_EQ(saves - savesBefore, 1);
    EXPECT_TRUE(store->recents().empty());
    EXPECT_TRUE(store->folders().empty());
    EXPECT_TRUE(store->pendingTabPromotions().empty());
    // The two tabs are the fixture's own draft and the one opened above; the reset removes their
    // library, not them.
    EXPECT_EQ(tabs->sessions().size(), 2u);
    // The library's own deletions zero what they free again after the reset.
    auto& zeroing = database.statement("PRAGMA secure_delete");
    ASSERT_TRUE(zeroing.step());
    EXPECT_EQ(zeroing.columnInt64(0), 1);
    // Resetting the statement ends its read, so it does not stay active on the connection.
    zeroing.reset();
}

TEST_F(FixtureRigsTest, ZeroMakesTheSevenDemoSpotsLooseAndBackdated)
{
    storedSpot("Left over");
    store->refresh();
    FixtureRigs::stageDemoFolders(u"zero"_s, std::nullopt, workspace());
    ASSERT_EQ(store->recents().size(), 7u);
    for (const auto& demo : FixtureRigs::demoSpots) {
        const auto made = spot(demo.name);
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->isDraft());
        EXPECT_FALSE(made->folderID());
        EXPECT_FALSE(made->starredAt());
        EXPECT_TRUE(made->tags().empty());
        // The tolerance of 0.1 hours is six minutes, which leaves room for a slow run between
        // staging and this check.
        EXPECT_NEAR(hoursSinceChange(demo.name), demo.hoursAgo, 0.1) << demo.name;
    }
    EXPECT_EQ(spot("Q2_Hand")->boardSlots(), (std::vector<std::string>{"Js", "9h", "8c", "7s", "5c"}));
    EXPECT_TRUE(store->folders().empty());

    // Closing the rig's tab is a delayed step, so the tab is still open here and gone only after
    // `runLater`.
    EXPECT_EQ(tabs->sessions().size(), 1u);
    runLater();
    EXPECT_EQ(ranDelays, std::vector{0ms});
    EXPECT_TRUE(tabs->sessions().empty());
}

TEST_F(FixtureRigsTest, AnyOtherValueFilesStarsAndTagsTheDemoSpots)
{
    FixtureRigs::stageDemoFolders(u"1"_s, std::nullopt, workspace());
    EXPECT_EQ(namesIn("Bounty"), (std::vector<std::string>{"Bounty15_Sb_Vs_bb", "Bounty_Preflop_Call"}));
    EXPECT_EQ(namesIn("Hand Reviews"),
              (std::vector<std::string>{"Cash_Hand_Review", "MainEvent_DeadCards_Edge_Case", "Q2_Hand"}));
    // An absent folder would pass this as well; the count of three below shows that there is one
    // folder besides the two named above.
    EXPECT_TRUE(namesIn("Edge Cases").empty());
    EXPECT_EQ(store->folders().size(), 3u);
    // Every folder's id is stored as open, so the home view starts with all of them expanded.
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), store->folderIDs());
    const auto now = std::chrono::system_clock::now();
    ASSERT_TRUE(spot("4bet_Preflop_BTNvsCO")->starredAt());
    // The stars are dated back by two hours and one hour, in seconds here, with a minute allowed
    // for the time the test takes.
    EXPECT_NEAR(std::chrono::duration<double>(now - *spot("4bet_Preflop_BTNvsCO")->starredAt()).count(), 7200, 60);
    EXPECT_NEAR(std::chrono::duration<double>(now - *spot("Q2_Hand")->starredAt()).count(), 3600, 60);
    EXPECT_FALSE(spot("Bluff_Candidates_Draw_History")->starredAt());
    EXPECT_EQ(spot("Q2_Hand")->tags(), std::vector<std::string>{"review"});
    EXPECT_EQ(spot("MainEvent_DeadCards_Edge_Case")->tags(), (std::vector<std::string>{"bounty", "icm"}));
    EXPECT_EQ(spot("Bounty_Preflop_Call")->tags(), std::vector<std::string>{"bounty"});
    EXPECT_TRUE(spot("Cash_Hand_Review")->tags().empty());
}

TEST_F(FixtureRigsTest, ABackgroundTabOpensBehindHome)
{
    // A spot's name opens that spot, and "1" opens the first stored one, whose name is known only
    // after staging. An unknown name or no value opens nothing.
    const struct {
        std::optional<QString> value;
        std::optional<std::string> opened;
    } cases[] = {
        {u"Q2_Hand"_s, "Q2_Hand"}, {u"1"_s, std::nullopt}, {u"Nobody"_s, std::nullopt}, {std::nullopt, std::nullopt}};
    // Each case starts with the rig's own tab alone.
    tabs->close(session, false);
    for (const auto& test : cases) {
        // The fixture's `session` is closed by now, so each case opens a tab for the rig and
        // builds its own workspace instead of calling `workspace()`.
        SpotSession& rigTab = tabs->newDraftSession(std::nullopt);
        FixtureRigs::stageDemoFolders(u"zero"_s, test.value,
                                      {rigTab, *pipeline, *store, *tabs, &executor,
                                       [this](auto delay, auto work) { later.emplace_back(delay, std::move(work)); }});
        // Taken before the delayed steps run, so it is the first spot as staging left it.
        const std::string firstStored = store->recents().front()->name();
        runLater();
        EXPECT_EQ(tabs->activeSession(), nullptr);
        std::vector<std::string> open;
        for (const auto& held : tabs->sessions())
            open.push_back(held->name().toStdString());
        if (test.value == u"1"_s)
            EXPECT_EQ(open, std::vector{firstStored});
        else if (test.opened)
            EXPECT_EQ(open, std::vector{*test.opened});
        else
            EXPECT_TRUE(open.empty()) << (test.value ? test.value->toStdString() : "none");
        // Closes what the case opened, so that the next one again starts with the rig's tab alone.
        while (!tabs->sessions().empty())
            tabs->close(*tabs->sessions().back(), false);
    }
}

TEST_F(FixtureRigsTest, ThePerformanceImportShapesItsFolderForEveryKindOfRow)
{
    QTemporaryDir dir;
    const QString path = fortyHandFile(dir);
    std::vector<std::string> log;
    SystemLog::setSink([&log](const std::string& line) { log.push_back(line); });
    // The file holds forty hands and the limit is 12, so the counts below also show that the
    // import stops at the limit.
    FixtureRigs::stageHomePerformance(path, 12, workspace());
    // The import needs the event loop, so the test keeps it running until the rig's tab has
    // closed, for at most 20 seconds. The checks below need that finished state.
    ASSERT_TRUE(QTest::qWaitFor([this] { return tabs->sessions().empty(); }, 20'000));
    // The sink refers to the local `log`, so it is removed before that goes out of scope.
    SystemLog::setSink({});

    EXPECT_NE(std::ranges::find(log, "[HomePerf] rig: importing 12 hands…"), log.end());
    EXPECT_NE(std::ranges::find(log, "[HomePerf] rig: seeded 12 spots"), log.end());
    ASSERT_EQ(store->recents().size(), 12u);
    const auto folders = store->folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders.front()->name(), FixtureRigs::performanceFolder);
    const auto inFolder = store->spots(*folders.front());
    // Half of the twelve spots are in the folder and the other six stay loose, so the home view
    // has rows of both kinds.
    EXPECT_EQ(inFolder.size(), 6u);
    const long loose = std::ranges::count_if(store->recents(), [](const auto& s) { return !s->folderID(); });
    EXPECT_EQ(loose, 6);
    EXPECT_EQ(std::ranges::count_if(store->recents(), [](const auto& s) { return s->starredAt().has_value(); }), 2);
    EXPECT_EQ(std::ranges::count_if(store->recents(),
                                    [](const auto& s) { return s->tags() == std::vector<std::string>{"review"}; }),
              1);
    for (const auto& imported : store->recents()) {
        ASSERT_TRUE(imported->importMeta());
        // The recorded source is the rig's fixed name, not the name of the file that was read.
        EXPECT_EQ(imported->importMeta()->sourceFileName(), FixtureRigs::performanceSourceFile);
    }
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), store->folderIDs());
}

TEST_F(FixtureRigsTest, AMissingPerformanceFileIsLoggedAndLeavesAnEmptyLibrary)
{
    storedSpot("Left over");
    store->refresh();
    std::vector<std::string> log;
    SystemLog::setSink([&log](const std::string& line) { log.push_back(line); });
    FixtureRigs::stageHomePerformance(u"/nonexistent/hands.txt"_s, std::nullopt, workspace());
    SystemLog::setSink({});
    // The spot stored earlier is gone too: an unreadable file does not keep the old library.
    EXPECT_TRUE(store->recents().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find("[HomePerf] rig: cannot read /nonexistent/hands.txt"), std::string::npos);
}

TEST_F(FixtureRigsTest, TheFeltRigLeavesOneSpotWithItsReplayOpenOnTheTableView)
{
    std::vector<Command> posted;
    // The shared bus outlives this test and the lambda refers to the local `posted`, so the
    // connection is kept and cut at the end.
    const auto heard = QObject::connect(&CommandBus::shared(), &CommandBus::posted,
                                        [&posted](Command command) { posted.push_back(command); });
    storedSpot("Left over");
    store->refresh();
    FeltRig::stageFeltTable(6, true, workspace());
    ASSERT_EQ(store->recents().size(), 1u);
    const auto felt = store->recents().front();
    EXPECT_EQ(felt->name(), "KdJd_6max_felt");
    ASSERT_TRUE(felt->replay());
    EXPECT_EQ(defaults->string(handBlockViewModeKey), u"table"_s);
    runLater();
    // The large table adds a second step with a delay of its own, and that step accounts for the
    // one command posted.
    EXPECT_EQ(ranDelays, (std::vector{0ms, FeltRig::largeTableDelay}));
    ASSERT_TRUE(tabs->activeSession());
    EXPECT_EQ(tabs->activeSession()->spotID(), felt->id());
    EXPECT_EQ(tabs->sessions().size(), 1u);
    EXPECT_EQ(posted, std::vector{Command::openHandTableLarge});

    posted.clear();
    // Runs again from the tab that is now active instead of the fixture's first session. Without
    // the large table no command is posted, which is why `posted` is cleared first.
    FeltRig::stageFeltTable(3, false,
                            {*tabs->activeSession(), *pipeline, *store, *tabs, &executor,
                             [this](auto delay, auto work) { later.emplace_back(delay, std::move(work)); }});
    runLater();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(store->recents().front()->name(), "KdJd_3max_felt");
    QObject::disconnect(heard);
}

TEST_F(FixtureRigsTest, TheDispatcherHandsEachFixtureVariableToItsRigAfterThePreamble)
{
    int tableSteps = 0;
    FeltRig::setTableStep([&tableSteps] { ++tableSteps; });
    // "+6" is read as six players. "true" does not turn on the large table: only the 0 ms step
    // runs below, without the `largeTableDelay` step.
    EXPECT_TRUE(WorkspaceRigs::runEnvironmentRigs(
        rigtest::environment({{u"CORVANE_FELT_RIG"_s, u"+6"_s}, {u"CORVANE_FELT_LARGE"_s, u"true"_s}}), workspace()));
    FeltRig::setTableStep({});
    EXPECT_TRUE(rigsHoldWrites());
    EXPECT_EQ(tableSteps, 1);
    ASSERT_EQ(store->recents().size(), 1u);
    EXPECT_EQ(store->recents().front()->name(), "KdJd_6max_felt");
    runLater();
    EXPECT_EQ(ranDelays, std::vector{0ms});

    // With both variables set, the seven demo spots are what remains. The performance rig leaves
    // an empty library when it cannot read its file, so it cannot have had the last word.
    EXPECT_TRUE(WorkspaceRigs::runEnvironmentRigs(
        rigtest::environment({{u"CORVANE_DEMO_FOLDERS"_s, u"zero"_s}, {u"CORVANE_PERF_HOME"_s, u"/nonexistent"_s}}),
        workspace()));
    EXPECT_EQ(store->recents().size(), 7u);

    // Without isolation the dispatcher returns false, leaves the spots as they were and logs a
    // single line saying that the variables were ignored.
    RigRun::setIsolated(false);
    EXPECT_FALSE(
        WorkspaceRigs::runEnvironmentRigs(rigtest::environment({{u"CORVANE_DEMO_FOLDERS"_s, u"1"_s}}), workspace()));
    EXPECT_EQ(store->recents().size(), 7u);
    EXPECT_EQ(lines, std::vector{RigRun::ignoredLine()});
}
