#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

class FolderModel;
class SpotModel;
class SpotStore;

// What Home does to folders and to the spots in them. Every change is made in the store's
// context and written under its own reason; a true answer or a returned folder means the
// change was made, the write itself may still fail (the store logs it and shows it). Nothing
// here refreshes the store and nothing registers an undo step.
namespace HomeFolderActions {

using Folders = std::vector<std::shared_ptr<FolderModel>>;
// Deletes one spot for good: the Home page passes TabManager::deleteSpot.
using DeleteSpot = std::function<void(SpotModel&)>;

struct DeleteConfirmation {
    Uuid folderID;
    QString name;
    // At least 1.
    std::int64_t spotCount = 0;
    bool operator==(const DeleteConfirmation&) const = default;
};

// A spot row's "Move to" menu.
struct MenuModel {
    struct Target {
        Uuid folderID;
        QString name;
        bool isCurrent = false;
        bool operator==(const Target&) const = default;
    };

    std::vector<Target> moveTargets;
    bool showsRemove = false;
    bool showsNewFolder = false;
    bool operator==(const MenuModel&) const = default;

    static const MenuModel empty;
};

// The folder the spot's folderID names, or none, also when that folder is gone.
std::shared_ptr<FolderModel> folder(const SpotModel& spot, SpotStore& store);
// False for a draft or a spot not in the store; a spot already there is written again.
bool assign(const Uuid& spotID, const FolderModel& folder, SpotStore& store);
// False for a loose spot and for one whose folder is gone.
bool removeFromFolder(const Uuid& spotID, SpotStore& store);
// In the ids' text order, one write per spot; the ids that were moved.
std::vector<Uuid> assignSelection(const std::set<Uuid>& spotIDs, const FolderModel& folder, SpotStore& store);

// Names are trimmed; a blank one creates or renames nothing. Names need not be unique.
std::shared_ptr<FolderModel> createFolder(const QString& name, SpotStore& store);
// None, and no folder made, for a draft or a spot not in the store.
std::shared_ptr<FolderModel> createFolder(const QString& name, const Uuid& moving, SpotStore& store);
// The folder also when none of the selection could be moved.
std::shared_ptr<FolderModel> newFolder(const QString& name, const std::set<Uuid>& selection, SpotStore& store);
// False, with nothing written, when the trimmed name is the folder's own exactly.
bool rename(const Uuid& folderID, const QString& name, SpotStore& store);

// None for an empty folder or an unknown id: only deleting spots needs asking.
std::optional<DeleteConfirmation> deleteConfirmation(const Uuid& folderID, SpotStore& store);
QString deleteMessage(const DeleteConfirmation& confirmation);
// Its spots stay, loose. False for an unknown folder or one being deleted with its spots.
bool deleteFolder(const Uuid& folderID, SpotStore& store);
// Hands the folder's spots to deleteSpot 25 at a time inside one write batch, letting the
// event loop run after each batch, then deletes the folder and ends the batch with its one save
// in steps (SpotStore::WriteBatch::endInSteps), and calls finished(true) once that save is done,
// whether it reached the disk or failed (the store shows that); an empty folder goes at once,
// finished called before this returns. A spot that left the folder or
// the library meanwhile is passed over. False, and finished never called, for an unknown
// folder or one already being deleted. Nothing runs on once the store is gone.
bool deleteWithSpots(const Uuid& folderID, SpotStore& store, DeleteSpot deleteSpot, std::function<void(bool)> finished);
inline constexpr int deleteBatchSize = 25;

// Empty for a draft or when folder moves are off.
MenuModel menuModel(const SpotModel& spot, bool enabled, const Folders& folders);

} // namespace HomeFolderActions

} // namespace corvane
