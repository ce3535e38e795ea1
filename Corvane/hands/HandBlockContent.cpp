/*
 * Builds everything the views of a played hand draw from one stored spot. The replay becomes a
 * plan first, and the rows, title lines and cursor are then derived from that plan. A recorded
 * tournament summary, where there is one, adds its name, entries and bounty to those lines.
 */
#include "Corvane/hands/HandBlockContent.h"

#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"

namespace corvane {

bool HandBlockContent::isCash(const std::optional<std::string>& gameKind, HHMoneyUnit unit)
{
    if (gameKind == "tournament")
        return false;
    if (gameKind == "cash")
        return true;
    // Reached for a missing kind as well as an unknown one, since an empty optional equals neither
    // string.
    return unit == HHMoneyUnit::cents;
}

std::optional<HandBlockContent> HandBlockContent::make(const SpotModel& spot, PlayedHandStore& store)
{
    if (spot.isDeleted() || !spot.modelContext() || !spot.replay())
        return std::nullopt;
    HandBlockContent content;
    content.plan = SpotReplayStore::plan(*spot.replay());
    const auto& importMeta = spot.importMeta();
    content.isManual = !importMeta;
    const bool cash = isCash(importMeta ? std::optional(importMeta->gameKind()) : std::nullopt, content.plan.moneyUnit);
    const std::string gameTitle = importMeta ? importMeta->gameTitle() : std::string();

    std::optional<std::string> summaryName;
    std::int64_t entries = 0;
    std::int64_t bountyCents = 0;
    // Without a summary the name stays unset and both numbers stay zero, which the display code
    // takes as nothing to show.
    if (const auto summary = TournamentSummaries::summary(spot, store)) {
        content.summaryNumber = summary->tournamentNumber();
        content.contextNote = summary->contextNote();
        summaryName = summary->name();
        entries = summary->entries();
        bountyCents = summary->buyInBountyCents();
    }
    // The source must be known first: it selects the aliases, and rows puts the same source into
    // its rename targets.
    content.aliasSource = PlayerAliases::aliasSource(spot);
    content.aliases = PlayerAliases::playerAliases(content.aliasSource, store);
    content.meta =
        HandBlockDisplay::metaLine(cash, gameTitle, summaryName, entries, bountyCents, content.plan, content.isManual);
    content.rows = HandBlockDisplay::rows(content.plan, content.aliases, content.aliasSource);
    content.overlayTitle = HandBlockDisplay::overlayTitle(content.plan);
    content.overlaySubtitle = HandBlockDisplay::overlaySubtitle(cash, gameTitle, summaryName, entries);
    content.cursor = content.plan.cursorStreet;
    return content;
}

} // namespace corvane
