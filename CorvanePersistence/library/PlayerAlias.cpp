/*
 * Fills an alias record that ties a source id to a player id and a label, and describes it to the
 * store.
 */
#include "CorvanePersistence/library/PlayerAlias.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

PlayerAlias::PlayerAlias(std::string sourceID, std::string playerID, std::string label)
{
    setSourceID(std::move(sourceID));
    setPlayerID(std::move(playerID));
    setLabel(std::move(label));
}

const EntitySchema& PlayerAlias::entity()
{
    using D = PlayerAliasData;
    // lookupKey() names no column itself; its place right after sourceID ties it to that
    // attribute, so keep the two together.
    static const EntitySchema schema = EntityBuilder<PlayerAlias>("PlayerAlias")
                                           .attribute("sourceID", &D::sourceID)
                                           .lookupKey()
                                           .attribute("playerID", &D::playerID)
                                           .attribute("label", &D::label)
                                           .build();
    return schema;
}

} // namespace corvane
