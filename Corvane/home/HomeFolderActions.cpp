/*
 * Carries out Home's changes to folders: moving spots in and out, creating, renaming and deleting
 * folders, and building the menu and texts that go with them. Ids and typed names are resolved and
 * checked first, and the store is touched only once those checks pass. Most changes finish within
 * the call. Deleting a folder with its spots instead runs over several turns of the event loop,
 * its progress held in a shared SpotDeletion and its folder id in a set that blocks a second
 * deletion.
 */
#include "Corvane/home/HomeFolderActions.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane::HomeFolderActions {

namespace {

// Folders being deleted with their spots; a second deletion would hand every spot over twice.
std::set<Uuid>& foldersBeingDeleted()
{
    // One set serves the whole process and outlives each call. deleteWithSpots adds an id and
    // finishDeletion takes it out again, so deleteFolder can refuse the folder in between.
    static std::set<Uuid> ids;
    return ids;
}

std::shared_ptr<SpotModel> listedSpot(const Uuid& spotID, const SpotStore& store)
{
    const auto& recents = store.recents();
    const auto found = std::ranges::find_if(recents, [&](const auto& spot) { return spot->id() == spotID; });
    return found == recents.end() ? nullptr : *found;
}

std::shared_ptr<FolderModel> storedFolder(const Uuid& folderID, SpotStore& store)
{
    for (auto& folder : store.folders())
        if (folder->id() == folderID)
            return folder;
    return nullptr;
}

// Cleaning and trimming come before the length check, so outer spaces don't count towards the
// limit. The size is in UTF-16 units: a character outside the basic plane, such as most emoji,
// counts as two. A name of exactly maxLength passes.
std::optional<std::string> cleanedName(const QString& name)
{
    const QString trimmed = NameCheck::cleaned(name).trimmed();
    if (trimmed.isEmpty() || trimmed.size() > NameCheck::maxLength)
        return std::nullopt;
    return trimmed.toStdString();
}

// One deletion with spots, carried from one turn of the event loop to the next.
struct SpotDeletion {
    // Opened before the first spot goes and held here across the yields, so that all the deletions
    // share one save.
    SpotStore::WriteBatch batch;
    std::shared_ptr<FolderModel> folder;
    std::vector<Uuid> spotIDs;
    // Index into spotIDs of the next spot to handle; the work is done when it equals the list's
    // size.
    std::size_t next = 0;
    DeleteSpot deleteSpot;
    std::function<void(bool)> finished;
};

// The id leaves the set only after the folder itself is deleted, so no second deletion can start
// on a folder that is still stored. The callback holds the shared state, which keeps finished
// alive until the stepped save is over.
void finishDeletion(SpotStore& store, const std::shared_ptr<SpotDeletion>& deletion)
{
    store.deleteFolder(*deletion->folder);
    foldersBeingDeleted().erase(deletion->folder->id());
    // The batch's one save goes on over further turns while it deletes the spots' rows.
    deletion->batch.endInSteps([deletion] {
        if (deletion->finished)
            deletion->finished(true);
    });
}

// Handles up to deleteBatchSize spots and then queues itself again. With 60 spots the runs cover
// indexes 0 to 24, 25 to 49 and 50 to 59, and a fourth run finds next at 60 and finishes. The
// first run is a direct call, so an empty folder reaches finishDeletion without waiting for the
// event loop.
void deleteNextBatch(SpotStore& store, const std::shared_ptr<SpotDeletion>& deletion)
{
    if (deletion->next == deletion->spotIDs.size()) {
        finishDeletion(store, deletion);
        return;
    }
    const Uuid folderID = deletion->folder->id();
    const std::size_t end = std::min(deletion->next + deleteBatchSize, deletion->spotIDs.size());
    for (; deletion->next < end; ++deletion->next) {
        // Looked up afresh: the user may have moved or deleted the spot during a yield.
        const std::shared_ptr<SpotModel> spot = store.spotModel(deletion->spotIDs[deletion->next]);
        // A spot that was moved elsewhere no longer names this folder and must survive, although
        // its id is still in the list.
        if (spot && spot->folderID() == folderID)
            deletion->deleteSpot(*spot);
    }
    // The store is the timer's context object, so Qt drops the pending call when the store is
    // destroyed and the captured reference is never used after that. The zero delay lets waiting
    // events run first.
    QTimer::singleShot(0, &store, [&store, deletion] { deleteNextBatch(store, deletion); });
}

} // namespace

const MenuModel MenuModel::empty{};

std::shared_ptr<FolderModel> folder(const SpotModel& spot, SpotStore& store)
{
    const std::optional<Uuid>& folderID = spot.folderID();
    return folderID ? storedFolder(*folderID, store) : nullptr;
}

bool assign(const Uuid& spotID, const FolderModel& folder, SpotStore& store)
{
    const std::shared_ptr<SpotModel> spot = listedSpot(spotID, store);
    if (!spot || spot->isDraft())
        return false;
    store.assignToFolder(*spot, &folder);
    return true;
}

bool removeFromFolder(const Uuid& spotID, SpotStore& store)
{
    const std::shared_ptr<SpotModel> spot = listedSpot(spotID, store);
    // Asking for the folder itself, not just the spot's folderID, means that an id left over from
    // a vanished folder counts as no folder and nothing is written.
    if (!spot || !folder(*spot, store))
        return false;
    store.assignToFolder(*spot, nullptr);
    return true;
}

