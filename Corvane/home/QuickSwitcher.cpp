/*
 * Serves the quick switcher's list by flat row index, cuts names into plain and bold runs, and
 * supplies titles, presets and saved-range facts. The row lookups only read the groups.
 * QuickSwitcherRanges does hold state: searched() gives names for the search to match, facts()
 * then fills a cache by id for the rows shown, and the library's change signal empties it.
 */
#include "Corvane/home/QuickSwitcher.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "CorvaneCore/preflop/RangeStore.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace corvane {

namespace QuickSwitcher {

std::vector<Row> List::rows() const
{
    std::vector<Row> all;
    all.reserve(rowCount());
    for (const Group& group : groups)
        all.insert(all.end(), group.rows.begin(), group.rows.end());
    return all;
}

std::size_t List::rowCount() const
{
    std::size_t count = 0;
    for (const Group& group : groups)
        count += group.rows.size();
    return count;
}

const Row* List::row(std::size_t index) const
{
    // With groups of 3 and 2 rows, index 4 passes the first group, becomes 1 and gives the second
    // group's last row; index 5 passes both and gives null. The pointer is into the list itself,
    // so it lasts only while the groups stay unchanged.
    for (const Group& group : groups) {
        if (index < group.rows.size())
            return &group.rows[index];
        index -= group.rows.size();
    }
    return nullptr;
}

std::vector<Run> runs(QStringView name, const std::optional<QString>& text)
{
    // An empty text must leave here: it would be found at every position with length zero, and the
    // loop below would never advance.
    if (!text || text->isEmpty())
        return {{name.toString(), false}};
    std::vector<Run> cut;
    qsizetype from = 0;
    // Case-insensitive compares fold one code point at a time, so a match is as long as the text.
    for (qsizetype at = name.indexOf(*text, from, Qt::CaseInsensitive); at >= 0;
         at = name.indexOf(*text, from, Qt::CaseInsensitive)) {
        if (at > from)
            cut.push_back({name.sliced(from, at - from).toString(), false});
        cut.push_back({name.sliced(at, text->size()).toString(), true});
        from = at + text->size();
    }
    // "BTN vs btn" cut at "btn" ends on a bold run and has no tail. The second test gives an empty
    // name its one plain run.
    if (from < name.size() || cut.empty())
        cut.push_back({name.sliced(from).toString(), false});
    return cut;
}

QString handHistoriesTitle(std::int64_t count, QStringView query)
{
    QString title = u"Search "_s + pluralized(u"hand", count) + u" for \u201C"_s;
    title += query;
    return title + u"\u201D"_s;
}

std::vector<SavedRange> builtInPresets()
{
    std::vector<SavedRange> presets = RangeStore::openRaises();
    for (SavedRange& preset : RangeStore::defenseRanges())
        presets.push_back(std::move(preset));
    return presets;
}

} // namespace QuickSwitcher

QuickSwitcherRanges::QuickSwitcherRanges(const RangeLibrary& library)
    : mLibrary(library),
      mChanged(QObject::connect(&library, &RangeLibrary::savedRangesChanged, [this] { mFacts.clear(); }))
{
}

QuickSwitcherRanges::~QuickSwitcherRanges()
{
    // The lambda holds a bare this and has no receiver object to end the connection, so a later
    // library change would otherwise reach a destroyed cache.
    QObject::disconnect(mChanged);
}

std::vector<SavedRange> QuickSwitcherRanges::searched() const
{
    std::vector<SavedRange> ranges;
    ranges.reserve(mLibrary.savedRanges().size());
    for (const auto& range : mLibrary.savedRanges())
        ranges.push_back({range->id(), range->name(), {}});
    return ranges;
}

const QuickSwitcherRanges::Facts* QuickSwitcherRanges::facts(const Uuid& id)
{
    // The map keeps its elements in place as others are added, so a returned pointer stays good
    // until the library's next change clears the cache.
    if (const auto kept = mFacts.find(id); kept != mFacts.end())
        return &kept->second;
    for (const auto& range : mLibrary.savedRanges())
        if (range->id() == id)
            return &mFacts
                        .emplace(id, Facts{RangeLibrary::weights(range->comboWeights()),
                                           RangeLibrarySheet::countDetail(RangeLibrary::totalWeight(*range))})
                        .first->second;
    return nullptr;
}

} // namespace corvane
