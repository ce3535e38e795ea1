/*
 * Keeps Home's tag lists: which tags exist, how many spots wear each, and which are archived. Two
 * lists live in the preferences, known and archived, and are normalized on both reading and
 * writing; tags are matched by key, not by spelling. A tally counts the spots' tags, oldest spot
 * first, and entries joins it with the known list, leaves out archived keys and sorts the rest.
 * archive, restore and renameKnown move names between the stored lists and touch no spot, so a
 * caller that wants the spots' own tags changed must do that separately.
 */
#include "Corvane/home/HomeTagRegistry.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotNames.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotTags.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Indexed by the sort's case value, so the order here must match that enum; rawValue and
// fromRawValue both depend on it.
constexpr std::array<QStringView, 2> tagSortRaws{u"az", u"count"};

QStringList storedTags(const Preferences& defaults, const char* key)
{
    // A missing key reads as an empty list, so callers need not tell the two apart.
    return HomeTagRegistry::normalized(defaults.stringList(QString::fromLatin1(key)).value_or(QStringList()));
}

void storeTags(Preferences& defaults, const char* key, const QStringList& tags)
{
    defaults.setStringList(QString::fromLatin1(key), HomeTagRegistry::normalized(tags));
}

// Removes every entry with the name's key from one list, writing it only when it changed.
bool removeFrom(const char* listKey, const QString& name, Preferences& defaults)
{
    const QString wanted = HomeTagRegistry::key(name);
    QStringList tags = storedTags(defaults, listKey);
    const auto removed = tags.removeIf([&](const QString& tag) { return HomeTagRegistry::key(tag) == wanted; });
    if (removed == 0)
        return false;
    storeTags(defaults, listKey, tags);
    return true;
}

// A stored spelling cleaned as normalized() does: its cleaned form and key, none when nothing
// is left of it.
using CleanedTag = std::optional<std::pair<QString, QString>>;

// Each distinct stored spelling is cleaned once and kept for the lists that follow: a library
// wears a few hundred tags on thousands of spots, and its lists are counted again after every
// change of the spots. Forms are kept for at most this many spellings.
constexpr std::size_t rememberedSpellings = 20'000;

class CleanedTagMemo {
public:
    // Called before a count, never during one, so the forms a count holds stay put.
    void trim()
    {
        // The limit is tested only here, so one count may grow the memo past it: 20'000 forms are
        // kept, 20'001 are all dropped before the next count. Tallies hold their own strings and
        // survive this.
        if (mForms.size() > rememberedSpellings)
            mForms.clear();
    }

    // The returned reference stays valid while more spellings are added, since std::unordered_map
    // does not move its elements when it grows. A spelling that cleans to nothing is remembered
    // too, as an empty form.
    const CleanedTag& operator[](const std::string& raw)
    {
        auto found = mForms.find(raw);
        if (found == mForms.end()) {
            const QStringList cleaned = HomeTagRegistry::normalized({toQString(raw)});
            CleanedTag form;
            if (!cleaned.isEmpty())
                form = std::pair{cleaned.front(), HomeTagRegistry::key(cleaned.front())};
            found = mForms.emplace(raw, std::move(form)).first;
        }
        return found->second;
    }

private:
    std::unordered_map<std::string, CleanedTag> mForms;
};

CleanedTagMemo& cleanedTagMemo()
{
    // One memo per thread, so counting needs no lock; a form cleaned on one thread is cleaned
    // again on another.
    thread_local CleanedTagMemo memo;
    return memo;
}

// Adds spot after spot to a tally; cleaning drops a spot's repeated spellings, so each spot
// counts once per tag.
class TallyCounter {
public:
    TallyCounter() : mMemo(cleanedTagMemo()) { mMemo.trim(); }

