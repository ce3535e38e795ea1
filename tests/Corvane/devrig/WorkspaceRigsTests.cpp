/*
 * Runs the workspace rigs on a fresh draft and checks what they leave in its board, ranges, groups
 * and filters, in the store and in the undo history. A dispatch picks a rig from the environment,
 * holds back ordinary writes and then either runs a self-test, which prints its result and quits,
 * or stages a scenario and asks for an analysis. The pipeline's save and analysis waits are fakes
 * that the test ends itself, so pending work can be counted. The write hold, the quit handler and
 * the isolated flag are static, so the fixtures put them back after each test.
 */
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/devrig/WorkspaceRigs.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "tests/Corvane/devrig/RigTestSupport.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Strings = BoardSlots::Strings;

// The first workspace of a run: a fresh draft in front, its pipeline with waits the test ends,
// and the run's quit recorded.
class WorkspaceRigsTest : public rigtest::RigTabsTest {
protected:
    WorkspaceRigsTest()
    {
        // The self-tests end the program through this handler; recording the status instead keeps
        // the test process alive.
        RigRun::setQuit([this](int status) { quits.push_back(status); });
        pipeline = std::make_unique<AnalysisPipeline>(session, executor, compute.function(), analysisWait.function(),
                                                      nullptr, saveWait.function());
    }
    // The handler captures this fixture but is stored statically, so it has to be cleared before
    // the fixture is gone.
    ~WorkspaceRigsTest() override { RigRun::setQuit({}); }
    void TearDown() override
    {
        // The pipeline works on a session that the tabs own, so it goes before the base class
        // resets them.
        pipeline.reset();
        RigTabsTest::TearDown();
    }

    WorkspaceRigs::Workspace workspace() { return {session, *pipeline, *store, *tabs}; }

    bool dispatch(std::initializer_list<std::pair<QString, QString>> variables)
    {
        return WorkspaceRigs::runEnvironmentRigs(rigtest::environment(variables), workspace());
    }

    // The analyses asked for since the last call.
    std::size_t analysisRequests()
    {
        // Requests show up only once the event loop has turned. Taking the entries out then
        // empties the list, so the next call counts new requests alone.
        test::runEventLoopTurns();
        return std::exchange(analysisWait.entries, {}).size();
    }

    std::vector<QString> undoNames()
    {
        std::vector<QString> names;
        QUndoStack* stack = session.undoManager().stack();
        // Names run from the oldest command to the newest, so the last entry is the latest step.
        for (int index = 0; index < stack->count(); ++index)
            names.push_back(stack->text(index));
        return names;
    }

    // Expected ranges pass through a matrix model like the session's own, so notation and weights
    // are expanded in the same way on both sides of a comparison.
    static WeightedRange parsed(std::string_view range)
    {
        MatrixModel model;
        model.applyRangeString(QString::fromUtf8(range.data(), qsizetype(range.size())));
        return model.weighted();
    }

    // The reference points into the model's list of groups, so use it before the groups change
    // again.
    const RangeGroup& group(const QString& name)
    {
        const auto& groups = session.heroModel().groups();
        const auto found = std::ranges::find_if(groups, [&name](const RangeGroup& g) { return g.name == name; });
        EXPECT_NE(found, groups.end()) << name.toStdString();
        return *found;
    }

    std::shared_ptr<SpotModel> storedSpotWithSeats(const std::string& name, const Strings& board)
    {
        auto spot = storedSpot(name);
        spot->setBoardSlots(board);
        // The notes are there so that a test can show they are not carried over with the board and
        // the weights.
        spot->setNotes("stored notes");
        const auto heroWeights = RangeConversions::comboWeights(parsed("QQ+"));
        // Seat 1 is listed before seat 0 on purpose. Hero sits in seat 0 with QQ+, so code that
        // took the first member would load 22+ and fail the test.
        spot->setMembers(std::vector{
            std::make_shared<SpotMemberModel>(Uuid::random(), 1, RangeConversions::comboWeights(parsed("22+")),
                                              std::map<std::string, std::string>{}),
            std::make_shared<SpotMemberModel>(Uuid::random(), 0, heroWeights, std::map<std::string, std::string>{}),
        });
        container->mainContext().save();
        store->refresh();
        return spot;
    }

