/*
 * Asks the given function for the tour at each call instead of keeping a pointer; with no function
 * or no tour, nothing runs and a kept row is dropped.
 */
#include "Corvane/onboarding/TourStepForwarder.h"

#include "Corvane/onboarding/OnboardingTour.h"

namespace corvane {

TourStepForwarder::TourStepForwarder(std::function<OnboardingTour*()> tour, BlockVisibility* blocks)
    : mTour(std::move(tour)), mBlocks(blocks)
{
}

bool TourStepForwarder::isRunning() const
{
    return mTour && mTour();
}

void TourStepForwarder::applyStep(const std::string& rowKey)
{
    if (OnboardingTour* tour = mTour ? mTour() : nullptr)
        tour->applyStep(OnboardingTour::StepAction::rowKept(rowKey), mBlocks);
}

} // namespace corvane
