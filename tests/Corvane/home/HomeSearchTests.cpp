/*
 * Checks the whole home search: which spots, drafts, recents and saved ranges a query lists, and
 * the texts the rows, prompts and empty states show. SearchLibrary keeps spots, import records and
 * ranges in memory and passes them straight to HomeSearch::run, so no store is needed. Its spots
 * are held newest first, and expected names follow that order. The later tests call the text
 * helpers directly.
 */
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/RelativeTime.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Spots = HomeSearch::Spots;
using Names = std::vector<std::string>;

// A fixed base date plus seconds, so change times depend only on the number passed in.
StoreDate searchTestAt(int seconds)
{
    return StoreDate{} + std::chrono::hours(24 * 365 * 50) + std::chrono::seconds(seconds);
}

// Ids and change times follow the order of creation, newest last.
struct SearchLibrary {
    Spots spots;
    std::vector<std::shared_ptr<SpotImportMeta>> records;
    std::vector<SavedRange> ranges;

    // The count before insertion gives both the last ID byte and the change time: the first spot
    // gets ID byte 1 and second 0, the next 2 and 1. One byte allows 255 spots before the numbers
    // wrap. After insertion at the front, spots[0] is the latest one added.
    std::shared_ptr<SpotModel> add(const std::string& name, std::vector<std::string> tags = {}, bool draft = false)
    {
        Uuid::Bytes bytes{};
        bytes[15] = std::uint8_t(spots.size() + 1);
        auto spot = std::make_shared<SpotModel>();
        spot->setId(Uuid(bytes));
        spot->setName(name);
        spot->setTags(std::move(tags));
        spot->setIsDraft(draft);
        spot->setCreatedAt(searchTestAt(0));
        spot->setUpdatedAt(searchTestAt(int(spots.size())));
        // The store publishes newest change first.
        spots.insert(spots.begin(), spot);
        return spot;
    }

    // The same record goes to the spot and to the list, so a later change to it is seen through
    // both.
    std::shared_ptr<SpotImportMeta> imported(SpotModel& spot, const std::string& title, const std::string& kind)
    {
        auto record = std::make_shared<SpotImportMeta>("hands.txt", "h" + std::to_string(records.size()), title, kind,
                                                       searchTestAt(0), searchTestAt(0));
        spot.setImportMeta(record);
        records.push_back(record);
        return record;
    }

    // Takes input by value because it overwrites the query; a query set on the caller's input is
    // ignored.
    HomeSearch::Result run(const QString& query, HomeSearch::Input input = {}) const
    {
        input.query = query;
        return HomeSearch::run(spots, false, {}, records, ranges, input,
                               [](const std::string&) { return std::map<std::string, std::set<std::string>>{}; });
    }

    Names hits(const QString& query, const HomeSearch::Input& input = {}) const
    {
        Names names;
        for (const auto& spot : run(query, input).hits())
            names.push_back(spot->name());
        return names;
    }
};

// Gives the spot a new replay, replacing one set earlier. A big blind of 0 leaves the pot without
// a ratio, since there is nothing to divide by.
void searchTestPlayed(SpotModel& spot, std::int64_t pot, std::int64_t bigBlind)
{
    auto replay = std::make_shared<SpotReplay>();
    replay->setFinalPotChips(pot);
    replay->setBigBlindChips(bigBlind);
    spot.setReplay(replay);
}

Names searchTestNames(const Spots& spots)
{
    Names names;
    for (const auto& spot : spots)
        names.push_back(spot->name());
    return names;
}

} // namespace

