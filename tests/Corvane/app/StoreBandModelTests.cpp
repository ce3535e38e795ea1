/*
 * Posts startup alerts to the band model and checks their order and the change signal. An empty
 * post is silent, and the in-memory warning comes last, once, even when two posts ask for it.
 */
#include "Corvane/app/StoreBandModel.h"

#include "CorvanePersistence/startup/StoreMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;
using Alert = StoreStartup::Alert;
using StoreStartup::AlertTier;

TEST(StoreBandModel, ShowsTheStartupAlertsInOrderAndTheInMemoryWarningOnce)
{
    StoreBandModel band;
    int changes = 0;
    QObject::connect(&band, &StoreBandModel::alertsChanged, [&] { ++changes; });
    band.postStartupAlerts({}, false);
    EXPECT_TRUE(band.alerts().empty());
    EXPECT_EQ(changes, 0);

    const std::vector<Alert> startup{{AlertTier::info, "A library was set aside."},
                                     {AlertTier::error, "Corvane could not lock this library."}};
    band.postStartupAlerts(startup, true);
    band.postStartupAlerts({}, true);
    const Alert inMemory{AlertTier::error, std::string(StoreMessages::runningInMemory)};
    EXPECT_EQ(band.alerts(), (std::vector<Alert>{startup[0], startup[1], inMemory}));
    // Three alerts are listed after two signals, so the signal does not count alerts.
    EXPECT_EQ(changes, 2);
}
