/*
 * Writes one connected set of library records to a store file through one container, then opens
 * the same file with a second container and compares what comes back. The first container lives in
 * an inner block, so the comparisons use objects loaded by the second one and not those built
 * here. The records form trees under a spot and a range, plus a few that stand alone. The test
 * ends by checking that reading was observed but left the context without changes.
 */
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/AnalysisModel.h"
#include "CorvanePersistence/library/BoardScenarioModel.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/library/SettingsModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/ObservationScope.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

using namespace corvane;
using Texts = std::vector<std::string>;
using Numbers = std::vector<std::int64_t>;

namespace {

// A point in time that the store keeps exactly (whole microseconds).
StoreDate dateAt(std::int64_t milliseconds)
{
    // The dates in the test run from 1'000 to 11'000 with no repeats, so two date fields swapped
    // on the way to or from the file would show up as a mismatch.
    return StoreDate(std::chrono::milliseconds(milliseconds));
}

// Fetches the records of type T and expects exactly one. EXPECT is used because a gtest ASSERT
// cannot return from a function with a result. A wrong count is therefore recorded while the test
// goes on, and an empty store gives null, which callers must check before use.
template<typename T>
std::shared_ptr<T> only(ModelContext& context)
{
    auto records = context.fetch<T>();
    EXPECT_EQ(records.size(), 1u) << T::entity().name();
    return records.empty() ? nullptr : records.front();
}

} // namespace