TEST(HomeSearch, ASpotIsFoundByNameTagsAutoTagsAndGameTitle)
{
    SearchLibrary library;
    library.add("");
    library.add("BTN open", {" BLUFF ", "Study"});
    const auto preflop = library.add("River", {}, false);
    // The empty second slot ends the board after one card, so this counts as preflop despite four
    // cards being filled in.
    preflop->setBoardSlots({"As", "", "Qh", "Jc", "Tc"});
    const auto flop = library.add("Turn call");
    // A "?" counts as a dealt card, so four slots are filled and the street is the turn.
    flop->setBoardSlots({"As", "Kd", "Qh", "?", ""});
    library.imported(*flop, "Sunday Million", "tournament");
    library.add("Draft study", {"draft tag"}, true);
    library.add("Ärger im Spiel");

    HomeSearch::Input archived;
    archived.archivedTags = {u"bluff"_s};
    // An unnamed spot is found by the placeholder it is shown under.
    EXPECT_EQ(library.hits(u"untitled"_s), (Names{""}));
    EXPECT_EQ(library.hits(u"bluff"_s), (Names{"BTN open"}));
    // Archiving bluff also silences the tag " BLUFF ": case and surrounding spaces do not matter.
    // The spot's other tag, Study, still works in the next check.
    EXPECT_EQ(library.hits(u"bluff"_s, archived), Names{});
    EXPECT_EQ(library.hits(u"stud"_s, archived), (Names{"Draft study", "BTN open"}));
    // A draft is found by its name, as with stud above, but not by its tags.
    EXPECT_EQ(library.hits(u"draft tag"_s), Names{});
    EXPECT_EQ(library.hits(u"million"_s), (Names{"Turn call"}));
    EXPECT_EQ(library.hits(u"ÄRGER"_s), (Names{"Ärger im Spiel"}));
    // A query may match in the middle of words and across the space between them.
    EXPECT_EQ(library.hits(u"m sp"_s), (Names{"Ärger im Spiel"}));
    EXPECT_EQ(library.hits(u"turn"_s), (Names{"Turn call"}));

    // Auto tags match as substrings, but only while shown and never for a draft.
    EXPECT_EQ(library.hits(u"flop"_s), (Names{"Ärger im Spiel", "River", "BTN open", ""}));
    // Matches inside the auto tag imported; nothing in the spot's name or title contains it.
    EXPECT_EQ(library.hits(u"port"_s), (Names{"Turn call"}));
    EXPECT_EQ(library.hits(u"tournament"_s), (Names{"Turn call"}));
    HomeSearch::Input hidden;
    hidden.showAutoTags = false;
    EXPECT_EQ(library.hits(u"flop"_s, hidden), Names{});
    EXPECT_EQ(library.hits(u"port"_s, hidden), Names{});
    // "imported" alone finds every imported spot, hidden tags or not.
    EXPECT_EQ(library.hits(u"imported"_s, hidden), (Names{"Turn call"}));
    EXPECT_EQ(library.hits(u" Imported\t"_s, hidden), (Names{"Turn call"}));
    // Only the bare word has this special meaning. With anything after it the query is ordinary
    // text again.
    EXPECT_EQ(library.hits(u"imported x"_s, hidden), Names{});
}

TEST(HomeSearch, PotFiltersKeepOnlyPlayedSpotsWithinThem)
{
    SearchLibrary library;
    searchTestPlayed(*library.add("btn three"), 30, 10);
    searchTestPlayed(*library.add("btn big"), 250, 10);
    // Without a blind there is no ratio, so this spot fails even pot<1000, just like the unplayed
    // one.
    searchTestPlayed(*library.add("btn no blind"), 250, 0);
    library.add("btn unplayed");
    library.ranges = {{Uuid(), "BTN Open ~45%", {}}};

    // The pots are 30 / 10 = 3 and 250 / 10 = 25 big blinds, so 3 is kept by >= and dropped by >.
    EXPECT_EQ(library.hits(u"pot>=3"_s), (Names{"btn big", "btn three"}));
    EXPECT_EQ(library.hits(u"pot>3"_s), (Names{"btn big"}));
    // Words and filters must both hold: btn big has the word, but its 25 is over the upper limit.
    EXPECT_EQ(library.hits(u"BTN pot>=2.5 pot<10"_s), (Names{"btn three"}));
    EXPECT_EQ(library.hits(u"pot<1000"_s), (Names{"btn big", "btn three"}));
    const auto potOnly = library.run(u"pot>20"_s);
    EXPECT_EQ(searchTestNames(potOnly.hits()), (Names{"btn big"}));
    // A query of filters alone has no words to match ranges with, so none are listed and the
    // ranges card goes away too.
    EXPECT_TRUE(potOnly.ranges.empty());
    EXPECT_TRUE(potOnly.matchingSavedRanges(library.ranges).empty());
    EXPECT_EQ(potOnly.sideCards(), (std::vector<HomeSideCard>{HomeSideCard::handHistories}));
}

