#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct ReplayPlayerData {
    // The player's name as the hand history spells it: the key of actions, winners and aliases.
    std::string playerID;
    std::int64_t seat = 0;
    // The small blind's is exactly "SB", the big blind's exactly "BB".
    std::string position;
    std::int64_t startingStackChips = 0;
    bool isHero = false;
    std::vector<std::string> holeCards;
    std::vector<std::string> shownCards;

    bool operator==(const ReplayPlayerData&) const = default;
};

// One player seated in a hand replay: identity, seat, position label, starting stack,
// whether it is the Hero, and the known cards as card texts. A player is attached through
// its replay's players and holds no reference back.
class ReplayPlayer final : public PersistentModel<ReplayPlayer, ReplayPlayerData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    ReplayPlayer(std::string playerID, std::int64_t seat, std::string position, std::int64_t startingStackChips,
                 bool isHero, std::vector<std::string> holeCards, std::vector<std::string> shownCards);

    static const EntitySchema& entity();

    const std::string& playerID() const { return read(&ReplayPlayerData::playerID); }
    void setPlayerID(std::string playerID) { write(&ReplayPlayerData::playerID, std::move(playerID)); }
    std::int64_t seat() const { return read(&ReplayPlayerData::seat); }
    void setSeat(std::int64_t seat) { write(&ReplayPlayerData::seat, seat); }
    const std::string& position() const { return read(&ReplayPlayerData::position); }
    void setPosition(std::string position) { write(&ReplayPlayerData::position, std::move(position)); }
    std::int64_t startingStackChips() const { return read(&ReplayPlayerData::startingStackChips); }
    void setStartingStackChips(std::int64_t startingStackChips)
    {
        write(&ReplayPlayerData::startingStackChips, startingStackChips);
    }
    bool isHero() const { return read(&ReplayPlayerData::isHero); }
    void setIsHero(bool isHero) { write(&ReplayPlayerData::isHero, isHero); }
    const std::vector<std::string>& holeCards() const { return read(&ReplayPlayerData::holeCards); }
    void setHoleCards(std::vector<std::string> holeCards) { write(&ReplayPlayerData::holeCards, std::move(holeCards)); }
    const std::vector<std::string>& shownCards() const { return read(&ReplayPlayerData::shownCards); }
    void setShownCards(std::vector<std::string> shownCards)
    {
        write(&ReplayPlayerData::shownCards, std::move(shownCards));
    }
};

} // namespace corvane
