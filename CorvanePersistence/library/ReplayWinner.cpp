/*
 * Fills a winner's record from a player and an amount, and describes both fields to the store. The
 * constructor neither merges nor checks amounts, so several records may name the same player.
 */
#include "CorvanePersistence/library/ReplayWinner.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

ReplayWinner::ReplayWinner(std::string playerID, std::int64_t amountChips)
{
    setPlayerID(std::move(playerID));
    setAmountChips(amountChips);
}

const EntitySchema& ReplayWinner::entity()
{
    using D = ReplayWinnerData;
    // Built once and shared by later calls.
    static const EntitySchema schema = EntityBuilder<ReplayWinner>("ReplayWinner")
                                           .attribute("playerID", &D::playerID)
                                           .attribute("amountChips", &D::amountChips)
                                           .build();
    return schema;
}

} // namespace corvane
