/*
 * Holds a folder's fields in a plain struct and exposes them through accessors built on read and
 * write of the PersistentModel base. The schema from entity() points at the same struct members,
 * so the three must be kept in step.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct FolderModelData {
    // Evaluated for each new struct, so default-made folders do not share an id.
    Uuid id = Uuid::random();
    std::string name;
    // Nothing here keeps this unique: default-made folders all start at 0.
    std::int64_t order = 0;
    StoreDate createdAt = std::chrono::system_clock::now();
    // Just a starting value; the full constructor overwrites it with the version passed in.
    std::int64_t schemaVersion = 1;
};

// A Home folder. Spots name their folder by its id; a folder knows no spot, so deleting
// one touches no spot by itself.
class FolderModel final : public PersistentModel<FolderModel, FolderModelData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    FolderModel(Uuid id, std::string name, std::int64_t order, StoreDate createdAt, std::int64_t schemaVersion);

    static const EntitySchema& entity();

    Uuid id() const { return read(&FolderModelData::id); }
    void setId(Uuid id) { write(&FolderModelData::id, id); }
    const std::string& name() const { return read(&FolderModelData::name); }
    void setName(std::string name) { write(&FolderModelData::name, std::move(name)); }
    std::int64_t order() const { return read(&FolderModelData::order); }
    void setOrder(std::int64_t order) { write(&FolderModelData::order, order); }
    StoreDate createdAt() const { return read(&FolderModelData::createdAt); }
    void setCreatedAt(StoreDate createdAt) { write(&FolderModelData::createdAt, createdAt); }
    std::int64_t schemaVersion() const { return read(&FolderModelData::schemaVersion); }
    void setSchemaVersion(std::int64_t schemaVersion) { write(&FolderModelData::schemaVersion, schemaVersion); }
};

} // namespace corvane