    template<typename Raws, typename Raw>
    void add(const Raws& raws, Raw rawOf)
    {
        mSpot.clear();
        for (const auto& tag : raws) {
            // rawOf may return a temporary string. It lives until the lookup is done, and form
            // refers to the memo's element rather than to that string.
            const CleanedTag& form = mMemo[rawOf(tag)];
            if (!form || std::ranges::any_of(mSpot, [&](const QString* held) { return *held == form->second; }))
                continue;
            // Points at the key inside the memo to avoid a copy; this holds because the memo is
            // not trimmed while a spot is being added.
            mSpot.push_back(&form->second);
            auto found = mTally.byKey.find(form->second);
            if (found == mTally.byKey.end()) {
                // The first spelling met for a key becomes the name shown, so the order in which
                // spots are added matters: with oldest first, the oldest spot's spelling wins.
                found = mTally.byKey.insert(form->second, HomeTagRegistry::Entry{form->first, 0});
                mTally.order.push_back(form->second);
            }
            ++found->count;
        }
    }

    // Moves the tally out, so call it once, after the last add.
    HomeTagRegistry::Tally take() { return std::move(mTally); }

private:
    CleanedTagMemo& mMemo;
    std::vector<const QString*> mSpot;
    HomeTagRegistry::Tally mTally;
};

// The store's spots by creation, then id.
std::vector<const SpotModel*> oldestFirst(const SpotStore& store)
{
    struct Dated {
        StoreDate createdAt;
        Uuid id;
        const SpotModel* spot;
    };
    std::vector<Dated> dated;
    dated.reserve(store.recents().size());
    for (const auto& spot : store.recents())
        dated.push_back({spot->createdAt(), spot->id(), spot.get()});
    std::ranges::stable_sort(dated, [](const Dated& first, const Dated& second) {
        if (first.createdAt != second.createdAt)
            return first.createdAt < second.createdAt;
        // Spots created at the same moment need a fixed order, or the spelling shown for a tag
        // could change between counts.
        return first.id < second.id;
    });
    std::vector<const SpotModel*> spots;
    spots.reserve(dated.size());
    for (const Dated& each : dated)
        spots.push_back(each.spot);
    return spots;
}

QString spotPhrase(std::int64_t count)
{
    return pluralized(u"spot", count);
}

} // namespace

std::vector<HomeTagSort> HomeTagSort::options()
{
    return {az, count};
}

QString HomeTagSort::rawValue() const
{
    return tagSortRaws[static_cast<std::size_t>(mCase)].toString();
}

std::optional<HomeTagSort> HomeTagSort::fromRawValue(const QString& raw)
{
    for (std::size_t index = 0; index < tagSortRaws.size(); ++index)
        if (raw == tagSortRaws[index])
            return HomeTagSort(static_cast<Case>(index));
    return std::nullopt;
}

HomeTagSort HomeTagSort::load(const Preferences& defaults)
{
    const std::optional<QString> raw = defaults.string(QString::fromLatin1(HomeTagRegistry::tagSortKey));
    const std::optional<HomeTagSort> order = raw ? fromRawValue(*raw) : std::nullopt;
    // A missing value and an unknown one both give az.
    return order.value_or(az);
}

void HomeTagSort::save(Preferences& defaults) const
{
    defaults.setString(QString::fromLatin1(HomeTagRegistry::tagSortKey), rawValue());
}

namespace HomeTagRegistry {

std::vector<std::string> tagStrings(const QStringList& tags)
{
    std::vector<std::string> strings;
    strings.reserve(static_cast<std::size_t>(tags.size()));
    for (const QString& tag : tags)
        strings.push_back(tag.toStdString());
    return strings;
}

QStringList tagTexts(const std::vector<std::string>& tags)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(tags.size()));
    for (const std::string& tag : tags)
        texts.push_back(toQString(tag));
    return texts;
}

QStringList normalized(const QStringList& tags)
{
    return tagTexts(normalizedTags(tagStrings(tags)));
}

QString key(const QString& tag)
{
    return toQString(tagKey(tag.toStdString()));
}

Entries entries(const SpotStore& store, HomeTagSort sort, const Preferences& defaults)
{
    return entries(knownTags(defaults), tally(store), sort, archivedTags(defaults));
}

TagLists spotTagLists(const SpotStore& store)
{
    TagLists tagLists;
    const std::vector<const SpotModel*> spots = oldestFirst(store);
    tagLists.reserve(spots.size());
    // Keeps the raw spellings, repeats included, and the oldest-first order, which the tally of
    // these lists needs to choose names.
    for (const SpotModel* spot : spots)
        tagLists.push_back(tagTexts(spot->tags()));
    return tagLists;
}

