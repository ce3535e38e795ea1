/*
 * Pins down the default values of the persisted record types from three sides: the schema
 * metadata, default-constructed objects, and rows read from a store whose tables lack columns. The
 * metadata is turned into short texts so that a whole entity can be compared as one ordered list.
 * Further tests check that constructors keep the arguments they get, that reading an identifier is
 * observed, and that NaN comes back from the store. Changing a default in a model means changing
 * the expected texts here too, and it affects how rows with missing columns are read.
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
#include "CorvanePersistence/store/Schema.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

using namespace corvane;

namespace {

using Names = std::vector<std::string>;

// Pairs an entity with the texts expected from describe(), in declaration order, so moving a
// property counts as a difference.
struct Expected {
    const EntitySchema* entity;
    Names attributes;
};

// What one property's metadata says, in a comparable form.
std::string describe(const SchemaProperty& property)
{
    const std::any& value = property.defaultValue;
    std::string text = property.name + "=";
    // any_cast matches the exact type held. A default stored as a plain int instead of
    // std::int64_t would match no branch and leave nothing after the equals sign, so the
    // comparison fails. Doubles print with six decimals, as in frequency=1.000000. Identifiers and
    // dates differ from run to run, so they are reduced to the words uuid and now.
    if (!value.has_value())
        text += "none";
    else if (const auto* s = std::any_cast<std::string>(&value))
        text += "\"" + *s + "\"";
    else if (const auto* i = std::any_cast<std::int64_t>(&value))
        text += std::to_string(*i);
    else if (const auto* d = std::any_cast<double>(&value))
        text += std::to_string(*d);
    else if (const auto* b = std::any_cast<bool>(&value))
        text += *b ? "true" : "false";
    else if (std::any_cast<std::vector<std::string>>(&value) || std::any_cast<std::vector<std::int64_t>>(&value))
        text += "[]";
    else if (const auto* weights = std::any_cast<ComboWeightMap>(&value))
        text += weights->empty() ? "{}" : "weights";
    else if (std::any_cast<std::map<std::string, double>>(&value) ||
             std::any_cast<std::map<std::string, std::string>>(&value))
        text += "{}";
    else if (std::any_cast<Uuid>(&value))
        text += "uuid";
    else if (std::any_cast<StoreDate>(&value))
        text += "now";
    // Relationship details follow the default, giving for example "members=none many
    // SpotMemberModel cascade". A delete rule other than cascade prints as nullify.
    if (property.relationship)
        text += std::string(property.relationship->isToMany ? " many " : " one ") +
                property.relationship->target->name() +
                (property.relationship->deleteRule == DeleteRule::cascade ? " cascade" : " nullify");
    return text;
}

// Keeps the order of schemaMetadata(), which is part of what the test compares.
Names metadata(const EntitySchema& entity)
{
    Names names;
    for (const auto& property : entity.schemaMetadata())
        names.push_back(describe(property));
    return names;
}

} // namespace

TEST(RecordDefaults, SchemaMetadataGivesEveryPropertyInOrderWithItsDefault)
{
    // The rows must stand in the same order as the entities of PersistenceController::schema(),
    // because the loop below pairs them by index. Optional attributes and relationships show as
    // none, meaning that the metadata holds no default value at all. A new entity or property
    // needs its entry here at the matching position.
    const Expected cases[] = {
        {&RangeModel::entity(),
         {"id=uuid", "name=\"\"", "tags=[]", "comboWeights={}", "groupColor=none", "notes=\"\"", "createdAt=now",
          "updatedAt=now", "schemaVersion=1", "analyses=none many AnalysisModel nullify"}},
        {&BoardScenarioModel::entity(), {"id=uuid", "flop=[]", "turn=none", "river=none", "deadCards=[]"}},
        {&AnalysisModel::entity(),
         {"id=uuid", "timestamp=now", "cachedStats=none", "cachedEquity=none", "hero=none one RangeModel nullify",
          "villains=none many RangeModel nullify", "board=none one BoardScenarioModel nullify"}},
        {&SettingsModel::entity(),
         {"id=uuid", "themeMode=\"system\"", "cardColorMode=\"twoColor\"", "handRankingMode=\"sklanskyChubukov\"",
          "schemaVersion=1"}},
        {&SpotModel::entity(),
         {"id=uuid", "name=\"\"", "createdAt=now", "updatedAt=now", "boardSlots=[]", "activeSlot=0", "notes=\"\"",
          "isDraft=false", "analysisOverrides={}", "deadCards=[]", "folderID=none", "starredAt=none", "tags=[]",
          "lastOpenedAt=none", "schemaVersion=1", "members=none many SpotMemberModel cascade",
          "importMeta=none one SpotImportMeta cascade", "replay=none one SpotReplay cascade"}},
        {&SpotMemberModel::entity(),
         {"id=uuid", "slot=0", "comboWeights={}", "filterModes={}", "groups=none many RangeGroupModel cascade"}},
        {&RangeGroupModel::entity(),
         {"id=uuid", "name=\"\"", "orderIndex=0", "frequency=1.000000", "scopeRaw=\"contains\"", "suitsRaw=[]",
          "excludedRaw=[]", "cellKeys=[]", "colorIndex=0", "highlighted=false", "collapsed=false", "locked=false",
          "schemaVersion=1"}},
        {&FolderModel::entity(), {"id=uuid", "name=\"\"", "order=0", "createdAt=now", "schemaVersion=1"}},
        {&SpotImportMeta::entity(),
         {"sourceFileName=\"\"", "handID=\"\"", "gameTitle=\"\"", "gameKind=\"tournament\"", "handDate=now",
          "importedAt=now"}},
        {&SpotReplay::entity(),
         {"smallBlindChips=0", "bigBlindChips=0", "anteChips=0", "anteFormatRaw=\"perPlayer\"",
          "moneyUnitRaw=\"chips\"", "tableID=\"\"", "tournamentNumber=\"\"", "cursorStreetRaw=\"\"", "level=0",
          "cursorAction=-1", "finalPotChips=0", "players=none many ReplayPlayer cascade",
          "streets=none many ReplayStreet cascade", "winners=none many ReplayWinner cascade"}},
        {&ReplayPlayer::entity(),
         {"playerID=\"\"", "seat=0", "position=\"\"", "startingStackChips=0", "isHero=false", "holeCards=[]",
          "shownCards=[]"}},
        {&ReplayStreet::entity(),
         {"streetRaw=\"preflop\"", "boardSlice=[]", "potChips=0", "actions=none many ReplayAction cascade"}},
        {&ReplayAction::entity(),
         {"playerID=\"\"", "verbRaw=\"fold\"", "amountChips=0", "isAllIn=false", "orderIndex=0"}},
        {&ReplayWinner::entity(), {"playerID=\"\"", "amountChips=0"}},
        {&PlayerAlias::entity(), {"sourceID=\"\"", "playerID=\"\"", "label=\"\""}},
        {&TournamentSummary::entity(),
         {"tournamentNumber=\"\"", "name=\"\"", "buyInPrizeCents=0", "buyInRakeCents=0", "buyInBountyCents=0",
          "entries=0", "prizePoolCents=0", "startedAt=now", "heroFinish=0", "heroPayoutCents=0", "sourceFileName=\"\"",
          "contextNote=\"\""}},
    };
    // This has to stop the test when the counts differ, since the loop uses the index of one list
    // to read the other.
    ASSERT_EQ(std::size(cases), PersistenceController::schema().entities().size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].entity->name());
        // Compares addresses: the schema must refer to the very object that the model's entity()
        // returns, not to an equal one.
        EXPECT_EQ(cases[i].entity, PersistenceController::schema().entities()[i]);
        EXPECT_EQ(metadata(*cases[i].entity), cases[i].attributes);
    }
}

TEST(RecordDefaults, NewRecordsHoldTheDefaultsAndFreshIdentifiersAndTimes)
{
    // The two clock readings enclose the construction of the records, so a default date must lie
    // between them. A date fixed once at program start or when the schema was built would fall
    // before the first reading.
    const auto before = std::chrono::system_clock::now();
    const SpotModel spot;
    const RangeGroupModel group;
    const SpotReplay replay;
    const ReplayAction action;
    const SpotImportMeta meta;
    const TournamentSummary summary;
    const auto after = std::chrono::system_clock::now();

    EXPECT_EQ(spot.schemaVersion(), 1);
    // A relationship starts unset, not as an empty list.
    EXPECT_FALSE(spot.members());
    EXPECT_EQ(spot.replay(), nullptr);
    EXPECT_LE(before, spot.createdAt());
    EXPECT_LE(spot.updatedAt(), after);
    // Compares with a second default record, which fails if the default identifier were made once
    // and shared.
    EXPECT_NE(spot.id(), SpotModel().id());
    EXPECT_EQ(group.frequency(), 1.0);
    EXPECT_EQ(group.scopeRaw(), "contains");
    // A negative cursor reads as no action, whereas 0 would point at the first action of the hand.
    EXPECT_EQ(replay.cursorAction(), -1);
    EXPECT_EQ(replay.anteFormatRaw(), "perPlayer");
    EXPECT_EQ(replay.moneyUnitRaw(), "chips");
    EXPECT_EQ(action.verbRaw(), "fold");
    EXPECT_EQ(meta.gameKind(), "tournament");
    EXPECT_LE(before, meta.handDate());
    EXPECT_LE(summary.startedAt(), after);
    EXPECT_EQ(ReplayStreet().streetRaw(), "preflop");
    EXPECT_EQ(SettingsModel().handRankingMode(), "sklanskyChubukov");
}

TEST(RecordDefaults, InitialisersStoreTheValuesGivenAndNoRelationship)
{
    const StoreDate started{std::chrono::seconds(1'700'000'000)};
    // Many neighbouring parameters are integers, so swapped arguments would still compile.
    // Distinct numbers such as 500 for the bounty and 250 for the entries let the checks below
    // notice a mix-up.
    const TournamentSummary summary("123", "Bounty", 900, 100, 500, 250, 225000, started, 3, 1200, "TS.txt", "note");
    EXPECT_EQ(summary.tournamentNumber(), "123");
    EXPECT_EQ(summary.buyInBountyCents(), 500);
    EXPECT_EQ(summary.entries(), 250);
    EXPECT_EQ(summary.startedAt(), started);
    EXPECT_EQ(summary.heroFinish(), 3);
    EXPECT_EQ(summary.contextNote(), "note");

    // The empty game kind must stay empty: the default "tournament" applies when no value is
    // given, not when the given one is blank.
    const SpotImportMeta meta("a.txt", "H1", "Hold'em", "", started, started);
    EXPECT_EQ(meta.gameKind(), "");
    EXPECT_EQ(meta.handDate(), started);

    // The constructor does not validate: the NaN frequency, cell 169 and colour -1 are accepted.
    // Bringing such values into range is left to the RangeGroupFields readers.
    const RangeGroupModel group(Uuid::random(), "g", 2, std::numeric_limits<double>::quiet_NaN(), "", {3, 4}, {}, {169},
                                -1, true, false, true, 1);
    // NaN is unequal to itself, so an equality check could not succeed here.
    EXPECT_TRUE(std::isnan(group.frequency()));
    EXPECT_EQ(group.cellKeys(), std::vector<std::int64_t>{169});

    // The constructor takes no actions, so the relationship stays unset until it is assigned.
    const ReplayStreet street("turn", {"Ah", "Kd", "2c", "7s"}, 650);
    EXPECT_FALSE(street.actions());
    const ReplayPlayer player("p", 4, "CO", 1000, true, {"Ah"}, {});
    EXPECT_TRUE(player.isHero());
}

TEST(RecordDefaults, ReadingIdIsObservedLikeAnyAttribute)
{
    const auto range = std::make_shared<RangeModel>();
    // The scope is opened after the range is built, so that it sees the read below and nothing
    // from construction.
    ObservationScope scope;
    (void)range->id();
    // The whole list is compared, so one read must record exactly one access, identified by this
    // object's registrar and the key of its id field.
    EXPECT_EQ(scope.accesses(), (std::vector<ObservationScope::Access>{
                                    {&range->observationRegistrar(), RangeModel::key(&RangeModelData::id)}}));
}

TEST(RecordDefaults, TheStoreFillsColumnsAnOldFileLacksWithTheDefaults)
{
    storetest::TemporaryFolder folder;
    const auto file = folder.path("Corvane.store");
    // Each table gets a primary key and one data column, and the tables of the other entities are
    // absent. This must run before the container opens the file, so that the container meets a
    // store that already exists and is incomplete.
    storetest::execute(file, "CREATE TABLE ZRANGEGROUPMODEL (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, ZNAME TEXT);"
                             "INSERT INTO ZRANGEGROUPMODEL (ZNAME) VALUES ('old');"
                             "CREATE TABLE ZREPLAYACTION (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, ZPLAYERID TEXT);"
                             "INSERT INTO ZREPLAYACTION (ZPLAYERID) VALUES ('p');");
    auto container = PersistenceController::container(false, file);
    const auto groups = container->mainContext().fetch<RangeGroupModel>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->name(), "old");
    // The missing columns must take the model's defaults, not a blank value: 1.0 where SQL would
    // offer NULL or 0, and "contains" where it would offer an empty text.
    EXPECT_EQ(groups[0]->frequency(), 1.0);
    EXPECT_EQ(groups[0]->scopeRaw(), "contains");
    EXPECT_EQ(groups[0]->schemaVersion(), 1);
    const auto actions = container->mainContext().fetch<ReplayAction>();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->verbRaw(), "fold");
    EXPECT_EQ(actions[0]->playerID(), "p");
}

TEST(RecordDefaults, NumbersThatAreNotNumbersSurviveTheStore)
{
    // SQLite turns a NaN bound as a double into NULL, so getting NaN back cannot be taken for
    // granted, neither for a plain column nor inside a map of weights.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto container = PersistenceController::container(true);
    auto& context = container->mainContext();
    context.insert(std::make_shared<RangeGroupModel>(Uuid::random(), "g", 0, nan, "contains",
                                                     std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                                                     std::vector<std::int64_t>{}, 0, false, false, false, 1));
    // An ordinary weight sits beside the NaN one to show that the rest of the map survives with
    // it.
    context.insert(std::make_shared<RangeModel>(Uuid::random(), "r", std::vector<std::string>{},
                                                RangeModel::ComboWeights{{"AhKh", nan}, {"AsKs", 0.5}}, std::nullopt,
                                                "", StoreDate{}, StoreDate{}, 1));
    context.save();
    // A second context reads what was saved, apart from the context that still holds the inserted
    // objects and could hand them back unchanged.
    auto reopened = container->makeContext();
    const auto groups = reopened->fetch<RangeGroupModel>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(std::isnan(groups[0]->frequency()));
    const auto ranges = reopened->fetch<RangeModel>();
    ASSERT_EQ(ranges.size(), 1u);
    // Stops before the lookups below, because at() throws when a key is missing.
    ASSERT_EQ(ranges[0]->comboWeights().size(), 2u);
    EXPECT_TRUE(std::isnan(ranges[0]->comboWeights().at("AhKh")));
    EXPECT_EQ(ranges[0]->comboWeights().at("AsKs"), 0.5);
}
