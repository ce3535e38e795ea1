/*
 * Checks the library's schema and containers against real store files: which record types exist,
 * which file a container opens, what a deletion takes with it, and that rows and columns from
 * earlier libraries survive. Tests build records in a container's main context, save, and then
 * read the file with plain SQL, so they judge what was written and not what the context remembers.
 * fullSpot builds the largest record tree, and the expected row counts follow from its numbers.
 * Where a test reopens the file, the earlier container has left its block first, so the new one
 * has to load everything from disk.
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
#include "CorvanePersistence/startup/LeftUnopened.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sqlite3.h>

using namespace corvane;
using storetest::TemporaryFolder;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads through the file's path and not through a container, so rows count only once they are
// saved. The count comes back as text, which is why tests compare with "2" and not with 2.
std::string rowCount(const std::filesystem::path& file, const std::string& table)
{
    return storetest::query(file, "SELECT count(*) FROM \"" + table + "\"").at(0).at(0);
}

// Returns the record it was given, so that a new record can be put into the context and handed to
// a constructor or setter in one expression.
template<typename T>
std::shared_ptr<T> inserted(ModelContext& context, std::shared_ptr<T> record)
{
    context.insert(record);
    return record;
}

// A spot with two seats (one with two groups), provenance and a replay with two players,
// two streets of two actions each and two winners.
std::shared_ptr<SpotModel> fullSpot(ModelContext& context)
{
    // One call adds 1 spot, 2 seats, 2 groups, 1 import record, 1 replay, 2 players, 2 streets, 4
    // actions and 2 winners. The deletion tests rely on these numbers, so a change here changes
    // their expected counts too.
    auto spot = inserted(context, std::make_shared<SpotModel>());
    std::vector<std::shared_ptr<SpotMemberModel>> seats;
    for (int slot = 0; slot < 2; ++slot) {
        auto seat = inserted(context, std::make_shared<SpotMemberModel>(Uuid::random(), slot,
                                                                        SpotMemberModel::ComboWeights{{"AhKh", 1}},
                                                                        std::map<std::string, std::string>{}));
        seats.push_back(seat);
    }
    std::vector<std::shared_ptr<RangeGroupModel>> groups{inserted(context, std::make_shared<RangeGroupModel>()),
                                                         inserted(context, std::make_shared<RangeGroupModel>())};
    // Only the first seat gets groups. The second keeps whatever a new seat starts with, so
    // readers of the tree must cope with a seat that has none.
    seats[0]->setGroups(groups);
    spot->setMembers(seats);
    // The import record is not inserted by itself. It reaches the store through the spot that
    // refers to it, and the row counts after a save show that it was written.
    spot->setImportMeta(std::make_shared<SpotImportMeta>());

    auto replay =
        inserted(context, std::make_shared<SpotReplay>(50, 100, 0, "perPlayer", "chips", "T1", "42", "", 0, -1, 0));
    replay->setPlayers(std::vector{inserted(context, std::make_shared<ReplayPlayer>()),
                                   inserted(context, std::make_shared<ReplayPlayer>())});
    std::vector<std::shared_ptr<ReplayStreet>> streets;
    // Each pass makes one street with two actions of its own, which gives four action rows for
    // each replay.
    for (const char* name : {"preflop", "flop"}) {
        auto street = inserted(context, std::make_shared<ReplayStreet>(name, std::vector<std::string>{}, 150));
        street->setActions(std::vector{inserted(context, std::make_shared<ReplayAction>("a", "call", 100, false, 0)),
                                       inserted(context, std::make_shared<ReplayAction>("b", "fold", 0, false, 1))});
        streets.push_back(street);
    }
    replay->setStreets(streets);
    replay->setWinners(std::vector{inserted(context, std::make_shared<ReplayWinner>("a", 200)),
                                   inserted(context, std::make_shared<ReplayWinner>("a", 50))});
    spot->setReplay(replay);
    return spot;
}

// The expected counts in the deletion test are matched to these tables by index, so a table added
// or moved here needs the same change in both count lists there.
const std::vector<std::string> spotTables{"ZSPOTMODEL",      "ZSPOTMEMBERMODEL", "ZRANGEGROUPMODEL",
                                          "ZSPOTIMPORTMETA", "ZSPOTREPLAY",      "ZREPLAYPLAYER",
                                          "ZREPLAYSTREET",   "ZREPLAYACTION",    "ZREPLAYWINNER"};

// Points the user's data folder at a folder of the test while it lives.
struct DataHome {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes.
    explicit DataHome(std::filesystem::path folder) : path(std::move(folder))
    {
        if (const char* value = std::getenv("XDG_DATA_HOME"))
            previous = value;
        // The last argument makes setenv replace a value that is already there. Without it a
        // user's own setting would stay in force and the test would work on the real data folder.
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    // Restores the state before the test. A variable that was unset is removed again and not left
    // as an empty text, since the two are different states.
    ~DataHome()
    {
        if (previous)
            setenv("XDG_DATA_HOME", previous->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // A copy would restore the environment when it is destroyed, possibly while the original still
    // needs its folder in place.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    std::filesystem::path path;
    std::optional<std::string> previous;
};

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and no test sees another's store file.
class LibrarySchema : public ::testing::Test {
protected:
    // Each call makes a new container on the same file. The caller owns it, and letting it go out
    // of scope ends its use of the file.
    std::unique_ptr<ModelContainer> open() { return PersistenceController::container(false, mFile); }

    // Must stay above mFile: members are initialized in order of declaration, and mFile asks this
    // folder for its path.
    TemporaryFolder mFolder;
    std::filesystem::path mFile = mFolder.path("Corvane.store");
};

} // namespace

TEST(LibrarySchemaOrder, SixteenRecordTypesInTheLibraryOrderAtVersionOne)
{
    const Schema& schema = PersistenceController::schema();
    // The addresses are compared, not the contents: schema() has to hand out one shared object on
    // each call.
    EXPECT_EQ(&schema, &PersistenceController::schema());
    EXPECT_EQ(schema.version(), "1.0.0");
    std::vector<std::string> names;
    for (const EntitySchema* entity : schema.entities())
        names.push_back(entity->name());
    // The comparison covers order as well as names, so a new record type, or one moved to another
    // place, fails here until the list is changed with it.
    const std::vector<std::string> expected{
        "RangeModel",     "BoardScenarioModel", "AnalysisModel",   "SettingsModel",
        "SpotModel",      "SpotMemberModel",    "RangeGroupModel", "FolderModel",
        "SpotImportMeta", "SpotReplay",         "ReplayPlayer",    "ReplayStreet",
        "ReplayAction",   "ReplayWinner",       "PlayerAlias",     "TournamentSummary"};
    EXPECT_EQ(names, expected);
}

TEST(LibrarySchemaOrder, ConfigurationNamesTheFileOrMemory)
{
    // The flag ends up in allowsSave and has no part in choosing between file and memory. That
    // choice shows in url, which is empty for a store in memory.
    const auto file = PersistenceController::configuration(std::filesystem::path("/srv/x.store"), false);
    EXPECT_EQ(file.url, std::filesystem::path("/srv/x.store"));
    EXPECT_FALSE(file.allowsSave);
    const auto memory = PersistenceController::configuration(std::nullopt, true);
    EXPECT_FALSE(memory.url);
    EXPECT_TRUE(memory.allowsSave);
}

TEST_F(LibrarySchema, NewLibraryFileHoldsTheSpotTable)
{
    {
        // The block closes the container before the file is queried, so the table found below is
        // what opening alone left on disk, with nothing inserted or saved.
        auto container = open();
        EXPECT_EQ(&container->schema(), &PersistenceController::schema());
    }
    const Rows tables = storetest::query(mFile, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = "
                                                "'ZSPOTMODEL'");
    EXPECT_EQ(tables, (Rows{{"ZSPOTMODEL"}}));
    EXPECT_EQ(rowCount(mFile, "ZSPOTMODEL"), "0");
}

TEST_F(LibrarySchema, TheGivenFileWinsOverTheMemoryFlag)
{
    {
        // The first argument asks for memory, yet the folder must arrive in the file, because a
        // path that is given takes precedence.
        auto container = PersistenceController::container(true, mFile);
        container->mainContext().insert(std::make_shared<FolderModel>());
        container->mainContext().save();
    }
    EXPECT_EQ(rowCount(mFile, "ZFOLDERMODEL"), "1");

    // With no path the same flag does lead to memory. Had this container opened the file instead,
    // the fetch below would find two folders and the last count would be 2.
    auto memory = PersistenceController::container(true);
    EXPECT_FALSE(memory->configuration().url);
    memory->mainContext().insert(std::make_shared<FolderModel>());
    memory->mainContext().save();
    EXPECT_EQ(memory->mainContext().fetch<FolderModel>().size(), 1u);
    EXPECT_EQ(rowCount(mFile, "ZFOLDERMODEL"), "1");
}

TEST_F(LibrarySchema, WithoutFileOrFlagTheOwnLibraryIsPreparedAndOpened)
{
    // Has to exist before the container is made, since the library's place is worked out from
    // XDG_DATA_HOME during that call. It also has to outlive the checks that use its path.
    const DataHome home(mFolder.path("data"));
    const auto library = home.path / "Corvane" / "Corvane.store";
    {
        auto container = PersistenceController::container(false);
        EXPECT_EQ(container->configuration().url, library);
    }
    EXPECT_EQ(rowCount(library, "ZSPOTMODEL"), "0");
    // The backup folder is a sign that the preparation ran, as opening a container on a given path
    // is not what is tested here.
    EXPECT_TRUE(std::filesystem::is_directory(home.path / "Corvane" / "Backups"));
}

TEST_F(LibrarySchema, WithoutFileOrFlagALibraryThePreparationDeclinesIsNotOpened)
{
    const DataHome home(mFolder.path("data"));
    const auto library = home.path / "Corvane" / "Corvane.store";
    // Another program holds the file locked, so the inspection cannot read it.
    std::filesystem::create_directories(library.parent_path());
    // SQLite creates the file but not its folders, hence the directories made first. The table
    // makes it a real database, so that the lock is what stands in the way and not an empty file.
    storetest::execute(library, "CREATE TABLE ZSPOTMODEL (Z_PK INTEGER PRIMARY KEY)");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(library.c_str(), &holder), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, while a plain BEGIN would wait for the first read or write
    // and leave the file readable until then.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(PersistenceController::container(false), StoreStartup::LeftUnopened);
    // A store in memory does not depend on the library file, so it opens while the lock is still
    // held.
    EXPECT_NO_THROW(PersistenceController::container(true));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Being declined must not cost the user the library: the file is still in its place after the
    // failed attempt.
    EXPECT_TRUE(std::filesystem::exists(library));
}

TEST_F(LibrarySchema, AFileThatIsNoStoreFailsToOpenAndStaysAsItWas)
{
    {
        std::ofstream out(mFile, std::ios::binary);
        out << "not a database, just text that is long enough to fill a header block of sixteen bytes";
    }
    // Taken before the attempt, so that a failed open that had written a header or emptied the
    // file would show up in the comparison.
    const std::string before = storetest::bytes(mFile);
    EXPECT_THROW(open(), StoreError);
    EXPECT_EQ(storetest::bytes(mFile), before);
}

TEST_F(LibrarySchema, DeletingASpotDeletesEverythingItOwns)
{
    auto container = open();
    auto& context = container->mainContext();
    // Two equal trees are needed: with only one, a deletion that wrongly emptied whole tables
    // would pass as well.
    auto spot = fullSpot(context);
    auto other = fullSpot(context);
    context.save();
    // Twice what fullSpot writes, in the order of spotTables: for example 2 spots, 4 seats, and 8
    // actions from 2 spots with 2 streets of 2 actions.
    const std::vector<std::string> twice{"2", "4", "4", "2", "2", "4", "4", "8", "4"};
    for (std::size_t i = 0; i < spotTables.size(); ++i)
        EXPECT_EQ(rowCount(mFile, spotTables[i]), twice[i]) << spotTables[i];

    // Only the spot itself is removed. Its actions can go only if the deletion passes from spot to
    // replay, from replay to street and from street to action.
    context.remove(*spot);
    context.save();
    const std::vector<std::string> once{"1", "2", "2", "1", "1", "2", "2", "4", "2"};
    for (std::size_t i = 0; i < spotTables.size(); ++i)
        EXPECT_EQ(rowCount(mFile, spotTables[i]), once[i]) << spotTables[i];
    // The vectors hold shared pointers, so this compares identity: the fetch has to return the
    // very object that was inserted, not an equal copy.
    EXPECT_EQ(context.fetch<SpotModel>(), std::vector{other});
}

TEST_F(LibrarySchema, DeletingStreetsActionsAndWinnersDeletesOnlyWhatTheyOwn)
{
    auto container = open();
    auto& context = container->mainContext();
    auto spot = fullSpot(context);
    context.save();
    auto replay = spot->replay();
    // One of two streets takes its own two actions with it, so 4 actions become 2. The winner owns
    // nothing, so only its row goes, and the replay above them stays.
    context.remove(*replay->streets()->front());
    context.remove(*replay->winners()->front());
    context.save();
    EXPECT_EQ(rowCount(mFile, "ZSPOTREPLAY"), "1");
    EXPECT_EQ(rowCount(mFile, "ZREPLAYSTREET"), "1");
    EXPECT_EQ(rowCount(mFile, "ZREPLAYACTION"), "2");
    EXPECT_EQ(rowCount(mFile, "ZREPLAYWINNER"), "1");
    // The list held in memory has to follow the deletion too, or the replay would still lead to a
    // street that has no row.
    EXPECT_EQ(replay->streets()->size(), 1u);

    // Deletion goes downwards only: the action disappears, while the street that owned it stays
    // with its other action.
    context.remove(*replay->streets()->front()->actions()->front());
    context.save();
    EXPECT_EQ(rowCount(mFile, "ZREPLAYSTREET"), "1");
    EXPECT_EQ(rowCount(mFile, "ZREPLAYACTION"), "1");
}

TEST_F(LibrarySchema, ReplacingAReplayLeavesNothingOfTheOldOne)
{
    auto container = open();
    auto& context = container->mainContext();
    auto spot = fullSpot(context);
    context.save();
    // Removes the old replay before the new one takes its place, while the spot still leads to it.
    context.remove(*spot->replay());
    // The new replay gets no players, streets or winners, so any row left in those tables can only
    // come from the old one.
    auto replay =
        inserted(context, std::make_shared<SpotReplay>(50, 100, 0, "perPlayer", "chips", "", "", "", 0, -1, 0));
    spot->setReplay(replay);
    context.save();
    EXPECT_EQ(rowCount(mFile, "ZSPOTREPLAY"), "1");
    for (const char* table : {"ZREPLAYPLAYER", "ZREPLAYSTREET", "ZREPLAYACTION", "ZREPLAYWINNER"})
        EXPECT_EQ(rowCount(mFile, table), "0") << table;
    EXPECT_EQ(rowCount(mFile, "ZSPOTMEMBERMODEL"), "2");
}

TEST_F(LibrarySchema, DeletingASavedRangeKeepsItsAnalysisRecords)
{
    {
        auto container = open();
        auto& context = container->mainContext();
        auto hero = inserted(context, std::make_shared<RangeModel>());
        auto villain = inserted(context, std::make_shared<RangeModel>());
        auto board = inserted(context, std::make_shared<BoardScenarioModel>());
        // The removed range appears in both roles, as hero and among the villains, so its deletion
        // has to clear a single reference and also take one entry out of a list.
        auto analysis = inserted(context, std::make_shared<AnalysisModel>(
                                              Uuid::random(), StoreDate{}, AnalysisModel::ComboWeights{{"equity", 0.5}},
                                              std::nullopt, hero, std::vector{villain, hero}, board));
        hero->setAnalyses(std::vector{analysis});
        context.save();
        context.remove(*hero);
        context.remove(*board);
        context.save();
        // The analysis in memory is checked before the container closes. The same facts are
        // checked again below after loading from disk, where a stale reference in the file would
        // show.
        EXPECT_EQ(analysis->hero(), nullptr);
        EXPECT_EQ(analysis->villains(), std::optional(std::vector{villain}));
    }
    auto container = open();
    const auto analyses = container->mainContext().fetch<AnalysisModel>();
    ASSERT_EQ(analyses.size(), 1u);
    EXPECT_EQ(analyses[0]->cachedStats(), (AnalysisModel::ComboWeights{{"equity", 0.5}}));
    EXPECT_EQ(analyses[0]->hero(), nullptr);
    EXPECT_EQ(analyses[0]->board(), nullptr);
    ASSERT_TRUE(analyses[0]->villains());
    ASSERT_EQ(analyses[0]->villains()->size(), 1u);
    // Compares pointers again: the one range left and the villain of the analysis must be the same
    // object within this context.
    EXPECT_EQ(container->mainContext().fetch<RangeModel>(), *analyses[0]->villains());
}

TEST_F(LibrarySchema, LegacyRowsSurviveTheSystemsSaves)
{
    {
        auto container = open();
        auto& context = container->mainContext();
        auto range = inserted(context, std::make_shared<RangeModel>());
        auto board = inserted(
            context, std::make_shared<BoardScenarioModel>(Uuid::random(), std::vector<std::string>{"Ah", "Kd", "2c"},
                                                          "7s", std::nullopt, std::vector<std::string>{"3h"}));
        inserted(context, std::make_shared<AnalysisModel>(Uuid::random(), StoreDate{}, std::nullopt,
                                                          AnalysisModel::ComboWeights{{"hero", 0.61}}, range,
                                                          std::vector{range}, board));
        inserted(context, std::make_shared<SettingsModel>(Uuid::random(), "dark", "fourColor", "equityVsRandom", 3));
        context.save();
    }
    // Reads the tables anew on each call and joins their rows into one list, including the table
    // that links analyses to villains. Whole rows are taken, so a change in any column counts.
    const auto legacy = [&] {
        Rows rows;
        for (const char* table :
             {"ZBOARDSCENARIOMODEL", "ZANALYSISMODEL", "ZANALYSISMODEL_VILLAINS", "ZSETTINGSMODEL", "ZRANGEMODEL"}) {
            const Rows part = storetest::query(mFile, std::string("SELECT * FROM \"") + table + "\"");
            rows.insert(rows.end(), part.begin(), part.end());
        }
        return rows;
    };
    const Rows before = legacy();
    {
        auto container = open();
        auto& context = container->mainContext();
        // Adds, renames and deletes records of other types only, over two saves. None of it
        // touches the five tables compared, so their rows must come out identical.
        fullSpot(context);
        context.insert(std::make_shared<FolderModel>());
        context.save();
        auto spots = context.fetch<SpotModel>();
        spots[0]->setName("renamed");
        context.remove(*spots[0]->members()->front());
        context.save();
    }
    EXPECT_EQ(legacy(), before);
    auto container = open();
    const auto settings = container->mainContext().fetch<SettingsModel>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->themeMode(), "dark");
    // The number 3 was given when the record was made. Opening and saving the library must neither
    // raise nor reset it.
    EXPECT_EQ(settings[0]->schemaVersion(), 3);
}

namespace {

// What a reader sees of every spot in a library: seats with their weights and groups, and
// the replay's players, streets with their actions, and winners.
std::string spotTree(ModelContext& context)
{
    // Gives one line of text for each spot, so two libraries can be compared as strings. A spot
    // without seats adds none, and a seat without groups counts as 0.
    std::string tree;
    for (const auto& spot : context.fetch<SpotModel>()) {
        tree += "spot " + spot->name() + ":";
        for (const auto& seat : spot->members().value_or(SpotModel::Members::value_type{}))
            tree += fmt::format(" seat {} {} weights {} groups", seat->slot(), seat->comboWeights().size(),
                                seat->groups() ? seat->groups()->size() : 0);
        // A spot may lack a replay, but a replay that is there must have its players, streets and
        // winners set, and each street its actions, since they are read without a check.
        if (const auto& replay = spot->replay()) {
            tree += fmt::format(" replay {} players", replay->players()->size());
            for (const auto& street : *replay->streets())
                tree += fmt::format(" {} {} actions", street->streetRaw(), street->actions()->size());
            tree += fmt::format(" {} winners", replay->winners()->size());
        }
        tree += "\n";
    }
    return tree;
}

} // namespace

// Seats, groups and the parts of a replay keep no reference back to their owner (nothing
// set one). A library written while they had one holds those columns, all empty, with their
// indexes: it opens untouched, reads as before, and its spots are written and deleted as
// in a new library.
TEST_F(LibrarySchema, LibrariesWithTheEmptyBackReferenceColumnsReadAndWriteAsBefore)
{
    // Each pair is a table and the column that once pointed to the owner. The names are needed
    // twice, to add the columns and to look into them at the end.
    const std::pair<const char*, const char*> backReferences[] = {
        {"ZSPOTMEMBERMODEL", "ZSPOT"}, {"ZRANGEGROUPMODEL", "ZMEMBER"}, {"ZREPLAYPLAYER", "ZREPLAY"},
        {"ZREPLAYSTREET", "ZREPLAY"},  {"ZREPLAYACTION", "ZSTREET"},    {"ZREPLAYWINNER", "ZREPLAY"}};
    std::string tree;
    {
        auto container = open();
        fullSpot(container->mainContext())->setName("first");
        container->mainContext().save();
        tree = spotTree(container->mainContext());
    }
    for (const auto& [table, column] : backReferences) {
        // A new library must not have the column. This also guards the next step, as SQLite
        // refuses to add a column that exists.
        const std::string inTable =
            fmt::format("SELECT count(*) FROM pragma_table_info('{}') WHERE name = '{}'", table, column);
        EXPECT_EQ(storetest::query(mFile, inTable), (Rows{{"0"}})) << table;
        // Added without a default, so the rows already there hold NULL in it, which gives the
        // empty columns the test needs.
        storetest::execute(mFile, fmt::format("ALTER TABLE \"{}\" ADD COLUMN \"{}\" INTEGER", table, column));
        // The index name drops the leading Z of the column: ZSPOT in ZSPOTMEMBERMODEL gives
        // ZSPOTMEMBERMODEL_SPOT_INDEX.
        storetest::execute(mFile, fmt::format("CREATE INDEX \"{}_{}_INDEX\" ON \"{}\" (\"{}\")", table,
                                              std::string_view(column).substr(1), table, column));
    }
    const auto before = storetest::contents(mFile);
    {
        auto container = open();
        EXPECT_EQ(spotTree(container->mainContext()), tree);
    }
    // Opening and reading must leave the file as it was, with the extra columns and indexes still
    // in place.
    EXPECT_EQ(storetest::contents(mFile), before);

    {
        auto container = open();
        auto& context = container->mainContext();
        auto spot = context.fetch<SpotModel>().at(0);
        for (const auto& seat : *spot->members())
            context.remove(*seat);
        // The two old seats, one with two groups, give way to a single seat in slot 3 without
        // weights or groups, which the text expected below shows as "seat 3 0 weights 0 groups".
        spot->setMembers(std::vector{
            inserted(context, std::make_shared<SpotMemberModel>(Uuid::random(), 3, SpotMemberModel::ComboWeights{},
                                                                std::map<std::string, std::string>{}))});
        fullSpot(context)->setName("second");
        context.save();
    }
    {
        auto container = open();
        // The second spot has the same shape as the first had at the start, so its line is the old
        // text with the name exchanged: "spot first" is the 10 characters replaced.
        EXPECT_EQ(spotTree(container->mainContext()),
                  "spot first: seat 3 0 weights 0 groups replay 2 players preflop 2 actions flop 2 actions 2 "
                  "winners\n" +
                      tree.replace(0, 10, "spot second"));
        auto& context = container->mainContext();
        for (const auto& spot : context.fetch<SpotModel>())
            context.remove(*spot);
        context.save();
    }
    // Covers the groups of the seats replaced earlier as well: rows left behind by that step would
    // still be counted here.
    for (const auto& table : spotTables)
        EXPECT_EQ(rowCount(mFile, table), "0") << table;
    for (const auto& [table, column] : backReferences)
        EXPECT_EQ(
            storetest::query(mFile, fmt::format("SELECT count(*) FROM \"{}\" WHERE \"{}\" IS NOT NULL", table, column)),
            (Rows{{"0"}}));
}