Tally tally(const SpotStore& store)
{
    TallyCounter counter;
    for (const SpotModel* spot : oldestFirst(store))
        counter.add(spot->tags(), [](const std::string& tag) -> const std::string& { return tag; });
    return counter.take();
}

Tally tally(const TagLists& tagLists)
{
    TallyCounter counter;
    for (const QStringList& spotTags : tagLists)
        counter.add(spotTags, [](const QString& tag) { return tag.toStdString(); });
    return counter.take();
}

Entries entries(const QStringList& known, const TagLists& tagLists, HomeTagSort sort, const std::set<QString>& archived)
{
    return entries(known, tally(tagLists), sort, archived);
}

// Known tags go in first, under their stored spelling even where the spots spell them differently,
// and remain listed when no spot wears them. Tags found only on spots follow, under the tally's
// name. The archived set must hold keys, as archivedTags returns, not spellings.
Entries entries(const QStringList& known, const Tally& spots, HomeTagSort sort, const std::set<QString>& archived)
{
    Entries list;
    QSet<QString> listed;
    for (const QString& tag : normalized(known)) {
        const QString tagKey = key(tag);
        if (listed.contains(tagKey))
            continue;
        listed.insert(tagKey);
        if (!archived.contains(tagKey))
            list.push_back({tag, spots.byKey.value(tagKey).count});
    }
    // Walks the recorded order rather than the hash, whose order is not fixed; the stable sort
    // would otherwise let full ties change places.
    for (const QString& tagKey : spots.order)
        if (!listed.contains(tagKey) && !archived.contains(tagKey))
            list.push_back(spots.byKey.value(tagKey));
    return sorted(std::move(list), sort);
}

Entries entriesOf(const QStringList& names, const TagLists& tagLists, HomeTagSort sort)
{
    return entriesOf(names, tally(tagLists), sort);
}

// Lists each cleaned name whether or not a spot wears it, and without looking at the archive, so
// it also serves for names that entries would hide.
Entries entriesOf(const QStringList& names, const Tally& spots, HomeTagSort sort)
{
    Entries list;
    for (const QString& name : normalized(names))
        list.push_back({name, spots.byKey.value(key(name)).count});
    return sorted(std::move(list), sort);
}

Entries sorted(Entries entries, HomeTagSort sort, const QLocale& locale)
{
    const QCollator collator = finderCollator(locale);
    const auto byName = [&](const Entry& first, const Entry& second) {
        const int compared = collator.compare(first.name, second.name);
        if (compared != 0)
            return compared < 0;
        // Names the collator holds equal are told apart by their lowercase text; if that is equal
        // too, the stable sort keeps them as they came.
        return first.name.toLower() < second.name.toLower();
    };
    // Highest count first, then by name: with counts 3, 7 and 3, the 7 leads and the two 3s follow
    // in name order.
    if (sort == HomeTagSort::count)
        std::ranges::stable_sort(entries, [&](const Entry& first, const Entry& second) {
            if (first.count != second.count)
                return first.count > second.count;
            return byName(first, second);
        });
    else
        std::ranges::stable_sort(entries, byName);
    return entries;
}

std::set<QString> archivedTags(const Preferences& defaults)
{
    std::set<QString> keys;
    for (const QString& tag : storedTags(defaults, archivedTagsKey))
        keys.insert(key(tag));
    return keys;
}

QStringList knownTags(const Preferences& defaults)
{
    return storedTags(defaults, knownTagsKey);
}

QStringList tags(const SpotStore& store)
{
    QStringList all;
    // Gathers raw spellings in the store's order, with a tag repeated for every spot that wears
    // it.
    for (const auto& spot : store.recents())
        all += tagTexts(spot->tags());
    return all;
}

QStringList newTags(const QStringList& proposed, const QStringList& existing, const Preferences& defaults)
{
    const QStringList library = normalized(existing + knownTags(defaults) + storedTags(defaults, archivedTagsKey));
    // Relies on normalized keeping the first of several spellings and their order, so the
    // library's part comes out unchanged at the front. With 3 library tags and 2 proposed, one of
    // them already there, the joined list has 4 and mid(3) leaves the new one. Archived tags count
    // as existing.
    return normalized(library + proposed).mid(library.size());
}