    test::FakeCompute compute;
    test::FakeWait analysisWait;
    test::FakeWait saveWait;
    // This binds to the session inside the base fixture's tabs, which exist by the time this
    // member is initialised. It must not be used once TearDown has reset them.
    SpotSession& session = tabs->newDraftSession(std::nullopt);
    std::unique_ptr<AnalysisPipeline> pipeline;
    std::vector<int> quits;
};

} // namespace

TEST_F(WorkspaceRigsTest, TheFirstVariablePresentDecidesAndOnlyAnIsolatedRunDispatches)
{
    // Without a variable that belongs to the workspace rigs nothing is dispatched, and a refused
    // dispatch must not start the write hold either.
    EXPECT_FALSE(dispatch({}));
    EXPECT_FALSE(dispatch({{u"CORVANE_TAGS_EDITOR"_s, u"X"_s}}));
    EXPECT_FALSE(dispatch({{u"CORVANE_FELT_RIG"_s, u"table"_s}}));
    EXPECT_FALSE(rigsHoldWrites());

    // Outside an isolated run the rig is refused both times, but the notice appears once.
    RigRun::setIsolated(false);
    EXPECT_FALSE(dispatch({{u"CORVANE_T2_DEMO"_s, u"turn"_s}}));
    EXPECT_FALSE(dispatch({{u"CORVANE_T2_DEMO"_s, u"turn"_s}}));
    EXPECT_EQ(lines, std::vector{RigRun::ignoredLine()});
    EXPECT_FALSE(rigsHoldWrites());
    EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"", "", "", "", ""}));

    RigRun::setIsolated(true);
    lines.clear();
    // The range self-test wins over the scenario although it is listed second. The board stays
    // empty because the turn was never staged, and AA alone gives six combos.
    EXPECT_TRUE(dispatch({{u"CORVANE_T2_DEMO"_s, u"turn"_s}, {u"CORVANE_SET_RANGE"_s, u"AA"_s}}));
    EXPECT_EQ(lines, std::vector{u"[Corvane] SELFTEST SET working range: 6 combos"_s});
    EXPECT_EQ(quits, std::vector{0});
    EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"", "", "", "", ""}));
}

TEST_F(WorkspaceRigsTest, ThePreambleDropsTheWaitingWriteAndHoldsEveryLaterOne)
{
    SpotStore* spotStore = store.get();
    AnalysisPipeline::Host active = test::host(true);
    // The host is given the real store, so a save that got through would show up in the library.
    active.spotStore = spotStore;
    session.heroModel().applyRangeString(u"AA"_s);
    pipeline->noteManualEdit(active);
    // One save is now waiting; the dispatch has to deal with it as well as with later edits.
    ASSERT_EQ(saveWait.entries.size(), 1u);

    EXPECT_TRUE(dispatch({{u"CORVANE_T2_DEMO"_s, u"Flop"_s}}));
    EXPECT_TRUE(rigsHoldWrites());
    // The waiting save is cancelled by the dispatch itself. The lines after it try the other ways
    // to write: the old wait ending, a new edit with its own wait, and a flush of the tabs.
    EXPECT_EQ(saveWait.cancelled(), 1);
    saveWait.elapse();
    session.heroModel().applyRangeString(u"KK"_s);
    pipeline->noteManualEdit(active);
    saveWait.elapse();
    tabs->flush();
    EXPECT_TRUE(store->recents().empty());
    // Nothing staged for a name that matches no scenario, yet the analysis is asked for.
    EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"", "", "", "", ""}));
    EXPECT_EQ(analysisRequests(), 1u);
}

TEST_F(WorkspaceRigsTest, AWaitThatEndsAfterTheHoldBeganWritesNothing)
{
    AnalysisPipeline::Host active = test::host(true);
    active.spotStore = store.get();
    pipeline->noteManualEdit(active);
    // Here the hold is set directly and the wait is not cancelled, so the pipeline has to look at
    // the hold when the wait ends, not only when it begins.
    setRigsHoldWrites(true);
    saveWait.elapse();
    EXPECT_TRUE(store->recents().empty());
}

TEST_F(WorkspaceRigsTest, SetRangeWritesTheDraftAndItsTabThenEndsTheRun)
{
    EXPECT_TRUE(dispatch({{u"CORVANE_SET_RANGE"_s, u"AA,KK"_s}}));
    EXPECT_EQ(lines, std::vector{u"[Corvane] SELFTEST SET working range: 12 combos"_s});
    EXPECT_EQ(quits, std::vector{0});
    // This rig writes its draft although ordinary writes are held, and the session then carries
    // the stored spot's id.
    ASSERT_EQ(store->recents().size(), 1u);
    const auto& stored = store->recents().front();
    EXPECT_TRUE(stored->isDraft());
    EXPECT_EQ(session.spotID(), stored->id());
    // The saved list of open tabs holds just this spot, which is how a later launch finds the
    // range again.
    EXPECT_EQ(defaults->string(QString::fromLatin1(openSpotIDsKey)), QString::fromStdString(stored->id().uuidString()));
    // The quit that follows writes nothing more.
    EXPECT_TRUE(rigsHoldWrites());
}

