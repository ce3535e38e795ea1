/*
 * Fills a street record and describes it to the store, including its link to the actions played on
 * it.
 */
#include "CorvanePersistence/library/ReplayStreet.h"

#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

// Leaves the actions unset; they are attached afterwards through setActions.
ReplayStreet::ReplayStreet(std::string streetRaw, std::vector<std::string> boardSlice, std::int64_t potChips)
{
    setStreetRaw(std::move(streetRaw));
    setBoardSlice(std::move(boardSlice));
    setPotChips(potChips);
}

const EntitySchema& ReplayStreet::entity()
{
    using D = ReplayStreetData;
    // The to-many entry differs from the plain attributes: its cascade rule makes deleting a
    // street delete its actions too.
    static const EntitySchema schema = EntityBuilder<ReplayStreet>("ReplayStreet")
                                           .attribute("streetRaw", &D::streetRaw)
                                           .attribute("boardSlice", &D::boardSlice)
                                           .attribute("potChips", &D::potChips)
                                           .toMany("actions", &D::actions, DeleteRule::cascade)
                                           .build();
    return schema;
}

} // namespace corvane
