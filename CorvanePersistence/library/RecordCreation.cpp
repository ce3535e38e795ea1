/*
 * Builds new records with their starting values and attaches their children before returning them.
 * Several functions rest on others: workingRangeSpot starts from firstWriteSpot, savedRange is
 * migratedRange with a new id, and duplicateSpot copies seats, which in turn copy their groups.
 * The caller supplies the time, so one call uses a single value for all its dates.
 */
#include "CorvanePersistence/library/RecordCreation.h"

#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/TournamentSummary.h"

namespace corvane {

namespace {

// Only the id is new. The raw fields are passed on unread, so even a value outside its range is
// copied as it is and reads the same in both groups.
std::shared_ptr<RangeGroupModel> copyOf(const RangeGroupModel& group)
{
    return std::make_shared<RangeGroupModel>(Uuid::random(), group.name(), group.orderIndex(), group.frequency(),
                                             group.scopeRaw(), group.suitsRaw(), group.excludedRaw(), group.cellKeys(),
                                             group.colorIndex(), group.highlighted(), group.collapsed(), group.locked(),
                                             group.schemaVersion());
}

// Each group is copied instead of sharing its pointer; otherwise both seats would hold the same
// record and an edit to one would show in the other.
std::shared_ptr<SpotMemberModel> copyOf(const SpotMemberModel& seat)
{
    auto copy = std::make_shared<SpotMemberModel>(Uuid::random(), seat.slot(), seat.comboWeights(), seat.filterModes());
    std::vector<std::shared_ptr<RangeGroupModel>> groups;
    // A seat without a group list gives an empty result here, so its copy gets an empty list.
    for (const auto& group : RecordOrder::groups(seat.groups()))
        groups.push_back(copyOf(*group));
    copy->setGroups(std::move(groups));
    return copy;
}

} // namespace

std::shared_ptr<SpotModel> RecordCreation::firstWriteSpot(StoreDate now)
{
    // The default constructor supplies the other values; both dates are then replaced so that they
    // are exactly equal.
    auto spot = std::make_shared<SpotModel>();
    spot->setCreatedAt(now);
    spot->setUpdatedAt(now);
    return spot;
}

std::shared_ptr<SpotModel> RecordCreation::workingRangeSpot(ComboWeights weights, StoreDate now)
{
    auto spot = firstWriteSpot(now);
    spot->setIsDraft(true);
    // Replaces the version that firstWriteSpot leaves, so this must come after that call.
    spot->setSchemaVersion(2);
    // The weights are moved into the single seat, at slot 0.
    spot->setMembers(std::vector{std::make_shared<SpotMemberModel>(Uuid::random(), 0, std::move(weights),
                                                                   std::map<std::string, std::string>{})});
    return spot;
}

std::shared_ptr<SpotModel> RecordCreation::duplicateSpot(const SpotModel& source, StoreDate now)
{
    // The version is always 2, whatever the source has, while the draft flag follows the source.
    auto copy = std::make_shared<SpotModel>(Uuid::random(), SpotFields::duplicateName(source.name()), now, now,
                                            source.boardSlots(), source.activeSlot(), source.notes(), source.isDraft(),
                                            source.analysisOverrides(), source.deadCards(), source.folderID(),
                                            source.starredAt(), source.tags(), source.lastOpenedAt(), 2);
    std::vector<std::shared_ptr<SpotMemberModel>> seats;
    // A missing member list counts as no seats. Seats are taken in list order, and each copy keeps
    // its own slot.
    for (const auto& seat : source.members().value_or(SpotModel::Members::value_type{}))
        seats.push_back(copyOf(*seat));
    copy->setMembers(std::move(seats));
    return copy;
}

std::shared_ptr<RangeModel> RecordCreation::savedRange(std::string name, ComboWeights weights, StoreDate now)
{
    // The starting values are set in migratedRange alone, so a change there affects newly saved
    // ranges too.
    return migratedRange(Uuid::random(), std::move(name), std::move(weights), now);
}

std::shared_ptr<RangeModel> RecordCreation::migratedRange(Uuid id, std::string name, ComboWeights weights,
                                                          StoreDate now)
{
    return std::make_shared<RangeModel>(id, std::move(name), std::vector<std::string>{}, std::move(weights),
                                        std::nullopt, "", now, now, 1);
}

std::shared_ptr<RangeModel> RecordCreation::workingRange(StoreDate now)
{
    // The tag, not the name, is what RecordOrder::isWorkingRange recognises, so both places must
    // use the same text.
    return std::make_shared<RangeModel>(Uuid::random(), "Working Range", std::vector<std::string>{"__working__"},
                                        ComboWeights{}, std::nullopt, "", now, now, 1);
}

std::shared_ptr<FolderModel> RecordCreation::folder(std::string name, std::int64_t order, StoreDate now)
{
    // The order is not checked against other folders; RecordOrder::nextFolderOrder gives a place
    // after the existing ones.
    return std::make_shared<FolderModel>(Uuid::random(), std::move(name), order, now, 1);
}

std::shared_ptr<TournamentSummary> RecordCreation::tournamentSummary(std::string tournamentNumber, StoreDate now)
{
    return std::make_shared<TournamentSummary>(std::move(tournamentNumber), "", 0, 0, 0, 0, 0, now, 0, 0, "", "");
}

} // namespace corvane