std::vector<Uuid> assignSelection(const std::set<Uuid>& spotIDs, const FolderModel& folder, SpotStore& store)
{
    // A set of ids is in byte order, which is the order of their upper-case text.
    std::vector<Uuid> moved;
    for (const Uuid& spotID : spotIDs)
        if (assign(spotID, folder, store))
            moved.push_back(spotID);
    return moved;
}

std::shared_ptr<FolderModel> createFolder(const QString& name, SpotStore& store)
{
    const std::optional<std::string> cleaned = cleanedName(name);
    return cleaned ? store.createFolder(*cleaned, true) : nullptr;
}

std::shared_ptr<FolderModel> createFolder(const QString& name, const Uuid& moving, SpotStore& store)
{
    const std::optional<std::string> cleaned = cleanedName(name);
    const std::shared_ptr<SpotModel> spot = listedSpot(moving, store);
    // All refusals come before the folder is created, so a failed call leaves no empty folder
    // behind.
    if (!cleaned || !spot || spot->isDraft())
        return nullptr;
    std::shared_ptr<FolderModel> created = store.createFolder(*cleaned, true);
    store.assignToFolder(*spot, created.get());
    return created;
}

std::shared_ptr<FolderModel> newFolder(const QString& name, const std::set<Uuid>& selection, SpotStore& store)
{
    std::shared_ptr<FolderModel> created = createFolder(name, store);
    if (created)
        assignSelection(selection, *created, store);
    return created;
}

bool rename(const Uuid& folderID, const QString& name, SpotStore& store)
{
    const std::optional<std::string> cleaned = cleanedName(name);
    const std::shared_ptr<FolderModel> found = cleaned ? storedFolder(folderID, store) : nullptr;
    // Covers three cases at once: a refused name, an unknown folder and an unchanged name. Typing
    // " Turn " for a folder called "Turn" trims to the same text and writes nothing. The
    // comparison is case-sensitive, so "turn" would be a real rename.
    if (!found || found->name() == *cleaned)
        return false;
    found->setName(*cleaned);
    store.persist("rename folder");
    return true;
}

std::optional<DeleteConfirmation> deleteConfirmation(const Uuid& folderID, SpotStore& store)
{
    const std::shared_ptr<FolderModel> found = storedFolder(folderID, store);
    if (!found)
        return std::nullopt;
    const auto count = static_cast<std::int64_t>(store.spots(*found).size());
    if (count == 0)
        return std::nullopt;
    return DeleteConfirmation{folderID, toQString(found->name()), count};
}

QString deleteMessage(const DeleteConfirmation& confirmation)
{
    // The finished phrase also picks the second noun. For "1 spot" the text ends in "the spot will
    // be deleted as well."; a phrase such as "3 spots" takes "the spots".
    const QString phrase = pluralized(u"spot", confirmation.spotCount);
    return u"This folder contains "_s + phrase + u" \u2014 "_s +
           (phrase == u"1 spot"_s ? u"the spot"_s : u"the spots"_s) + u" will be deleted as well."_s;
}

bool deleteFolder(const Uuid& folderID, SpotStore& store)
{
    const std::shared_ptr<FolderModel> found = storedFolder(folderID, store);
    if (!found || foldersBeingDeleted().contains(folderID))
        return false;
    store.deleteFolder(*found);
    return true;
}

bool deleteWithSpots(const Uuid& folderID, SpotStore& store, DeleteSpot deleteSpot, std::function<void(bool)> finished)
{
    std::shared_ptr<FolderModel> found = storedFolder(folderID, store);
    // insert tests and marks in one step: its second value is false when the id was already there.
    // The folder is looked up first, so an unknown id never enters the set.
    if (!found || !foldersBeingDeleted().insert(folderID).second)
        return false;
    // The ids are copied before anything is deleted, because the store's own list changes as spots
    // go. Keeping ids rather than models makes each later run look the spot up again.
    std::vector<Uuid> spotIDs;
    for (const auto& spot : store.spots(*found))
        spotIDs.push_back(spot->id());
    auto deletion = std::make_shared<SpotDeletion>(SpotDeletion{
        store.openWriteBatch(), std::move(found), std::move(spotIDs), 0, std::move(deleteSpot), std::move(finished)});
    deleteNextBatch(store, deletion);
    return true;
}

MenuModel menuModel(const SpotModel& spot, bool enabled, const Folders& folders)
{
    if (!enabled || spot.isDraft())
        return MenuModel::empty;
    MenuModel menu{.moveTargets = {}, .showsRemove = false, .showsNewFolder = true};
    for (const auto& listed : folders) {
        // Only the first folder that matches is marked as current, since showsRemove is set from
        // then on. For a spot in B with folders A, B and C, only B is current and removal is
        // offered. A loose spot matches none, so showsRemove stays false.
        const bool isCurrent = !menu.showsRemove && spot.folderID() == listed->id();
        menu.showsRemove = menu.showsRemove || isCurrent;
        menu.moveTargets.push_back({listed->id(), toQString(listed->name()), isCurrent});
    }
    return menu;
}

} // namespace corvane::HomeFolderActions
