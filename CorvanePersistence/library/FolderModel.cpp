/*
 * Fills a folder record through its setters and lists its five fields as stored attributes. There
 * is no relationship among them, so the schema itself links a folder to nothing.
 */
#include "CorvanePersistence/library/FolderModel.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

FolderModel::FolderModel(Uuid id, std::string name, std::int64_t order, StoreDate createdAt, std::int64_t schemaVersion)
{
    setId(id);
    setName(std::move(name));
    setOrder(order);
    setCreatedAt(createdAt);
    setSchemaVersion(schemaVersion);
}

const EntitySchema& FolderModel::entity()
{
    using D = FolderModelData;
    // A static local, so the builder runs once. The column names are separate strings and do not
    // follow a renamed member.
    static const EntitySchema schema = EntityBuilder<FolderModel>("FolderModel")
                                           .attribute("id", &D::id)
                                           .attribute("name", &D::name)
                                           .attribute("order", &D::order)
                                           .attribute("createdAt", &D::createdAt)
                                           .attribute("schemaVersion", &D::schemaVersion)
                                           .build();
    return schema;
}

} // namespace corvane
