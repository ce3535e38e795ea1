/*
 * Checks the factory functions that build new spots, ranges, folders and summaries, and the pure
 * field readers for search, size, manual chip amounts and player labels. Records are built with
 * fixed dates and compared field by field. Where relationships matter, the record goes into a
 * fresh container and is saved, and fetches then show what was stored along with it. The duplicate
 * test feeds in deliberately odd raw values, because copying must pass them on unchanged, while
 * the field readers are what normalise values.
 */
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/SavedRangeFields.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using Texts = std::vector<std::string>;
using Numbers = std::vector<std::int64_t>;

namespace {

// Fixed dates let a factory's timestamps be compared exactly. The two differ, so a date copied
// from a source record can be told from one set at creation.
const StoreDate now{std::chrono::seconds(1'765'000'000)};
const StoreDate earlier{std::chrono::seconds(1'700'000'000)};

// Fills a group with raw values that the RangeGroupFields readers would change: a scope with a
// capital letter, unsorted suits with 7 outside 0 to 3, cell 169 past the last cell 168, and
// colour 11 in a palette of eight. A copy that went through those readers would not compare equal.
std::shared_ptr<RangeGroupModel> group(const char* name, std::int64_t orderIndex, double frequency)
{
    return std::make_shared<RangeGroupModel>(Uuid::random(), name, orderIndex, frequency, "Excludes", Numbers{7, 0},
                                             Numbers{}, Numbers{169, 3}, 11, true, false, true, 3);
}

} // namespace

TEST(RecordCreation, NewSpotsForTheFirstWriteAndTheWorkingRange)
{
    // The first-write spot leaves its members unset, which is different from holding an empty
    // list, and each call makes a new identifier.
    const auto first = RecordCreation::firstWriteSpot(now);
    EXPECT_EQ(first->name(), "");
    EXPECT_EQ(first->schemaVersion(), 1);
    EXPECT_EQ(first->createdAt(), now);
    EXPECT_EQ(first->updatedAt(), now);
    EXPECT_FALSE(first->isDraft());
    EXPECT_FALSE(first->members());
    EXPECT_NE(first->id(), RecordCreation::firstWriteSpot(now)->id());

    // The working-range spot is a draft at schema version 2 and holds its weights in a single
    // member at slot 0.
    const auto working = RecordCreation::workingRangeSpot({{"AhKh", 1}}, now);
    EXPECT_EQ(working->name(), "");
    EXPECT_TRUE(working->isDraft());
    EXPECT_EQ(working->schemaVersion(), 2);
    ASSERT_TRUE(working->members());
    ASSERT_EQ(working->members()->size(), 1u);
    EXPECT_EQ(working->members()->front()->slot(), 0);
    EXPECT_EQ(working->members()->front()->comboWeights(), (RecordCreation::ComboWeights{{"AhKh", 1}}));
    EXPECT_TRUE(working->members()->front()->filterModes().empty());

    // Only the spot is inserted. The fetch has to return its member as well, which shows that
    // inserting the owner brings in the records related to it.
    auto container = PersistenceController::container(true);
    container->mainContext().insert(working);
    container->mainContext().save();
    EXPECT_EQ(container->mainContext().fetch<SpotMemberModel>(), *working->members());
}

TEST(RecordCreation, DuplicateCopiesSeatsAndGroupsExactlyButNotTheHand)
{
    auto container = PersistenceController::container(true);
    auto& context = container->mainContext();
    // The empty name, version 1 and the older dates are chosen so that the copy's fallback name,
    // raised version and new dates all differ from the source.
    auto source = std::make_shared<SpotModel>(Uuid::random(), "", earlier, earlier, Texts{"Ah", "Kd", "2c", "", ""}, 3,
                                              "n", true, std::map<std::string, std::string>{{"k", "v"}}, Texts{"3c"},
                                              Uuid::random(), earlier, Texts{"t"}, earlier, 1);
    // The key AsAs names one card twice, the weight 2 is above 1, and KEEP is not the exact text
    // keep. The seat readers would drop or change each of these, so equality later proves a raw
    // copy.
    auto hero = std::make_shared<SpotMemberModel>(Uuid::random(), 0, SpotMemberModel::ComboWeights{{"AsAs", 2}},
                                                  std::map<std::string, std::string>{{"pair", "KEEP"}});
    // The groups are listed against their orderIndex, 1 before 0, so the copy can show that it
    // lists them by that index.
    hero->setGroups(std::vector{group("second", 1, 1.5), group("first", 0, -0.2)});
    // No groups are ever assigned to this member. Its copy is still expected to hold an empty list
    // rather than none.
    auto villain = std::make_shared<SpotMemberModel>(Uuid::random(), 3, SpotMemberModel::ComboWeights{},
                                                     std::map<std::string, std::string>{});
    source->setMembers(std::vector{hero, villain});
    source->setImportMeta(std::make_shared<SpotImportMeta>());
    source->setReplay(std::make_shared<SpotReplay>());
    context.insert(source);
    context.save();

    const auto copy = RecordCreation::duplicateSpot(*source, now);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->name(), "Untitled copy");
    EXPECT_EQ(copy->createdAt(), now);
    EXPECT_EQ(copy->updatedAt(), now);
    // Version 1 is raised to 2 in the copy, the lowest version that
    // SpotFields::writtenSchemaVersion gives.
    EXPECT_EQ(copy->schemaVersion(), 2);
    EXPECT_EQ(copy->boardSlots(), source->boardSlots());
    EXPECT_EQ(copy->activeSlot(), 3);
    EXPECT_EQ(copy->notes(), "n");
    EXPECT_TRUE(copy->isDraft());
    EXPECT_EQ(copy->analysisOverrides(), source->analysisOverrides());
    EXPECT_EQ(copy->deadCards(), source->deadCards());
    EXPECT_EQ(copy->folderID(), source->folderID());
    // The star and last-opened dates come from the source, unlike the created and updated dates,
    // which are set to the time passed in.
    EXPECT_EQ(copy->starredAt(), earlier);
    EXPECT_EQ(copy->tags(), Texts{"t"});
    EXPECT_EQ(copy->lastOpenedAt(), earlier);
    // The import data and replay belong to the imported hand, so the copy has neither, although
    // the source has both.
    EXPECT_EQ(copy->importMeta(), nullptr);
    EXPECT_EQ(copy->replay(), nullptr);

    ASSERT_TRUE(copy->members());
    ASSERT_EQ(copy->members()->size(), 2u);
    const auto& seat = copy->members()->front();
    EXPECT_NE(seat->id(), hero->id());
    EXPECT_EQ(seat->slot(), 0);
    EXPECT_EQ(seat->comboWeights(), hero->comboWeights());
    EXPECT_EQ(seat->filterModes(), hero->filterModes());
    EXPECT_EQ(copy->members()->back()->slot(), 3);
    EXPECT_EQ(copy->members()->back()->groups(), std::optional(RecordOrder::Records<RangeGroupModel>{}));
    ASSERT_TRUE(seat->groups());
    ASSERT_EQ(seat->groups()->size(), 2u);
    const auto& firstGroup = seat->groups()->front();
    // The copy's first group matches the source's last one, because the source list holds
    // orderIndex 0 at its end.
    const auto& originalFirst = hero->groups()->back();
    EXPECT_EQ(firstGroup->name(), "first");
    EXPECT_NE(firstGroup->id(), originalFirst->id());
    EXPECT_EQ(firstGroup->frequency(), -0.2);
    EXPECT_EQ(seat->groups()->back()->frequency(), 1.5);
    EXPECT_EQ(firstGroup->scopeRaw(), "Excludes");
    EXPECT_EQ(firstGroup->suitsRaw(), (Numbers{7, 0}));
    EXPECT_EQ(firstGroup->cellKeys(), (Numbers{169, 3}));
    EXPECT_EQ(firstGroup->colorIndex(), 11);
    EXPECT_TRUE(firstGroup->highlighted() && !firstGroup->collapsed() && firstGroup->locked());
    EXPECT_EQ(firstGroup->schemaVersion(), 3);

    // Each spot brings two members, and each hero two groups, so two spots give 4 members and 4
    // groups. The replay count stays at 1 because the copy has none. Shared child records instead
    // of new ones would lower these counts.
    context.insert(copy);
    context.save();
    EXPECT_EQ(context.fetch<SpotModel>().size(), 2u);
    EXPECT_EQ(context.fetch<SpotMemberModel>().size(), 4u);
    EXPECT_EQ(context.fetch<RangeGroupModel>().size(), 4u);
    EXPECT_EQ(context.fetch<SpotReplay>().size(), 1u);
    // The suffix is appended to whatever name is there, so copying a copy repeats it.
    EXPECT_EQ(RecordCreation::duplicateSpot(*copy, now)->name(), "Untitled copy copy");
}

TEST(RecordCreation, SavedRangesFoldersAndSummaries)
{
    const auto saved = RecordCreation::savedRange("CO open", {{"AhKh", 0.5}}, now);
    EXPECT_EQ(saved->name(), "CO open");
    EXPECT_TRUE(saved->tags().empty());
    EXPECT_EQ(saved->comboWeights(), (RecordCreation::ComboWeights{{"AhKh", 0.5}}));
    EXPECT_EQ(saved->groupColor(), std::nullopt);
    EXPECT_EQ(saved->notes(), "");
    EXPECT_EQ(saved->createdAt(), now);
    EXPECT_EQ(saved->updatedAt(), now);
    EXPECT_EQ(saved->schemaVersion(), 1);
    EXPECT_FALSE(saved->analyses());
    EXPECT_FALSE(RecordOrder::isWorkingRange(*saved));

    // A migrated range keeps the identifier it is given, where the other factories make their own.
    const Uuid id = Uuid::random();
    EXPECT_EQ(RecordCreation::migratedRange(id, "old", {}, now)->id(), id);

    const auto working = RecordCreation::workingRange(now);
    EXPECT_EQ(working->name(), "Working Range");
    EXPECT_EQ(working->tags(), Texts{"__working__"});
    EXPECT_TRUE(working->comboWeights().empty());
    EXPECT_TRUE(RecordOrder::isWorkingRange(*working));

    // The factory does not trim, so leading spaces and the line break stay in the folder's name.
    const auto folder = RecordCreation::folder("  kept as given\n", 6, now);
    EXPECT_EQ(folder->name(), "  kept as given\n");
    EXPECT_EQ(folder->order(), 6);
    EXPECT_EQ(folder->createdAt(), now);
    EXPECT_EQ(folder->schemaVersion(), 1);

    // With just the tournament number known, the other texts stay empty and the entry count is 0,
    // while the start date falls back to the time passed in.
    const auto summary = RecordCreation::tournamentSummary("4711", now);
    EXPECT_EQ(summary->tournamentNumber(), "4711");
    EXPECT_EQ(summary->name(), "");
    EXPECT_EQ(summary->entries(), 0);
    EXPECT_EQ(summary->startedAt(), now);
    EXPECT_EQ(summary->contextNote(), "");
}

TEST(SavedRangeFields, SearchLooksInTheNameThenTheJoinedTags)
{
    const auto range = std::make_shared<RangeModel>(
        Uuid::random(), "BTN Open", Texts{"cash", "6max"},
        RangeModel::ComboWeights{{"AhKh", 0.5}, {"AsKs", 1}, {"QsQh", 0.25}}, std::nullopt, "", now, now, 1);
    struct Case {
        const char* text;
        bool matches;
    };
    // Tags are joined with one space, so "cash 6" matches across "cash" and "6max". Name and tags
    // are searched separately, so "open cash" finds nothing although one ends and the other starts
    // that way. The query is not trimmed: empty text matches, but two spaces do not.
    const Case cases[] = {{"", true},     {"btn", true},    {"N OP", true},       {"cash 6", true},
                          {"6MAX", true}, {"cashx", false}, {"open cash", false}, {"  ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedRangeFields::matchesSearch(*range, c.text), c.matches);
    }
    // The size is the sum of the weights, 0.5 + 1 + 0.25. These fractions are exact in binary, so
    // a plain equality check is sound.
    EXPECT_EQ(SavedRangeFields::size(*range), 1.75);
    EXPECT_EQ(SavedRangeFields::size(*RecordCreation::savedRange("empty", {}, now)), 0);
}

TEST(SavedRangeFields, SearchFoldsTheCaseOfEveryLetter)
{
    const auto range =
        std::make_shared<RangeModel>(Uuid::random(), "\u00DCberbet BTN", Texts{"\u0394\u03B5\u03BB\u03C4\u03B1"},
                                     RangeModel::ComboWeights{}, std::nullopt, "", now, now, 1);
    struct Case {
        const char* text;
        bool matches;
    };
    // Folding changes case but keeps accents, so a plain u does not find the U with a diaeresis.
    // The three Greek letters in mixed case match the start of the tag.
    const Case cases[] = {{"\u00FCberbet", true},
                          {"\u00DCBERBET", true},
                          {"uberbet", false},
                          {"\u03B4\u0395\u039B", true},
                          {"\u0394\u0395\u039B\u03A4\u0391", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedRangeFields::matchesSearch(*range, c.text), c.matches);
    }
}

TEST(ReplayFields, ManualAmountsAreHundredthsOfABigBlind)
{
    struct Case {
        double bigBlinds;
        std::int64_t stack;
        std::int64_t ante;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A value is multiplied by 100 and rounded: 0.125 gives 12.5, then 13. A stack is at least 1
    // and an ante at least 0, so 0.004 gives 1 and 0. Negative values and NaN end at those
    // minimums. Infinity is capped at a number that still fits in 64 bits, since converting it
    // directly would be undefined.
    const Case cases[] = {
        {100, 10'000, 10'000},
        {0.004, 1, 0},
        {0.125, 13, 13},
        {0, 1, 0},
        {-5, 1, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
        {inf, 4'600'000'000'000'000'000, 4'600'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bigBlinds);
        EXPECT_EQ(ReplayFields::manualStackChips(c.bigBlinds), c.stack);
        EXPECT_EQ(ReplayFields::manualAnteChips(c.bigBlinds), c.ante);
    }
}

TEST(ReplayFields, PlayerLabelsOfASourceTakeTheFirstRecordOfEachPlayer)
{
    // Player p1 appears twice under 4711 and once under 999, so both the first-record rule and the
    // split by source are exercised.
    const std::vector aliases{
        std::make_shared<PlayerAlias>("4711", "p1", "Nit"), std::make_shared<PlayerAlias>("4711", "p1", "Later"),
        std::make_shared<PlayerAlias>("999", "p1", "Other tournament"),
        std::make_shared<PlayerAlias>("4711", "p2", "Whale"), std::make_shared<PlayerAlias>("", "p3", "No source")};
    EXPECT_EQ(ReplayFields::playerLabels(aliases, "4711"),
              (std::map<std::string, std::string>{{"p1", "Nit"}, {"p2", "Whale"}}));
    EXPECT_EQ(ReplayFields::playerLabels(aliases, "999"),
              (std::map<std::string, std::string>{{"p1", "Other tournament"}}));
    // An empty source gives no labels, even though one record is stored with an empty source.
    EXPECT_TRUE(ReplayFields::playerLabels(aliases, "").empty());
}
