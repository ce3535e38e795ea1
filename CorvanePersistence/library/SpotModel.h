/*
 * Defines a spot's stored fields with their defaults and the model class that exposes them. The
 * accessors pass a pointer to a struct member to the inherited read and write, and the class
 * declares no data of its own. Values are kept raw: the setters add no check of a card text, a
 * seat number or a tag, and the SpotFields functions sort those out on reading. A field added here
 * also needs an entry in entity(), and a constructor parameter if new records must carry it.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// Declarations are enough here because the accessors only name shared pointers to these types;
// code that looks inside one of the objects includes its header.
class SpotImportMeta;
class SpotMemberModel;
class SpotReplay;

struct SpotModelData {
    // Each default-made record gets a random id of its own; the full constructor replaces it with
    // the id passed in.
    Uuid id = Uuid::random();
    std::string name;
    // createdAt and updatedAt read the clock one after the other, so a fresh record's two dates
    // need not be equal.
    StoreDate createdAt = std::chrono::system_clock::now();
    StoreDate updatedAt = std::chrono::system_clock::now();
    // Five texts as written: "" an empty slot, "?" the unknown card, else a card text.
    std::vector<std::string> boardSlots;
    // May name a seat that is not there. With 3 stored and only seats 0 and 1 present,
    // SpotFields::selectedSeat falls back to 0.
    std::int64_t activeSlot = 0;
    std::string notes;
    bool isDraft = false;
    // Preference key to value as text, for the keys of SpotFields::overrideKeys.
    std::map<std::string, std::string> analysisOverrides;
    // Raw texts, possibly repeated or unreadable; SpotFields::deadCards keeps the first eight
    // distinct cards.
    std::vector<std::string> deadCards;
    // Empty for a spot with no folder. This is a bare id and not a relationship, so a reader has
    // to look the folder up and allow for not finding it.
    std::optional<Uuid> folderID;
    std::optional<StoreDate> starredAt;
    std::vector<std::string> tags;
    std::optional<StoreDate> lastOpenedAt;
    // Starts at 1, below the minimum of 2 that SpotFields::writtenSchemaVersion returns, so the
    // default differs from any version that went through that function.
    std::int64_t schemaVersion = 1;
    ToMany<SpotMemberModel> members;
    ToOne<SpotImportMeta> importMeta;
    ToOne<SpotReplay> replay;
};

// The stored form of one spot: its board, seats, notes, overrides and filing. It owns its
// seats, its import provenance and its played hand, which are deleted with it; its folder
// is named by value. SpotFields reads the text forms.
class SpotModel final : public PersistentModel<SpotModel, SpotModelData> {
public:
    using Members = std::optional<std::vector<std::shared_ptr<SpotMemberModel>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    SpotModel(Uuid id, std::string name, StoreDate createdAt, StoreDate updatedAt, std::vector<std::string> boardSlots,
              std::int64_t activeSlot, std::string notes, bool isDraft,
              std::map<std::string, std::string> analysisOverrides, std::vector<std::string> deadCards,
              std::optional<Uuid> folderID, std::optional<StoreDate> starredAt, std::vector<std::string> tags,
              std::optional<StoreDate> lastOpenedAt, std::int64_t schemaVersion);

    static const EntitySchema& entity();

    Uuid id() const { return read(&SpotModelData::id); }
    void setId(Uuid id) { write(&SpotModelData::id, id); }
    const std::string& name() const { return read(&SpotModelData::name); }
    void setName(std::string name) { write(&SpotModelData::name, std::move(name)); }
    StoreDate createdAt() const { return read(&SpotModelData::createdAt); }
    void setCreatedAt(StoreDate createdAt) { write(&SpotModelData::createdAt, createdAt); }
    StoreDate updatedAt() const { return read(&SpotModelData::updatedAt); }
    void setUpdatedAt(StoreDate updatedAt) { write(&SpotModelData::updatedAt, updatedAt); }
    const std::vector<std::string>& boardSlots() const { return read(&SpotModelData::boardSlots); }
    void setBoardSlots(std::vector<std::string> boardSlots)
    {
        write(&SpotModelData::boardSlots, std::move(boardSlots));
    }
    std::int64_t activeSlot() const { return read(&SpotModelData::activeSlot); }
    void setActiveSlot(std::int64_t activeSlot) { write(&SpotModelData::activeSlot, activeSlot); }
    const std::string& notes() const { return read(&SpotModelData::notes); }
    void setNotes(std::string notes) { write(&SpotModelData::notes, std::move(notes)); }
    bool isDraft() const { return read(&SpotModelData::isDraft); }
    void setIsDraft(bool isDraft) { write(&SpotModelData::isDraft, isDraft); }
    const std::map<std::string, std::string>& analysisOverrides() const
    {
        return read(&SpotModelData::analysisOverrides);
    }
    void setAnalysisOverrides(std::map<std::string, std::string> analysisOverrides)
    {
        write(&SpotModelData::analysisOverrides, std::move(analysisOverrides));
    }
    const std::vector<std::string>& deadCards() const { return read(&SpotModelData::deadCards); }
    void setDeadCards(std::vector<std::string> deadCards) { write(&SpotModelData::deadCards, std::move(deadCards)); }
    const std::optional<Uuid>& folderID() const { return read(&SpotModelData::folderID); }
    void setFolderID(std::optional<Uuid> folderID) { write(&SpotModelData::folderID, std::move(folderID)); }
    const std::optional<StoreDate>& starredAt() const { return read(&SpotModelData::starredAt); }
    void setStarredAt(std::optional<StoreDate> starredAt) { write(&SpotModelData::starredAt, std::move(starredAt)); }
    const std::vector<std::string>& tags() const { return read(&SpotModelData::tags); }
    void setTags(std::vector<std::string> tags) { write(&SpotModelData::tags, std::move(tags)); }
    const std::optional<StoreDate>& lastOpenedAt() const { return read(&SpotModelData::lastOpenedAt); }
    void setLastOpenedAt(std::optional<StoreDate> lastOpenedAt)
    {
        write(&SpotModelData::lastOpenedAt, std::move(lastOpenedAt));
    }
    std::int64_t schemaVersion() const { return read(&SpotModelData::schemaVersion); }
    void setSchemaVersion(std::int64_t schemaVersion) { write(&SpotModelData::schemaVersion, schemaVersion); }
    // The optional separates a spot with no members value from one with an empty list, so test it
    // before going through the seats.
    const Members& members() const { return read(&SpotModelData::members); }
    void setMembers(Members members) { write(&SpotModelData::members, std::move(members)); }
    // Null while the spot has no import record, so check before following it; replay() works the
    // same way.
    const std::shared_ptr<SpotImportMeta>& importMeta() const { return read(&SpotModelData::importMeta); }
    void setImportMeta(std::shared_ptr<SpotImportMeta> importMeta)
    {
        write(&SpotModelData::importMeta, std::move(importMeta));
    }
    const std::shared_ptr<SpotReplay>& replay() const { return read(&SpotModelData::replay); }
    void setReplay(std::shared_ptr<SpotReplay> replay) { write(&SpotModelData::replay, std::move(replay)); }
};

} // namespace corvane
