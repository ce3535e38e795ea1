#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"
#include "tests/CorvanePersistence/support/StoreTestRecords.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace corvane;
using namespace storetest;

namespace {

using Weights = std::map<std::string, double>;

class StoreScale : public ::testing::Test {
protected:
    std::unique_ptr<ModelContainer> open()
    {
        return std::make_unique<ModelContainer>(schema(), ModelConfiguration{mFile, true});
    }

    // Shelves "shelf 0" ... with i % 3 books each, and weights {"i": i}.
    void makeShelves(int count)
    {
        auto container = open();
        auto& context = container->mainContext();
        for (int i = 0; i < count; ++i) {
            auto shelf = makeShelf(fmt::format("shelf {}", i));
            shelf->write(&ShelfData::weights, Weights{{std::to_string(i), double(i)}});
            context.insert(shelf);
            std::vector<std::shared_ptr<Book>> books;
            for (int b = 0; b < i % 3; ++b) {
                books.push_back(makeBook(fmt::format("book {}.{}", i, b)));
                context.insert(books.back());
            }
            shelf->setBooks(std::move(books));
        }
        context.save();
    }

    TemporaryFolder mFolder;
    std::filesystem::path mFile = mFolder.path("Library.store");
};

std::vector<std::string> shelfTitles(const Shelf& shelf)
{
    std::vector<std::string> titles;
    for (const auto& book : shelf.books().value_or(std::vector<std::shared_ptr<Book>>{}))
        titles.push_back(book->title());
    return titles;
}

} // namespace

TEST_F(StoreScale, LargeColumnsAreReadOnFirstAccessAndKeptBeyondTheContext)
{
    makeShelves(3);
    std::shared_ptr<Shelf> kept;
    {
        auto container = open();
        const auto shelves = container->mainContext().fetch<Shelf>();
        ASSERT_EQ(shelves.size(), 3u);
        // Changed in the file after the fetch: the first access reads what the file holds then.
        execute(mFile, "UPDATE ZSHELF SET ZWEIGHTS = '{\"late\":0.5}' WHERE Z_PK = 1");
        EXPECT_EQ(shelves[0]->read(&ShelfData::weights), (Weights{{"late", 0.5}}));
        EXPECT_EQ(shelves[0]->read(&ShelfData::weights), (Weights{{"late", 0.5}}));
        // Written before it was read: the new value stands and is saved.
        shelves[1]->write(&ShelfData::weights, Weights{{"new", 1}});
        container->mainContext().save();
        // Deleted: the record keeps what the file held.
        container->mainContext().remove(*shelves[2]);
        container->mainContext().save();
        EXPECT_EQ(shelves[2]->read(&ShelfData::weights), (Weights{{"2", 2}}));
        kept = shelves[0];
        // Ending the context leaves a record held elsewhere with every value.
        auto second = container->makeContext();
        auto other = second->fetch<Shelf>();
        ASSERT_EQ(other.size(), 2u);
        second.reset();
        EXPECT_EQ(other[1]->read(&ShelfData::weights), (Weights{{"new", 1}}));
    }
    EXPECT_EQ(kept->modelContext(), nullptr);
    EXPECT_EQ(kept->read(&ShelfData::weights), (Weights{{"late", 0.5}}));
}

// A deletion keeps the unread columns as the file held them and decodes them only when read,
// exactly as a read of the file would have: a value that decodes, one that does not (the
// default) and a missing one.
TEST_F(StoreScale, ADeletedRecordsUnreadColumnReadsAsTheFileHeldIt)
{
    const std::vector<std::pair<std::string, Weights>> cases{
        {"'{\"late\":0.30000000000000004}'", Weights{{"late", 0.30000000000000004}}},
        {"'not json'", Weights{}},
        {"NULL", Weights{}},
        {"2.5", Weights{}},
    };
    int file = 0;
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        mFile = mFolder.path(fmt::format("Library {}.store", ++file));
        makeShelves(2);
        execute(mFile, "UPDATE ZSHELF SET ZWEIGHTS = " + stored);
        auto container = open();
        auto& context = container->mainContext();
        auto shelves = context.fetch<Shelf>();
        ASSERT_GE(shelves.size(), 2u);
        const std::shared_ptr<Shelf> deleted = shelves[0];
        context.remove(*deleted);
        context.save();
        ASSERT_TRUE(deleted->isDeleted());
        EXPECT_EQ(deleted->read(&ShelfData::weights), expected);
        EXPECT_EQ(shelves[1]->read(&ShelfData::weights), expected);
    }
}

