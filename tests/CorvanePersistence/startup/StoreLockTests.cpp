/*
 * Claims the lock beside a store file and checks the three outcomes: a held lock, busy, or
 * unavailable with a reason. A lock lasts until it is released or its owner is destroyed, while
 * the lock file itself remains, so what counts is the held lock and not the file's presence.
 */
#include "CorvanePersistence/startup/StoreLock.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

class StoreLockTest : public ::testing::Test {
protected:
    // Counts entries in Linux's /proc. Listing the directory opens a descriptor too, so only the
    // difference between two counts means anything.
    static int openDescriptors()
    {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    }

    storetest::TemporaryFolder folder;
    fs::path root = folder.root();
    // Neither parent folder exists at first, so a claim succeeds only if it creates both.
    fs::path store = root / "new" / "folder" / "Corvane.store";
};

} // namespace

TEST_F(StoreLockTest, ClaimsCreatesTheFolderAndExcludesASecondClaim)
{
    EXPECT_EQ(StoreLock::lockURL(store), fs::path(store.string() + ".lock"));
    auto first = StoreLock::claim(store);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<StoreLock>>(first));
    // Refers into the variant, so it is valid only while first keeps this alternative.
    auto& lock = std::get<std::unique_ptr<StoreLock>>(first);
    EXPECT_TRUE(lock->isHeld());
    EXPECT_EQ(lock->url(), StoreLock::lockURL(store));
    EXPECT_TRUE(fs::exists(lock->url()));

    const int before = openDescriptors();
    // Both claims come from one process, so the lock must also exclude its own process.
    EXPECT_TRUE(std::holds_alternative<StoreLock::Busy>(StoreLock::claim(store)));
    EXPECT_EQ(openDescriptors(), before) << "a refused claim keeps no descriptor";

    lock->release();
    EXPECT_FALSE(lock->isHeld());
    lock->release();
    EXPECT_FALSE(lock->isHeld());
    EXPECT_TRUE(fs::exists(StoreLock::lockURL(store))) << "the lock file stays after release";

    auto again = StoreLock::claim(store);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<StoreLock>>(again));
    // Assigning another alternative destroys the held lock without a call to release.
    again = StoreLock::Busy{};
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<StoreLock>>(StoreLock::claim(store)))
        << "destroying the holder gives the lock up";
}

TEST_F(StoreLockTest, ALeftoverLockFileDoesNotBlock)
{
    fs::create_directories(store.parent_path());
    std::ofstream(StoreLock::lockURL(store)) << "";
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<StoreLock>>(StoreLock::claim(store)));
}

TEST_F(StoreLockTest, AnUnusableFolderIsUnavailableWithTheSystemsReason)
{
    // A plain file where the folder should be: nothing can be created inside it, even as root.
    std::ofstream(root / "plain") << "x";
    const fs::path blocked = root / "plain" / "Corvane.store";
    const auto outcome = StoreLock::claim(blocked);
    ASSERT_TRUE(std::holds_alternative<StoreLock::Unavailable>(outcome));
    EXPECT_EQ(std::get<StoreLock::Unavailable>(outcome).reason,
              "could not open " + blocked.string() + ".lock \u2014 Not a directory");
}

TEST_F(StoreLockTest, NeverFollowsASymlinkedLockFile)
{
    fs::create_directories(store.parent_path());
    // The link's target does not exist. Opening through the link with creation allowed would make
    // that file, which the last check rules out.
    fs::create_symlink(root / "elsewhere", StoreLock::lockURL(store));
    const auto outcome = StoreLock::claim(store);
    ASSERT_TRUE(std::holds_alternative<StoreLock::Unavailable>(outcome));
    EXPECT_TRUE(std::get<StoreLock::Unavailable>(outcome).reason.starts_with("could not open "));
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
}