TEST_F(WorkspaceRigsTest, ASetRangeWhoseWriteFailsSaysSoAndEndsWithStatusOne)
{
    // The failure is switched on only around the dispatch, so that later saves and the teardown
    // are not affected.
    failSaves = true;
    EXPECT_TRUE(dispatch({{u"CORVANE_SET_RANGE"_s, u"AA,KK"_s}}));
    failSaves = false;
    EXPECT_EQ(lines, std::vector{u"[Corvane] SELFTEST SET failed: the spot was not written"_s});
    EXPECT_EQ(quits, std::vector{WorkspaceRigs::selfTestFailedStatus});
}

TEST_F(WorkspaceRigsTest, TheReportCountsTheRestoredRangeAndRoundTripsItThroughAFile)
{
    QTemporaryDir shared;
    const QString planted = QDir::tempPath() + u"/corvane-selftest.crange"_s;
    // The link is made only if nothing has that name yet, so a file already there is left alone;
    // the checks further down depend on whether it was made. Its target does not exist, so writing
    // through the link would create it.
    const bool plantedLink = !QFileInfo::exists(planted) && QFile::link(shared.filePath(u"target"_s), planted);
    // Thirteen pairs of six give 78, the twelve suited aces of four give 48, and KTs, KJs and KQs
    // give 12, in all 138.
    session.heroModel().applyRangeString(u"22+,A2s+,KTs+"_s);
    EXPECT_TRUE(dispatch({{u"CORVANE_REPORT"_s, u""_s}}));
    EXPECT_EQ(lines, (std::vector{u"[Corvane] SELFTEST RESTORED working range: 138 combos"_s,
                                  u"[Corvane] SELFTEST crange round-trip: PASS"_s}));
    EXPECT_EQ(quits, std::vector{0});
    // The round trip works on Hero's own range, which must come out with the same weights as it
    // went in.
    EXPECT_EQ(session.heroModel().weighted(), parsed("22+,A2s+,KTs+"));
    if (plantedLink) {
        // A target that is still missing shows that nothing was written through the link, and the
        // next check that the link itself was not replaced.
        EXPECT_FALSE(QFileInfo::exists(shared.filePath(u"target"_s)));
        EXPECT_TRUE(QFileInfo(planted).isSymLink());
        // The link lies outside the temporary folder that cleans up after itself, so the test
        // removes it.
        QFile::remove(planted);
    }

    // An empty range has to survive the trip as well, with zero combos.
    session.heroModel().clearRange();
    EXPECT_EQ(WorkspaceRigs::heroCombos(session), 0);
    EXPECT_TRUE(WorkspaceRigs::rangeFileRoundTrip(session, WorkspaceRigs::privateFolder()));
}

TEST_F(WorkspaceRigsTest, ARoundTripThatCannotWriteItsFileFails)
{
    session.heroModel().applyRangeString(u"AA"_s);
    QTemporaryDir dir;
    // The folder gone was never created inside the temporary one, so the file cannot be written
    // there.
    EXPECT_FALSE(
        WorkspaceRigs::rangeFileRoundTrip(session, std::filesystem::path(dir.filePath(u"gone"_s).toStdString())));
    // No value stands for a private folder that could not be had, and the round trip then fails
    // too.
    EXPECT_FALSE(WorkspaceRigs::rangeFileRoundTrip(session, std::nullopt));
    // Hero's range is as it was when the file was never written.
    EXPECT_EQ(WorkspaceRigs::heroCombos(session), 6);
}

