/*
 * Runs one query over spots, folders, ranges and import records, and packs what Home shows into a
 * Result. run normalizes the query, splits off the pot filters and builds one shared SpotTest,
 * which decides the matches for the snapshot, recents, starred spots and drafts alike. The Result
 * keeps that test and the published spots, so its methods can derive hits, the opening order and
 * the no-match line without another run. StoreReads sits between the store and repeated runs and
 * caches the two lookups. The other functions word row texts and dialogs.
 */
#include "Corvane/home/HomeSearch.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/SettingsWords.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/RelativeTime.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace corvane::HomeSearch {

using namespace Qt::StringLiterals;

namespace {

Spots keeping(const Spots& spots, const HomeFoldersQuery::SpotTest& test)
{
    Spots kept;
    std::copy_if(spots.begin(), spots.end(), std::back_inserter(kept), [&](const auto& spot) { return test(*spot); });
    return kept;
}

// The same test on UTF-8 text, without a copy when it is ASCII.
bool containsUtf8(const std::string& haystack, QStringView lowerText)
{
    // Only in pure ASCII does one byte equal one UTF-16 unit, which the loop below depends on;
    // other text is converted first and lower-cased as Unicode.
    const bool ascii = std::all_of(haystack.begin(), haystack.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (!ascii)
        return containsText(toQString(haystack), lowerText);
    const auto lower = [](char c) { return char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const auto size = qsizetype(haystack.size());
    // A text longer than the haystack never enters the loop, and an empty text matches at the
    // first position.
    for (qsizetype start = 0; start + lowerText.size() <= size; ++start) {
        qsizetype at = 0;
        while (at < lowerText.size() && lower(haystack[std::size_t(start + at)]) == lowerText[at].unicode())
            ++at;
        if (at == lowerText.size())
            return true;
    }
    return false;
}

bool isTagHit(const SpotModel& spot, const SpotTest& test)
{
    return std::any_of(spot.tags().begin(), spot.tags().end(), [&](const std::string& tag) {
        // The tag is trimmed and lower-cased because archivedTags holds its entries in that form;
        // without this an archived tag such as "Bluff" would still produce hits.
        return containsUtf8(tag, test.text) && !test.archivedTags.contains(toQString(tag).trimmed().toLower());
    });
}

bool isAutoTagHit(const SpotModel& spot, const SpotTest& test)
{
    // Part of the word is enough, so "flop" finds preflop spots as well as flop spots.
    if (streetWord(spot.boardSlots()).contains(test.text))
        return true;
    const SpotImportMeta* record = spot.importMeta().get();
    // Only the two game kinds that importTags shows are searched, so a spot is not found by a tag
    // its row does not display.
    return record && (QStringView(u"imported").contains(test.text) ||
                      ((record->gameKind() == "tournament" || record->gameKind() == "cash") &&
                       containsUtf8(record->gameKind(), test.text)));
}

bool isTextHit(const SpotModel& spot, const SpotTest& test)
{
    // An unnamed spot is found by the placeholder name, written in lower case because the search
    // text is.
    if (spot.name().empty() ? QStringView(u"untitled").contains(test.text) : containsUtf8(spot.name(), test.text))
        return true;
    // Tags and auto tags of a draft do not count, but a draft can still match by name, player or
    // game title.
    if (!spot.isDraft() && isTagHit(spot, test))
        return true;
    if (!spot.isDraft() && test.showAutoTags && isAutoTagHit(spot, test))
        return true;
    if (!test.aliasMap.empty() && PlayerAliases::hasPlayer(spot, test.aliasMap))
        return true;
    // titleHits compares addresses, not contents: a spot matches only when it holds the very
    // record object that run looked at.
    return spot.importMeta() && test.titleHits.contains(spot.importMeta().get());
}

} // namespace

QString trimmedOfBlanks(QStringView query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && isBlank(query[start]))
        ++start;
    while (end > start && isBlank(query[end - 1]))
        --end;
    return query.sliced(start, end - start).toString();
}

QString searchKey(QStringView query)
{
    return trimmedOfBlanks(query).toLower();
}

QString streetWord(const std::vector<std::string>& boardSlots)
{
    std::size_t filled = 0;
    // Counting stops at the first gap, so the slots "?", "?", "?", "", "?" count as three and read
    // as "flop". Slots beyond the fifth are ignored.
    while (filled < std::min<std::size_t>(boardSlots.size(), 5) &&
           (boardSlots[filled] == "?" || Card::from(boardSlots[filled])))
        ++filled;
    switch (filled) {
    case 3: return u"flop"_s;
    case 4: return u"turn"_s;
    case 5: return u"river"_s;
    // One or two filled slots also read as preflop.
    default: return u"preflop"_s;
    }
}

QStringList importTags(const SpotImportMeta* record)
{
    if (!record)
        return {};
    if (record->gameKind() == "tournament" || record->gameKind() == "cash")
        return {u"imported"_s, toQString(record->gameKind())};
    return {u"imported"_s};
}

bool containsText(QStringView haystack, QStringView lowerText)
{
    // Only the haystack is lower-cased here; a capital letter in lowerText would never match.
    return haystack.toString().toLower().contains(lowerText);
}

QStringList autoTags(const SpotModel& spot)
{
    HomePerf::count(HomePerf::Counter::autoTagLists);
    return QStringList{streetWord(spot.boardSlots())} + importTags(spot.importMeta().get());
}

QString autoTagHelp(QStringView tag)
{
    // Any tag not named here gets the street wording, so a new import tag needs its own case.
    const QString reason = tag == u"imported"                       ? u"this spot came from a hand history"_s
                           : tag == u"tournament" || tag == u"cash" ? u"the game it was imported from"_s
                                                                    : u"the board’s street"_s;
    return u"Auto tag: "_s + reason + u". Settings → Home → “Show auto tags” hides them."_s;
}

QString potText(const QString& meta, const SpotModel& spot)
{
    HomePerf::count(HomePerf::Counter::ratioReads);
    const auto& replay = spot.replay();
    // Both amounts must be positive: a zero big blind would make the division below meaningless.
    // For a final pot of 250 chips at a big blind of 20 the ratio is 12.5.
    if (!replay || replay->finalPotChips() <= 0 || replay->bigBlindChips() <= 0)
        return meta;
    const auto ratio = NumberFormat::Decimal::of(double(replay->finalPotChips()) / double(replay->bigBlindChips()));
    if (!ratio)
        return meta;
    return meta + u" · "_s + NumberFormat::decimal(*ratio, true).toQString() + u" bb"_s;
}

QString rowTime(const SpotModel& spot, StoreDate now)
{
    // An age under a second, or a change dated ahead of the clock, reads as the zero text.
    if (now - spot.updatedAt() < std::chrono::seconds(1))
        return RelativeTime::zeroText();
    return RelativeTime::shortText(spot.updatedAt(), now);
}

Confirmation deleteSpotPrompt(const QString& name)
{
    const QString shown = name.isEmpty() ? u"Untitled"_s : name;
    return {
        u"Delete "_s + Confirmation::subjectText(Confirmation::Name{shown}) + u'?',
        u"This removes the spot everywhere and cannot be undone."_s,
        {{u"Delete"_s, Confirmation::Answer::Role::destructive}, {u"Cancel"_s, Confirmation::Answer::Role::cancel}}};
}

Confirmation deleteSpotsConfirmation(std::int64_t count)
{
    const bool one = NumberFormat::grouped(count).toQString() == u"1";
    return {u"Delete "_s + pluralized(u"spot", count) + u'?',
            u"This removes "_s + (one ? u"it"_s : u"them"_s) + u" everywhere and cannot be undone."_s,
            {{u"Delete "_s + pluralized(u"Spot", count), Confirmation::Answer::Role::destructive},
             {u"Cancel"_s, Confirmation::Answer::Role::cancel}}};
}

EmptyNote emptyNote(std::size_t count, const QString& query, bool storeUnreadable)
{
    if (count > 0)
        return std::monostate{};
    // Checked before the query, because a library that could not be read says nothing about
    // whether the text matches.
    if (storeUnreadable)
        return StoreUnreadable{};
    if (!query.isEmpty())
        return NoMatch{query};
    return NoSpots{};
}

bool SpotTest::operator()(const SpotModel& spot) const
{
    if (!searching)
        return true;
    // The pot test is the cheaper one, and both must hold.
    if (!predicates.empty()) {
        // The ratios must be filled whenever there are predicates, as run does; a spot absent from
        // the map fails them.
        const auto found = ratios.find(spot.id());
        if (!HomePotQuery::passes(predicates, found == ratios.end() ? std::nullopt : std::optional(found->second)))
            return false;
    }
    // A query of pot filters alone has no text, so passing them is enough. The last clause lets
    // the query "imported" find imported spots even while auto tags are hidden.
    return !textOn || isTextHit(spot, *this) || (importedQuery && spot.importMeta());
}

Spots Result::hits() const
{
    // The pool is every published spot, so matching drafts are among the hits too.
    return searching ? keeping(pool, isHit) : Spots{};
}

std::vector<HomeFoldersQuery::Section> Result::folderHitSections() const
{
    std::vector<HomeFoldersQuery::Section> sections;
    std::copy_if(
        allSpots.sections.begin(), allSpots.sections.end(), std::back_inserter(sections),
        [&](const HomeFoldersQuery::Section& section) { return allSpots.folderHits.contains(section.folder->id()); });
    return sections;
}

std::vector<SavedRange> Result::matchingSavedRanges(const std::vector<SavedRange>& ranges) const
{
    if (!allSpots.nameText)
        return {};
    std::vector<SavedRange> matching;
    std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(matching), [&](const SavedRange& range) {
        // This compares the cleaned preset name only, whereas run tests the stored name and the
        // tags.
        return containsText(SampleSpot::cleanedPresetName(toQString(range.name)), *allSpots.nameText);
    });
    return matching;
}

