/*
 * Fills a seated player's record and describes its fields to the store. The constructor hands each
 * argument to the matching setter, and entity() pairs attribute names with the members of the data
 * struct.
 */
#include "CorvanePersistence/library/ReplayPlayer.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

ReplayPlayer::ReplayPlayer(std::string playerID, std::int64_t seat, std::string position,
                           std::int64_t startingStackChips, bool isHero, std::vector<std::string> holeCards,
                           std::vector<std::string> shownCards)
{
    setPlayerID(std::move(playerID));
    setSeat(seat);
    // The label is taken from the caller and not worked out from the seat.
    setPosition(std::move(position));
    setStartingStackChips(startingStackChips);
    setIsHero(isHero);
    // Both card lists have the same type and stand next to each other in the parameters, so a
    // swapped pair compiles unnoticed.
    setHoleCards(std::move(holeCards));
    setShownCards(std::move(shownCards));
}

const EntitySchema& ReplayPlayer::entity()
{
    using D = ReplayPlayerData;
    // A function-local static: the schema is built once, at the first call, and the returned
    // reference stays valid until the program ends.
    static const EntitySchema schema = EntityBuilder<ReplayPlayer>("ReplayPlayer")
                                           .attribute("playerID", &D::playerID)
                                           .attribute("seat", &D::seat)
                                           .attribute("position", &D::position)
                                           .attribute("startingStackChips", &D::startingStackChips)
                                           .attribute("isHero", &D::isHero)
                                           .attribute("holeCards", &D::holeCards)
                                           .attribute("shownCards", &D::shownCards)
                                           .build();
    return schema;
}

} // namespace corvane
