/*
 * Changes folders, stars and tags on the records in memory, then calls persist under a reason.
 * Inside an open write batch, persist answers true before anything is on disk. The spots of a
 * folder and the holders of a tag are found by walking mRecents, the list from the last refresh,
 * so a spot missing there is not touched. Renaming or deleting a tag puts the old tags back when
 * persist fails; the other changes stay in memory.
 */
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotTags.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/StoredText.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <chrono>
#include <exception>

// Folders, stars and tags of the spot store.
namespace corvane {

std::vector<std::shared_ptr<FolderModel>> SpotStore::folders()
{
    try {
        return RecordOrder::folders(mainContext().fetch<FolderModel>());
    } catch (const std::exception&) {
        // Callers cannot tell a failed fetch from a library without folders: folderIDs is then
        // empty, and createFolder works out the new order from an empty list.
        return {};
    }
}

SpotStore::Spots SpotStore::spots(const FolderModel& folder) const
{
    Spots inFolder;
    const Uuid id = folder.id();
    for (const auto& spot : mRecents)
        if (spot->folderID() == id)
            inFolder.push_back(spot);
    return inFolder;
}

std::set<Uuid> SpotStore::folderIDs()
{
    std::set<Uuid> ids;
    for (const auto& folder : folders())
        ids.insert(folder->id());
    return ids;
}

std::shared_ptr<FolderModel> SpotStore::createFolder(const std::string& name, bool recordEvent)
{
    auto folder = std::make_shared<FolderModel>(Uuid::random(), name, RecordOrder::nextFolderOrder(folders()),
                                                std::chrono::system_clock::now(), 1);
    mainContext().insert(folder);
    // In an open batch persist answers true early, but recordAnalytics then holds the event until
    // the batch's save has reached the disk.
    if (persist("create folder") && recordEvent)
        recordAnalytics(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::folder));
    return folder;
}

bool SpotStore::deleteFolder(FolderModel& folder)
{
    // The spots are let go before the folder is removed, so one save carries both and no listed
    // spot keeps the id of a deleted folder.
    for (const auto& spot : spots(folder))
        spot->setFolderID(std::nullopt);
    mainContext().remove(folder);
    return persist("delete folder");
}

bool SpotStore::assignToFolder(SpotModel& spot, const FolderModel* folder)
{
    if (folder) {
        spot.setFolderID(folder->id());
        return persist("assign to folder");
    }
    spot.setFolderID(std::nullopt);
    return persist("remove from folder");
}

void SpotStore::star(SpotModel& spot, StoreDate date)
{
    if (spot.starredAt())
        return;
    spot.setStarredAt(date);
    persist("star spot");
}

void SpotStore::unstar(SpotModel& spot)
{
    if (!spot.starredAt())
        return;
    spot.setStarredAt(std::nullopt);
    persist("unstar spot");
}

bool SpotStore::setTags(SpotModel& spot, const std::vector<std::string>& tags)
{
    spot.setTags(normalizedTags(tags));
    return persist("set tags");
}

int SpotStore::renameTag(const std::string& oldTag, const std::string& newTag)
{
    const std::vector<std::string> cleaned = normalizedTags({newTag});
    if (cleaned.empty())
        return 0;
    const std::string& renamed = cleaned.front();
    const std::string_view old = StoredText::trimmed(oldTag);
    // The comparison is exact, not folded, so a rename that only changes the spelling of the same
    // folded tag still goes through.
    if (old.empty() || old == renamed)
        return 0;
    const std::string key = StoredText::folded(old);
    TagsBefore before;
    for (const auto& spot : mRecents) {
        std::vector<std::string> tags = spot->tags();
        bool holds = false;
        for (std::string& tag : tags)
            if (StoredText::folded(tag) == key) {
                tag = renamed;
                holds = true;
            }
        if (!holds)
            continue;
        // Replacing can leave the new name twice: renaming a to b on a spot tagged a and b gives
        // b, b. The list therefore gets the same cleaning as in setTags.
        tags = normalizedTags(tags);
        if (tags != spot->tags()) {
            // The old tags must be copied before setTags replaces them, as persistTagChange
            // restores from this copy.
            before.emplace_back(spot, spot->tags());
            spot->setTags(std::move(tags));
        }
    }
    return persistTagChange(before, "rename tag");
}

int SpotStore::deleteTagPermanently(const std::string& tag)
{
    const std::string key = StoredText::folded(StoredText::trimmed(tag));
    if (key.empty())
        return 0;
    TagsBefore before;
    for (const auto& spot : mRecents) {
        std::vector<std::string> kept;
        for (const std::string& held : spot->tags())
            if (StoredText::folded(held) != key)
                kept.push_back(held);
        // Tags are only ever dropped here, so a shorter list proves a match: 2 kept of 3 counts
        // the spot, 3 of 3 leaves it alone.
        if (kept.size() < spot->tags().size()) {
            before.emplace_back(spot, spot->tags());
            spot->setTags(std::move(kept));
        }
    }
    return persistTagChange(before, "delete tag permanently");
}

int SpotStore::persistTagChange(const TagsBefore& before, const std::string& reason)
{
    // With no spot changed, no save is asked for.
    if (before.empty())
        return 0;
    if (persist(reason))
        return static_cast<int>(before.size());
    // The library keeps its tags: so do the spots in memory, and the next save writes nothing
    // of this change.
    for (const auto& [spot, tags] : before)
        spot->setTags(tags);
    return 0;
}

} // namespace corvane