QStringList suggestions(const SpotModel& spot, const SpotStore& store)
{
    // Starts with the spot's own keys, so those are never suggested. insert reports true just the
    // first time a key is met, which gives one suggestion per key, spelled as on the first listed
    // spot that has it.
    std::unordered_set<std::string> met;
    for (const std::string& tag : spot.tags())
        met.insert(tagKey(tag));
    QStringList found;
    for (const auto& other : store.recents()) {
        if (other->isDraft())
            continue;
        for (const std::string& tag : other->tags())
            if (met.insert(tagKey(tag)).second)
                found.push_back(toQString(tag));
    }
    return found;
}

bool forget(const QString& name, Preferences& defaults)
{
    return removeFrom(knownTagsKey, name, defaults);
}

bool forgetArchived(const QString& name, Preferences& defaults)
{
    return removeFrom(archivedTagsKey, name, defaults);
}

bool archive(const QString& name, Preferences& defaults)
{
    const QStringList cleaned = normalized({name});
    if (cleaned.isEmpty())
        return false;
    QStringList archived = storedTags(defaults, archivedTagsKey);
    const QString wanted = key(cleaned.front());
    // Already archived: returns before forget, so the known list is not touched in this case.
    if (std::ranges::any_of(archived, [&](const QString& tag) { return key(tag) == wanted; }))
        return false;
    archived.push_back(cleaned.front());
    storeTags(defaults, archivedTagsKey, archived);
    // Taken out of the known list as well, so the name moves rather than being held in both.
    forget(cleaned.front(), defaults);
    return true;
}

bool restore(const QString& name, Preferences& defaults)
{
    const QString wanted = key(name);
    const QStringList archived = storedTags(defaults, archivedTagsKey);
    const auto found = std::ranges::find_if(archived, [&](const QString& tag) { return key(tag) == wanted; });
    if (found == archived.end())
        return false;
    // The archived spelling comes back, not the caller's; if the known list already has the key,
    // its own spelling stays.
    const QString archivedForm = *found;
    forgetArchived(name, defaults);
    QStringList known = knownTags(defaults);
    if (std::ranges::none_of(known, [&](const QString& tag) { return key(tag) == wanted; })) {
        known.push_back(archivedForm);
        storeTags(defaults, knownTagsKey, known);
    }
    return true;
}

bool renameKnown(const QString& oldName, const QString& newName, Preferences& defaults)
{
    const QString oldKey = key(oldName);
    const QStringList cleaned = normalized({newName});
    if (cleaned.isEmpty())
        return false;
    const QString& renamed = cleaned.front();
    // Entries hide archived keys, so the new name must leave the archive or the renamed tag would
    // vanish. This has to come before the known list is read, because restore may add to it and a
    // list read earlier would overwrite that.
    const bool restored = restore(renamed, defaults);
    QStringList known = knownTags(defaults);
    bool replaced = false;
    for (QString& tag : known)
        if (key(tag) == oldKey && tag != renamed) {
            tag = renamed;
            replaced = true;
        }
    // Without a replacement, the result still tells whether the restore changed the stored lists.
    if (!replaced)
        return restored;
    // If the new name was already known, the list now holds it twice; the normalizing in storeTags
    // merges the two.
    storeTags(defaults, knownTagsKey, known);
    return true;
}

Confirmation DeletePrompt::confirmation() const
{
    return {.question = u"Delete \u201C"_s + name + u"\u201D permanently?"_s,
            .message = spotPhrase(spotCount) + u" will lose the tag. This can't be undone."_s,
            .answers = {{u"Delete Tag"_s, Confirmation::Answer::Role::destructive},
                        {u"Cancel"_s, Confirmation::Answer::Role::cancel}}};
}

QString ArchivePrompt::message() const
{
    const QString phrase = spotPhrase(spotCount);
    // The verb is picked from the finished phrase, so it depends on the exact text pluralized
    // returns: "1 spot" takes "wears", anything else "wear".
    return phrase + (phrase == u"1 spot"_s ? u" wears"_s : u" wear"_s) + u" this tag."_s +
           u" It will disappear from Home, search and the Tags\u2026 editor"_s +
           u" \u2014 the spots keep it, and you can restore it from Archived tags."_s;
}

} // namespace HomeTagRegistry

} // namespace corvane
