#include "Corvane/onboarding/OnboardingTour.h"

#include "Corvane/spots/SampleSpotID.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;

namespace onboardingtourtests {

TEST(OnboardingTourHome, AsksHomeToReplayOnlyWhileTheReplayWaitsOnTheHomeStep)
{
    preferencestest::PreferencesFile file;
    const auto defaults = file.open();
    OnboardingTour tour;
    QSignalSpy replays(&tour, &HomeTour::replaySampleSpotIDChanged);
    EXPECT_FALSE(tour.replaySampleSpotID());

    tour.start(OnboardingTour::Change::replay, *defaults);
    EXPECT_EQ(tour.replaySampleSpotID(), sampleSpotID);
    EXPECT_EQ(replays.count(), 1);
    // Another change of the tour that keeps the request says nothing new.
    tour.show(OnboardingTour::Phase::home, std::nullopt, std::nullopt, true);
    EXPECT_EQ(replays.count(), 1);

    tour.setTransition(OnboardingTour::Change::sheetClosed);
    EXPECT_FALSE(tour.replaySampleSpotID());
    EXPECT_EQ(replays.count(), 2);

    EXPECT_TRUE(tour.isSampleCardTarget(sampleSpotID, true, false));
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, false, false));
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, true, true));
    EXPECT_FALSE(tour.isSampleCardTarget(Uuid::random(), true, false));
    tour.end();
    EXPECT_FALSE(tour.isSampleCardTarget(sampleSpotID, true, false));
}

} // namespace onboardingtourtests