std::vector<HomeSideCard> Result::sideCards() const
{
    return HomeSideCard::shown(searching, !ranges.empty());
}

std::optional<QString> Result::noMatchLine() const
{
    if (!searching || selecting || storeUnreadable)
        return std::nullopt;
    // Uploads are left out of this check because run does not filter them by the query, so they do
    // not show that anything matched.
    if (!recents.empty() || !drafts.empty() || !allSpots.starred.empty() || !allSpots.sections.empty() ||
        !allSpots.loose.empty() || !ranges.empty())
        return std::nullopt;
    return corvane::noMatchLine(u"spots, ranges or folders", trimmedOfBlanks(query));
}

std::vector<Uuid> Result::visibleSpots(const std::set<Uuid>& openFolders) const
{
    return HomeFoldersQuery::visibleOrder(allSpots, recents, drafts, allSpots.starred, searching, openFolders);
}

std::optional<Uuid> Result::firstHitID() const
{
    // Without a search there is no hit to open, and selection mode suppresses it as well.
    if (!searching || selecting)
        return std::nullopt;
    const std::vector<Uuid> order = visibleSpots({});
    return order.empty() ? std::nullopt : std::optional(order.front());
}

Result run(const Spots& published, bool storeUnreadable, const HomeFoldersQuery::Folders& folders,
           const std::optional<Records>& records, const std::vector<SavedRange>& ranges, const Input& input,
           const std::function<std::map<std::string, std::set<std::string>>(const std::string&)>& aliasMap)
{
    HomePerf::count(HomePerf::Counter::runs);
    const QString q = searchKey(input.query);
    const bool searching = !q.isEmpty();
    // Lives in this scope so that the reference below stays valid when there are no records.
    const Records noRecords;
    const Records& imports = records ? *records : noRecords;

    Spots candidates;
    // Outside a search, drafts stay out of the folder listing and reach the Result only through
    // its own drafts list.
    std::copy_if(published.begin(), published.end(), std::back_inserter(candidates),
                 [&](const auto& spot) { return searching || !spot->isDraft(); });

    auto parsed = HomePotQuery::parse(q);
    // "pot>20" is a search without text: the predicates apply, while the name, tag and range
    // matching below is skipped.
    const bool textOn = searching && !parsed.text.isEmpty();
    const bool importedQuery = textOn && parsed.text == u"imported"_s;
    // The exact text "imported" searches spots even when the spots scope is off.
    const bool searchesSpots = input.scopes.spots || importedQuery;

    // Shared ownership lets the function objects below be copied cheaply and keeps the test alive
    // inside the Result after this function returns.
    auto test = std::make_shared<SpotTest>();
    test->searching = searching;
    test->textOn = textOn;
    test->text = parsed.text;
    test->showAutoTags = input.showAutoTags;
    test->archivedTags = input.archivedTags;
    test->importedQuery = importedQuery;
    test->predicates = std::move(parsed.predicates);
    // Ratios are gathered only when the order or a filter needs them; otherwise the map stays
    // empty.
    if (input.order == HomeSpotSort::pot || !test->predicates.empty()) {
        HomePerf::count(HomePerf::Counter::ratioReads, candidates.size());
        test->ratios = HomeSpotSort::potRatios(candidates);
    }
    if (textOn) {
        // The player lookup and the title hits must be in place before the test is used, since it
        // consults both for each text match.
        test->aliasMap = aliasMap(test->text.toStdString());
        for (const auto& record : imports)
            if (containsUtf8(record->gameTitle(), test->text))
                test->titleHits.insert(record.get());
    }
    const HomeFoldersQuery::SpotTest spotMatches = [test](const SpotModel& spot) { return (*test)(spot); };

    HomePerf::count(HomePerf::Counter::snapshotBuilds);
    HomePerf::count(HomePerf::Counter::spotsGrouped, candidates.size());
    Result result;
    result.allSpots = HomeFoldersQuery::snapshot(candidates, published, folders,
                                                 {.order = input.order,
                                                  .ratios = &test->ratios,
                                                  .searching = searching,
                                                  .nameText = textOn ? std::optional(test->text) : std::nullopt,
                                                  .searchesSpots = searchesSpots,
                                                  .foldersScope = input.scopes.folders,
                                                  .spotMatches = spotMatches});
    // Captures plain values and the shared test, nothing local by reference, so the Result can
    // call it later. With the spots scope off, a search rejects every spot here, except for the
    // query "imported".
    result.isHit = [searching, searchesSpots, spotMatches](const SpotModel& spot) {
        return !searching || (searchesSpots && spotMatches(spot));
    };

    const Spots saved = savedRecents(published);
    // A single saved spot gives no recents list. The cut to six comes before the filter, so a
    // match in seventh place does not move up into recents.
    if (saved.size() >= 2)
        result.recents = keeping(
            Spots(saved.begin(), saved.begin() + std::ptrdiff_t(std::min<std::size_t>(saved.size(), 6))), result.isHit);
    result.allSpots.starred = keeping(result.allSpots.starred, result.isHit);

    // A search made only of pot filters leaves the ranges empty, since those filters test spots
    // alone.
    if (!searching)
        result.ranges = ranges;
    else if (textOn)
        std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(result.ranges), [&](const SavedRange& range) {
            if (containsText(toQString(range.name), test->text))
                return true;
            QStringList tags;
            for (const std::string& tag : range.tags)
                tags.push_back(toQString(tag));
            // Joining the tags with a space lets a text span two neighbours: "btn" and "open"
            // match "btn open".
            return containsText(tags.join(u' '), test->text);
        });

    Spots drafts;
    std::copy_if(published.begin(), published.end(), std::back_inserter(drafts),
                 [](const auto& spot) { return spot->isDraft(); });
    result.drafts = keeping(drafts, result.isHit);

    if (!imports.empty())
        result.uploads = HomeHandHistories::uploads(imports, 3, HomeHandHistories::folderIDs(folders, published));

    result.searching = searching;
    result.selecting = input.selecting;
    result.storeUnreadable = storeUnreadable;
    result.query = input.query;
    result.pool = published;
    // Failed and empty fetches both leave the uploads empty; this flag tells them apart.
    result.uploadsUnreadable = !records;
    result.importedHands = int(imports.size());
    return result;
}

