#include "CorvanePersistence/rangefiles/CrangeImport.h"

#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

class CrangeImportTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name, const std::string& bytes) const { return mFolder.file(name, bytes); }

    storetest::TemporaryFolder mFolder;
};

const std::string json = R"({"range": {"combos": [{"combo": "AhKh", "weight": 1}]}})";

} // namespace

TEST_F(CrangeImportTest, ReadsAtMostOneMebibyte)
{
    const std::string atLimit = json + std::string(CrangeImport::limitBytes - json.size(), '\n');
    ASSERT_EQ(atLimit.size(), 1048576u);
    EXPECT_EQ(CrangeImport::importFile(file("limit.crange", atLimit)).range.combos.size(), 1u);
    EXPECT_THROW(CrangeImport::importFile(file("over.crange", atLimit + "\n")), CrangeFileTooLarge);
}

TEST_F(CrangeImportTest, ChecksTheRangeList)
{
    EXPECT_THROW(CrangeImport::importFile(file("norange.crange", "{}")), DecodingError);
    EXPECT_THROW(CrangeImport::importFile(mFolder.root() / "missing.crange"), FileReadCorruptFile);
}

TEST_F(CrangeImportTest, LimitHoldsForWhatIsReadNotWhatTheSizeSays)
{
    const auto path = file("small.crange", "0123456789");
    EXPECT_EQ(CrangeImport::readCapped(path, 10), "0123456789");
    EXPECT_EQ(CrangeImport::readCapped(path), "0123456789");
    EXPECT_THROW(CrangeImport::readCapped(path, 9), CrangeFileTooLarge);
    EXPECT_EQ(CrangeImport::readCapped(file("empty.crange", ""), 0), "");
    // The kernel reports a size of 0 for this file, yet it holds far more than 16 bytes.
    ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);
    EXPECT_THROW(CrangeImport::readCapped("/proc/self/maps", 16), CrangeFileTooLarge);
    EXPECT_GT(CrangeImport::readCapped("/proc/self/maps").size(), 16u);
}
