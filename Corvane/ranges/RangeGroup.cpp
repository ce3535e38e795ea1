/*
 * Turns a seat's ordered list of cell groups into combination weights, count texts, default names
 * and stored records. RangeGroup::groups finds a cell's owner from the front of the list, and the
 * counts build on it; applySuitRules gets the same owner by writing from the back. The two must
 * agree, or the counts would not match the range. Groups are told apart by id, so a caller may
 * pass a copy of a group along with the list.
 */
#include "Corvane/ranges/RangeGroup.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/ClassMeta.h"
#include "CorvanePersistence/library/RangeGroupFields.h"
#include "CorvanePersistence/library/RangeGroupModel.h"

#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

std::vector<int> numbers(SuitSet set)
{
    std::vector<int> suits;
    for (Suit s : allSuits)
        if (set.contains(s))
            suits.push_back(rawValue(s));
    return suits;
}

// The way back from numbers: a number that suitFromRaw refuses is skipped.
SuitSet suitSet(const std::vector<int>& numbers)
{
    SuitSet set;
    for (const int number : numbers)
        if (const auto suit = suitFromRaw(number))
            set.insert(*suit);
    return set;
}

// A cell that no listed group holds is not counted. When the group is itself in the list, an owner
// with another id can only stand before it.
std::int64_t cellsOwnedElsewhere(const RangeGroup& group, std::span<const RangeGroup> groups)
{
    std::int64_t count = 0;
    for (const int cell : group.cells) {
        const RangeGroup* owner = RangeGroup::groups(cell, groups);
        count += ClassMeta::isCellIndex(cell) && owner && owner->id != group.id;
    }
    return count;
}

std::int64_t gridCellCount(const std::set<int>& cells)
{
    std::int64_t count = 0;
    for (const int cell : cells)
        count += ClassMeta::isCellIndex(cell);
    return count;
}

} // namespace

// With groups A at 0.5 and B at 1.0 sharing a cell, B writes 1.0 and A then overwrites it with
// 0.5, or with 0 where A's rule refuses the combination.
WeightedRange RangeGroup::applySuitRules(WeightedRange range, std::span<const RangeGroup> groups)
{
    // Later groups write first, so the first owner of a cell has the last word.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        for (const int cell : group->cells)
            for (const int index : ClassMeta::cellCombos(cell))
                range.setAt(index, group->suitRule.admits(HandCombo::fromIndex(index)) ? group->frequency : 0.0);
    return range;
}

// The pointer leads into the caller's list and is valid only while that list stays unchanged.
const RangeGroup* RangeGroup::groups(int containing, std::span<const RangeGroup> groups)
{
    for (const RangeGroup& group : groups)
        if (group.cells.contains(containing))
            return &group;
    return nullptr;
}

// Kept includes the blocked combinations. A pair cell at 0.5 with every suit admitted keeps 6 x
// 0.5 = 3; one dead card of that rank is in 3 of the 6 and adds 1.5 to blocked. A group missing
// from the list owns nothing and counts 0.
RangeGroup::MemberCounts RangeGroup::memberCounts(const RangeGroup& group, std::span<const RangeGroup> groups,
                                                  CardMask dead)
{
    const double frequency = WeightedRange::clamp(group.frequency);
    MemberCounts counts;
    for (const int cell : group.cells) {
        const RangeGroup* owner = RangeGroup::groups(cell, groups);
        if (!owner || owner->id != group.id)
            continue;
        for (const int index : ClassMeta::cellCombos(cell)) {
            const HandCombo combo = HandCombo::fromIndex(index);
            if (!group.suitRule.admits(combo))
                continue;
            counts.kept += frequency;
            if (combo.mask() & dead)
                counts.blocked += frequency;
        }
    }
    return counts;
}

