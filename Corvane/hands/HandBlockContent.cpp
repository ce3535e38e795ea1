#include "Corvane/hands/HandBlockContent.h"

#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"

namespace corvane {

std::optional<HandBlockContent> HandBlockContent::make(const SpotModel& spot, PlayedHandStore& store)
{
    if (spot.isDeleted() || !spot.modelContext() || !spot.replay())
        return std::nullopt;
    HandBlockContent content;
    content.plan = SpotReplayStore::plan(*spot.replay());
    content.cursor = content.plan.cursorStreet;
    if (const auto summary = TournamentSummaries::summary(spot, store)) {
        content.summaryNumber = summary->tournamentNumber();
        content.contextNote = summary->contextNote();
    }
    content.aliasSource = PlayerAliases::aliasSource(spot);
    content.aliases = PlayerAliases::playerAliases(content.aliasSource, store);
    content.isManual = !spot.importMeta();
    return content;
}

} // namespace corvane