// Every attribute of every record type, set away from its default, reads back from the file.
TEST(RecordRoundTrip, EveryAttributeOfEveryRecordSurvivesTheFile)
{
    // Declared ahead of both containers, so it is destroyed after them and the folder object
    // outlives their use of the file.
    storetest::TemporaryFolder folder;
    const auto file = folder.path("Corvane.store");
    // These ids are created outside the block because they are compared again after the records
    // built inside it have gone out of scope.
    const Uuid spotID = Uuid::random();
    const Uuid folderID = Uuid::random();
    const Uuid seatID = Uuid::random();
    const Uuid groupID = Uuid::random();
    {
        auto container = PersistenceController::container(false, file);
        auto& context = container->mainContext();
        // The values include awkward cases: board slots with a "?" and trailing empty strings, a
        // line break in the notes and a non-ASCII tag. The empty slots must survive as entries,
        // since the position in the list carries meaning.
        auto spot = std::make_shared<SpotModel>(
            spotID, "BTN vs BB", dateAt(1'000), dateAt(2'000), Texts{"Ah", "Kd", "?", "", ""}, 2, "notes\nline", true,
            std::map<std::string, std::string>{{"analysisBoardPlays", "true"}}, Texts{"2c", "3c"}, folderID,
            dateAt(3'000), Texts{"srp", "ü"}, dateAt(4'000), 2);
        // The spot is inserted before its members, import data and replay are attached. Those are
        // never inserted themselves, so the save has to reach them through the spot's relations.
        context.insert(spot);
        auto seat = std::make_shared<SpotMemberModel>(seatID, 2, SpotMemberModel::ComboWeights{{"AcAs", 0.5}},
                                                      std::map<std::string, std::string>{{"flushExBoard", "keep"}});
        // The colour index of -1 checks that a negative number keeps its sign, and 0 in the number
        // lists checks that a zero entry is not dropped.
        auto group = std::make_shared<RangeGroupModel>(groupID, "value", 3, 0.35, "highCard", Numbers{0, 3}, Numbers{1},
                                                       Numbers{0, 168}, -1, true, true, true, 1);
        seat->setGroups(std::vector{group});
        spot->setMembers(std::vector{seat});
        spot->setImportMeta(std::make_shared<SpotImportMeta>("GG20261216.txt", "RC123", "Bounty Hunters", "cash",
                                                             dateAt(5'000), dateAt(6'000)));
        // The replay is a tree three levels deep: the action hangs on the street, the street on
        // the replay, and the replay on the spot. Players and winners hang directly on the replay.
        auto replay = std::make_shared<SpotReplay>(50, 100, 12, "bigBlind", "cents", "T-7", "4711", "flop", 9, 5, 650);
        replay->setPlayers(std::vector{
            std::make_shared<ReplayPlayer>("Hero", 6, "BTN", 10'000, true, Texts{"Ah", "Kh"}, Texts{"Qs", "Qd"})});
        auto street = std::make_shared<ReplayStreet>("turn", Texts{"Ah", "Kd", "2c", "7s"}, 650);
        street->setActions(std::vector{std::make_shared<ReplayAction>("Hero", "raise", 300, true, 4)});
        replay->setStreets(std::vector{street});
        replay->setWinners(std::vector{std::make_shared<ReplayWinner>("Hero", 1'300)});
        spot->setReplay(replay);
        // The spot refers to its folder only by the folderID value, so the folder has to be
        // inserted as a record of its own.
        context.insert(std::make_shared<FolderModel>(folderID, "Study", 4, dateAt(7'000), 1));
        context.insert(std::make_shared<PlayerAlias>("4711", "p1", "Nit"));
        // The figures are consistent with each other: 250 entries at 900 make the prize pool of
        // 225'000.
        context.insert(std::make_shared<TournamentSummary>("4711", "Sunday", 900, 100, 500, 250, 225'000, dateAt(8'000),
                                                           3, 1'200, "TS.txt", "ITM soon"));
        auto range = std::make_shared<RangeModel>(Uuid::random(), "CO open", Texts{"6max"},
                                                  RangeModel::ComboWeights{{"AhKh", 1}}, "green", "deep", dateAt(9'000),
                                                  dateAt(10'000), 4);
        auto board =
            std::make_shared<BoardScenarioModel>(Uuid::random(), Texts{"Ah", "Kd", "2c"}, "7s", "9h", Texts{"3h"});
        // The analysis names its own range as hero and as the single villain, which makes a cycle:
        // range to analysis and back to range. Saving and loading must both cope with it.
        range->setAnalyses(std::vector{std::make_shared<AnalysisModel>(
            Uuid::random(), dateAt(11'000), AnalysisModel::ComboWeights{{"pairs", 0.25}},
            AnalysisModel::ComboWeights{{"hero", 0.61}}, range, std::vector{range}, board)});
        context.insert(range);
        context.insert(std::make_shared<SettingsModel>(Uuid::random(), "dark", "fourColor", "equityVsRandom", 2));
        // The save has to happen inside the block, because the checks below read through a second
        // container.
        context.save();
    }

    auto container = PersistenceController::container(false, file);
    auto& context = container->mainContext();
    // Created before the first read, so that the accesses made while checking the records are
    // registered with it.
    ObservationScope scope;
    const auto spot = only<SpotModel>(context);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->id(), spotID);
    EXPECT_EQ(spot->name(), "BTN vs BB");
    EXPECT_EQ(spot->createdAt(), dateAt(1'000));
    EXPECT_EQ(spot->updatedAt(), dateAt(2'000));
    // The extra parentheses around the expected value are needed: the preprocessor would otherwise
    // split the braced list at its commas and pass EXPECT_EQ too many arguments.
    EXPECT_EQ(spot->boardSlots(), (Texts{"Ah", "Kd", "?", "", ""}));
    EXPECT_EQ(spot->activeSlot(), 2);
    EXPECT_EQ(spot->notes(), "notes\nline");
    EXPECT_TRUE(spot->isDraft());
    EXPECT_EQ(spot->analysisOverrides(), (std::map<std::string, std::string>{{"analysisBoardPlays", "true"}}));
    EXPECT_EQ(spot->deadCards(), (Texts{"2c", "3c"}));
    EXPECT_EQ(spot->folderID(), folderID);
    EXPECT_EQ(spot->starredAt(), dateAt(3'000));
    EXPECT_EQ(spot->tags(), (Texts{"srp", "ü"}));
    EXPECT_EQ(spot->lastOpenedAt(), dateAt(4'000));
    EXPECT_EQ(spot->schemaVersion(), 2);

    ASSERT_TRUE(spot->members());
    // The size is asserted before front() is called, since front() on an empty vector is
    // undefined. ASSERT stops the test here, while the EXPECT checks let it go on and report
    // further mismatches. The relations below are guarded in the same way.
    ASSERT_EQ(spot->members()->size(), 1u);
    const auto& seat = spot->members()->front();
    EXPECT_EQ(seat->id(), seatID);
    EXPECT_EQ(seat->slot(), 2);
    EXPECT_EQ(seat->comboWeights(), (SpotMemberModel::ComboWeights{{"AcAs", 0.5}}));
    EXPECT_EQ(seat->filterModes(), (std::map<std::string, std::string>{{"flushExBoard", "keep"}}));
    ASSERT_TRUE(seat->groups());
    ASSERT_EQ(seat->groups()->size(), 1u);
    const auto& group = seat->groups()->front();
    EXPECT_EQ(group->id(), groupID);
    EXPECT_EQ(group->name(), "value");
    EXPECT_EQ(group->orderIndex(), 3);
    // Compared exactly, not within a tolerance. 0.35 has no exact binary form, so the store must
    // return the very same double that was written.
    EXPECT_EQ(group->frequency(), 0.35);
    EXPECT_EQ(group->scopeRaw(), "highCard");
    EXPECT_EQ(group->suitsRaw(), (Numbers{0, 3}));
    EXPECT_EQ(group->excludedRaw(), (Numbers{1}));
    EXPECT_EQ(group->cellKeys(), (Numbers{0, 168}));
    EXPECT_EQ(group->colorIndex(), -1);
    EXPECT_TRUE(group->highlighted() && group->collapsed() && group->locked());

    const auto meta = spot->importMeta();
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->sourceFileName(), "GG20261216.txt");
    EXPECT_EQ(meta->handID(), "RC123");
    EXPECT_EQ(meta->gameTitle(), "Bounty Hunters");
    EXPECT_EQ(meta->gameKind(), "cash");
    EXPECT_EQ(meta->handDate(), dateAt(5'000));
    EXPECT_EQ(meta->importedAt(), dateAt(6'000));

    const auto replay = spot->replay();
    ASSERT_TRUE(replay);
    // Fields of one type are gathered into a single vector, so a failure prints them together. The
    // order follows this list, not the constructor: level 9 and cursor action 5 come before the
    // final pot of 650.
    EXPECT_EQ(std::vector<std::int64_t>({replay->smallBlindChips(), replay->bigBlindChips(), replay->anteChips(),
                                         replay->level(), replay->cursorAction(), replay->finalPotChips()}),
              (std::vector<std::int64_t>{50, 100, 12, 9, 5, 650}));
    EXPECT_EQ((Texts{replay->anteFormatRaw(), replay->moneyUnitRaw(), replay->tableID(), replay->tournamentNumber(),
                     replay->cursorStreetRaw()}),
              (Texts{"bigBlind", "cents", "T-7", "4711", "flop"}));
    // The && evaluates the size only when the relation holds a value.
    ASSERT_TRUE(replay->players() && replay->players()->size() == 1);
    const auto& player = replay->players()->front();
    EXPECT_EQ(player->playerID(), "Hero");
    EXPECT_EQ(player->seat(), 6);
    EXPECT_EQ(player->position(), "BTN");
    EXPECT_EQ(player->startingStackChips(), 10'000);
    EXPECT_TRUE(player->isHero());
    EXPECT_EQ(player->holeCards(), (Texts{"Ah", "Kh"}));
    EXPECT_EQ(player->shownCards(), (Texts{"Qs", "Qd"}));
    ASSERT_TRUE(replay->streets() && replay->streets()->size() == 1);
    const auto& street = replay->streets()->front();
    EXPECT_EQ(street->streetRaw(), "turn");
    EXPECT_EQ(street->boardSlice(), (Texts{"Ah", "Kd", "2c", "7s"}));
    EXPECT_EQ(street->potChips(), 650);
    ASSERT_TRUE(street->actions() && street->actions()->size() == 1);
    const auto& action = street->actions()->front();
    EXPECT_EQ(action->playerID(), "Hero");
    EXPECT_EQ(action->verbRaw(), "raise");
    EXPECT_EQ(action->amountChips(), 300);
    EXPECT_TRUE(action->isAllIn());
    // The index is stored as given: it stays 4 even though this is the only action on its street.
    EXPECT_EQ(action->orderIndex(), 4);
    ASSERT_TRUE(replay->winners() && replay->winners()->size() == 1);
    EXPECT_EQ(replay->winners()->front()->playerID(), "Hero");
    EXPECT_EQ(replay->winners()->front()->amountChips(), 1'300);

    const auto folderRecord = only<FolderModel>(context);
    ASSERT_TRUE(folderRecord);
    EXPECT_EQ(folderRecord->id(), folderID);
    EXPECT_EQ(folderRecord->name(), "Study");
    EXPECT_EQ(folderRecord->order(), 4);
    EXPECT_EQ(folderRecord->createdAt(), dateAt(7'000));

    const auto alias = only<PlayerAlias>(context);
    ASSERT_TRUE(alias);
    EXPECT_EQ((Texts{alias->sourceID(), alias->playerID(), alias->label()}), (Texts{"4711", "p1", "Nit"}));

    const auto summary = only<TournamentSummary>(context);
    ASSERT_TRUE(summary);
    EXPECT_EQ((Texts{summary->tournamentNumber(), summary->name(), summary->sourceFileName(), summary->contextNote()}),
              (Texts{"4711", "Sunday", "TS.txt", "ITM soon"}));
    // The start date is checked separately because it is not a number, although the constructor
    // takes it between the prize pool and the finish.
    EXPECT_EQ(
        (Numbers{summary->buyInPrizeCents(), summary->buyInRakeCents(), summary->buyInBountyCents(), summary->entries(),
                 summary->prizePoolCents(), summary->heroFinish(), summary->heroPayoutCents()}),
        (Numbers{900, 100, 500, 250, 225'000, 3, 1'200}));
    EXPECT_EQ(summary->startedAt(), dateAt(8'000));

    const auto range = only<RangeModel>(context);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->name(), "CO open");
    EXPECT_EQ(range->tags(), Texts{"6max"});
    EXPECT_EQ(range->comboWeights(), (RangeModel::ComboWeights{{"AhKh", 1}}));
    EXPECT_EQ(range->groupColor(), "green");
    EXPECT_EQ(range->notes(), "deep");
    EXPECT_EQ(range->createdAt(), dateAt(9'000));
    EXPECT_EQ(range->updatedAt(), dateAt(10'000));
    EXPECT_EQ(range->schemaVersion(), 4);
    ASSERT_TRUE(range->analyses() && range->analyses()->size() == 1);
    const auto& analysis = range->analyses()->front();
    EXPECT_EQ(analysis->timestamp(), dateAt(11'000));
    EXPECT_EQ(analysis->cachedStats(), (AnalysisModel::ComboWeights{{"pairs", 0.25}}));
    EXPECT_EQ(analysis->cachedEquity(), (AnalysisModel::ComboWeights{{"hero", 0.61}}));
    // This compares pointers, so an equal copy would fail: following the relation back must lead
    // to the same object that the fetch returned.
    EXPECT_EQ(analysis->hero(), range);
    // The relation is optional, so the expected list is wrapped to match. Its element is again
    // compared by identity with the fetched range.
    EXPECT_EQ(analysis->villains(), std::optional(std::vector{range}));
    const auto board = analysis->board();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->flop(), (Texts{"Ah", "Kd", "2c"}));
    EXPECT_EQ(board->turn(), "7s");
    EXPECT_EQ(board->river(), "9h");
    EXPECT_EQ(board->deadCards(), Texts{"3h"});

    const auto settings = only<SettingsModel>(context);
    ASSERT_TRUE(settings);
    EXPECT_EQ((Texts{settings->themeMode(), settings->cardColorMode(), settings->handRankingMode()}),
              (Texts{"dark", "fourColor", "equityVsRandom"}));
    EXPECT_EQ(settings->schemaVersion(), 2);

    // Reading registered accesses but nothing was changed by materialising the records.
    EXPECT_FALSE(scope.accesses().empty());
    // Kept to the end so that it covers the reads above, including those that follow relations.
    // Loading a record in a way that marks it as changed would fail here.
    EXPECT_FALSE(context.hasChanges());
}
