#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/home/HomeHandHistories.h"
#include "Corvane/home/HomePotQuery.h"
#include "Corvane/home/HomeSearchScopes.h"
#include "Corvane/home/HomeSpotSort.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/preflop/SavedRange.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

class SpotStore;

// One search text over the whole library as Home lists it, and the small texts of its rows.
namespace HomeSearch {

using Spots = HomeSpotSort::Spots;
using Records = HomeHandHistories::Records;

// Trimmed of spaces and tabs only, not of line breaks.
QString trimmedOfBlanks(QStringView query);
// The one text test: trimmed of blanks, lower-cased without a locale.
QString searchKey(QStringView query);
// A literal substring test of the lower-cased text.
bool containsText(QStringView haystack, QStringView lowerText);

// "preflop", "flop", "turn" or "river" by the filled slots up to the first empty one; "?"
// counts as filled.
QString streetWord(const std::vector<std::string>& boardSlots);
// "imported", then "tournament" or "cash" by the game kind; nothing without a record.
QStringList importTags(const SpotImportMeta* record);

// The street word, then the import tags: the chips of a row while auto tags show.
QStringList autoTags(const SpotModel& spot);
QString autoTagHelp(QStringView tag);
// The meta text with " · 12.5 bb" when the spot's hand has a pot and a big blind.
QString potText(const QString& meta, const SpotModel& spot);
// The age of a row's spot, relative to now; "now" under a second or ahead of the clock.
QString rowTime(const SpotModel& spot, StoreDate now);

Confirmation deleteSpotPrompt(const QString& name);
Confirmation deleteSpotsConfirmation(std::int64_t count);

// What All spots shows when it lists nothing.
struct NoMatch {
    QString query;
    bool operator==(const NoMatch&) const = default;
};
struct StoreUnreadable {
    bool operator==(const StoreUnreadable&) const = default;
};
struct NoSpots {
    bool operator==(const NoSpots&) const = default;
};
using EmptyNote = std::variant<std::monostate, StoreUnreadable, NoMatch, NoSpots>;
// count: the folder sections plus loose spots on screen.
EmptyNote emptyNote(std::size_t count, const QString& query, bool storeUnreadable);

// What a run captures for its spot test.
struct SpotTest {
    bool searching = false;
    bool textOn = false;
    QString text;
    bool showAutoTags = true;
    std::set<QString> archivedTags;
    std::map<std::string, std::set<std::string>> aliasMap;
    std::set<const SpotImportMeta*> titleHits;
    bool importedQuery = false;
    HomeSpotSort::Ratios ratios;
    std::vector<HomePotQuery::Predicate> predicates;

    bool operator()(const SpotModel& spot) const;
};

struct Result {
    bool searching = false;
    bool selecting = false;
    bool storeUnreadable = false;
    QString query;
    Spots recents;
    Spots drafts;
    HomeFoldersQuery::Snapshot allSpots;
    std::vector<SavedRange> ranges;
    std::vector<HomeHandHistories::Upload> uploads;
    bool uploadsUnreadable = false;
    Spots pool;
    HomeFoldersQuery::SpotTest isHit;
    int importedHands = 0;

    // Empty unless searching.
    Spots hits() const;
    std::vector<HomeFoldersQuery::Section> folderHitSections() const;
    // By display name; none without a text.
    std::vector<SavedRange> matchingSavedRanges(const std::vector<SavedRange>& ranges) const;
    std::vector<HomeSideCard> sideCards() const;
    std::optional<QString> noMatchLine() const;
    std::vector<Uuid> visibleSpots(const std::set<Uuid>& openFolders) const;
    // What Return opens while searching.
    std::optional<Uuid> firstHitID() const;
};

struct Input {
    QString query;
    HomeSearchScopes scopes;
    HomeSpotSort order;
    bool showAutoTags = true;
    // Trimmed and lower-cased.
    std::set<QString> archivedTags;
    bool selecting = false;
};

// What a search reads of the store, kept between the runs of every render: the import records
// until the store refreshes or writes again, the players matching one text until the store
// announces a change. A failed fetch is not kept, so the next run asks again.
class StoreReads {
public:
    using AliasMap = std::map<std::string, std::set<std::string>>;

    explicit StoreReads(SpotStore& store);
    ~StoreReads();

    SpotStore& store() const { return mStore; }
    const std::optional<Records>& importRecords();
    const AliasMap& aliasMap(const std::string& text);

private:
    SpotStore& mStore;
    std::optional<std::pair<int, int>> mRecordsAt;
    std::optional<Records> mRecords;
    std::optional<std::string> mAliasText;
    AliasMap mAliases;
    Signal<>::Connection mChanged;
};

// ranges: the saved ranges in library order.
Result run(StoreReads& reads, const std::vector<SavedRange>& ranges, const Input& input);
// records: none when their fetch failed.
Result run(const Spots& published, bool storeUnreadable, const HomeFoldersQuery::Folders& folders,
           const std::optional<Records>& records, const std::vector<SavedRange>& ranges, const Input& input,
           const std::function<std::map<std::string, std::set<std::string>>(const std::string&)>& aliasMap);

// The store's spots without drafts, newest change first.
Spots savedRecents(const Spots& published);
// At most six saved spots, without the excluded one.
Spots switcherRecents(const Spots& published, const std::optional<Uuid>& excluding);

} // namespace HomeSearch

} // namespace corvane
