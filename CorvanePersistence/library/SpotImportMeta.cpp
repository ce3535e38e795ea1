/*
 * Builds an import record by passing each constructor argument through its setter, and describes
 * the record's six attributes to the store under the names given in its schema.
 */
#include "CorvanePersistence/library/SpotImportMeta.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

SpotImportMeta::SpotImportMeta(std::string sourceFileName, std::string handID, std::string gameTitle,
                               std::string gameKind, StoreDate handDate, StoreDate importedAt)
{
    setSourceFileName(std::move(sourceFileName));
    setHandID(std::move(handID));
    setGameTitle(std::move(gameTitle));
    setGameKind(std::move(gameKind));
    setHandDate(handDate);
    setImportedAt(importedAt);
}

const EntitySchema& SpotImportMeta::entity()
{
    using D = SpotImportMetaData;
    // Built on the first call and shared by later ones, as a function-local static. Each text
    // names an attribute, and the member pointer beside it says which data field it covers.
    static const EntitySchema schema = EntityBuilder<SpotImportMeta>("SpotImportMeta")
                                           .attribute("sourceFileName", &D::sourceFileName)
                                           .attribute("handID", &D::handID)
                                           .attribute("gameTitle", &D::gameTitle)
                                           .attribute("gameKind", &D::gameKind)
                                           .attribute("handDate", &D::handDate)
                                           .attribute("importedAt", &D::importedAt)
                                           .build();
    return schema;
}

} // namespace corvane
