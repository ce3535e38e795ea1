/*
 * Checks the import, which is stricter than opening a document: readCapped limits how many bytes
 * are taken from a file, and importFile applies that limit and also demands a combos list. The
 * last test sends one damaged text through the codec, the document and the import to show that
 * they refuse it alike.
 */
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "CorvanePersistence/rangefiles/CrangeImport.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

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
    // Padding with line breaks keeps the JSON valid, so only the size can decide: 1048576 bytes
    // pass and one more is refused.
    const std::string atLimit = json + std::string(CrangeImport::limitBytes - json.size(), '\n');
    ASSERT_EQ(atLimit.size(), 1048576u);
    EXPECT_EQ(CrangeImport::importFile(file("limit.crange", atLimit)).range.combos.size(), 1u);
    EXPECT_THROW(CrangeImport::importFile(file("over.crange", atLimit + "\n")), CrangeFileTooLarge);
}

TEST_F(CrangeImportTest, ChecksTheRangeList)
{
    // The same text opens as a document; the import refuses it for want of a range.
    EXPECT_THROW(CrangeImport::importFile(file("norange.crange", "{}")), DecodingError);
    EXPECT_THROW(CrangeImport::importFile(mFolder.root() / "missing.crange"), FileReadCorruptFile);
}

TEST_F(CrangeImportTest, LimitHoldsForWhatIsReadNotWhatTheSizeSays)
{
    const auto path = file("small.crange", "0123456789");
    // The limit is inclusive: ten bytes pass at 10 and fail at 9, and an empty file passes at 0.
    EXPECT_EQ(CrangeImport::readCapped(path, 10), "0123456789");
    EXPECT_EQ(CrangeImport::readCapped(path), "0123456789");
    EXPECT_THROW(CrangeImport::readCapped(path, 9), CrangeFileTooLarge);
    EXPECT_EQ(CrangeImport::readCapped(file("empty.crange", ""), 0), "");
    // The kernel reports a size of 0 for this file, yet it holds far more than 16 bytes.
    ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);
    // A check of the reported size alone would let this through, so the bytes have to be counted
    // as they are read.
    EXPECT_THROW(CrangeImport::readCapped("/proc/self/maps", 16), CrangeFileTooLarge);
    EXPECT_GT(CrangeImport::readCapped("/proc/self/maps").size(), 16u);
}

TEST_F(CrangeImportTest, JsonFollowedByANulByteIsRefusedAsCorruptByEveryEntry)
{
    // Valid on its own up to the NUL; the reader must not stop there.
    const std::string bytes = json + std::string("\0", 1) + "and then garbage: \x01\xff";
    // 55 bytes of JSON, the NUL, 18 characters of text and two raw bytes make 76. The NUL is built
    // with an explicit length, since a plain literal would end at it.
    ASSERT_EQ(bytes.size(), 76u);
    const auto path = file("nul.crange", bytes);
    const std::function<void()> entries[] = {
        [&] { CrangeCodec::decode(bytes); },
        [&] { CrangeCodec::decodeImport(bytes); },
        [&] { CrangeFileDocument::read(path); },
        [&] { CrangeImport::importFile(path); },
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(i);
        try {
            entries[i]();
            ADD_FAILURE() << "opened as a range";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
            // Counted from one: the JSON fills bytes 1 to 55, so the NUL is byte 56.
            EXPECT_EQ(std::string(e.what()), "The data is not valid JSON: byte 56 is a NUL character.");
        }
    }
    // The same JSON without the NUL and what follows it opens.
    EXPECT_EQ(CrangeImport::importFile(file("clean.crange", json)).range.combos.size(), 1u);
}
