/*
 * Checks how the strength-groups document is loaded, repaired, saved and resolved against presets.
 * The fixture tests put raw text or older keys into a test preferences file, call load or
 * prepareAtLaunch, and compare the returned state with the stored text, the backup key and the
 * captured log; reopen() plays the part of a restart. They hold to one rule: text that cannot be
 * read in full is copied to the backup key. The plain tests work on states in memory and cover
 * effective groups, preset names, exclusive buckets and the classifier.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Bucket = StrengthGroupsState::Bucket;
using Preset = StrengthGroupsState::Preset;

// The expected five-tier groups are written out in full, so a change to the built-in preset fails
// here. The ranges overlap: 99+ under Strong also covers JJ+, which counts for Premium because the
// first bucket wins.
const std::vector<Bucket> fiveTier{
    {u"Premium"_s, u"JJ+, AKs, AKo"_s},
    {u"Strong"_s, u"99+, ATs+, AQo, KQs, KJs, QJs, JTs"_s},
    {u"Playable"_s, u"66+, A7s+, ATo+, KQo, KJo, QJo, KTs, QTs, J9s, T9s"_s},
    {u"Speculative"_s, u"22+, A2s+, K2s+, Q8s+, J8s+, T8s+, 98s, 87s, 76s, 65s, 54s, JTo, T9o"_s},
};
// Expected buckets of the second built-in preset, and also the ones a migration falls back on when
// one of the older keys is missing.
const std::vector<Bucket> classic{
    {u"Premium"_s, u"QQ+, AKs, AKo"_s},
    {u"Playable"_s, u"22+, A2s+, ATo+, K9s+, KJo+, Q9s+, QJo, J9s+, JTo, T8s+, 97s+, 87s, 76s, 65s, 54s"_s},
};
const std::string migrationLine =
    "[StrengthGroups] migrated legacy Premium/Playable \u2192 user preset 'Migrated 3-tier'";

class StrengthGroupsStateTest : public ::testing::Test {
protected:
    std::optional<QString> stored() const { return prefs->string(StrengthGroupsState::storageKey); }
    void store(const QString& text) { prefs->setString(StrengthGroupsState::storageKey, text); }
    // The domain as the next launch sees it.
    void reopen() { prefs = file.open(); }

    // Declared before prefs because prefs is opened from it during construction, and members are
    // initialised in declaration order; it also outlives prefs on destruction.
    PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    LogCapture log;
};

StrengthGroupsState documentWithPresets(std::vector<Preset> presets, std::optional<QString> active)
{
    StrengthGroupsState state;
    state.buckets = {{u"Mine"_s, u"AA"_s}};
    state.remainderName = u"Rest"_s;
    state.activePreset = std::move(active);
    state.userPresets = std::move(presets);
    state.typeVisibility = {{u"Aces"_s, false}};
    return state;
}

} // namespace

TEST_F(StrengthGroupsStateTest, NothingStoredGivesTheDefaultDocumentAndStoresIt)
{
    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);

    EXPECT_EQ(state.schemaVersion, 1);
    EXPECT_EQ(state.buckets, fiveTier);
    EXPECT_EQ(state.remainderName, u"Trash"_s);
    EXPECT_EQ(state.activePreset, u"Corvane 5-tier (default)"_s);
    EXPECT_TRUE(state.userPresets.empty());
    EXPECT_TRUE(state.typeVisibility.empty());
    EXPECT_TRUE(log.lines().empty());
    reopen();
    EXPECT_EQ(StrengthGroupsState::load(*prefs), state);
}

TEST_F(StrengthGroupsStateTest, MigratesTheOlderPremiumAndPlayableRangesOnce)
{
    struct Case {
        const char* name;
        std::optional<QString> premium;
        std::optional<QString> playable;
        std::vector<Bucket> buckets;
    };
    // A missing older key takes the classic bucket in its place, while a key holding empty text
    // counts as stored and gives an empty range. With just playable 22+, the result is QQ+, AKs,
    // AKo under Premium and 22+ under Playable.
    const std::vector<Case> cases{
        {"only playable", std::nullopt, u"22+"_s, {classic[0], {u"Playable"_s, u"22+"_s}}},
        {"empty premium", u""_s, std::nullopt, {{u"Premium"_s, u""_s}, classic[1]}},
        {"both", u"KK+"_s, u"TT+"_s, {{u"Premium"_s, u"KK+"_s}, {u"Playable"_s, u"TT+"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a file of its own: a document migrated by the previous case would be
        // loaded and the older keys ignored.
        PreferencesFile caseFile;
        auto domain = caseFile.open();
        LogCapture caseLog;
        if (c.premium)
            domain->setString(u"analysisPremiumRange"_s, *c.premium);
        if (c.playable)
            domain->setString(u"analysisPlayableRange"_s, *c.playable);

        const StrengthGroupsState state = StrengthGroupsState::load(*domain);

        EXPECT_EQ(state.buckets, c.buckets);
        EXPECT_EQ(state.remainderName, u"Trash"_s);
        EXPECT_EQ(state.activePreset, u"Migrated 3-tier"_s);
        EXPECT_EQ(state.userPresets, (std::vector<Preset>{{u"Migrated 3-tier"_s, c.buckets, u"Trash"_s}}));
        EXPECT_TRUE(state.typeVisibility.empty());
        EXPECT_EQ(caseLog.lines(), std::vector<std::string>{migrationLine});
        // The older keys stay as they were.
        EXPECT_EQ(domain->string(u"analysisPremiumRange"_s), c.premium);
        EXPECT_EQ(domain->string(u"analysisPlayableRange"_s), c.playable);

        auto nextLaunch = caseFile.open();
        EXPECT_EQ(StrengthGroupsState::load(*nextLaunch), state);
        // Still one line: the second load found the document saved by the first and did not
        // migrate again.
        EXPECT_EQ(caseLog.lines().size(), 1u);
    }
}

TEST_F(StrengthGroupsStateTest, ReadsAStoredDocumentUnchangedWhateverItsVersion)
{
    const QString text = uR"({"schemaVersion":7,"buckets":[{"name":"Top","range":"AA"}],"remainderName":"Rest",)"
                         uR"("userPresets":[],"typeVisibility":{"Aces":false},"futureField":[1,2]})"_s;
    store(text);

    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);

    EXPECT_EQ(state.schemaVersion, 7);
    EXPECT_EQ(state.buckets, (std::vector<Bucket>{{u"Top"_s, u"AA"_s}}));
    EXPECT_EQ(state.activePreset, std::nullopt);
    EXPECT_EQ(state.typeVisibility, (std::map<QString, bool>{{u"Aces"_s, false}}));
    // Comparing the whole text shows that load did not write the state back, so futureField is
    // still there.
    EXPECT_EQ(stored(), text);
    EXPECT_FALSE(prefs->contains(StrengthGroupsState::backupKey));
}

TEST_F(StrengthGroupsStateTest, MissingFieldsTakeTheirDefaultsAndKeepTheUsersPresets)
{
    // An empty bucket list is valid and typeVisibility is absent; neither counts as damage, so
    // there is no backup and no log line.
    const QString text =
        uR"({"schemaVersion":1,"buckets":[],"remainderName":"Trash","activePreset":"Mine",)"
        uR"("userPresets":[{"name":"Mine","buckets":[{"name":"Top","range":"KK+"}],"remainderName":"Trash"}]})"_s;
    store(text);

    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);

    ASSERT_EQ(state.userPresets.size(), 1u);
    EXPECT_EQ(state.userPresets[0].name, u"Mine"_s);
    EXPECT_EQ(state.activePreset, u"Mine"_s);
    EXPECT_TRUE(state.typeVisibility.empty());
    EXPECT_EQ(stored(), text);
    EXPECT_FALSE(prefs->contains(StrengthGroupsState::backupKey));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StrengthGroupsStateTest, AnUndecodableDocumentIsKeptAsideBeforeTheFallbackReplacesIt)
{
    const QString text = uR"({"schemaVersion":1,"userPresets":[{"name":"Mine")"_s;
    // With an older key present the fallback is the migration, not the default document, which is
    // why two log lines are expected.
    prefs->setString(u"analysisPlayableRange"_s, u"22+"_s);
    store(text);

    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);

    EXPECT_EQ(state.activePreset, u"Migrated 3-tier"_s);
    EXPECT_EQ(prefs->string(StrengthGroupsState::backupKey), text);
    // What is stored now is the fallback itself, readable again; the damaged text lives on under
    // the backup key.
    EXPECT_EQ(StrengthGroupsState::read(*stored()).state, state);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "[StrengthGroups] the stored strength groups could not be read; their text is kept "
                              "under 'preflopStrengthGroupsBackup' and the groups start again from the defaults");
    EXPECT_EQ(log.lines()[1], migrationLine);
}

// A hand edit of the settings file that leaves the document unquoted: the file format drops
// its quotes and splits it at its commas, but the line as written opens.
TEST_F(StrengthGroupsStateTest, AnUnquotedDocumentInTheFileOpensAtLaunch)
{
    file.write(R"(preflopStrengthGroups={"schemaVersion":1,"buckets":[{"name":"A","range":"AA, KK"},)"
               R"({"name":"B","range":"QQ"}],"remainderName":"Rest","userPresets":[]})"
               "\n");
    reopen();
    // The launch's first step writes a key of its own, and the file format rewrites the whole
    // file in its own form before the groups are read.
    prefs->setBoolean(u"firstLaunchSheetPending"_s, true);

    const StrengthGroupsState state = StrengthGroupsState::prepareAtLaunch(*prefs);

    ASSERT_EQ(state.buckets.size(), 2u);
    // The comma inside the range text has to survive too, although the format splits the value at
    // commas.
    EXPECT_EQ(state.buckets[0], (Bucket{u"A"_s, u"AA, KK"_s}));
    EXPECT_EQ(state.remainderName, u"Rest"_s);
    EXPECT_FALSE(prefs->contains(StrengthGroupsState::backupKey));
}

// An unquoted document that does not read in full is kept aside as the user wrote it, even
// after an earlier step of the launch has rewritten the file.
TEST_F(StrengthGroupsStateTest, AnUnquotedDocumentKeptAsideIsTheLineAsWritten)
{
    // The bucket named Broken has no range, so the document reads in part: A is kept, Broken is
    // dropped and the whole text goes to the backup.
    const QByteArray line =
        R"({"schemaVersion":1,"buckets":[{"name":"A","range":"AA, KK"},{"name":"Broken"}],"userPresets":[]})";
    file.write("preflopStrengthGroups=" + line + "\n");
    reopen();
    prefs->setBoolean(u"firstLaunchSheetPending"_s, true);

    const StrengthGroupsState state = StrengthGroupsState::prepareAtLaunch(*prefs);

    EXPECT_EQ(state.buckets, (std::vector<Bucket>{{u"A"_s, u"AA, KK"_s}}));
    EXPECT_EQ(prefs->string(StrengthGroupsState::backupKey), QString::fromUtf8(line));
    reopen();
    EXPECT_EQ(prefs->string(StrengthGroupsState::backupKey), QString::fromUtf8(line));
}

// A value the file format reads as another type is no document; its text is kept before the
// defaults replace it.
TEST_F(StrengthGroupsStateTest, AStoredValueOfAnotherTypeIsKeptAsideBeforeTheDefaults)
{
    // The @ByteArray(...) form is how Qt's settings format marks a byte array, so the value is not
    // taken as a text document even though its inside is JSON.
    file.write("preflopStrengthGroups=@ByteArray({\"buckets\":[]})\n");
    reopen();

    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);

    EXPECT_EQ(prefs->string(StrengthGroupsState::backupKey), uR"(@ByteArray({"buckets":[]}))"_s);
    EXPECT_NE(StrengthGroupsState::read(*stored()).state, std::nullopt);
    EXPECT_EQ(StrengthGroupsState::read(*stored()).state, state);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.lines()[0].starts_with("[StrengthGroups] the stored strength groups could not be read"));
}

TEST_F(StrengthGroupsStateTest, UnreadableEntriesAreLeftOutAndTheWholeTextKept)
{
    // Each damaged entry is dropped alone: a version that is text becomes 1, Broken lacks a range,
    // the first preset lacks a name and Aces is not a boolean. Their valid neighbours stay.
    const QString text =
        uR"({"schemaVersion":"one","buckets":[{"name":"Top","range":"AA"},{"name":"Broken"}],)"
        uR"("remainderName":"Trash","userPresets":[{"buckets":[]},{"name":"Kept","buckets":[],"remainderName":"R"}],)"
        uR"("typeVisibility":{"Aces":"no","Broadway":false}})"_s;
    store(text);

    const StrengthGroupsState state = StrengthGroupsState::load(*prefs);
    StrengthGroupsState::load(*prefs);

    EXPECT_EQ(state.schemaVersion, 1);
    EXPECT_EQ(state.buckets, (std::vector<Bucket>{{u"Top"_s, u"AA"_s}}));
    EXPECT_EQ(state.userPresets, (std::vector<Preset>{{u"Kept"_s, {}, u"R"_s}}));
    EXPECT_EQ(state.typeVisibility, (std::map<QString, bool>{{u"Broadway"_s, false}}));
    // Unlike an undecodable document, a partly readable one stays in place; the backup is an extra
    // copy.
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(prefs->string(StrengthGroupsState::backupKey), text);
    // A second read of the same text logs nothing new.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(StrengthGroupsStateTest, SavedDocumentsReadBackAfterARestart)
{
    // The preset name holds quotes, separators, brackets and non-ASCII letters, and the bucket is
    // named by a single backslash: characters that have to pass through both the settings format
    // and JSON unchanged.
    StrengthGroupsState state = documentWithPresets(
        {{u"Say \"hi\", = ; [x] \u00e9\u6f22"_s, {{u"\\"_s, u"AA,KK:0.5"_s}}, u"R"_s}}, std::nullopt);
    state.schemaVersion = 3;
    for (const QString& family : StrengthGroupsState::typeFamilies)
        state.typeVisibility[family] = family != u"Broadway"_s;
    state.save(*prefs);
    reopen();
    EXPECT_EQ(StrengthGroupsState::load(*prefs), state);

    // No active preset leaves the key out; every other key is written.
    const auto json = nlohmann::json::parse(stored()->toStdString());
    EXPECT_FALSE(json.contains("activePreset"));
    for (const char* key : {"schemaVersion", "buckets", "remainderName", "userPresets", "typeVisibility"})
        EXPECT_TRUE(json.contains(key)) << key;
}

TEST_F(StrengthGroupsStateTest, LaunchGivesLooseBucketsAPresetOfTheirOwn)
{
    struct Case {
        std::vector<Preset> presets;
        QString adopted;
    };
    // The name counts up from Custom past taken ones, ignoring case: cUsToM blocks Custom, so the
    // result is Custom 2, and with custom 2 also taken it is Custom 3.
    const std::vector<Case> cases{
        {{}, u"Custom"_s},
        {{{u"cUsToM"_s, {}, u"Trash"_s}}, u"Custom 2"_s},
        {{{u"Custom"_s, {}, u"Trash"_s}, {u"custom 2"_s, {}, u"Trash"_s}}, u"Custom 3"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adopted.toStdString());
        const StrengthGroupsState loose = documentWithPresets(c.presets, std::nullopt);
        loose.save(*prefs);

        const StrengthGroupsState state = StrengthGroupsState::prepareAtLaunch(*prefs);

        EXPECT_EQ(state.activePreset, c.adopted);
        ASSERT_EQ(state.userPresets.size(), c.presets.size() + 1);
        // The new preset goes last and copies the loose buckets and remainder name; the load that
        // follows shows that the change was also saved.
        EXPECT_EQ(state.userPresets.back(), (Preset{c.adopted, loose.buckets, loose.remainderName}));
        EXPECT_EQ(StrengthGroupsState::load(*prefs), state);
    }
    // A document that names its preset is left as it is.
    const StrengthGroupsState named = documentWithPresets({}, u"Classic 3-tier"_s);
    named.save(*prefs);
    EXPECT_EQ(StrengthGroupsState::prepareAtLaunch(*prefs), named);
}

TEST(StrengthGroupsState, EffectiveGroupsFollowTheSpotsPresetThenTheActiveOne)
{
    const Preset mine{u"Mine"_s, {{u"Top"_s, u"KK+"_s}}, u"Others"_s};
    const StrengthGroupsState global = documentWithPresets({mine}, u"Mine"_s);

    struct Case {
        const char* name;
        std::optional<QString> spotOverride;
        std::optional<QString> activePreset;
        std::vector<Bucket> buckets;
        QString remainder;
    };
    // A matching override supplies the buckets, the remainder name and the active preset name. An
    // override that matches nothing, empty text included, falls back to the document's own buckets
    // (AA, with Rest), not to the active preset's KK+, and leaves the active name as it was. User
    // presets and type visibility come from the document in each case.
    const std::vector<Case> cases{
        {"override names a built-in", u"Classic 3-tier"_s, u"Classic 3-tier"_s, classic, u"Trash"_s},
        {"no override uses the active preset's definition", std::nullopt, u"Mine"_s, mine.buckets, u"Others"_s},
        {"override names a deleted preset", u"Gone"_s, u"Mine"_s, global.buckets, u"Rest"_s},
        {"override holds the empty text", u""_s, u"Mine"_s, global.buckets, u"Rest"_s},
        {"lookup is exact", u"classic 3-tier"_s, u"Mine"_s, global.buckets, u"Rest"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StrengthGroupsState state = StrengthGroupsState::effective(c.spotOverride, global);
        EXPECT_EQ(state.buckets, c.buckets);
        EXPECT_EQ(state.remainderName, c.remainder);
        EXPECT_EQ(state.activePreset, c.activePreset);
        EXPECT_EQ(state.userPresets, global.userPresets);
        EXPECT_EQ(state.typeVisibility, global.typeVisibility);
    }

    const StrengthGroupsState loose = documentWithPresets({mine}, std::nullopt);
    EXPECT_EQ(StrengthGroupsState::effective(std::nullopt, loose), loose);
}

TEST(StrengthGroupsState, BuiltInsComeFirstAndNamesAreTakenIgnoringCase)
{
    const std::vector<Preset> builtIns = StrengthGroupsState::builtInPresets();
    EXPECT_EQ(builtIns, (std::vector<Preset>{{u"Corvane 5-tier (default)"_s, fiveTier, u"Trash"_s},
                                             {u"Classic 3-tier"_s, classic, u"Trash"_s}}));

    // A user preset under a built-in's name never shadows it.
    const StrengthGroupsState state =
        documentWithPresets({{u"Classic 3-tier"_s, {}, u"Mine"_s}, {u"Wide"_s, {}, u"Rest"_s}}, std::nullopt);
    // A built-in and a user preset both have this name and the built-in is found; lookup, unlike
    // the taken check further down, minds case.
    EXPECT_EQ(state.preset(u"Classic 3-tier"_s), builtIns[1]);
    EXPECT_EQ(state.preset(u"Wide"_s)->remainderName, u"Rest"_s);
    EXPECT_EQ(state.preset(u"classic 3-tier"_s), std::nullopt);

    // Each built-in adds its full name and its shown name, so Classic 3-tier appears twice for the
    // built-in and a third time for the user preset. Duplicates are kept.
    EXPECT_EQ(state.takenPresetNames(),
              (QStringList{u"Corvane 5-tier (default)"_s, u"Corvane 5-tier"_s, u"Classic 3-tier"_s, u"Classic 3-tier"_s,
                           u"Classic 3-tier"_s, u"Wide"_s}));
    EXPECT_TRUE(state.isPresetNameTaken(u"CORVANE 5-TIER"_s));
    EXPECT_TRUE(state.isPresetNameTaken(u"wIDE"_s));
    EXPECT_FALSE(state.isPresetNameTaken(u" Wide"_s));
    EXPECT_FALSE(state.isPresetNameTaken(u"Narrow"_s));
}

TEST(StrengthGroupsState, UniqueNamesCountFromTwoIgnoringCase)
{
    struct Case {
        QString base;
        QStringList names;
        QString expected;
    };
    // A free base is returned as it is; otherwise the lowest free number from 2 is added. With
    // CUSTOM and custom 3 taken the result is Custom 2, in the gap. Names must match whole, so
    // Customs does not block Custom, and case is ignored beyond ASCII as well.
    const std::vector<Case> cases{
        {u"Custom"_s, {}, u"Custom"_s},
        {u"Custom"_s, {u"Customs"_s}, u"Custom"_s},
        {u"Custom"_s, {u"custom"_s, u"Custom 2"_s}, u"Custom 3"_s},
        {u"Custom"_s, {u"CUSTOM"_s, u"custom 3"_s}, u"Custom 2"_s},
        {u"\u00c9t\u00e9"_s, {u"\u00e9T\u00c9"_s}, u"\u00c9t\u00e9 2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(uniqueName(c.base, c.names), c.expected);
    }
}

TEST(StrengthGroupsState, ExclusiveBucketsLeaveEachHandInItsFirstBucket)
{
    // KK stays with One and is taken out of Two and Three. Two keeps QQ at weight 0.5, and Three
    // stays as an empty bucket, so positions and the bucket count do not shift.
    const std::vector<Bucket> buckets = StrengthGroupsState::exclusiveBuckets(
        {{u"One"_s, u"AA, KK"_s}, {u"Two"_s, u"KK, QQ:0.5"_s}, {u"Three"_s, u"KK"_s}});

    ASSERT_EQ(buckets.size(), 3u);
    EXPECT_EQ(buckets[0].name, u"One"_s);
    EXPECT_EQ(buckets[1].name, u"Two"_s);
    const auto parsed = [](const Bucket& bucket) { return RangeStringCodec::parse(bucket.range.toStdString()); };
    EXPECT_EQ(parsed(buckets[0]), RangeStringCodec::parse("AA,KK"));
    EXPECT_EQ(parsed(buckets[1]), RangeStringCodec::parse("QQ:0.5"));
    EXPECT_TRUE(parsed(buckets[2]).isEmpty());
    // Written in the weighted style even where nothing was taken away.
    EXPECT_EQ(buckets[0].range.toStdString(),
              RangeStringCodec::serialize(RangeStringCodec::parse("AA, KK"), RangeStringCodec::Style::upi));
}

TEST(StrengthGroupsState, TheClassifierTakesTheBucketsAndTheRemainder)
{
    StrengthGroupsState state;
    state.remainderName = u"Rest"_s;
    // Nine buckets are two more than the classifier takes: seven and the remainder give a count of
    // 8.
    for (int i = 0; i < 9; ++i)
        state.buckets.push_back({u"B"_s + QString::number(i), u"AA"_s});
    EXPECT_EQ(state.classifier().bucketCount(), 8);
    EXPECT_EQ(state.classifier().bucketNames().back(), "Rest");

    state.buckets.clear();
    // With no buckets a Premium group takes their place, while the remainder keeps the document's
    // name.
    EXPECT_EQ(state.classifier().bucketNames(), (std::vector<std::string>{"Premium", "Rest"}));
}