TEST_F(StoreScale, RelationshipsOfManyOwnersReadAlikeBeforeAndAfterTheBatchRead)
{
    constexpr int count = 60;
    makeShelves(count);
    auto container = open();
    auto& context = container->mainContext();
    const auto shelves = context.fetch<Shelf>();
    ASSERT_EQ(shelves.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected;
        for (int b = 0; b < i % 3; ++b)
            expected.push_back(fmt::format("book {}.{}", i, b));
        EXPECT_EQ(shelfTitles(*shelves[i]), expected);
    }
    // A save drops what the batch read: a changed relationship reads back from the file.
    auto moved = makeBook("moved");
    context.insert(moved);
    shelves[0]->setBooks(std::vector{moved});
    context.save();
    auto reopened = open();
    const auto again = reopened->mainContext().fetch<Shelf>();
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(shelfTitles(*again[i]).size(), i == 0 ? 1u : std::size_t(i % 3));
    EXPECT_EQ(shelfTitles(*again[0]), std::vector<std::string>{"moved"});
}

TEST_F(StoreScale, TheIdentityMapLetsGoOfRecordsThatNobodyHolds)
{
    makeShelves(2);
    auto container = open();
    auto& context = container->mainContext();
    std::weak_ptr<Shelf> dropped;
    std::shared_ptr<Shelf> held;
    {
        const auto shelves = context.fetch<Shelf>();
        dropped = shelves[0];
        held = shelves[1];
    }
    EXPECT_TRUE(dropped.expired());
    // A changed record is kept until its save, even when nobody else holds it.
    std::weak_ptr<Shelf> changed;
    {
        const auto again = context.fetch<Shelf>();
        EXPECT_EQ(again[1], held) << "a record still held stays the one object for its row";
        EXPECT_EQ(again[0]->name(), "shelf 0");
        again[0]->setName("renamed");
        changed = again[0];
    }
    held.reset();
    EXPECT_FALSE(changed.expired());
    context.save();
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF ORDER BY Z_PK"),
              (std::vector<std::vector<std::string>>{{"renamed"}, {"shelf 1"}}));
}

// Rows with a column read on first access are large, so reading a table whole for the
// identity map goes through an index of the other columns; a file without it (an older one)
// gains it when opened for writing, and one opened read-only reads its table directly.
TEST_F(StoreScale, AWholeTableReadGoesThroughTheIndexOfTheColumnsReadWithTheRow)
{
    constexpr int count = 60;
    makeShelves(count);
    {
        // Every book points back at its shelf.
        auto container = open();
        for (const auto& shelf : container->mainContext().fetch<Shelf>())
            for (const auto& book : shelf->books().value_or(std::vector<std::shared_ptr<Book>>{}))
                book->write(&BookData::shelf, shelf);
        container->mainContext().save();
    }
    const std::string indexes = "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'ZSHELF'";
    EXPECT_EQ(query(mFile, indexes), (std::vector<std::vector<std::string>>{{"ZSHELF_Z_ROW"}}));
    const std::string readAll = open()->table(Shelf::entity()).readAll;
    EXPECT_EQ(readAll.find("ZWEIGHTS"), std::string::npos);
    std::string plan;
    for (const auto& row : query(mFile, "EXPLAIN QUERY PLAN " + readAll))
        plan += row.back();
    EXPECT_NE(plan.find("COVERING INDEX ZSHELF_Z_ROW"), std::string::npos) << plan;

    execute(mFile, "DROP INDEX ZSHELF_Z_ROW");
    for (const bool allowsSave : {false, true}) {
        SCOPED_TRACE(allowsSave);
        auto container = std::make_unique<ModelContainer>(schema(), ModelConfiguration{mFile, allowsSave});
        const auto books = container->mainContext().fetch<Book>();
        // Shelf i holds i % 3 books.
        ASSERT_EQ(books.size(), 60u);
        // Reaching the shelves one by one reads the shelf table whole on the way.
        for (const auto& book : books) {
            const auto& shelf = book->read(&BookData::shelf);
            ASSERT_TRUE(shelf);
            const std::string number = shelf->name().substr(std::string_view("shelf ").size());
            EXPECT_TRUE(book->title().starts_with("book " + number + ".")) << book->title();
            EXPECT_EQ(shelf->read(&ShelfData::weights), (Weights{{number, std::stod(number)}}));
        }
        EXPECT_EQ(query(mFile, indexes).size(), allowsSave ? 1u : 0u);
    }
}
