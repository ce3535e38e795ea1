/*
 * Checks how spots are grouped into folder sections, loose spots and starred spots, and which of
 * them a search keeps. FoldersTestLibrary holds a fixed set of folders and spots; its run() turns
 * three flags into a query and returns a snapshot, which foldersTestListing() flattens into plain
 * names for comparison. The on-screen order is computed from such a snapshot plus the set of open
 * folder IDs, and that set is itself loaded from and saved to preferences. Folder IDs are random,
 * so expectations take them from the library's own objects.
 */
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/platform/Preferences.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Spots = HomeFoldersQuery::Spots;
using Listing = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Dates start 50 years of 365 days after StoreDate{}, so no result depends on the clock; seconds
// only decides which date is newer.
StoreDate foldersTestAt(int seconds)
{
    return StoreDate{} + std::chrono::hours(24 * 365 * 50) + std::chrono::seconds(seconds);
}

std::shared_ptr<FolderModel> foldersTestFolder(const std::string& name)
{
    return std::make_shared<FolderModel>(Uuid::random(), name, 0, foldersTestAt(0), 1);
}

// Only the folder's ID is copied into the spot, so the folder object need not outlive this call.
// Without a folder the ID is left untouched and the spot counts as loose.
std::shared_ptr<SpotModel> foldersTestSpot(const std::string& name, const std::shared_ptr<FolderModel>& folder = {})
{
    auto spot = std::make_shared<SpotModel>();
    spot->setName(name);
    if (folder)
        spot->setFolderID(folder->id());
    return spot;
}

std::vector<std::string> foldersTestNames(const Spots& spots)
{
    std::vector<std::string> names;
    for (const auto& spot : spots)
        names.push_back(spot->name());
    return names;
}

// A library of four folders, loose spots and a spot whose folder was deleted.
struct FoldersTestLibrary {
    std::shared_ptr<FolderModel> btnOpens = foldersTestFolder("BTN opens");
    std::shared_ptr<FolderModel> cash = foldersTestFolder("Cash");
    std::shared_ptr<FolderModel> empty = foldersTestFolder("Empty");
    std::shared_ptr<FolderModel> nothing = foldersTestFolder("Nothing here");
    // Must stay declared after the four folders: members are initialised in declaration order, so
    // placed earlier it would copy pointers that are not constructed yet.
    HomeFoldersQuery::Folders folders{btnOpens, cash, empty, nothing};
    // The last spot's folder is a temporary that never joins folders, so its ID matches no listed
    // folder and the tests expect it among the loose spots. Keep the order too: a later test picks
    // index 0 (x1) and index 5 (other).
    Spots spots{foldersTestSpot("x1", btnOpens),  foldersTestSpot("btn call", btnOpens),
                foldersTestSpot("CO open", cash), foldersTestSpot("BTN vs BB", cash),
                foldersTestSpot("zzz", nothing),  foldersTestSpot("other"),
                foldersTestSpot("btn loose"),     foldersTestSpot("orphan btn", foldersTestFolder("Deleted"))};

    // Both the name text and the predicate look for btn. The predicate lowercases the name first,
    // so BTN vs BB matches. It is passed even when searching is false, where it must not filter
    // anything.
    HomeFoldersQuery::Snapshot run(bool searching, bool searchesSpots, bool foldersScope) const
    {
        HomeFoldersQuery::Query query{.order = HomeSpotSort::az,
                                      .ratios = nullptr,
                                      .searching = searching,
                                      .nameText = searching ? std::optional<QString>(u"btn"_s) : std::nullopt,
                                      .searchesSpots = searchesSpots,
                                      .foldersScope = foldersScope,
                                      .spotMatches = [](const SpotModel& spot) {
                                          return QString::fromStdString(spot.name()).toLower().contains(u"btn"_s);
                                      }};
        return HomeFoldersQuery::snapshot(spots, spots, folders, query);
    }
};

// The loose entry is appended even when it is empty, so a comparison also fails on loose spots
// that should not have been listed.
Listing foldersTestListing(const HomeFoldersQuery::Snapshot& snapshot)
{
    Listing listing;
    for (const auto& section : snapshot.sections)
        listing.emplace_back(section.folder->name(), foldersTestNames(section.spots));
    listing.emplace_back("(loose)", foldersTestNames(snapshot.loose));
    return listing;
}

} // namespace

