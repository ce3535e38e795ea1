#pragma once

#include "Corvane/onboarding/TourStepHook.h"

#include <functional>
#include <string>

namespace corvane {

class BlockVisibility;
class OnboardingTour;

// The Analysis's kept rows reach the window's tour through this: the tour, when the page's own
// tour runs in front, and the workspace's blocks, which a kept Top Pair row may fold.
class TourStepForwarder final : public TourStepHook {
public:
    TourStepForwarder(std::function<OnboardingTour*()> tour, BlockVisibility* blocks);

    bool isRunning() const override;
    void applyStep(const std::string& rowKey) override;

private:
    std::function<OnboardingTour*()> mTour;
    BlockVisibility* mBlocks = nullptr;
};

} // namespace corvane
