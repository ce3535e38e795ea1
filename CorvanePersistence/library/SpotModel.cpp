/*
 * Fills a new spot record from plain values and describes the record to the store. The constructor
 * sends each argument through its setter and leaves the seats, the import record and the replay
 * unset, so a caller attaches those afterwards. entity() pairs every data field with a stored name
 * and gives the three relationships their delete rule.
 */
#include "CorvanePersistence/library/SpotModel.h"

#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

// No SpotFields rule is applied here: an empty name stays empty and a schemaVersion of 1 stays 1.
// A caller that wants the written forms passes in the results of writtenName and
// writtenSchemaVersion.
SpotModel::SpotModel(Uuid id, std::string name, StoreDate createdAt, StoreDate updatedAt,
                     std::vector<std::string> boardSlots, std::int64_t activeSlot, std::string notes, bool isDraft,
                     std::map<std::string, std::string> analysisOverrides, std::vector<std::string> deadCards,
                     std::optional<Uuid> folderID, std::optional<StoreDate> starredAt, std::vector<std::string> tags,
                     std::optional<StoreDate> lastOpenedAt, std::int64_t schemaVersion)
{
    setId(id);
    setName(std::move(name));
    setCreatedAt(createdAt);
    setUpdatedAt(updatedAt);
    setBoardSlots(std::move(boardSlots));
    setActiveSlot(activeSlot);
    setNotes(std::move(notes));
    setIsDraft(isDraft);
    setAnalysisOverrides(std::move(analysisOverrides));
    setDeadCards(std::move(deadCards));
    setFolderID(std::move(folderID));
    setStarredAt(std::move(starredAt));
    setTags(std::move(tags));
    setLastOpenedAt(std::move(lastOpenedAt));
    setSchemaVersion(schemaVersion);
}

const EntitySchema& SpotModel::entity()
{
    using D = SpotModelData;
    // Built once, on the first call. lookupKey() takes no attribute name, so its place right after
    // id matters. The cascade rules carry the ownership: deleting a spot deletes its seats, import
    // record and replay, while folderID is a plain attribute without a delete rule.
    static const EntitySchema schema = EntityBuilder<SpotModel>("SpotModel")
                                           .attribute("id", &D::id)
                                           .lookupKey()
                                           .attribute("name", &D::name)
                                           .attribute("createdAt", &D::createdAt)
                                           .attribute("updatedAt", &D::updatedAt)
                                           .attribute("boardSlots", &D::boardSlots)
                                           .attribute("activeSlot", &D::activeSlot)
                                           .attribute("notes", &D::notes)
                                           .attribute("isDraft", &D::isDraft)
                                           .attribute("analysisOverrides", &D::analysisOverrides)
                                           .attribute("deadCards", &D::deadCards)
                                           .attribute("folderID", &D::folderID)
                                           .attribute("starredAt", &D::starredAt)
                                           .attribute("tags", &D::tags)
                                           .attribute("lastOpenedAt", &D::lastOpenedAt)
                                           .attribute("schemaVersion", &D::schemaVersion)
                                           .toMany("members", &D::members, DeleteRule::cascade)
                                           .toOne("importMeta", &D::importMeta, DeleteRule::cascade)
                                           .toOne("replay", &D::replay, DeleteRule::cascade)
                                           .build();
    return schema;
}

} // namespace corvane
