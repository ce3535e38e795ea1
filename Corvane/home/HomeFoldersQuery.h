#pragma once

#include "Corvane/home/HomeSpotSort.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentIdentifier.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace corvane {

class FolderModel;
class Preferences;
class SpotImportMeta;
class SpotModel;

// How Home arranges the spots of one query: a section per folder shown, the loose spots,
// the starred ones, and which folders the search hit as a whole.
namespace HomeFoldersQuery {

using Spots = HomeSpotSort::Spots;
using Folders = std::vector<std::shared_ptr<FolderModel>>;
using SpotTest = std::function<bool(const SpotModel&)>;
// Import record to the folder that holds its spot.
using ImportFolders = std::unordered_map<PersistentIdentifier, Uuid>;

struct Section {
    std::shared_ptr<FolderModel> folder;
    Spots spots;
};

struct Snapshot {
    std::vector<Section> sections;
    Spots loose;
    Folders folders;
    Spots starred;
    SpotTest spotMatches;
    std::optional<QString> nameText;
    bool searchesSpots = false;
    std::set<Uuid> folderHits;
};

struct Query {
    HomeSpotSort order;
    const HomeSpotSort::Ratios* ratios = nullptr;
    bool searching = false;
    // Lower-cased; none unless searching with text.
    std::optional<QString> nameText;
    bool searchesSpots = false;
    bool foldersScope = false;
    SpotTest spotMatches;
};

// candidates: the spots to place; published: the store's spots, for the starred list;
// folders: in display order.
Snapshot snapshot(const Spots& candidates, const Spots& published, const Folders& folders, const Query& query);

// The spot ids in on-screen order: recents, drafts, starred, each section's spots when
// searching or when its folder is open, then the loose spots. An id may repeat.
std::vector<Uuid> visibleOrder(const Snapshot& snapshot, const Spots& recents, const Spots& drafts,
                               const Spots& starred, bool searching, const std::set<Uuid>& openFolders);

// The expanded folders, kept under "homeFolderOpenIDs"; an entry that is no id is dropped.
std::set<Uuid> loadOpenFolderIDs(const Preferences& preferences);
void saveOpenFolderIDs(const std::set<Uuid>& ids, Preferences& preferences);

QString folderHelp(const QString& name, bool open);

std::optional<Uuid> folderID(const SpotImportMeta& record, const ImportFolders& folders);

inline constexpr auto openFolderIDsKey = "homeFolderOpenIDs";

} // namespace HomeFoldersQuery

} // namespace corvane
