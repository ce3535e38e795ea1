/*
 * Fills a preferences record and describes its five fields to the store. The constructor goes
 * through the setters, replacing the defaults of the data struct.
 */
#include "CorvanePersistence/library/SettingsModel.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

SettingsModel::SettingsModel(Uuid id, std::string themeMode, std::string cardColorMode, std::string handRankingMode,
                             std::int64_t schemaVersion)
{
    // Takes the caller's id in place of the random one that the data struct starts with.
    setId(id);
    setThemeMode(std::move(themeMode));
    setCardColorMode(std::move(cardColorMode));
    setHandRankingMode(std::move(handRankingMode));
    setSchemaVersion(schemaVersion);
}

const EntitySchema& SettingsModel::entity()
{
    using D = SettingsModelData;
    // Each name is paired with its member by pointer, so renaming a member leaves the stored name
    // unchanged unless the string is edited too.
    static const EntitySchema schema = EntityBuilder<SettingsModel>("SettingsModel")
                                           .attribute("id", &D::id)
                                           .attribute("themeMode", &D::themeMode)
                                           .attribute("cardColorMode", &D::cardColorMode)
                                           .attribute("handRankingMode", &D::handRankingMode)
                                           .attribute("schemaVersion", &D::schemaVersion)
                                           .build();
    return schema;
}

} // namespace corvane
