#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class FolderModel;
class RangeGroupModel;
class RangeModel;
class ReplayAction;
class ReplayPlayer;
class ReplayStreet;
class ReplayWinner;

} // namespace corvane

// The orders in which readers take stored records, whatever order the store returns them
// in. Every sort is stable, and a list without a value reads as an empty one.
namespace corvane::RecordOrder {

template<typename T>
using Records = std::vector<std::shared_ptr<T>>;

// A seat's groups by ascending orderIndex.
Records<RangeGroupModel> groups(const std::optional<Records<RangeGroupModel>>& groups);
// A replay's players by ascending seat.
Records<ReplayPlayer> players(const std::optional<Records<ReplayPlayer>>& players);
// A replay's streets in the order preflop, flop, turn, river; other names last.
Records<ReplayStreet> streets(const std::optional<Records<ReplayStreet>>& streets);
// A street's actions by ascending orderIndex.
Records<ReplayAction> actions(const std::optional<Records<ReplayAction>>& actions);
// A replay's winners by player identifier (byte order), then amount.
Records<ReplayWinner> winners(const std::optional<Records<ReplayWinner>>& winners);

// The folder list: by order, then createdAt, then the text of the id.
Records<FolderModel> folders(Records<FolderModel> folders);
// The order a new folder takes: one more than the largest, 0 for the first.
std::int64_t nextFolderOrder(const Records<FolderModel>& folders);

// Whether a saved range is the working range (its tags hold "__working__").
bool isWorkingRange(const RangeModel& range);
// The Range Library's list: every range but the working range, newest updatedAt first.
Records<RangeModel> savedRanges(const Records<RangeModel>& ranges);

} // namespace corvane::RecordOrder
