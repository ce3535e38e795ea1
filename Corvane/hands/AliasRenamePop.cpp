/*
 * Looks up the aliases stored for a player under a source and returns the label of the first, or
 * nothing when the lookup gives none.
 */
#include "Corvane/hands/AliasRenamePop.h"

#include "Corvane/hands/PlayerAliases.h"
#include "CorvanePersistence/library/PlayerAlias.h"

namespace corvane {

std::optional<std::string> HandBlockDisplay::aliasLabel(const std::string& source, const std::string& playerID,
                                                        PlayedHandStore& store)
{
    const auto aliases = PlayerAliases::fetchPlayerAliases(playerID, source, store);
    if (aliases.empty())
        return std::nullopt;
    return aliases.front()->label();
}

} // namespace corvane
