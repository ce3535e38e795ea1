#include "Corvane/views/home/StartPage.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace startpagefolderdeletiontests {

using startpageviewtest::StartPageTest;

// The window drops the page when a spot tab opens: a deletion still running goes on without it.
TEST_F(StartPageTest, AFolderDeletionFinishesAfterThePageIsDestroyed)
{
    const auto folder = folderOfSpots("Long", 1000);
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    StartPage& home = shown();
    home.controller().deleteFolder(folder->id(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.deleted.empty(); }, 10000));
    delete page;
    page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().empty() && store->writeBatchDepth() == 0; }, 120000));
    EXPECT_EQ(calls.deleted.size(), 1000u);
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).empty());
}

} // namespace startpagefolderdeletiontests
