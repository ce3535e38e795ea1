/*
 * Checks through a real store file that column text which cannot be decoded is neither an error
 * nor lost. Three steps share the file: a first container saves a range, plain SQL damages two of
 * its columns, and a second container renames the range, after which the raw columns are compared.
 */
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

using namespace corvane;
using Rows = std::vector<std::vector<std::string>>;

// A value the store cannot decode reads as the default, but only values the user set
// are written back: the stored text survives a rename.
TEST(RecordStoredText, RenamingASavedRangeKeepsAWeightMapThatDoesNotDecode)
{
    storetest::TemporaryFolder folder;
    const auto file = folder.path("Corvane.store");
    {
        auto container = PersistenceController::container(false, file);
        container->mainContext().insert(std::make_shared<RangeModel>(
            Uuid::random(), "CO open", std::vector<std::string>{"cash"}, RangeModel::ComboWeights{{"AsKd", 0.5}},
            std::nullopt, "", StoreDate{}, StoreDate{}, 1));
        container->mainContext().save();
    }
    // 1e400 is beyond the range of a double, so the whole map reads as empty although its KsKh
    // entry would be fine alone.
    const std::string stored = "{\"AsKd\":1e400,\"KsKh\":0.5}";
    storetest::execute(file, "UPDATE ZRANGEMODEL SET ZCOMBOWEIGHTS = '" + stored + "', ZTAGS = 'not json'");
    {
        // A new container, so the range is read from the damaged row and is not the object created
        // above.
        auto container = PersistenceController::container(false, file);
        const auto ranges = container->mainContext().fetch<RangeModel>();
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_TRUE(ranges[0]->comboWeights().empty());
        ranges[0]->setName("CO open 2");
        container->mainContext().save();
    }
    EXPECT_EQ(storetest::query(file, "SELECT ZNAME, ZCOMBOWEIGHTS, ZTAGS FROM ZRANGEMODEL"),
              (Rows{{"CO open 2", stored, "not json"}}));
}
