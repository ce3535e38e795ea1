/*
 * Fills a tournament summary record through its setters and describes the record to the store. The
 * schema pairs each attribute name with a member of TournamentSummaryData, and the accessors of
 * the class read and write those same members. A new field therefore needs a data member, its
 * accessors and an attribute here.
 */
#include "CorvanePersistence/library/TournamentSummary.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

TournamentSummary::TournamentSummary(std::string tournamentNumber, std::string name, std::int64_t buyInPrizeCents,
                                     std::int64_t buyInRakeCents, std::int64_t buyInBountyCents, std::int64_t entries,
                                     std::int64_t prizePoolCents, StoreDate startedAt, std::int64_t heroFinish,
                                     std::int64_t heroPayoutCents, std::string sourceFileName, std::string contextNote)
{
    // Uses the setters, so a value given at construction takes the same write path as a later
    // change. Five whole numbers stand side by side in the parameter list, from the prize part of
    // the buy-in to the prize pool, so swapped arguments would compile without complaint.
    setTournamentNumber(std::move(tournamentNumber));
    setName(std::move(name));
    setBuyInPrizeCents(buyInPrizeCents);
    setBuyInRakeCents(buyInRakeCents);
    setBuyInBountyCents(buyInBountyCents);
    setEntries(entries);
    setPrizePoolCents(prizePoolCents);
    setStartedAt(startedAt);
    setHeroFinish(heroFinish);
    setHeroPayoutCents(heroPayoutCents);
    setSourceFileName(std::move(sourceFileName));
    setContextNote(std::move(contextNote));
}

const EntitySchema& TournamentSummary::entity()
{
    using D = TournamentSummaryData;
    // Built on the first call and shared by later ones. The lookupKey() call stands right after
    // tournamentNumber, the attribute by which records are keyed.
    static const EntitySchema schema = EntityBuilder<TournamentSummary>("TournamentSummary")
                                           .attribute("tournamentNumber", &D::tournamentNumber)
                                           .lookupKey()
                                           .attribute("name", &D::name)
                                           .attribute("buyInPrizeCents", &D::buyInPrizeCents)
                                           .attribute("buyInRakeCents", &D::buyInRakeCents)
                                           .attribute("buyInBountyCents", &D::buyInBountyCents)
                                           .attribute("entries", &D::entries)
                                           .attribute("prizePoolCents", &D::prizePoolCents)
                                           .attribute("startedAt", &D::startedAt)
                                           .attribute("heroFinish", &D::heroFinish)
                                           .attribute("heroPayoutCents", &D::heroPayoutCents)
                                           .attribute("sourceFileName", &D::sourceFileName)
                                           .attribute("contextNote", &D::contextNote)
                                           .build();
    return schema;
}

} // namespace corvane