TEST(HomeSearch, SavedRangesAreFoundByTheirTagsJoinedWithSpaces)
{
    SearchLibrary library;
    // The third range has the tags 3b and et, which join as "3b et". A search for 3bet must
    // therefore find only the first range.
    library.ranges = {{Uuid(), "BTN vs CO", {}, {"3bet", "Value"}},
                      {Uuid(), "CO open", {}, {}},
                      {Uuid(), "SB flat", {}, {"3b", "et"}}};
    const auto names = [&](const QString& query) {
        Names found;
        for (const SavedRange& range : library.run(query).ranges)
            found.push_back(range.name);
        return found;
    };
    EXPECT_EQ(names(u"3bet"_s), (Names{"BTN vs CO"}));
    EXPECT_EQ(names(u"VALUE"_s), (Names{"BTN vs CO"}));
    // The tags are one text: a query may run across two of them.
    EXPECT_EQ(names(u"b et"_s), (Names{"SB flat"}));
    EXPECT_EQ(names(u"open"_s), (Names{"CO open"}));
    EXPECT_EQ(names(u"pot>2"_s), Names{});
}

TEST(HomeSearch, TheRunListsRecentsDraftsAndRangesAndSaysWhenNothingMatches)
{
    SearchLibrary library;
    library.ranges = {{Uuid(), "BTN Open ~45%", {}}, {Uuid(), "BTN vs CO 3bet Call", {}}};
    library.add("only");
    library.add("draft", {}, true);

    const auto one = library.run({});
    // With a single saved spot there are no recents, and the draft does not count towards them.
    EXPECT_TRUE(one.recents.empty());
    EXPECT_EQ(searchTestNames(one.drafts), (Names{"draft"}));
    EXPECT_EQ(one.ranges.size(), 2u);
    EXPECT_FALSE(one.searching);
    // Without a query there are no hits, although drafts and ranges are still listed.
    EXPECT_TRUE(one.hits().empty());
    EXPECT_EQ(one.noMatchLine(), std::nullopt);

    for (int i = 0; i < 7; ++i)
        library.add("spot " + std::to_string(i));
    // Eight saved spots exist by now; the six newest are kept, so spot 0 and only fall off the
    // end.
    EXPECT_EQ(searchTestNames(library.run({}).recents),
              (Names{"spot 6", "spot 5", "spot 4", "spot 3", "spot 2", "spot 1"}));
    // The six are taken before the filter.
    EXPECT_EQ(searchTestNames(library.run(u"spot 0"_s).recents), Names{});
    EXPECT_EQ(searchTestNames(library.run(u"only"_s).recents), Names{});
    // The newest spot is at index 0, which puts spot 1 at index 5.
    EXPECT_EQ(library.run(u"spot 1"_s).firstHitID(), library.spots[5]->id());
    // The current spot, spot 6, is left out before six are taken, so spot 0 moves up into the
    // list.
    EXPECT_EQ(searchTestNames(HomeSearch::switcherRecents(library.spots, library.spots[0]->id())),
              (Names{"spot 5", "spot 4", "spot 3", "spot 2", "spot 1", "spot 0"}));

    const auto ranges = library.run(u"btn open"_s);
    EXPECT_EQ(ranges.ranges.size(), 1u);
    // matchingSavedRanges has rules of its own. The number in ~45% is not found by 45, and the
    // range spelled 3bet is found by 3-bet but not by 3bet.
    const auto names = [&](const QString& query) {
        Names found;
        for (const SavedRange& range : library.run(query).matchingSavedRanges(library.ranges))
            found.push_back(range.name);
        return found;
    };
    EXPECT_EQ(names(u"btn open"_s), (Names{"BTN Open ~45%"}));
    EXPECT_EQ(names(u"45"_s), Names{});
    EXPECT_EQ(names(u"3bet"_s), Names{});
    EXPECT_EQ(names(u"3-bet"_s), (Names{"BTN vs CO 3bet Call"}));

    // The message quotes the query without its surrounding spaces.
    const auto none = library.run(u" zzz "_s);
    EXPECT_EQ(none.noMatchLine(), u"No spots, ranges or folders match “zzz”. Clear the search to see them all."_s);
    EXPECT_EQ(none.firstHitID(), std::nullopt);
    HomeSearch::Input selecting;
    // While spots are being selected the no-match line is withheld, even though nothing matches.
    selecting.selecting = true;
    EXPECT_EQ(library.run(u"zzz"_s, selecting).noMatchLine(), std::nullopt);
}

