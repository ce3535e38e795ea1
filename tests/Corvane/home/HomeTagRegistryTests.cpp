/*
 * These tests cover the tags of spots: how they are counted and sorted, and how two stored lists,
 * known and archived, decide what is shown. Names are trimmed, cut to 40 characters and compared
 * without regard to case, while one spelling is kept for display. The first fixture works on a
 * preferences file and hand-written tag lists. The second adds a real store, where spots have to
 * be saved and the store refreshed before their tags are counted.
 */
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/DefaultLocaleScope.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace corvane::HomeTagRegistry {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Entry.
// A failed comparison then prints entries such as "bluff (2)".
void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.name.toStdString() << " (" << entry.count << ")";
}
} // namespace corvane::HomeTagRegistry

namespace {

using TagEntries = HomeTagRegistry::Entries;

// Reads and writes the two lists directly under their keys, so a test sees what was stored and not
// what the registry makes of it on reading.
class HomeTagRegistryTest : public ::testing::Test {
protected:
    // The placeholder tells a key that was never written from a list that was written empty.
    QStringList known() const { return defaults->stringList(u"homeKnownTags"_s).value_or(QStringList{u"<none>"_s}); }
    QStringList archived() const
    {
        return defaults->stringList(u"homeArchivedTags"_s).value_or(QStringList{u"<none>"_s});
    }
    // Writes the lists as given, so a test can store tags the registry would have trimmed or cut.
    void setLists(const QStringList& knownTags, const QStringList& archivedTags)
    {
        defaults->setStringList(u"homeKnownTags"_s, knownTags);
        defaults->setStringList(u"homeArchivedTags"_s, archivedTags);
    }

