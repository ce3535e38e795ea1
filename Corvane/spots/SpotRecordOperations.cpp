/*
 * Changes spot records in the main context and persists them, either directly or through
 * SpotStore::write. Operations that start from an open session change the session first, because
 * write copies the session's fields into the record. The Save Spot commit and the sample insertion
 * take their changes back when the write fails. Deleting and duplicating refresh the store whether
 * or not persisting worked.
 */
#include "Corvane/app/NameCheck.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <algorithm>
#include <chrono>

// The spot store's operations on whole spot records: name checks, the Save Spot commit and its
// rollback, draft promotion, the sample spot's record, delete and duplicate.
namespace corvane {

std::optional<QString> SpotStore::nameProblem(const QString& name, const std::optional<Uuid>& excluding) const
{
    // The checks run on the cleaned name and stop at the first problem. A name of exactly
    // maxLength passes; the length counts UTF-16 units, so a character outside the basic plane
    // counts as two.
    const QString trimmed = NameCheck::cleaned(name);
    if (trimmed.isEmpty())
        return NameCheck::emptyName();
    if (trimmed.size() > NameCheck::maxLength)
        return NameCheck::tooLong();
    if (isNameTaken(trimmed, excluding))
        return NameCheck::takenName();
    return std::nullopt;
}

bool SpotStore::isNameTaken(const QString& name, const std::optional<Uuid>& excluding) const
{
    // Compares with the recents held in memory, without regard to case, so "River Spot" and "river
    // spot" clash. Passing the spot's own id as excluding lets it keep its name.
    return std::ranges::any_of(mRecents, [&](const std::shared_ptr<SpotModel>& spot) {
        return (!excluding || spot->id() != *excluding) &&
               QString::compare(QString::fromStdString(spot->name()), name, Qt::CaseInsensitive) == 0;
    });
}

bool SpotStore::commitSaveSheet(SpotSession& session, const QString& name, const RecordAdjustment& applySheet)
{
    const QString earlierName = session.name();
    const bool earlierDraft = session.isDraft();
    const std::optional<Uuid> earlierID = session.spotID();
    std::shared_ptr<SpotModel> record = earlierID ? spotModel(*earlierID) : nullptr;
    std::optional<SaveSheetValues> prior;
    // Taken before the write, which overwrites the record's name and draft flag and lets the sheet
    // change its folder and tags.
    if (record)
        prior = SaveSheetValues{record->name(), record->isDraft(), record->folderID(), record->tags()};

    session.setName(name);
    session.setIsDraft(false);
    if (write(session, applySheet)) {
        // The record's earlier draft flag decides, and the session's only when there was no
        // record. A spot that a sibling tab has already saved is thus not counted as created
        // again.
        if (prior ? prior->isDraft : earlierDraft)
            recordAnalytics(AnalyticsEvent::spotCreated());
        return true;
    }

    // The rollback puts back what the sheet set: name and draft flag in the session, and these
    // with folder and tags in a record that existed before. Other fields keep what the write put
    // there.
    session.setName(earlierName);
    session.setIsDraft(earlierDraft);
    if (prior) {
        record->setName(prior->name);
        record->setIsDraft(prior->isDraft);
        withHeldBatch([&] { applyFolderAndTags(*record, *prior); });
    } else if (!earlierID && session.spotID()) {
        // The failed write made the record: take it out again.
        if (const std::shared_ptr<SpotModel> made = insertedSpot(*session.spotID()))
            deleteTree(*made);
        // The id must go as well: a session that names a missing record is refused by write,
        // whereas one without an id gets a new record next time.
        session.setSpotID(std::nullopt);
    }
    refresh();
    return false;
}

void SpotStore::promoteDraft(SpotSession& session, const QString& name)
{
    // Has to be read before the session's flag is cleared below. The promotion counts only if the
    // session and its record, when one is found, are both still drafts.
    bool promoted = session.isDraft();
    if (promoted && session.spotID())
        if (const std::shared_ptr<SpotModel> record = spotModel(*session.spotID()))
            promoted = record->isDraft();
    session.setName(name);
    session.setIsDraft(false);
    // The promotion is queued from within the write's adjustment, so a write that gives up early,
    // as on a closed session, queues nothing.
    write(session, [this, promoted](SpotModel& record) {
        if (promoted)
            addPendingTabPromotion(record.id());
    });
}

bool SpotStore::insertSampleSpot(SpotSession& session, const Uuid& id)
{
    // An id already in the store is refused, and so is a failed fetch, since not finding the
    // record then doesn't prove that it is missing.
    if (spotModel(id) || mLastFetchFailed)
        return false;
    const StoreDate now = std::chrono::system_clock::now();
    auto record = std::make_shared<SpotModel>(id, "", now, now, std::vector<std::string>{}, 0, "", false,
                                              std::map<std::string, std::string>{}, std::vector<std::string>{},
                                              std::nullopt, std::nullopt, std::vector<std::string>{}, std::nullopt, 1);
    // The record is inserted and its id given to the session before write runs, so that write
    // fills this record instead of making one with another id. The empty name and board are
    // replaced there by the session's.
    mainContext().insert(record);
    session.setSpotID(id);
    // A successful write is not enough: the record must also be found again by its id, or the
    // insertion is undone.
    if (write(session) && spotModel(id))
        return true;
    deleteTree(*record);
    session.setSpotID(std::nullopt);
    return false;
}

bool SpotStore::deleteSpot(SpotModel& spot)
{
    // Done first, while the spot is still in the context and can give its id.
    removePendingTabPromotion(spot.id());
    mainContext().remove(spot);
    const bool saved = persist("delete");
    refresh();
    return saved;
}

std::shared_ptr<SpotModel> SpotStore::duplicate(const SpotModel& spot)
{
    std::shared_ptr<SpotModel> copy = RecordCreation::duplicateSpot(spot, std::chrono::system_clock::now());
    mainContext().insert(copy);
    // A duplicate counts as a created spot only when it was persisted and isn't a draft. The copy
    // is returned even if persisting failed.
    if (persist("duplicate") && !copy->isDraft())
        recordAnalytics(AnalyticsEvent::spotCreated());
    refresh();
    return copy;
}

// Removes from the inside out: the groups of each seat, the seat, then the spot. It only changes
// the context and doesn't persist.
void SpotStore::deleteTree(SpotModel& spot)
{
    ModelContext& context = mainContext();
    if (const SpotModel::Members& members = spot.members())
        for (const auto& member : *members) {
            if (const SpotMemberModel::Groups& groups = member->groups())
                for (const auto& group : *groups)
                    context.remove(*group);
            context.remove(*member);
        }
    context.remove(spot);
}

void SpotStore::applyFolderAndTags(SpotModel& spot, const SaveSheetValues& values)
{
    // Folder and tags are set only where they differ from the wanted values. A folder id that is
    // no longer listed leaves the pointer null, the same as asking for no folder.
    if (spot.folderID() != values.folderID) {
        std::shared_ptr<FolderModel> folder;
        if (values.folderID) {
            const auto listed = folders();
            const auto found = std::ranges::find_if(listed, [&](const std::shared_ptr<FolderModel>& candidate) {
                return candidate->id() == *values.folderID;
            });
            if (found != listed.end())
                folder = *found;
        }
        assignToFolder(spot, folder.get());
    }
    if (spot.tags() != values.tags)
        setTags(spot, values.tags);
}

std::array<bool, 3> SpotStore::villainsPresent(const std::vector<std::int64_t>& seatSlots)
{
    const SeatFields::PresentSeats present = SeatFields::presentSeats(seatSlots);
    // Index 0 is the Hero and is dropped, so villain n lands at n - 1, the way
    // SpotSession::isSeatPresent reads it.
    return {present[1], present[2], present[3]};
}

std::shared_ptr<SpotModel> SpotStore::insertedSpot(const Uuid& id)
{
    for (auto& spot : mainContext().inserted<SpotModel>())
        if (spot->id() == id)
            return spot;
    return nullptr;
}

} // namespace corvane