TEST_F(WorkspaceRigsTest, ThePrivateFolderIsTheUsersOwnAndRefusesAPlantedLink)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The variable belongs to the whole process, so its value is kept and put back at the end.
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // The folder's name ends in the numeric user id, which keeps the folders of different users
    // apart.
    const QString name = runtime.filePath(u"corvane-"_s + QString::number(::getuid()));

    const auto folder = WorkspaceRigs::privateFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(QString::fromStdString(folder->string()), name);
    struct stat status {};
    // Unlike stat, lstat does not follow a link, so the mode read here is that of the entry
    // itself.
    ASSERT_EQ(::lstat(name.toLocal8Bit().constData(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: all rights for the owner and
    // none for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // The real folder has to go first, since the link below takes the same name.
    QDir(name).removeRecursively();
    QTemporaryDir elsewhere;
    // The link leads to a folder that exists and belongs to the same user, so the refusal can only
    // come from its being a link. It is also left in place, not deleted.
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_EQ(WorkspaceRigs::privateFolder(), std::nullopt);
    EXPECT_TRUE(QFileInfo(name).isSymLink());

    qputenv("XDG_RUNTIME_DIR", kept);
}

TEST_F(WorkspaceRigsTest, ScenariosStageTheirBoardsAndRangesAndAskForOneAnalysis)
{
    const struct {
        QString name;
        Strings board;
        WeightedRange range;
    } scenarios[] = {
        {u"turn"_s, {"Kc", "Qh", "Jh", "8s", ""}, parsed(WorkspaceRigs::demoRange)},
        {u"river"_s,
         {"2d", "3h", "Jc", "Qs", "8s"},
         parsed("88,55:0.25,44:0.25,33:0.25,22:0.25,A5s:0.25,A4s:0.25,"
                "QJs:0.25,64s:0.25,54s:0.25,QJo:0.25,A5o:0.25,A4o:0.25,"
                "64o:0.25,54o:0.25")},
        {u"preflop"_s, {"", "", "", "", ""}, parsed(PreflopClassifier::defaultPlayable)},
    };
    for (const auto& scenario : scenarios) {
        // Clearing the range shows that each scenario brings its own. The board is not cleared, so
        // preflop, which follows river, has to empty it.
        session.heroModel().clearRange();
        WorkspaceRigs::stageScenario(scenario.name, workspace());
        EXPECT_EQ(session.boardSlots().cardStrings(), scenario.board) << scenario.name.toStdString();
        EXPECT_EQ(session.heroModel().weighted(), scenario.range) << scenario.name.toStdString();
        // A scenario may change both the board and the range, yet one analysis is asked for, not
        // one per change.
        EXPECT_EQ(analysisRequests(), 1u) << scenario.name.toStdString();
    }

    WorkspaceRigs::stageScenario(u"allgrid"_s, workspace());
    // Filling the grid is a single undo step.
    EXPECT_EQ(undoNames().back(), u"Select All"_s);
    // Two cards out of 52 make 52 × 51 / 2 = 1326 combos, so the whole deck is selected.
    EXPECT_EQ(WorkspaceRigs::heroCombos(session), 1326);
}

TEST_F(WorkspaceRigsTest, GroupsStageTheTwoFixturesStepByStep)
{
    // A filter is set beforehand so that the empty filter list below shows the scenario clearing
    // it.
    session.heroFilters().setMode(StatFilterMode::keep, "topPair");
    WorkspaceRigs::stageScenario(u"groups"_s, workspace());
    // The steps go through the undo stack as a user's edits would: the range first, then each
    // group created, named and given its suit rule. The frequency belongs to Half hearts and the
    // final lock to A♠ floats.
    EXPECT_EQ(undoNames(),
              (std::vector{u"Range String"_s, u"Create Group"_s, u"Rename Group"_s, u"Suit Rule"_s, u"Create Group"_s,
                           u"Rename Group"_s, u"Suit Rule"_s, u"Group Frequency"_s, u"Lock Group"_s}));
    EXPECT_TRUE(session.heroFilters().modes().empty());
    const RangeGroup& floats = group(u"A♠ floats"_s);
    // A5o, A4o, A3o, A2o: the ace's column, the rows of the 5 down to the 2.
    EXPECT_EQ(floats.cells, (std::set<int>{9 * 13, 10 * 13, 11 * 13, 12 * 13}));
    EXPECT_EQ(floats.suitRule.scope, SuitRuleScope::highCard);
    EXPECT_EQ(floats.suitRule.suits, SuitSet{Suit::spades});
    EXPECT_TRUE(floats.isLocked);
    EXPECT_TRUE(floats.isHighlighted);
    const RangeGroup& hearts = group(u"Half hearts"_s);
    EXPECT_EQ(hearts.frequency, 0.5);
    EXPECT_EQ(hearts.suitRule.scope, SuitRuleScope::contains);
    EXPECT_TRUE(hearts.isHighlighted);
    EXPECT_FALSE(hearts.isLocked);
}

TEST_F(WorkspaceRigsTest, FilterScenariosCastToHeroAndKeepTheirRow)
{
    // A null kept row means that no filter may be set. The groups are listed by whether they are
    // highlighted, which is all that differs here between f1eyes and f1.
    const struct {
        QString name;
        const char* kept;
        std::vector<QString> coloured;
        std::vector<QString> plain;
    } scenarios[] = {
        {u"f1eyes"_s, "flushDraw", {u"A♠ floats"_s, u"Half hearts"_s}, {}},
        {u"f1"_s, "flushDraw", {}, {u"A♠ floats"_s, u"Half hearts"_s}},
        {u"f11"_s, "nutFlush", {}, {}},
        {u"weakaces"_s, nullptr, {u"Weak Aces"_s}, {}},
    };
    for (const auto& scenario : scenarios) {
        // Each scenario gets its own draft and pipeline, so groups and filters from one round
        // cannot satisfy the next.
        SpotSession& fresh = tabs->newDraftSession(std::nullopt);
        // Another seat is chosen first; otherwise the later check that Hero's is active could pass
        // without the scenario doing anything.
        fresh.setActiveCast(1);
        AnalysisPipeline freshPipeline(fresh, executor, compute.function(), analysisWait.function(), nullptr,
                                       saveWait.function());
        WorkspaceRigs::stageScenario(scenario.name, {fresh, freshPipeline, *store, *tabs});
        EXPECT_EQ(fresh.activeCast(), 0) << scenario.name.toStdString();
        if (scenario.kept) {
            // The count rules out further rows, and the next line checks that the single one is
            // the expected row, set to keep.
            EXPECT_EQ(fresh.heroFilters().modes().size(), 1u) << scenario.name.toStdString();
            EXPECT_EQ(fresh.heroFilters().mode(scenario.kept), StatFilterMode::keep) << scenario.name.toStdString();
        } else {
            EXPECT_TRUE(fresh.heroFilters().modes().empty());
        }
        std::vector<QString> coloured, plain;
        for (const RangeGroup& made : fresh.heroModel().groups()) {
            // In these scenarios no group is locked, unlike in the groups scenario, which locks
            // one.
            EXPECT_FALSE(made.isLocked) << made.name.toStdString();
            (made.isHighlighted ? coloured : plain).push_back(made.name);
        }
        EXPECT_EQ(coloured, scenario.coloured) << scenario.name.toStdString();
        EXPECT_EQ(plain, scenario.plain) << scenario.name.toStdString();
    }
}

TEST_F(WorkspaceRigsTest, StoredSpotsLendOnlyTheirBoardAndHerosWeights)
{
    // The name is longer than the scenario's and begins with a capital, yet the bounty scenario is
    // expected to find this spot.
    storedSpotWithSeats("Bounty$54", {"Ah", "Kd", "2c", "", ""});
    storedSpotWithSeats("", {"9h", "8h", "7h", "6h", ""});
    storedSpot("No seats");
    store->refresh();
    const QString nameBefore = session.name();

    WorkspaceRigs::stageScenario(u"bounty"_s, workspace());
    EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"Ah", "Kd", "2c", "", ""}));
    // These are seat 0's weights; the 22+ of seat 1 must not come across.
    EXPECT_EQ(session.heroModel().weighted(), parsed("QQ+"));
    // The draft keeps its own name and empty notes, although the stored spot has both.
    EXPECT_EQ(session.name(), nameBefore);
    EXPECT_TRUE(session.notes().isEmpty());
    EXPECT_TRUE(session.heroModel().groups().empty());
    EXPECT_EQ(analysisRequests(), 1u);

    // What follows the colon is the name of the spot to look up.
    WorkspaceRigs::stageScenario(u"spot:"_s, workspace());
    EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"9h", "8h", "7h", "6h", ""}));

    // One spot exists but has no seats and the other does not exist; both leave the earlier board
    // in place. Nothing is pending when the round for Nobody begins, so its count shows that an
    // analysis is asked for even when no spot is found.
    for (const QString& missing : {u"spot:No seats"_s, u"spot:Nobody"_s}) {
        WorkspaceRigs::stageScenario(missing, workspace());
        EXPECT_EQ(session.boardSlots().cardStrings(), (Strings{"9h", "8h", "7h", "6h", ""}));
        EXPECT_EQ(analysisRequests(), 1u);
    }
}