    // The file is declared before the preferences because they are opened from it; members are
    // initialised in this order and destroyed in reverse.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(HomeTagRegistryTest, TheListCountsEachSpotOncePerTagAndTheKnownFormWins)
{
    const HomeTagRegistry::TagLists spots{{u"bluff"_s, u"3bet"_s}, {u"BLUFF"_s}, {u"Mono"_s, u" mono "_s}};
    // Two spots wear bluff in different case, which makes 2 under the known spelling "Bluff". The
    // last spot has mono twice but counts once. A known tag without spots is listed with 0, and
    // equal counts go by name.
    EXPECT_EQ(HomeTagRegistry::entries({u"Bluff"_s, u"river"_s}, spots, HomeTagSort::count, {}),
              (TagEntries{{u"Bluff"_s, 2}, {u"3bet"_s, 1}, {u"Mono"_s, 1}, {u"river"_s, 0}}));
    // The last argument holds archived tags in lower case, and they hide "Bluff" and "Mono"
    // whatever their spelling.
    EXPECT_EQ(HomeTagRegistry::entries({u"Bluff"_s, u"river"_s}, spots, HomeTagSort::az, {u"bluff"_s, u"mono"_s}),
              (TagEntries{{u"3bet"_s, 1}, {u"river"_s, 0}}));
}

TEST_F(HomeTagRegistryTest, TheNameOrderComparesNumbersByValueAndIgnoresCase)
{
    const TagEntries unsorted{{u"tag10"_s, 0}, {u"Banana"_s, 5}, {u"tag2"_s, 0}, {u"apple"_s, 1}, {u"Apple"_s, 1}};
    // C.UTF-8, a bare Debian's fallback, as the default locale and as the one asked for.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const test::DefaultLocaleScope scope(locale);
        // An empty QLocale stands for the default one, which the scope has just set, so both ways
        // of passing a locale must give the same order.
        for (const QLocale& given : {locale, QLocale()}) {
            EXPECT_EQ(
                HomeTagRegistry::sorted(unsorted, HomeTagSort::az, given),
                (TagEntries{{u"apple"_s, 1}, {u"Apple"_s, 1}, {u"Banana"_s, 5}, {u"tag2"_s, 0}, {u"tag10"_s, 0}}));
            // Counts run 5, 1, 1, 0, 0. Within one count the name order applies, so tag2 stays
            // before tag10.
            EXPECT_EQ(
                HomeTagRegistry::sorted(unsorted, HomeTagSort::count, given),
                (TagEntries{{u"Banana"_s, 5}, {u"apple"_s, 1}, {u"Apple"_s, 1}, {u"tag2"_s, 0}, {u"tag10"_s, 0}}));
        }
    }
}

TEST_F(HomeTagRegistryTest, ArchivedNamesListWithTheirCountsAndLongTagsAreCutEverywhere)
{
    const QString longTag = QString(45, u'x');
    const QString cut = QString(40, u'x');
    const HomeTagRegistry::TagLists spots{{u"river"_s, longTag}, {u"River"_s}};
    // Here the list of names decides what appears, so the spots add counts but no further tags.
    // "River" collects both spellings, "gone" stays with 0, and the blank name is dropped.
    EXPECT_EQ(HomeTagRegistry::entriesOf({u"River"_s, u"gone"_s, longTag, u"  "_s}, spots, HomeTagSort::az),
              (TagEntries{{u"gone"_s, 0}, {u"River"_s, 2}, {cut, 1}}));
    EXPECT_TRUE(HomeTagRegistry::entriesOf({u" "_s}, spots, HomeTagSort::az).empty());
    // "river" is not known here, so the spelling met first among the spots is shown.
    EXPECT_EQ(HomeTagRegistry::entries({longTag}, spots, HomeTagSort::count, {}),
              (TagEntries{{u"river"_s, 2}, {cut, 1}}));
    // The second tag has 3 + 45 = 48 characters and keeps its first 40. Its comma must not split
    // it in two.
    setLists({longTag}, {u"a,b"_s + longTag});
    EXPECT_EQ(HomeTagRegistry::knownTags(*defaults), QStringList{cut});
    EXPECT_EQ(HomeTagRegistry::archivedTags(*defaults), (std::set<QString>{(u"a,b"_s + longTag).left(40)}));
}

TEST_F(HomeTagRegistryTest, ArchivingAndRestoringMoveATagBetweenTheLists)
{
    setLists({u"Bluff"_s, u"a,b"_s, u"river"_s}, {});
    // The name is trimmed before it is looked up, and it leaves one list as it enters the other.
    EXPECT_TRUE(HomeTagRegistry::archive(u" a,b "_s, *defaults));
    EXPECT_EQ(known(), (QStringList{u"Bluff"_s, u"river"_s}));
    EXPECT_EQ(archived(), QStringList{u"a,b"_s});
    // The tag is already archived under another case, so nothing changes and the result is false.
    // A blank name is refused in the same way.
    EXPECT_FALSE(HomeTagRegistry::archive(u"A,B"_s, *defaults));
    EXPECT_FALSE(HomeTagRegistry::archive(u"  \n"_s, *defaults));
    EXPECT_TRUE(HomeTagRegistry::archive(u"Bluff"_s, *defaults));
    // The set holds lower-case keys for comparing, although "Bluff" was archived with a capital.
    EXPECT_EQ(HomeTagRegistry::archivedTags(*defaults), (std::set<QString>{u"a,b"_s, u"bluff"_s}));

    EXPECT_TRUE(HomeTagRegistry::restore(u"BLUFF "_s, *defaults));
    // A restored tag goes to the end of the known list in the spelling it had before, not the one
    // passed in.
    EXPECT_EQ(known(), (QStringList{u"river"_s, u"Bluff"_s}));
    EXPECT_EQ(archived(), QStringList{u"a,b"_s});
    EXPECT_FALSE(HomeTagRegistry::restore(u"bluff"_s, *defaults));
    EXPECT_TRUE(HomeTagRegistry::restore(u"a,b"_s, *defaults));
    EXPECT_EQ(known(), (QStringList{u"river"_s, u"Bluff"_s, u"a,b"_s}));
    EXPECT_EQ(archived(), QStringList{});
}

TEST_F(HomeTagRegistryTest, ForgettingWritesOnlyWhenSomethingWasRemoved)
{
    setLists({u"Bluff"_s, u"river"_s}, {u"Old"_s});
    EXPECT_TRUE(HomeTagRegistry::forget(u" RIVER"_s, *defaults));
    EXPECT_EQ(known(), QStringList{u"Bluff"_s});
    EXPECT_TRUE(HomeTagRegistry::forgetArchived(u"old"_s, *defaults));
    EXPECT_EQ(archived(), QStringList{});
    // With the key gone there is nothing to forget. The call must return false and must not leave
    // an empty list behind.
    defaults->remove(u"homeKnownTags"_s);
    EXPECT_FALSE(HomeTagRegistry::forget(u"Bluff"_s, *defaults));
    EXPECT_FALSE(defaults->contains(u"homeKnownTags"_s));
}

TEST_F(HomeTagRegistryTest, RenamingOntoAKnownTagMergesAtTheFirstPositionAndOntoAnArchivedOneRestoresIt)
{
    setLists({u"river"_s, u"Bluff"_s, u"turn"_s}, {u"Probe"_s});
    // The target exists as "Bluff", so "turn" disappears into it; the existing spelling and place
    // are kept.
    EXPECT_TRUE(HomeTagRegistry::renameKnown(u"turn"_s, u"bluff"_s, *defaults));
    EXPECT_EQ(known(), (QStringList{u"river"_s, u"Bluff"_s}));
    // A change of case alone is still a rename, and the tag keeps its place.
    EXPECT_TRUE(HomeTagRegistry::renameKnown(u"river "_s, u"River"_s, *defaults));
    EXPECT_EQ(known(), (QStringList{u"River"_s, u"Bluff"_s}));
    // Three cases change nothing and return false: the same name, a tag that is not known, and a
    // blank target.
    EXPECT_FALSE(HomeTagRegistry::renameKnown(u"River"_s, u"River"_s, *defaults));
    EXPECT_FALSE(HomeTagRegistry::renameKnown(u"absent"_s, u"other"_s, *defaults));
    EXPECT_FALSE(HomeTagRegistry::renameKnown(u"River"_s, u" "_s, *defaults));
    // The old name is not known, but the target is archived. That alone counts as a change:
    // "Probe" returns in its stored spelling, at the end of the known list.
    EXPECT_TRUE(HomeTagRegistry::renameKnown(u"absent"_s, u"probe"_s, *defaults));
    EXPECT_EQ(known(), (QStringList{u"River"_s, u"Bluff"_s, u"Probe"_s}));
    EXPECT_EQ(archived(), QStringList{});
}

TEST_F(HomeTagRegistryTest, NewTagsAreTheProposedOnesTheLibraryHoldsInNoCase)
{
    setLists({u"Known"_s}, {u"Hidden"_s});
    // Both forms of "Flop" fold into the first one, trimmed. "River" is left out because the tags
    // passed as second argument already hold it.
    EXPECT_EQ(HomeTagRegistry::newTags({u"Flop "_s, u"flop"_s, u"River"_s}, {u"river"_s}, *defaults),
              QStringList{u"Flop"_s});
    // Archived tags count as held too, so a hidden one is not offered as new.
    EXPECT_EQ(HomeTagRegistry::newTags({u"known"_s, u"HIDDEN"_s, u"  "_s}, {}, *defaults), QStringList{});
}

TEST_F(HomeTagRegistryTest, PromptsCountTheSpots)
{
    const Confirmation one = HomeTagRegistry::DeletePrompt{u"river"_s, 1}.confirmation();
    EXPECT_EQ(one.question, u"Delete \u201Criver\u201D permanently?"_s);
    EXPECT_EQ(one.message, u"1 spot will lose the tag. This can't be undone."_s);
    EXPECT_EQ(one.answers, (QList<Confirmation::Answer>{{u"Delete Tag"_s, Confirmation::Answer::Role::destructive},
                                                        {u"Cancel"_s, Confirmation::Answer::Role::cancel}}));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Large counts are written with a group separator.
    EXPECT_EQ(HomeTagRegistry::DeletePrompt({u"river"_s, 12040}).confirmation().message,
              u"12,040 spots will lose the tag. This can't be undone."_s);
    EXPECT_EQ(HomeTagRegistry::ArchivePrompt({u"river"_s, 3}).message(),
              u"3 spots wear this tag. It will disappear from Home, search and the Tags\u2026 editor \u2014 the spots "
              u"keep it, and you can restore it from Archived tags."_s);
    // With one spot the verb changes as well as the noun.
    EXPECT_TRUE(HomeTagRegistry::ArchivePrompt({u"river"_s, 1}).message().startsWith(u"1 spot wears this tag. It"_s));
}

TEST_F(HomeTagRegistryTest, TheSortIsStoredByItsRawValue)
{
    EXPECT_EQ(HomeTagSort::options(), (std::vector<HomeTagSort>{HomeTagSort::az, HomeTagSort::count}));
    EXPECT_EQ(HomeTagSort::load(*defaults), HomeTagSort::az);
    HomeTagSort(HomeTagSort::count).save(*defaults);
    EXPECT_EQ(defaults->string(u"homeTagSort"_s), u"count"_s);
    EXPECT_EQ(HomeTagSort::load(*defaults), HomeTagSort::count);
    // Raw values match by exact case, so "Count" is unknown and loading falls back to the default.
    defaults->setString(u"homeTagSort"_s, u"Count"_s);
    EXPECT_EQ(HomeTagSort::fromRawValue(u"Count"_s), std::nullopt);
    EXPECT_EQ(HomeTagSort::load(*defaults), HomeTagSort::az);
}

class HomeTagRegistryStoreTest : public spotstoretest::SpotStoreTest {
protected:
    // Stores a spot with a chosen age. The age decides which spot is oldest, and so whose spelling
    // of a tag is shown.
    std::shared_ptr<SpotModel> spotCreated(const std::string& name, int minutesAgo, std::vector<std::string> tags,
                                           bool isDraft = false)
    {
        auto spot = storedSpot(name, std::move(tags));
        spot->setCreatedAt(std::chrono::system_clock::now() - std::chrono::minutes(minutesAgo));
        spot->setIsDraft(isDraft);
        // The date and the draft flag are set after the spot was stored, so they need a save of
        // their own before the next refresh.
        container->mainContext().save();
        return spot;
    }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(HomeTagRegistryStoreTest, TheStoreListTakesTheOldestSpotsSpellingAndSuggestionsSkipDraftsAndArchivedKeepsOut)
{
    spotCreated("Newer", 1, {"Bluff", "Probe"});
    spotCreated("Older", 5, {"bluff", "Turn"});
    spotCreated("Draft", 3, {"DraftTag"}, true);
    const auto editing = spotCreated("Editing", 2, {"turn"});
    store->refresh();
    defaults->setStringList(u"homeKnownTags"_s, {u"river"_s});
    defaults->setStringList(u"homeArchivedTags"_s, {u"probe"_s});
    // "Older" was created first, so its "bluff" and "Turn" beat the spellings of the newer spots.
    // "Probe" is archived and missing, while a draft's tag is counted here.
    EXPECT_EQ(HomeTagRegistry::entries(*store, HomeTagSort::count, *defaults),
              (TagEntries{{u"bluff"_s, 2}, {u"Turn"_s, 2}, {u"DraftTag"_s, 1}, {u"river"_s, 0}}));
    // Spellings are kept apart in this list: Bluff, bluff, Probe, Turn, turn and DraftTag make
    // six.
    EXPECT_EQ(HomeTagRegistry::tags(*store).size(), 6);

    // The edited spot wears turn already, and DraftTag sits on a draft. That leaves Probe,
    // suggested although it is archived, and bluff in one spelling.
    const QStringList suggested = HomeTagRegistry::suggestions(*editing, *store);
    EXPECT_EQ(suggested.size(), 2);
    EXPECT_TRUE(suggested.contains(u"Probe"_s));
    EXPECT_FALSE(suggested.contains(u"DraftTag"_s));
    EXPECT_FALSE(suggested.contains(u"Turn"_s));
}

TEST_F(HomeTagRegistryStoreTest, TheStoreTallyMatchesTheSpotsTagListsAndFollowsAChangeOfTheirTags)
{
    const auto older = spotCreated("Older", 5, {" mono ", "Bluff", "  "});
    spotCreated("Newer", 1, {"MONO", "mono", "Turn"});
    store->refresh();
    const HomeTagRegistry::Tally first = HomeTagRegistry::tally(*store);
    // Keys are in lower case and ordered by first appearance, starting with the oldest spot. Its
    // blank tag yields no key.
    EXPECT_EQ(first.order, (QStringList{u"mono"_s, u"bluff"_s, u"turn"_s}));
    // The newer spot has mono in two spellings but adds one, so the count is 2. The name shown is
    // the oldest spot's, trimmed.
    EXPECT_EQ(first.byKey.value(u"mono"_s), (HomeTagRegistry::Entry{u"mono"_s, 2}));
    EXPECT_EQ(first, HomeTagRegistry::tally(HomeTagRegistry::spotTagLists(*store)));

    // Counted again with the same spellings already cleaned once, the spots' new tags count.
    older->setTags({"Turn", "  "});
    // The tally reads the store, so the new tags have to be saved and refreshed first.
    container->mainContext().save();
    store->refresh();
    const HomeTagRegistry::Tally second = HomeTagRegistry::tally(*store);
    // The older spot now has turn alone, so turn comes first and is worn by both. Bluff has no
    // spot left and drops out.
    EXPECT_EQ(second.order, (QStringList{u"turn"_s, u"mono"_s}));
    EXPECT_EQ(second.byKey.value(u"turn"_s), (HomeTagRegistry::Entry{u"Turn"_s, 2}));
    // Passing a finished tally must give the same entries as passing the tag lists it stands for.
    EXPECT_EQ(HomeTagRegistry::entries({}, second, HomeTagSort::count, {}),
              HomeTagRegistry::entries({}, HomeTagRegistry::spotTagLists(*store), HomeTagSort::count, {}));
}

} // namespace
