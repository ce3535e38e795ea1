/*
 * Puts lists of records into a fixed order, and picks the library's visible ranges and the next
 * folder place. The lists of child records go through sortedBy with a key for their type, while
 * folders and saved ranges have their own rules. Results are new lists of the same shared records,
 * so the caller's list keeps its order but an edit to a record shows in both. The pointers are
 * followed unchecked and must not be null.
 */
#include "CorvanePersistence/library/RecordOrder.h"

#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"

#include <algorithm>
#include <tuple>

namespace corvane {

namespace {

// A missing list gives an empty one. The sort is stable, so records with equal keys keep the order
// they came in.
template<typename T, typename Key>
RecordOrder::Records<T> sortedBy(const std::optional<RecordOrder::Records<T>>& records, Key&& key)
{
    RecordOrder::Records<T> sorted = records.value_or(RecordOrder::Records<T>{});
    std::ranges::stable_sort(sorted, {}, [&](const std::shared_ptr<T>& record) { return key(*record); });
    return sorted;
}

} // namespace

RecordOrder::Records<RangeGroupModel> RecordOrder::groups(const std::optional<Records<RangeGroupModel>>& groups)
{
    return sortedBy(groups, [](const RangeGroupModel& group) { return group.orderIndex(); });
}

RecordOrder::Records<ReplayPlayer> RecordOrder::players(const std::optional<Records<ReplayPlayer>>& players)
{
    return sortedBy(players, [](const ReplayPlayer& player) { return player.seat(); });
}

RecordOrder::Records<ReplayStreet> RecordOrder::streets(const std::optional<Records<ReplayStreet>>& streets)
{
    return sortedBy(streets, [](const ReplayStreet& street) {
        const auto known = hhStreetFromRaw(street.streetRaw());
        // An unknown street gets the number of known streets as its key, which puts it after them
        // as long as their values count up from 0.
        return known ? static_cast<int>(*known) : static_cast<int>(allHHStreets.size());
    });
}

RecordOrder::Records<ReplayAction> RecordOrder::actions(const std::optional<Records<ReplayAction>>& actions)
{
    return sortedBy(actions, [](const ReplayAction& action) { return action.orderIndex(); });
}

RecordOrder::Records<ReplayWinner> RecordOrder::winners(const std::optional<Records<ReplayWinner>>& winners)
{
    // Tuples compare from the left: player ID first, then amount. Two wins of 200 and 50 by the
    // same player come out as 50, 200.
    return sortedBy(
        winners, [](const ReplayWinner& winner) { return std::make_tuple(winner.playerID(), winner.amountChips()); });
}

RecordOrder::Records<FolderModel> RecordOrder::folders(Records<FolderModel> folders)
{
    // The id decides only when order and creation time are both equal, so folders with distinct
    // ids come out the same way whatever order they arrive in.
    std::ranges::stable_sort(folders, [](const auto& a, const auto& b) {
        if (a->order() != b->order())
            return a->order() < b->order();
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id().uuidString() < b->id().uuidString();
    });
    return folders;
}

std::int64_t RecordOrder::nextFolderOrder(const Records<FolderModel>& folders)
{
    // Starting from no value instead of 0 lets negative orders count: -5 and -2 give -1. Orders 0
    // and 3 give 4, and an empty list gives 0.
    std::optional<std::int64_t> largest;
    for (const auto& folder : folders)
        largest = std::max(largest.value_or(folder->order()), folder->order());
    return largest ? *largest + 1 : 0;
}

bool RecordOrder::isWorkingRange(const RangeModel& range)
{
    // The whole tag must match, including case and underscores.
    return std::ranges::find(range.tags(), "__working__") != range.tags().end();
}

RecordOrder::Records<RangeModel> RecordOrder::savedRanges(const Records<RangeModel>& ranges)
{
    Records<RangeModel> listed;
    std::ranges::copy_if(ranges, std::back_inserter(listed), [](const auto& range) { return !isWorkingRange(*range); });
    // The greater comparison puts the latest update first, and ranges with equal times keep their
    // incoming order.
    std::ranges::stable_sort(listed, std::greater<>{}, [](const auto& range) { return range->updatedAt(); });
    return listed;
}

} // namespace corvane