TEST(HomeSearch, WithTheSpotsScopeOffASearchListsNoSpotsButStillFiltersRanges)
{
    SearchLibrary library;
    library.ranges = {{Uuid(), "BTN Open", {}}};
    const auto imported = library.add("btn imported");
    library.imported(*imported, "Cash game", "cash");
    library.add("btn saved");
    library.add("btn draft", {}, true);
    imported->setStarredAt(searchTestAt(5));

    HomeSearch::Input foldersOnly;
    // Spots off, folders on. All three spots contain btn, so the empty lists come from the scope
    // and not from the text.
    foldersOnly.scopes = {false, true};
    const auto result = library.run(u"btn"_s, foldersOnly);
    EXPECT_TRUE(result.recents.empty());
    EXPECT_TRUE(result.drafts.empty());
    EXPECT_TRUE(result.allSpots.starred.empty());
    EXPECT_TRUE(result.allSpots.loose.empty());
    EXPECT_TRUE(result.hits().empty());
    EXPECT_EQ(result.ranges.size(), 1u);
    // The bare word imported finds imported spots even with the spots scope off.
    EXPECT_EQ(searchTestNames(library.run(u"imported"_s, foldersOnly).hits()), (Names{"btn imported"}));
    // The same query with default scopes does list the star, which confirms that the spot itself
    // qualifies.
    EXPECT_EQ(searchTestNames(library.run(u"btn"_s).allSpots.starred), (Names{"btn imported"}));
}

TEST(HomeSearch, TheWorkIsCountedOnlyWhileTheVariableIsSet)
{
    SearchLibrary library;
    searchTestPlayed(*library.add("played"), 30, 10);
    library.add("other");
    // The counters are shared static state, so they are cleared before the first run and again at
    // the end to keep other tests unaffected.
    HomePerf::reset();
    HomePerf::setEnabledForTesting(false);
    library.run(u"pot>1"_s);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::runs), 0u);

    HomePerf::setEnabledForTesting(true);
    library.run(u"pot>1"_s);
    library.run({});
    HomeSearch::autoTags(*library.spots[0]);
    HomeSearch::potText({}, *library.spots[0]);
    // Counting stops before the values are read; switching it off must not clear them.
    HomePerf::setEnabledForTesting(false);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::runs), 2u);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::snapshotBuilds), 2u);
    // Two spots in each of two runs give 4. The 3 ratio reads match one for each spot in the
    // filtered run plus one from potText, and the single tag list leaves room only for the direct
    // autoTags call.
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::spotsGrouped), 4u);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::ratioReads), 3u);
    EXPECT_EQ(HomePerf::value(HomePerf::Counter::autoTagLists), 1u);
    HomePerf::reset();
}

TEST(HomeSearch, RowsNameTheirStreetTheirImportAndTheirPot)
{
    // The street follows the number of slots filled from the start without a gap. A "?" counts as
    // filled, an empty or invalid card such as Xx ends the count, and a sixth card still reads as
    // river.
    EXPECT_EQ(HomeSearch::streetWord({"As", "Kd", "Qh", "?", ""}), u"turn"_s);
    EXPECT_EQ(HomeSearch::streetWord({"As", "", "Qh", "Jc", "Tc"}), u"preflop"_s);
    EXPECT_EQ(HomeSearch::streetWord({"As", "Kd", "Qh", "Jc", "Tc", "9c"}), u"river"_s);
    EXPECT_EQ(HomeSearch::streetWord({"As", "Kd", "Xx"}), u"preflop"_s);
    EXPECT_EQ(HomeSearch::streetWord({"?", "?", "?"}), u"flop"_s);

    SearchLibrary library;
    const auto spot = library.add("Spot");
    spot->setBoardSlots({"As", "Kd", "Qh"});
    EXPECT_EQ(HomeSearch::autoTags(*spot), QStringList{u"flop"_s});
    const auto record = library.imported(*spot, "Game", "tournament");
    EXPECT_EQ(HomeSearch::autoTags(*spot), (QStringList{u"flop"_s, u"imported"_s, u"tournament"_s}));
    // Changes the record that the spot already holds. An unknown kind adds no tag, so only
    // imported is left.
    record->setGameKind("mtt");
    EXPECT_EQ(HomeSearch::importTags(record.get()), QStringList{u"imported"_s});
    record->setGameKind("cash");
    EXPECT_EQ(HomeSearch::importTags(record.get()), (QStringList{u"imported"_s, u"cash"_s}));
    EXPECT_EQ(HomeSearch::importTags(nullptr), QStringList{});

    EXPECT_EQ(HomeSearch::autoTagHelp(u"imported"),
              u"Auto tag: this spot came from a hand history. Settings → Home → “Show auto tags” hides them."_s);
    EXPECT_EQ(HomeSearch::autoTagHelp(u"cash"),
              u"Auto tag: the game it was imported from. Settings → Home → “Show auto tags” hides them."_s);
    EXPECT_EQ(HomeSearch::autoTagHelp(u"river"),
              u"Auto tag: the board’s street. Settings → Home → “Show auto tags” hides them."_s);

    // The spot has no replay yet, so the text comes back unchanged.
    EXPECT_EQ(HomeSearch::potText(u"x"_s, *spot), u"x"_s);
    searchTestPlayed(*spot, 250, 20);
    // 250 / 20 gives 12.5. The larger pot below, 2,500,000 / 10, is a whole number and is shown
    // without a decimal but with thousands separators.
    EXPECT_EQ(HomeSearch::potText(u"x"_s, *spot), u"x · 12.5 bb"_s);
    searchTestPlayed(*spot, 2'500'000, 10);
    EXPECT_EQ(HomeSearch::potText(u"x"_s, *spot), u"x · 250,000 bb"_s);
    searchTestPlayed(*spot, 250, 0);
    EXPECT_EQ(HomeSearch::potText(u"x"_s, *spot), u"x"_s);
    // A spot with a zero blind is left out of the ratio map instead of getting an entry of 0.
    EXPECT_TRUE(HomeSpotSort::potRatios({spot}).empty());
}

