/*
 * Fills an action record and describes its fields to the store. The constructor passes its
 * arguments through the header's setters, and entity() ties each stored attribute name to a member
 * of the data struct.
 */
#include "CorvanePersistence/library/ReplayAction.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

ReplayAction::ReplayAction(std::string playerID, std::string verbRaw, std::int64_t amountChips, bool isAllIn,
                           std::int64_t orderIndex)
{
    // The player and verb are both strings, so swapped arguments compile; no check is made on the
    // verb here.
    setPlayerID(std::move(playerID));
    setVerbRaw(std::move(verbRaw));
    setAmountChips(amountChips);
    setIsAllIn(isAllIn);
    setOrderIndex(orderIndex);
}

const EntitySchema& ReplayAction::entity()
{
    using D = ReplayActionData;
    // Built on the first call and shared by later ones.
    static const EntitySchema schema = EntityBuilder<ReplayAction>("ReplayAction")
                                           .attribute("playerID", &D::playerID)
                                           .attribute("verbRaw", &D::verbRaw)
                                           .attribute("amountChips", &D::amountChips)
                                           .attribute("isAllIn", &D::isAllIn)
                                           .attribute("orderIndex", &D::orderIndex)
                                           .build();
    return schema;
}

} // namespace corvane
