#pragma once

#include "Corvane/ranges/SuitRule.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <span>

namespace corvane {

class RangeGroupModel;

// A named set of one seat's grid cells that gives all of them one frequency, narrowed by a
// suit rule. A seat's groups form an ordered list in which the first group that holds a cell
// owns it: that group decides every combination of the cell, including the ones its rule
// refuses, whatever later groups say.
struct RangeGroup {
    struct MemberCounts {
        double kept = 0;
        double blocked = 0;

        bool operator==(const MemberCounts&) const = default;
    };

    Uuid id = Uuid::random();
    QString name;
    // Cell indexes row * 13 + column; any other number is skipped wherever cells are read.
    std::set<int> cells;
    // 0...1; read through the weight rule of WeightedRange wherever it is used.
    double frequency = 1.0;
    SuitRule suitRule;
    int colorIndex = 0;
    bool isHighlighted = false;
    bool isCollapsed = false;
    bool isLocked = false;

    bool operator==(const RangeGroup&) const = default;

    // The range with every grouped cell's combinations set by the cell's owner: its frequency
    // where its rule admits a combination, 0 where not. Without groups the range comes back as it is.
    static WeightedRange applySuitRules(WeightedRange range, std::span<const RangeGroup> groups);

    // The owner of a cell: the first group in list order that holds it, or none.
    static const RangeGroup* groups(int containing, std::span<const RangeGroup> groups);

    // The frequency-weighted combinations the group decides (cells it owns, combinations its
    // rule admits) and how many of those hold a blocked card.
    static MemberCounts memberCounts(const RangeGroup& group, std::span<const RangeGroup> groups, CardMask dead);

    // "12 hands · 40 combos · 2 in a higher group": all its cells, the kept combinations less
    // the blocked ones, and the cells an earlier group owns (only when there are any).
    static QString countLine(const RangeGroup& group, std::span<const RangeGroup> groups, CardMask dead);

    // "44 combos by its rule · 4 blocked by the board or dead cards".
    static QString countHelp(const RangeGroup& group, std::span<const RangeGroup> groups, CardMask dead);

    // "Group N" with the smallest N from 1 that no group's name takes exactly.
    static QString defaultName(std::span<const RangeGroup> groups);

    // The group a stored record describes, repaired where the record is damaged: cells off the
    // grid and suits outside 0...3 dropped, the frequency held to 0...1 (not-a-number is 0), an
    // unknown scope read as contains, the colour index read as its palette entry.
    static RangeGroup fromRecord(const RangeGroupModel& record);

    // A new record of the group at its place in the seat's list, cells and suits ascending.
    std::shared_ptr<RangeGroupModel> makeRecord(int orderIndex) const;
};

} // namespace corvane

template<>
struct std::hash<corvane::RangeGroup> {
    std::size_t operator()(const corvane::RangeGroup& group) const noexcept;
};