TEST(HomeSearch, RowTimesReadNowUnderOneSecond)
{
    using namespace std::chrono_literals;
    const StoreDate now = searchTestAt(1'000'000);
    struct Case {
        StoreDate date;
        QString text;
    };
    // Less than a second either way reads as now, future dates included. Larger units round down:
    // 2 hours 59 minutes is still 2 hr., not 3.
    const std::vector<Case> cases{
        {now, u"now"_s},
        {now - 999ms, u"now"_s},
        {now + 500ms, u"now"_s},
        {now - 1s, u"1 sec. ago"_s},
        {now - 5min, u"5 min. ago"_s},
        {now - 2h - 59min, u"2 hr. ago"_s},
        {now - 24h, u"1 day ago"_s},
        {now - 72h, u"3 days ago"_s},
        {now - 24h * 14, u"2 wk. ago"_s},
        {now + 10min, u"in 10 min."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativeTime::shortText(c.date, now), c.text) << c.text.toStdString();
}

TEST(HomeSearch, DeletePromptsNameTheSpotOrCountTheSelection)
{
    using Role = Confirmation::Answer::Role;
    // An empty name is shown as Untitled in the question.
    EXPECT_EQ(HomeSearch::deleteSpotPrompt({}),
              (Confirmation{u"Delete “Untitled”?"_s,
                            u"This removes the spot everywhere and cannot be undone."_s,
                            {{u"Delete"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}}));
    EXPECT_EQ(HomeSearch::deleteSpotPrompt(u"River"_s).question, u"Delete “River”?"_s);
    // A count of one changes the title, the pronoun in the detail and the button label, so all
    // three are compared here and again for the plural.
    EXPECT_EQ(HomeSearch::deleteSpotsConfirmation(1),
              (Confirmation{u"Delete 1 spot?"_s,
                            u"This removes it everywhere and cannot be undone."_s,
                            {{u"Delete 1 Spot"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}}));
    EXPECT_EQ(HomeSearch::deleteSpotsConfirmation(3),
              (Confirmation{u"Delete 3 spots?"_s,
                            u"This removes them everywhere and cannot be undone."_s,
                            {{u"Delete 3 Spots"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}}));
}

TEST(HomeSearch, TheEmptyNoteSaysWhyAllSpotsIsEmpty)
{
    // The row count is decided first: with one row there is no note, even if the store is
    // unreadable and a query is set.
    EXPECT_EQ(HomeSearch::emptyNote(1, u"x"_s, true), HomeSearch::EmptyNote{});
    // An unreadable store takes precedence over the typed query, so the user is not told that
    // nothing matches. NoSpots is left for an empty query on a readable store.
    EXPECT_EQ(HomeSearch::emptyNote(0, u"x"_s, true), HomeSearch::EmptyNote{HomeSearch::StoreUnreadable{}});
    EXPECT_EQ(HomeSearch::emptyNote(0, u"x"_s, false), HomeSearch::EmptyNote{HomeSearch::NoMatch{u"x"_s}});
    EXPECT_EQ(HomeSearch::emptyNote(0, {}, false), HomeSearch::EmptyNote{HomeSearch::NoSpots{}});
}
