/*
 * Holds app-wide preferences as a plain data struct and wraps it in a persistent model. Each
 * getter and setter names its field by member pointer and goes through the base's read and write,
 * so the struct is not touched directly.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

// The initialisers are the values of a record made without arguments.
struct SettingsModelData {
    // Evaluated for each new struct, so two default-made records get different ids.
    Uuid id = Uuid::random();
    // The three modes are plain texts, and the setters accept any string without checking it.
    std::string themeMode = "system";
    std::string cardColorMode = "twoColor";
    std::string handRankingMode = "sklanskyChubukov";
    std::int64_t schemaVersion = 1;
};

// An older record of app-wide preferences. The schema lists it so that existing rows stay
// readable; the system never makes, reads or changes one.
class SettingsModel final : public PersistentModel<SettingsModel, SettingsModelData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    SettingsModel(Uuid id, std::string themeMode, std::string cardColorMode, std::string handRankingMode,
                  std::int64_t schemaVersion);

    static const EntitySchema& entity();

    // Returned by value, unlike the texts, whose getters return references that should not be kept
    // across a later change.
    Uuid id() const { return read(&SettingsModelData::id); }
    void setId(Uuid id) { write(&SettingsModelData::id, id); }
    const std::string& themeMode() const { return read(&SettingsModelData::themeMode); }
    void setThemeMode(std::string themeMode) { write(&SettingsModelData::themeMode, std::move(themeMode)); }
    const std::string& cardColorMode() const { return read(&SettingsModelData::cardColorMode); }
    void setCardColorMode(std::string cardColorMode)
    {
        write(&SettingsModelData::cardColorMode, std::move(cardColorMode));
    }
    const std::string& handRankingMode() const { return read(&SettingsModelData::handRankingMode); }
    void setHandRankingMode(std::string handRankingMode)
    {
        write(&SettingsModelData::handRankingMode, std::move(handRankingMode));
    }
    std::int64_t schemaVersion() const { return read(&SettingsModelData::schemaVersion); }
    void setSchemaVersion(std::int64_t schemaVersion) { write(&SettingsModelData::schemaVersion, schemaVersion); }
};

} // namespace corvane
