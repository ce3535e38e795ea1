/*
 * Holds the origin of an imported hand as a plain data struct and a model class over it. The class
 * adds no fields of its own: getters and setters hand a pointer to a struct member to the
 * inherited read and write. A new value therefore needs its field, its accessors and an entry in
 * entity().
 */
#pragma once

#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct SpotImportMetaData {
    std::string sourceFileName;
    std::string handID;
    std::string gameTitle;
    // A record whose game kind is not set reads as this text, not as empty.
    std::string gameKind = "tournament";
    // Each default reads the clock separately when the struct is made, so the two dates may differ
    // slightly even when neither was given.
    StoreDate handDate = std::chrono::system_clock::now();
    StoreDate importedAt = std::chrono::system_clock::now();
};

// Where a spot made from an imported hand came from: the file, the hand, the game, when
// it was played and when it was imported. It is deleted with its spot.
class SpotImportMeta final : public PersistentModel<SpotImportMeta, SpotImportMetaData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    SpotImportMeta(std::string sourceFileName, std::string handID, std::string gameTitle, std::string gameKind,
                   StoreDate handDate, StoreDate importedAt);

    static const EntitySchema& entity();

    // Texts come back by const reference and dates by value.
    const std::string& sourceFileName() const { return read(&SpotImportMetaData::sourceFileName); }
    void setSourceFileName(std::string sourceFileName)
    {
        write(&SpotImportMetaData::sourceFileName, std::move(sourceFileName));
    }
    const std::string& handID() const { return read(&SpotImportMetaData::handID); }
    void setHandID(std::string handID) { write(&SpotImportMetaData::handID, std::move(handID)); }
    const std::string& gameTitle() const { return read(&SpotImportMetaData::gameTitle); }
    void setGameTitle(std::string gameTitle) { write(&SpotImportMetaData::gameTitle, std::move(gameTitle)); }
    const std::string& gameKind() const { return read(&SpotImportMetaData::gameKind); }
    void setGameKind(std::string gameKind) { write(&SpotImportMetaData::gameKind, std::move(gameKind)); }
    StoreDate handDate() const { return read(&SpotImportMetaData::handDate); }
    void setHandDate(StoreDate handDate) { write(&SpotImportMetaData::handDate, handDate); }
    StoreDate importedAt() const { return read(&SpotImportMetaData::importedAt); }
    void setImportedAt(StoreDate importedAt) { write(&SpotImportMetaData::importedAt, importedAt); }
};

} // namespace corvane
