/*
 * Fills a board record through its setters and maps its fields to named columns. All five are
 * plain attributes, so the record has no relationship to another entity.
 */
#include "CorvanePersistence/library/BoardScenarioModel.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

BoardScenarioModel::BoardScenarioModel(Uuid id, std::vector<std::string> flop, std::optional<std::string> turn,
                                       std::optional<std::string> river, std::vector<std::string> deadCards)
{
    // The texts are stored unchecked: a river without a turn, or a flop of two cards, is accepted.
    setId(id);
    setFlop(std::move(flop));
    setTurn(std::move(turn));
    setRiver(std::move(river));
    setDeadCards(std::move(deadCards));
}

const EntitySchema& BoardScenarioModel::entity()
{
    using D = BoardScenarioModelData;
    // One schema is built on first use and returned by reference from then on.
    static const EntitySchema schema = EntityBuilder<BoardScenarioModel>("BoardScenarioModel")
                                           .attribute("id", &D::id)
                                           .attribute("flop", &D::flop)
                                           .attribute("turn", &D::turn)
                                           .attribute("river", &D::river)
                                           .attribute("deadCards", &D::deadCards)
                                           .build();
    return schema;
}

} // namespace corvane