// The hands are all the group's grid cells, but the combos come only from cells it owns.
QString RangeGroup::countLine(const RangeGroup& group, std::span<const RangeGroup> groups, CardMask dead)
{
    const MemberCounts counts = memberCounts(group, groups, dead);
    QString line = pluralized(u"hand", gridCellCount(group.cells)) + u" \u00B7 "_s +
                   countNoun(u"combo", counts.kept - counts.blocked);
    if (const std::int64_t higher = cellsOwnedElsewhere(group, groups); higher > 0)
        line += u" \u00B7 "_s + NumberFormat::grouped(higher).toQString() + u" in a higher group"_s;
    return line;
}

// Kept is shown before the blocked part is taken off: 44 kept and 4 blocked read as 44 here and as
// 40 in countLine.
QString RangeGroup::countHelp(const RangeGroup& group, std::span<const RangeGroup> groups, CardMask dead)
{
    const MemberCounts counts = memberCounts(group, groups, dead);
    return countNoun(u"combo", counts.kept) + u" by its rule \u00B7 "_s +
           NumberFormat::number(counts.blocked).toQString() + u" blocked by the board or dead cards"_s;
}

QString RangeGroup::defaultName(std::span<const RangeGroup> groups)
{
    QSet<QString> taken;
    for (const RangeGroup& group : groups)
        taken.insert(group.name);
    // Ends after at most one more try than there are groups. With Group 1 and Group 3 taken the
    // result is Group 2.
    for (int n = 1;; ++n) {
        const QString name = u"Group "_s + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

// The record's place in the list is not read here, so the caller has to order the groups, on which
// ownership depends.
RangeGroup RangeGroup::fromRecord(const RangeGroupModel& record)
{
    RangeGroup group;
    group.id = record.id();
    group.name = QString::fromStdString(record.name());
    for (const int cell : RangeGroupFields::cells(record.cellKeys()))
        group.cells.insert(cell);
    group.frequency = RangeGroupFields::frequency(record.frequency());
    group.suitRule.scope = RangeGroupFields::scope(record.scopeRaw());
    group.suitRule.suits = suitSet(RangeGroupFields::suits(record.suitsRaw()));
    group.suitRule.excluded = suitSet(RangeGroupFields::suits(record.excludedRaw()));
    group.colorIndex = int(RangeGroupFields::colorIndex(record.colorIndex()));
    group.isHighlighted = record.highlighted();
    group.isCollapsed = record.collapsed();
    group.isLocked = record.locked();
    return group;
}

std::shared_ptr<RangeGroupModel> RangeGroup::makeRecord(int orderIndex) const
{
    std::vector<int> gridCells;
    for (const int cell : cells)
        if (ClassMeta::isCellIndex(cell))
            gridCells.push_back(cell);
    return std::make_shared<RangeGroupModel>(
        id, name.toStdString(), orderIndex, WeightedRange::clamp(frequency),
        std::string(RangeGroupFields::scopeName(suitRule.scope)), RangeGroupFields::written(numbers(suitRule.suits)),
        RangeGroupFields::written(numbers(suitRule.excluded)), RangeGroupFields::written(std::move(gridCells)),
        colorIndex, isHighlighted, isCollapsed, isLocked, 1);
}

} // namespace corvane

// Covers the same fields as the defaulted equality. Equal groups hash alike because std::set hands
// out its cells in ascending order.
std::size_t std::hash<corvane::RangeGroup>::operator()(const corvane::RangeGroup& group) const noexcept
{
    std::size_t seed = std::hash<corvane::Uuid>{}(group.id);
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2); };
    mix(qHash(group.name));
    for (const int cell : group.cells)
        mix(std::hash<int>{}(cell));
    mix(std::hash<double>{}(group.frequency));
    mix(std::hash<corvane::SuitRule>{}(group.suitRule));
    mix(std::hash<int>{}(group.colorIndex));
    // Each flag has its own bit: highlighted and locked without collapsed gives 1 | 4 = 5.
    mix(std::size_t(group.isHighlighted) | std::size_t(group.isCollapsed) << 1 | std::size_t(group.isLocked) << 2);
    return seed;
}
