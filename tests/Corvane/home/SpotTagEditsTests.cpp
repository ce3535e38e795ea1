/*
 * Checks the functions that add, suggest, show and remove a spot's tags straight on its record.
 * Typed text is trimmed, cut and compared ignoring case before the list is written through the
 * store, and an add may then move an archived tag back to the known ones or record an event.
 * Whether a tag counts as new depends on the other spots in the store and on preference lists, so
 * tests set those up before they edit.
 */
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/SpotTagEdits.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace spottageditstests {

using Tags = std::vector<std::string>;

class SpotTagEditsTest : public spotstoretest::SpotStoreTest {
protected:
    int tagEvents() const
    {
        return int(std::ranges::count_if(events, [](const AnalyticsEvent& event) {
            return event == AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag);
        }));
    }
    // Compares whole lines: the reason in brackets has to match exactly, which tells a failed add
    // (set tags) from a failed removal (remove tag).
    bool logged(const std::string& reason) const
    {
        return std::ranges::find(log, "[SpotStore] SAVE FAILED (" + reason + "): disk full") != log.end();
    }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(SpotTagEditsTest, TheTitleNamesTheSpotOrUntitled)
{
    EXPECT_EQ(SpotTagEdits::title(*storedSpot("River bluff")), u"Tags for River bluff"_s);
    EXPECT_EQ(SpotTagEdits::title(*storedSpot("")), u"Tags for Untitled"_s);
}

TEST_F(SpotTagEditsTest, ATypedTagIsTrimmedCutAndAddedOnceInItsFirstSpelling)
{
    struct Case {
        Tags before;
        QString typed;
        Tags after;
    };
    // 50 characters with a space as the 40th. Cutting to 40 leaves 39 a and that space, so the
    // text has to be trimmed again after the cut to give the 39 that are stored.
    const QString fifty = QString(39, u'a') + u" "_s + QString(10, u'b');
    const Case cases[] = {
        {{}, u"  Value  "_s, {"Value"}},
        {{"Value"}, u"value"_s, {"Value"}},
        {{"river"}, fifty, {"river", std::string(39, 'a')}},
    };
    for (const Case& c : cases) {
        auto spot = storedSpot("Spot", c.before);
        store->refresh();
        const int savesBefore = saves;
        // True means the text was not blank; it is also returned when the tag was there already
        // and the list stays the same.
        EXPECT_TRUE(SpotTagEdits::addTyped(*spot, c.typed, *store, *defaults)) << c.typed.toStdString();
        EXPECT_EQ(spot->tags(), c.after) << c.typed.toStdString();
        // Even a tag the spot already has is written.
        EXPECT_EQ(saves, savesBefore + 1) << c.typed.toStdString();
    }
}

TEST_F(SpotTagEditsTest, ABlankTextChangesNothing)
{
    auto spot = storedSpot("Spot", {"river"});
    store->refresh();
    const int savesBefore = saves;
    EXPECT_FALSE(SpotTagEdits::addTyped(*spot, u"   \n"_s, *store, *defaults));
    EXPECT_EQ(spot->tags(), Tags{"river"});
    EXPECT_EQ(saves, savesBefore);
}

TEST_F(SpotTagEditsTest, OnlyATagNewToTheLibraryRecordsAnEvent)
{
    auto spot = storedSpot("Spot");
    // This tag and the known one below are what bluff and KNOWN are matched against, ignoring
    // case, so neither records an event.
    storedSpot("Other", {"Bluff"});
    storedSpot("Draft", {"draft only"})->setIsDraft(true);
    defaults->setStringList(u"homeKnownTags"_s, {u"Known"_s});
    store->refresh();

    SpotTagEdits::addTyped(*spot, u"fresh"_s, *store, *defaults);
    EXPECT_EQ(tagEvents(), 1);
    SpotTagEdits::addTyped(*spot, u"bluff"_s, *store, *defaults);
    SpotTagEdits::addTyped(*spot, u"KNOWN"_s, *store, *defaults);
    SpotTagEdits::addSuggested(*spot, u"Bluff"_s, *store, *defaults);
    EXPECT_EQ(tagEvents(), 1);
    EXPECT_EQ(spot->tags(), (Tags{"fresh", "bluff", "KNOWN"}));

    // A suggestion is never new: it comes from another spot.
    auto second = storedSpot("Second");
    store->refresh();
    SpotTagEdits::addSuggested(*second, u"fresh"_s, *store, *defaults);
    EXPECT_EQ(tagEvents(), 1);
}

TEST_F(SpotTagEditsTest, AFailedWriteRecordsNoEventAndKeepsTheChangedList)
{
    auto spot = storedSpot("Spot");
    store->refresh();
    failSaves = true;
    // True although the save fails: the failure shows in the log and in the missing event, not in
    // the result.
    EXPECT_TRUE(SpotTagEdits::addTyped(*spot, u"fresh"_s, *store, *defaults));
    EXPECT_TRUE(logged("set tags"));
    EXPECT_EQ(tagEvents(), 0);
    EXPECT_EQ(spot->tags(), Tags{"fresh"});
    SpotTagEdits::remove(*spot, u"FRESH"_s, *store);
    EXPECT_TRUE(logged("remove tag"));
    EXPECT_TRUE(spot->tags().empty());
}

TEST_F(SpotTagEditsTest, AnArchivedTagTypedAgainIsKnownOnceMore)
{
    auto spot = storedSpot("Spot");
    defaults->setStringList(u"homeArchivedTags"_s, {u"Old Line"_s, u"other"_s});
    store->refresh();
    // The known list takes back the archived spelling, Old Line, while the spot gets the typed
    // one, old line.
    SpotTagEdits::addTyped(*spot, u" old line "_s, *store, *defaults);
    EXPECT_EQ(defaults->stringList(u"homeArchivedTags"_s), QStringList{u"other"_s});
    EXPECT_TRUE(HomeTagRegistry::knownTags(*defaults).contains(u"Old Line"_s));
    EXPECT_EQ(spot->tags(), Tags{"old line"});
    EXPECT_EQ(tagEvents(), 0);
}

TEST_F(SpotTagEditsTest, ArchivedTagsAreNeitherShownNorSuggested)
{
    EXPECT_EQ(SpotTagEdits::visibleTags({u"A"_s, u" Old "_s, u"b"_s}, {u"old"_s}), (QStringList{u"A"_s, u"b"_s}));
    // This filters and nothing more: a tag listed twice is shown twice.
    EXPECT_EQ(SpotTagEdits::visibleTags({u"A"_s, u"A"_s}, {}), (QStringList{u"A"_s, u"A"_s}));

    // More minutes means a newer spot, so the order by time is First (3), Draft (2), Second (1).
    const auto at = [](int minutes) {
        return StoreDate(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1)) + std::chrono::minutes(minutes);
    };
    auto spot = storedSpotAt("Spot", at(9));
    spot->setTags({"river"});
    // First gives Bluff; RIVER is the spot's own and old is archived. Second then adds Turn, its
    // bluff and Bluff being repeats.
    storedSpotAt("First", at(3))->setTags({"Bluff", "RIVER", "old"});
    storedSpotAt("Draft", at(2), true)->setTags({"draft only"});
    storedSpotAt("Second", at(1))->setTags({"bluff", "Turn", "Bluff"});
    container->mainContext().save();
    defaults->setStringList(u"homeArchivedTags"_s, {u"OLD"_s});
    store->refresh();
    // Newest spot first, each tag once in its first spelling, the spot's own and drafts' left out.
    EXPECT_EQ(SpotTagEdits::suggestions(*spot, *store, *defaults), (QStringList{u"Bluff"_s, u"Turn"_s}));
}

TEST_F(SpotTagEditsTest, RemovingDropsEveryEntryEqualIgnoringCaseAndWritesOnlyAChange)
{
    auto spot = storedSpot("Spot");
    spot->setTags({"Bluff", "river", "BLUFF"});
    store->refresh();
    const int savesBefore = saves;
    // Both spellings go in one write, so the counter rises by 1 rather than 2.
    SpotTagEdits::remove(*spot, u" bluff "_s, *store);
    EXPECT_EQ(spot->tags(), Tags{"river"});
    EXPECT_EQ(saves, savesBefore + 1);
    SpotTagEdits::remove(*spot, u"gone"_s, *store);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(tagEvents(), 0);
}

} // namespace spottageditstests
