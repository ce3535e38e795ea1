#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct PlayerAliasData {
    std::string sourceID;
    std::string playerID;
    std::string label;
};

// The user's label for a player of imported hands, under the hand source and the player's
// identifier; it belongs to no spot.
class PlayerAlias final : public PersistentModel<PlayerAlias, PlayerAliasData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    PlayerAlias(std::string sourceID, std::string playerID, std::string label);

    static const EntitySchema& entity();

    const std::string& sourceID() const { return read(&PlayerAliasData::sourceID); }
    void setSourceID(std::string sourceID) { write(&PlayerAliasData::sourceID, std::move(sourceID)); }
    const std::string& playerID() const { return read(&PlayerAliasData::playerID); }
    void setPlayerID(std::string playerID) { write(&PlayerAliasData::playerID, std::move(playerID)); }
    const std::string& label() const { return read(&PlayerAliasData::label); }
    void setLabel(std::string label) { write(&PlayerAliasData::label, std::move(label)); }
};

} // namespace corvane
