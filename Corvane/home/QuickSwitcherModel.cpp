/*
 * Keeps the query, the list read for it and the lit row in step, and builds such a list from a
 * search result. A new query goes through setQuery() to refresh(), which calls the supplied read
 * function, replaces the list and puts the light back on the first row. Keys move the light or
 * turn the lit row's item into an action for the supplied perform function. The static list()
 * touches none of this state: it turns its sources into groups, in the order the lit index runs
 * through them.
 */
#include "Corvane/home/QuickSwitcherModel.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/home/HomePotQuery.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/RelativeTime.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using QuickSwitcher::Group;
using QuickSwitcher::Row;
using QuickSwitcher::Section;

Row spotRow(const SpotModel& spot, StoreDate now)
{
    // The age is fixed as text against the given now, so it does not advance until the list is
    // read again.
    const QString age = HomeSearch::rowTime(spot, now);
    return {QuickSwitcherItem::spot(spot.id()), spot.name().empty() ? u"Untitled"_s : toQString(spot.name()),
            HomeSearch::streetWord(spot.boardSlots()) + u" \u00B7 "_s + age, spot.boardSlots(), std::nullopt};
}

Group spotGroup(Section section, const HomeSearch::Spots& spots, StoreDate now)
{
    Group group{section, {}};
    group.rows.reserve(spots.size());
    for (const auto& spot : spots)
        group.rows.push_back(spotRow(*spot, now));
    return group;
}

Group rangeGroup(const QuickSwitcherModel::Sources& sources)
{
    Group group{Section::ranges, {}};
    // A range is listed only if the library still holds it. Grid and detail come from the cached
    // facts, since searched() leaves the weights empty, and are copied so that the row outlives a
    // cleared cache.
    for (const SavedRange& range : sources.result.ranges)
        if (const QuickSwitcherRanges::Facts* facts = sources.ranges ? sources.ranges->facts(range.id) : nullptr)
            group.rows.push_back(
                {QuickSwitcherItem::range(range.id), toQString(range.name), facts->detail, {}, facts->weights});
    // The item carries the preset's full name, by which perform() finds it again; the label is for
    // display only.
    for (const SavedRange& preset : sources.result.matchingSavedRanges(sources.presets)) {
        const QString name = toQString(preset.name);
        group.rows.push_back(
            {QuickSwitcherItem::preset(name),
             RangeLibrarySheet::presetLabel(name),
             RangeLibrarySheet::countDetail(RangeLibrary::weightedCount(preset.weights)) + u" \u00B7 Corvane\u2019s"_s,
             {},
             preset.weights});
    }
    return group;
}

Group folderGroup(const HomeSearch::Result& result)
{
    Group group{Section::folders, {}};
    for (const HomeFoldersQuery::Section& section : result.folderHitSections())
        group.rows.push_back({QuickSwitcherItem::folder(section.folder->id()),
                              toQString(section.folder->name()),
                              pluralized(u"spot", std::int64_t(section.spots.size())),
                              {},
                              std::nullopt});
    return group;
}

} // namespace

QuickSwitcherModel::QuickSwitcherModel(Read read, Perform perform, QObject* parent)
    : QObject(parent), mRead(std::move(read)), mPerform(std::move(perform))
{
    // Nobody can be connected yet, so the signals of this first read reach no one; the owner reads
    // list() and lit() directly.
    refresh();
}

QuickSwitcherModel::~QuickSwitcherModel() = default;

void QuickSwitcherModel::setQuery(const QString& query)
{
    if (query == mQuery)
        return;
    mQuery = query;
    // Listeners to this signal see the new query but still the old list; listChanged follows once
    // both agree.
    emit queryChanged();
    refresh();
}

void QuickSwitcherModel::refresh()
{
    mList = mRead ? mRead(mQuery) : QuickSwitcher::List{};
    // Sent before the light moves, so a listener may find lit() past the new rows, where litRow()
    // gives none. When the light was already on row 0 no litChanged follows, although the row
    // there may be another one.
    emit listChanged();
    setLit(0);
}

std::optional<QString> QuickSwitcherModel::searchText() const
{
    const QString trimmed = HomeSearch::searchKey(mQuery);
    if (trimmed.isEmpty())
        return std::nullopt;
    // runs() treats an empty text like none, so a query of pot filters alone leaves the names
    // plain.
    return HomePotQuery::parse(trimmed).text;
}

const QuickSwitcher::Row* QuickSwitcherModel::litRow() const
{
    return mLit >= 0 ? mList.row(std::size_t(mLit)) : nullptr;
}

void QuickSwitcherModel::light(const QuickSwitcherItem& item)
{
    const std::size_t count = mList.rowCount();
    // Every index below rowCount() has a row, which is why the result of row() is used without a
    // null test.
    for (std::size_t index = 0; index < count; ++index)
        if (mList.row(index)->item == item) {
            setLit(int(index));
            return;
        }
}

bool QuickSwitcherModel::press(Key key)
{
    const int count = int(mList.rowCount());
    switch (key) {
    case Key::up: setLit(std::max(mLit - 1, 0)); break;
    // The light stops at the ends: with 3 rows, down on index 2 stays at 2. An empty list needs
    // its own case, as count - 1 would put the light at -1.
    case Key::down: setLit(count == 0 ? 0 : std::min(mLit + 1, count - 1)); break;
    case Key::open:
    case Key::openInNewTab:
        if (const QuickSwitcher::Row* row = litRow())
            perform(QuickSwitcherAction::choosing(row->item, key == Key::openInNewTab));
        break;
    }
    return true;
}

void QuickSwitcherModel::perform(const QuickSwitcherAction& action)
{
    if (mPerform)
        mPerform(action);
}

QuickSwitcher::List QuickSwitcherModel::list(const Sources& sources)
{
    const HomeSearch::Result& result = sources.result;
    QuickSwitcher::List list;
    // A blank query returns here, so it gets neither a no-match line nor a hand-history row, even
    // when there are no recent spots.
    if (!result.searching) {
        const HomeSearch::Spots recents = HomeSearch::switcherRecents(result.pool, sources.excluded);
        if (!recents.empty())
            list.groups.push_back(spotGroup(Section::recentSpots, recents, sources.now));
        return list;
    }
    const auto add = [&list](Group group) {
        if (!group.rows.empty())
            list.groups.push_back(std::move(group));
    };
    add(spotGroup(Section::spots, result.hits(), sources.now));
    add(rangeGroup(sources));
    add(folderGroup(result));
    const QString query = HomeSearch::trimmedOfBlanks(result.query);
    // Decided before the hand-history row is added, so that this line and the offer to search
    // imported hands can appear together.
    if (list.groups.empty())
        list.noMatchLine = u"No spots, ranges or folders match \u201C"_s + query + u"\u201D."_s;
    if (result.importedHands > 0)
        list.groups.push_back({Section::handHistories,
                               {{QuickSwitcherItem::handHistories(query),
                                 QuickSwitcher::handHistoriesTitle(result.importedHands, query),
                                 {},
                                 {},
                                 std::nullopt}}});
    return list;
}

void QuickSwitcherModel::setLit(int lit)
{
    if (lit == mLit)
        return;
    mLit = lit;
    emit litChanged();
}

} // namespace corvane