TEST(HomeFoldersQuery, TheScopesDecideWhichFoldersAndLooseSpotsASearchLists)
{
    const FoldersTestLibrary library;
    struct Case {
        const char* what;
        bool searching, searchesSpots, foldersScope;
        Listing listing;
        std::set<Uuid> hits;
    };
    // With both scopes, BTN opens matches by its own name and keeps even x1, while Cash is listed
    // only for BTN vs BB. With folders alone, that same matching spot makes Cash a hit and brings
    // CO open along. With spots alone, only matching spots remain and no folder is a hit. Empty
    // and Nothing here appear only when not searching.
    const Case cases[] = {
        {"not searching",
         false,
         true,
         true,
         {{"BTN opens", {"btn call", "x1"}},
          {"Cash", {"BTN vs BB", "CO open"}},
          {"Empty", {}},
          {"Nothing here", {"zzz"}},
          {"(loose)", {"btn loose", "orphan btn", "other"}}},
         {}},
        {"both scopes",
         true,
         true,
         true,
         {{"BTN opens", {"btn call", "x1"}}, {"Cash", {"BTN vs BB"}}, {"(loose)", {"btn loose", "orphan btn"}}},
         {library.btnOpens->id()}},
        {"folders scope alone",
         true,
         false,
         true,
         {{"BTN opens", {"btn call", "x1"}}, {"Cash", {"BTN vs BB", "CO open"}}, {"(loose)", {}}},
         {library.btnOpens->id(), library.cash->id()}},
        {"spots scope alone",
         true,
         true,
         false,
         {{"BTN opens", {"btn call"}}, {"Cash", {"BTN vs BB"}}, {"(loose)", {"btn loose", "orphan btn"}}},
         {}},
        {"no scope", true, false, false, {{"(loose)", {}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto snapshot = library.run(c.searching, c.searchesSpots, c.foldersScope);
        EXPECT_EQ(foldersTestListing(snapshot), c.listing);
        EXPECT_EQ(snapshot.folderHits, c.hits);
        // The snapshot's folder list stays complete even when the search leaves fewer sections, or
        // none.
        EXPECT_EQ(snapshot.folders, library.folders);
    }
}

TEST(HomeFoldersQuery, StarredListsSavedStarredSpotsNewestFirst)
{
    auto old = foldersTestSpot("old");
    old->setStarredAt(foldersTestAt(1));
    auto recent = foldersTestSpot("recent");
    recent->setStarredAt(foldersTestAt(5));
    auto draft = foldersTestSpot("draft");
    // The draft has the newest star of all, so it would come first if drafts were not left out.
    draft->setStarredAt(foldersTestAt(9));
    draft->setIsDraft(true);
    const Spots published{old, foldersTestSpot("plain"), draft, recent};
    const auto snapshot = HomeFoldersQuery::snapshot({}, published, {}, {});
    EXPECT_EQ(foldersTestNames(snapshot.starred), (std::vector<std::string>{"recent", "old"}));
}

TEST(HomeFoldersQuery, OnScreenOrderLeavesACollapsedFolderOutUnlessSearching)
{
    const FoldersTestLibrary library;
    const auto snapshot = library.run(false, true, true);
    const Spots recents{library.spots[5]};
    const Spots starred{library.spots[0]};
    // Turns the ordered IDs back into names. An ID that belongs to no library spot would drop out
    // silently, showing up only as a shorter list.
    const auto names = [&](bool searching, const std::set<Uuid>& open) {
        std::vector<std::string> listed;
        for (const Uuid& id : HomeFoldersQuery::visibleOrder(snapshot, recents, {}, starred, searching, open))
            for (const auto& spot : library.spots)
                if (spot->id() == id)
                    listed.push_back(spot->name());
        return listed;
    };
    // Order is recents, starred, open folders, then loose spots. A spot shown in two places is
    // listed twice: other is both recent and loose. BTN opens is closed, so x1 appears only as
    // starred.
    EXPECT_EQ(names(false, {library.cash->id()}),
              (std::vector<std::string>{"other", "x1", "BTN vs BB", "CO open", "btn loose", "orphan btn", "other"}));
    // Searching overrides the empty open set, so every section is walked. The snapshot itself was
    // taken without a search, which is why zzz is still in it.
    EXPECT_EQ(names(true, {}), (std::vector<std::string>{"other", "x1", "btn call", "x1", "BTN vs BB", "CO open", "zzz",
                                                         "btn loose", "orphan btn", "other"}));
}

TEST(HomeFoldersQuery, OpenFoldersDropAMalformedEntryAndSaveSorted)
{
    const Uuid low = *Uuid::parse("0A000000-0000-4000-8000-000000000000");
    const Uuid high = *Uuid::parse("F0000000-0000-4000-8000-000000000000");
    preferencestest::PreferencesFile file;
    // The stored list has the high ID first and in lower case, with a malformed entry between.
    // Saving must give back two IDs, low before high, in upper case.
    file.open()->setStringList(u"homeFolderOpenIDs"_s, {u"f0000000-0000-4000-8000-000000000000"_s, u"not an id"_s,
                                                        u"0A000000-0000-4000-8000-000000000000"_s});
    const auto preferences = file.open();
    const std::set<Uuid> loaded = HomeFoldersQuery::loadOpenFolderIDs(*preferences);
    EXPECT_EQ(loaded, (std::set<Uuid>{low, high}));
    HomeFoldersQuery::saveOpenFolderIDs(loaded, *preferences);
    EXPECT_EQ(preferences->stringList(u"homeFolderOpenIDs"_s),
              (QStringList{u"0A000000-0000-4000-8000-000000000000"_s, u"F0000000-0000-4000-8000-000000000000"_s}));

    preferencestest::PreferencesFile missing;
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*missing.open()).empty());
    // The ID is one that loads from a proper list above, so the empty result comes from how the
    // raw line stores it, not from a malformed ID.
    missing.write("homeFolderOpenIDs=0A000000-0000-4000-8000-000000000000\n");
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*missing.open()).empty());
}

// The flag is the folder's present state, not the action: true means open, so the text offers to
// collapse it.
TEST(HomeFoldersQuery, TheFolderRowHelpNamesTheClickThatOpensOrClosesIt)
{
    EXPECT_EQ(HomeFoldersQuery::folderHelp(u"Cash"_s, true),
              u"Click to collapse “Cash” · Alt-click to collapse or expand all · Double-click the name to rename"_s);
    EXPECT_EQ(HomeFoldersQuery::folderHelp(u"Cash"_s, false),
              u"Click to expand “Cash” · Alt-click to collapse or expand all · Double-click the name to rename"_s);
}
