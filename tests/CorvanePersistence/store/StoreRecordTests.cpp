/*
 * Checks how records report reads and writes, and how their entities describe them. Writes go to
 * observers registered with a record's registrar, while reads are collected by whichever
 * ObservationScope is current on the way. The fetch test saves through one container and reads
 * through a second, so its values come from the file. The last test pins the order, defaults and
 * relationships of the schema metadata.
 */
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/ObservationScope.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"
#include "tests/CorvanePersistence/support/StoreTestRecords.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace storetest;

namespace {

using Event = std::pair<std::size_t, ObservationPhase>;

// Collects the notifications of one record in the order they arrive. The callback captures this,
// so a Recorder has to stay at the address where it was built. Members are built in declaration
// order and destroyed in reverse, so events exists before the connection is made and outlives it.
struct Recorder {
    explicit Recorder(PersistentRecord& record)
        : connection(record.observationRegistrar().observe(
              [this](std::size_t key, ObservationPhase phase) { events.emplace_back(key, phase); }))
    {
    }
    std::vector<Event> events;
    ObservationRegistrar::Token connection;
};

std::vector<Event> changeOf(std::size_t key)
{
    return {{key, ObservationPhase::willChange}, {key, ObservationPhase::didChange}};
}

} // namespace

TEST(StoreRecord, WritingTheSameValueStillNotifies)
{
    auto shelf = makeShelf("same");
    Recorder recorder(*shelf);
    // The name is already "same", so this passes only if the setter notifies without comparing old
    // and new values.
    shelf->setName("same");
    EXPECT_EQ(recorder.events, changeOf(Shelf::key(&ShelfData::name)));

    recorder.events.clear();
    // The edit happens in place inside one pair of notifications, however much the function
    // changes.
    shelf->modify(&ShelfData::tags, [](std::vector<std::string>& tags) { tags.push_back("x"); });
    EXPECT_EQ(recorder.events, changeOf(Shelf::key(&ShelfData::tags)));
    EXPECT_EQ(shelf->persistentBackingData().tags, std::vector<std::string>{"x"});
}

TEST(StoreRecord, ReadsAreReportedToTheInnermostScope)
{
    auto shelf = makeShelf("read");
    auto book = makeBook("book");
    shelf->setBooks(std::vector{book});
    {
        ObservationScope outer;
        {
            // While this scope lives it takes the reads for itself. They are not passed on when it
            // ends, so the outer list below has neither the identifier nor the books.
            ObservationScope inner;
            (void)shelf->id();
            (void)shelf->books();
            EXPECT_EQ(inner.accesses(), (std::vector<ObservationScope::Access>{
                                            {&shelf->observationRegistrar(), Shelf::key(&ShelfData::id)},
                                            {&shelf->observationRegistrar(), Shelf::key(&ShelfData::books)}}));
        }
        (void)book->title();
        // A modification starts from the present value, so it counts as a read of the property as
        // well as a write.
        shelf->modify(&ShelfData::order, [](std::int64_t& order) { ++order; });
        EXPECT_EQ(outer.accesses(), (std::vector<ObservationScope::Access>{
                                        {&book->observationRegistrar(), Book::key(&BookData::title)},
                                        {&shelf->observationRegistrar(), Shelf::key(&ShelfData::order)}}));
    }
    EXPECT_EQ(ObservationScope::current(), nullptr);
}

TEST(StoreRecord, FetchedRecordsShowStoredValuesWithoutNotifying)
{
    TemporaryFolder folder;
    const auto file = folder.path("Library.store");
    {
        // The block ends this container before the next one opens the file, so the fetch below
        // cannot be answered by records still in memory.
        ModelContainer container(schema(), ModelConfiguration{file, true});
        auto shelf = makeShelf("stored");
        shelf->write(&ShelfData::width, 3.0);
        container.mainContext().insert(shelf);
        container.mainContext().save();
    }
    ModelContainer container(schema(), ModelConfiguration{file, true});
    // Opened before the fetch, so filling in the records' values would show up here if it went
    // through the observed accessors.
    ObservationScope scope;
    const auto shelves = container.mainContext().fetch<Shelf>();
    EXPECT_TRUE(scope.accesses().empty());
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_FALSE(container.mainContext().hasChanges());
    EXPECT_EQ(shelves[0]->name(), "stored");
    EXPECT_EQ(shelves[0]->persistentBackingData().width, 3.0);

    // A write to a fetched record is a change to save, observed or not.
    shelves[0]->setName("renamed");
    EXPECT_TRUE(container.mainContext().hasChanges());
}

TEST(StoreRecord, SchemaMetadataListsThePropertiesInOrder)
{
    const auto metadata = Shelf::entity().schemaMetadata();
    std::vector<std::string> names;
    for (const auto& property : metadata)
        names.push_back(property.name);
    // The checks below use positions in this list: 4 is starredAt, 10 is note, 11 is schemaVersion
    // and 12 is books. A property added in the middle moves them.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "name", "order", "createdAt", "starredAt", "updatedAt", "isDraft",
                                               "width", "tags", "weights", "note", "schemaVersion", "books"}));
    EXPECT_EQ(metadata[1].keyPath, Shelf::key(&ShelfData::name));
    // any_cast throws when the held type differs, so these lines check the type of the default as
    // well as its value.
    EXPECT_EQ(std::any_cast<std::string>(metadata[1].defaultValue), "");
    EXPECT_EQ(std::any_cast<std::int64_t>(metadata[11].defaultValue), 1);
    EXPECT_FALSE(metadata[4].defaultValue.has_value());
    EXPECT_FALSE(metadata[10].defaultValue.has_value());
    EXPECT_FALSE(metadata[0].relationship);

    // Built afresh: a new default identifier each time.
    EXPECT_NE(std::any_cast<Uuid>(metadata[0].defaultValue),
              std::any_cast<Uuid>(Shelf::entity().schemaMetadata()[0].defaultValue));

    const auto& books = metadata[12];
    ASSERT_TRUE(books.relationship);
    EXPECT_FALSE(books.defaultValue.has_value());
    EXPECT_EQ(books.relationship->target, &Book::entity());
    EXPECT_TRUE(books.relationship->isToMany);
    EXPECT_EQ(books.relationship->deleteRule, DeleteRule::cascade);
    // Taken as a copy because the list it comes from is a temporary that is gone after this
    // statement.
    const auto shelf = Book::entity().schemaMetadata()[2];
    ASSERT_TRUE(shelf.relationship);
    EXPECT_FALSE(shelf.relationship->isToMany);
    EXPECT_EQ(shelf.relationship->deleteRule, DeleteRule::nullify);
    EXPECT_EQ(Shelf::entity().tableName(), "ZSHELF");
}
