/*
 * Compares two ways of deleting a spot, remove and removeUnread, by what is left in a seat object
 * that outlives the deletion. The fixture stores one spot with one seat holding one weight;
 * seatWeightsAfter then deletes the spot through a fresh container and counts that seat's weights.
 * Both ways have to take the seat's row along with the spot's.
 */
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using storetest::TemporaryFolder;

namespace {

// A stored spot with one seat whose weights are read only when asked for.
class SpotUnreadDelete : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto container = PersistenceController::container(false, mFile);
        auto spot = std::make_shared<SpotModel>();
        spot->setName("doomed");
        spot->setMembers(std::vector{std::make_shared<SpotMemberModel>(
            Uuid::random(), 0, SpotMemberModel::ComboWeights{{"AhKh", 1.0}}, std::map<std::string, std::string>{})});
        container->mainContext().insert(spot);
        container->mainContext().save();
    }

    // Deletes the spot the given way and answers how many weights its seat holds afterwards:
    // none when they were never read.
    std::size_t seatWeightsAfter(bool unread)
    {
        auto container = PersistenceController::container(false, mFile);
        ModelContext& context = container->mainContext();
        const auto spot = context.fetch<SpotModel>().at(0);
        // Held across the deletion without asking for its weights: reading them here would load
        // them and blur the difference between the two ways.
        const auto seat = spot->members()->at(0);
        if (unread)
            context.removeUnread(*spot);
        else
            context.remove(*spot);
        context.save();
        EXPECT_TRUE(context.fetch<SpotModel>().empty());
        EXPECT_TRUE(context.fetch<SpotMemberModel>().empty());
        // Asked for only after the save, when the row is gone: 0 means the weights were never
        // loaded, 1 means that remove had brought them into memory first.
        return seat->comboWeights().size();
    }

    TemporaryFolder mFolder;
    std::filesystem::path mFile = mFolder.path("Library.store");
};

} // namespace

TEST_F(SpotUnreadDelete, AnUnreadDeletionCascadesWithoutDecodingTheSeats)
{
    EXPECT_EQ(seatWeightsAfter(true), 0u);
    // Opened again to see the file itself and not the context that did the deleting.
    auto container = PersistenceController::container(false, mFile);
    EXPECT_TRUE(container->mainContext().fetch<SpotModel>().empty());
    EXPECT_TRUE(container->mainContext().fetch<SpotMemberModel>().empty());
}

TEST_F(SpotUnreadDelete, AnOrdinaryDeletionKeepsTheSeatsValuesInMemory)
{
    EXPECT_EQ(seatWeightsAfter(false), 1u);
}
