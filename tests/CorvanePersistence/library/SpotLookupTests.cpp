/*
 * Checks looking up spots by id with fetchMatching: that the SQL behind it uses the id index, that
 * unsaved changes are taken into account, and that a file without the index still answers. The
 * fixture writes five spots and lets its container go, so a test opens the file anew with nothing
 * in memory. mIDs holds the ids in insertion order, so mIDs[2] belongs to "spot 2".
 */
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/EntityTable.h"
#include "CorvanePersistence/store/ModelConfiguration.h"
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

class SpotLookup : public ::testing::Test {
protected:
    // Five stored spots, "spot 0" ... "spot 4".
    void SetUp() override
    {
        auto container = PersistenceController::container(false, mFile);
        auto& context = container->mainContext();
        for (int i = 0; i < 5; ++i) {
            auto spot = std::make_shared<SpotModel>();
            spot->setName("spot " + std::to_string(i));
            context.insert(spot);
            mIDs.push_back(spot->id());
        }
        context.save();
    }

    // Takes the SQL the container's table keeps for a search by id and has SQLite explain it
    // against the file. The last column of a plan row is the readable detail, which names an index
    // if one is used.
    std::string queryPlan(ModelContainer& container) const
    {
        const std::string& sql = container.table(SpotModel::entity()).selectWhere[SpotModel::key(&SpotModelData::id)];
        std::string plan;
        for (const auto& row : storetest::query(mFile, "EXPLAIN QUERY PLAN " + sql))
            plan += row.back();
        return plan;
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<SpotModel>>& spots)
    {
        std::vector<std::string> result;
        for (const auto& spot : spots)
            result.push_back(spot->name());
        return result;
    }

    TemporaryFolder mFolder;
    // Built from mFolder, so it has to be declared after it: members are initialised in
    // declaration order.
    std::filesystem::path mFile = mFolder.path("Library.store");
    std::vector<Uuid> mIDs;
};

} // namespace

TEST_F(SpotLookup, ASpotIsReadByItsIdThroughTheIndex)
{
    auto container = PersistenceController::container(false, mFile);
    EXPECT_NE(queryPlan(*container).find("USING INDEX ZSPOTMODEL_ID_INDEX"), std::string::npos)
        << queryPlan(*container);
    auto& context = container->mainContext();
    EXPECT_EQ(names(context.fetchMatching<SpotModel>(&SpotModelData::id, mIDs[2])), std::vector<std::string>{"spot 2"});
    EXPECT_TRUE(context.fetchMatching<SpotModel>(&SpotModelData::id, Uuid::random()).empty());
}

TEST_F(SpotLookup, UnsavedChangesAnswerAsAFilteredFetchWould)
{
    auto container = PersistenceController::container(false, mFile);
    auto& context = container->mainContext();
    const auto lookup = [&context](const Uuid& id) { return context.fetchMatching<SpotModel>(&SpotModelData::id, id); };

    // A stored spot given another id in memory is found under the new one only.
    const auto moved = lookup(mIDs[3]).at(0);
    const Uuid newID = Uuid::random();
    moved->setId(newID);
    // The row in the file still carries the old id, as nothing is saved here, so a match found by
    // SQL has to be checked against the object in memory.
    EXPECT_TRUE(lookup(mIDs[3]).empty());
    EXPECT_EQ(lookup(newID), std::vector<std::shared_ptr<SpotModel>>{moved});

    auto inserted = std::make_shared<SpotModel>();
    context.insert(inserted);
    // This spot has no row yet; only the context's own objects can supply it.
    EXPECT_EQ(lookup(inserted->id()), std::vector<std::shared_ptr<SpotModel>>{inserted});

    context.remove(*lookup(mIDs[1]).at(0));
    EXPECT_TRUE(lookup(mIDs[1]).empty());

    // The same identity as the whole-table fetch gives.
    const auto all = context.fetch<SpotModel>();
    // Comparing shared pointers asks for the same object, not for equal values. It relies on the
    // fetch giving the first stored spot first.
    EXPECT_EQ(lookup(mIDs[0]).at(0), all.at(0));
}

TEST_F(SpotLookup, AFileWithoutTheIndexIsReadAndGainsItWhenOpenedForWriting)
{
    storetest::execute(mFile, "DROP INDEX ZSPOTMODEL_ID_INDEX");
    {
        // Opened this way the container must leave the file as it is, so the lookup has to work
        // without an index.
        ModelContainer readOnly(PersistenceController::schema(), ModelConfiguration{mFile, false});
        EXPECT_EQ(names(readOnly.mainContext().fetchMatching<SpotModel>(&SpotModelData::id, mIDs[4])),
                  std::vector<std::string>{"spot 4"});
        EXPECT_EQ(queryPlan(readOnly).find("USING INDEX"), std::string::npos) << "no index was made";
    }
    auto container = PersistenceController::container(false, mFile);
    EXPECT_NE(queryPlan(*container).find("USING INDEX ZSPOTMODEL_ID_INDEX"), std::string::npos);
}
