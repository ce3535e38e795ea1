#pragma once

#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/SpotOverrides.h"

namespace corvane {

class SpotModel;

// A stored spot seen as a carrier of overrides and dead cards, so that the editors that work
// on the open spot work on a record as well. Reads and writes go straight to the record's
// attributes; the record must outlive the carrier.
class SpotModelCarrier final : public SpotOverrideCarrier, public SpotDeadCardCarrier {
public:
    explicit SpotModelCarrier(SpotModel& spot) : mSpot(spot) {}

    const SpotOverrides& analysisOverrides() const override;
    void setAnalysisOverrides(SpotOverrides overrides) override;
    const std::vector<std::string>& deadCards() const override;
    void setDeadCards(std::vector<std::string> deadCards) override;

private:
    SpotModel& mSpot;
};

} // namespace corvane
