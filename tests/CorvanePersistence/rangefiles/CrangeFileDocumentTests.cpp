/*
 * Checks opening and saving range documents as files. read takes a path and fromBytes takes the
 * contents, both follow the lenient rules of CrangeCodec::decode, and bytes gives the text to
 * save. Failures fall into two groups that a caller can tell apart: a path that cannot be read
 * throws FileReadCorruptFile with a system code, while contents that do not decode throw
 * DecodingError. The fixture gives the tests a temporary folder to write into.
 */
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <unistd.h>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

class CrangeFileDocumentTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name, const std::string& bytes) const { return mFolder.file(name, bytes); }

    storetest::TemporaryFolder mFolder;
};

} // namespace

TEST_F(CrangeFileDocumentTest, ContentTypeIsJsonWithTheCrangeExtension)
{
    for (const auto types : {CrangeFileDocument::readableContentTypes(), CrangeFileDocument::writableContentTypes()}) {
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0], CrangeFileDocument::contentType);
    }
    EXPECT_EQ(CrangeFileDocument::contentType.conformsTo, "application/json");
    EXPECT_EQ(CrangeFileDocument::contentType.filenameExtension, "crange");
    EXPECT_EQ(CrangeFileDocument::contentType.fileDialogFilter, "*.crange");
}

TEST_F(CrangeFileDocumentTest, OpensLenientlyUnderTheVersionRule)
{
    const auto empty = CrangeFileDocument::read(file("empty.crange", "{}"));
    EXPECT_EQ(empty.document, CrangeDocument{});
    // The same instant as -978307200 in the 2001 count, reached here from the Unix side.
    EXPECT_EQ(empty.document.range.createdAt, TimePoint::fromUnixSeconds(0));
    EXPECT_EQ(CrangeFileDocument::read(file("zero.crange", R"({"schemaVersion": 0})")).document.schemaVersion, 1);
    EXPECT_EQ(CrangeFileDocument::read(file("newer.crange", R"({"schemaVersion": 2})")).document.schemaVersion, 2);
    // No import check: a file without a range list still opens.
    EXPECT_EQ(CrangeFileDocument::fromBytes(R"({"range": {}})").document, CrangeDocument{});
}

TEST_F(CrangeFileDocumentTest, RefusesFilesThatDoNotReadAsDocuments)
{
    EXPECT_THROW(CrangeFileDocument::read(file("text.crange", "AhKh,QQ+")), DecodingError);
    EXPECT_THROW(CrangeFileDocument::read(file("noweight.crange", R"({"range": {"combos": [{"combo": "AhKh"}]}})")),
                 DecodingError);
    // An empty file can be read without trouble, so the fault lies in its contents: the error is a
    // DecodingError, not FileReadCorruptFile.
    EXPECT_THROW(CrangeFileDocument::read(file("empty.crange", "")), DecodingError);
}

TEST_F(CrangeFileDocumentTest, SavedDocumentsOpenEqual)
{
    CrangeDocument document;
    document.range.name = "SB 3bet";
    document.range.combos = {{"AsKs", 1}, {"AhKh", 0.25}};
    document.range.board = CrangeBoard{{"Ah", "Kd", "7c", std::nullopt, std::nullopt}};
    document.range.deadCards = {"2c"};
    document.range.createdAt = {788000000.5};
    const CrangeFileDocument saved{document};
    // The saved form is exactly the codec's, with nothing wrapped around it.
    EXPECT_EQ(saved.bytes(), CrangeCodec::encode(document));
    EXPECT_EQ(CrangeFileDocument::read(file("saved.crange", saved.bytes())), saved);
}

TEST_F(CrangeFileDocumentTest, ReadsWholeFilesOfAnySize)
{
    const std::string json = R"({"range": {"combos": [{"combo": "AhKh", "weight": 1}]}})";
    // One byte over 3 MiB (3145729 bytes), well above the import's limit of 1 MiB, which must not
    // apply when a document is opened.
    const std::string large = json + std::string((std::size_t{3} << 20) + 1 - json.size(), '\n');
    EXPECT_EQ(CrangeFileDocument::read(file("large.crange", large)).document.range.combos.size(), 1u);
    EXPECT_EQ(CrangeFileDocument::fromBytes(large).document.range.combos.size(), 1u);
}

TEST_F(CrangeFileDocumentTest, SavesANewerVersionUnchanged)
{
    const auto opened =
        CrangeFileDocument::read(file("newer.crange", R"({"schemaVersion": 7, "range": {"name": "x"}})"));
    // Version 7 is neither lowered nor refused, so opening and saving leaves it at 7.
    EXPECT_EQ(CrangeFileDocument::fromBytes(opened.bytes()), opened);
    EXPECT_EQ(opened.document.schemaVersion, 7);
}

TEST_F(CrangeFileDocumentTest, PathsThatAreNoReadableRegularFileFailAsCorrupt)
{
    const auto fifo = mFolder.root() / "fifo.crange";
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
    // and hang the test, so read has to get past it without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(mFolder.root() / "folder.crange");
    const auto plain = file("plain.crange", "{}");
    fs::create_symlink(mFolder.root() / "gone.crange", mFolder.root() / "dangling.crange");
    // The errno of the call that failed; a path that opens but is no regular file has none,
    // except a folder, which read(2) refuses.
    const struct {
        fs::path path;
        // The path below plain.crange treats a regular file as a folder, hence ENOTDIR. The
        // dangling link gives ENOENT because its target is missing, though the link itself exists.
        int systemCode;
    } cases[] = {{mFolder.root() / "missing.crange", ENOENT},
                 {mFolder.root() / "folder.crange", EISDIR},
                 {fifo, 0},
                 {"/dev/null", 0},
                 {plain / "inside.crange", ENOTDIR},
                 {mFolder.root() / "dangling.crange", ENOENT}};
    for (const auto& [path, systemCode] : cases) {
        SCOPED_TRACE(path);
        try {
            CrangeFileDocument::read(path);
            ADD_FAILURE() << "read without error";
        } catch (const FileReadCorruptFile& e) {
            // The message has to name the file; only the last path component is looked for.
            EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
            EXPECT_EQ(e.systemCode(), systemCode) << e.what();
        }
    }
}

TEST_F(CrangeFileDocumentTest, FollowsSymbolicLinksToRegularFiles)
{
    const auto target = file("target.crange", R"({"range": {"name": "linked"}})");
    // Counterpart to the dangling link: what counts is the type of the link's target, not that of
    // the link.
    fs::create_symlink(target, mFolder.root() / "link.crange");
    EXPECT_EQ(CrangeFileDocument::read(mFolder.root() / "link.crange").document.range.name, "linked");
}

TEST_F(CrangeFileDocumentTest, UnreadableFileFailsAsCorrupt)
{
    // Root is not held back by the mode bits, so removing them would change nothing and the read
    // would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const auto path = file("locked.crange", "{}");
    fs::permissions(path, fs::perms::none);
    EXPECT_THROW(CrangeFileDocument::read(path), FileReadCorruptFile);
}
