/*
 * Runs the search against a real store to check what import records add and how failed reads are
 * reported. searched() goes through one StoreReads object kept for the whole test, so a record
 * list read by one search can serve the next until the store refreshes. The steps therefore depend
 * on their order.
 */
#include "Corvane/home/HomeSearch.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class HomeSearchStoreTest : public spotstoretest::SpotStoreTest {
protected:
    HomeSearch::Result searched(const QString& query)
    {
        HomeSearch::Input input;
        input.query = query;
        // Created once and then reused; a new one for each search would hide whether records are
        // kept between runs.
        if (!reads)
            reads.emplace(*store);
        return HomeSearch::run(*reads, {}, input);
    }

    std::optional<HomeSearch::StoreReads> reads;
};

} // namespace

TEST_F(HomeSearchStoreTest, ImportRecordsGiveUploadsAndTitleHitsAndAFailedFetchGivesNeither)
{
    const auto played = storedSpot("River");
    const auto now = std::chrono::system_clock::now();
    auto record = std::make_shared<SpotImportMeta>("hands.txt", "h1", "Sunday Million", "tournament", now, now);
    container->mainContext().insert(record);
    played->setImportMeta(record);
    container->mainContext().save();
    // Has no import record, so it must not count as an imported hand, but it makes the pool two
    // spots in the last step.
    storedSpot("Flop");
    store->refresh();

    const auto result = searched(u"million"_s);
    EXPECT_FALSE(result.uploadsUnreadable);
    EXPECT_EQ(result.importedHands, 1);
    ASSERT_EQ(result.uploads.size(), 1u);
    EXPECT_EQ(result.uploads[0].gameTitle, "Sunday Million");
    ASSERT_EQ(result.hits().size(), 1u);
    EXPECT_EQ(result.hits()[0]->id(), played->id());

    // The records read are kept until the store refreshes or writes.
    failImports = true;
    // Still answers although imports now fail, because the records were already read.
    EXPECT_EQ(searched(u"million"_s).uploads.size(), 1u);
    store->refresh();
    const auto failed = searched(u"million"_s);
    EXPECT_TRUE(failed.uploadsUnreadable);
    EXPECT_EQ(failed.importedHands, 0);
    EXPECT_TRUE(failed.uploads.empty());
    // The spot is named River, so the game title was the only way to find it.
    EXPECT_TRUE(failed.hits().empty());
    // Failing import records do not mark the whole store as unreadable.
    EXPECT_FALSE(failed.storeUnreadable);
    // A failed read is not kept: the next run reads again.
    failImports = false;
    EXPECT_EQ(searched(u"million"_s).uploads.size(), 1u);

    // An unreadable store lists what it last published and shows no no-match line.
    failFetches = true;
    store->refresh();
    const auto unreadable = searched(u"zzz"_s);
    EXPECT_TRUE(unreadable.storeUnreadable);
    EXPECT_EQ(unreadable.pool.size(), 2u);
    EXPECT_EQ(unreadable.noMatchLine(), std::nullopt);
}
