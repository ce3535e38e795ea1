/*
 * Passes override and dead-card calls straight to the wrapped record and keeps no copy, so a
 * change made through the carrier is at once the record's own state.
 */
#include "Corvane/spots/SpotModelCarrier.h"

#include "CorvanePersistence/library/SpotModel.h"

#include <utility>

namespace corvane {

const SpotOverrides& SpotModelCarrier::analysisOverrides() const
{
    return mSpot.analysisOverrides();
}

void SpotModelCarrier::setAnalysisOverrides(SpotOverrides overrides)
{
    mSpot.setAnalysisOverrides(std::move(overrides));
}

const std::vector<std::string>& SpotModelCarrier::deadCards() const
{
    return mSpot.deadCards();
}

void SpotModelCarrier::setDeadCards(std::vector<std::string> deadCards)
{
    mSpot.setDeadCards(std::move(deadCards));
}

} // namespace corvane