// The callback captures this, so the object must stay at its address while connected. mChanged is
// declared last, so it is built after mAliasText, which the callback resets, and destroyed before
// it.
StoreReads::StoreReads(SpotStore& store)
    : mStore(store), mChanged(store.changed().connect([this] { mAliasText.reset(); }))
{
}

StoreReads::~StoreReads() = default;

const std::optional<Records>& StoreReads::importRecords()
{
    const std::pair<int, int> at{mStore.refreshCount(), mStore.persistCount()};
    // Either count moving makes the pair differ: records kept at (4, 2) are fetched again at (4,
    // 3). After a failure mRecordsAt is none, which equals no pair. The returned reference shows
    // whatever the latest call stored.
    if (!mRecords || mRecordsAt != at) {
        mRecords = mStore.importRecords();
        mRecordsAt = mRecords ? std::optional(at) : std::nullopt;
    }
    return mRecords;
}

const StoreReads::AliasMap& StoreReads::aliasMap(const std::string& text)
{
    // An empty optional differs from every string, so after a change signal even the same text is
    // looked up again. Only one text is kept, and a different one overwrites the map behind the
    // returned reference.
    if (mAliasText != text) {
        mAliases = PlayerAliases::playerAliasMap(text, mStore);
        mAliasText = text;
    }
    return mAliases;
}

Result run(StoreReads& reads, const std::vector<SavedRange>& ranges, const Input& input)
{
    SpotStore& store = reads.store();
    // The lambda returns a copy of the cached map, so a finished Result is unaffected when the
    // cache is replaced.
    return run(store.recents(), store.recentsUnreadable(), store.folders(), reads.importRecords(), ranges, input,
               [&reads](const std::string& text) { return reads.aliasMap(text); });
}

Spots savedRecents(const Spots& published)
{
    Spots saved;
    std::copy_if(published.begin(), published.end(), std::back_inserter(saved),
                 [](const auto& spot) { return !spot->isDraft(); });
    return saved;
}

Spots switcherRecents(const Spots& published, const std::optional<Uuid>& excluding)
{
    Spots spots = savedRecents(published);
    // Excluding comes before the cut, so seven saved spots with one excluded still give six.
    if (excluding)
        std::erase_if(spots, [&](const auto& spot) { return spot->id() == *excluding; });
    if (spots.size() > 6)
        spots.resize(6);
    return spots;
}

} // namespace corvane::HomeSearch
