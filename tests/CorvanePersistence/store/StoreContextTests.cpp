/*
 * Runs a record store kept in an SQLite file through its container and context, and checks what it
 * promises about saving, fetching, deleting and reopening. A typical test opens a container on a
 * file in a temporary folder, inserts or changes shelves, books and labels, and saves. It then
 * looks at the result from two sides: the live objects in the context, and the rows that a
 * separate connection reads from the file. Closing the container and opening the file again proves
 * that a value came from disk and not from memory. The later tests cover deletion in steps,
 * commits on another thread and the release of records from memory.
 */
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"
#include "tests/CorvanePersistence/support/StoreTestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <thread>

using namespace corvane;
using namespace storetest;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A point in time that survives the trip through seconds as a real number exactly.
SystemTime systemTimeAt(std::int64_t milliseconds)
{
    // Whole milliseconds are coarse enough for a double: seconds around 721,692,800 lie about
    // 0.00000012 apart, so neighbouring milliseconds stay distinct.
    return SystemTime(std::chrono::milliseconds(milliseconds));
}

// GoogleTest builds a new fixture for each test, so every test starts with a folder and a store
// path of its own.
class StoreContext : public ::testing::Test {
protected:
    // Each call builds another container on the same path, so calling it after the previous
    // container is gone amounts to reopening the store. The fixture itself does not create the
    // file.
    std::unique_ptr<ModelContainer> open(bool allowsSave = true)
    {
        return std::make_unique<ModelContainer>(schema(), ModelConfiguration{mFile, allowsSave});
    }

    // Must stay above mFile: members are initialised in the order of declaration, and the
    // initialiser of mFile calls mFolder.path().
    TemporaryFolder mFolder;
    std::filesystem::path mFile = mFolder.path("Library.store");
};

// Shelves with names long enough that this many fill more pages than SQLite's page cache holds.
constexpr int spillingShelves = 800;

// Deletes what is marked in steps and ends with a save that also inserts spillingShelves, so that
// its transaction writes pages into the log before its commit, which then runs off the thread.
void saveSpilledDeletionOffThread(ModelContext& context, std::function<void()> landed)
{
    // The caller must already have marked its records with remove(). This call starts the deletion
    // in steps, so it has to come before the first deleteRows().
    context.beginRowDeletion();
    // deleteRows() returns true while marked records are left. The second is the time allowed to
    // one step, not to the whole loop.
    while (context.deleteRows(std::chrono::seconds(1))) {
    }
    // 800 names of a little over 4,000 characters come to about 3.2 MB. The index at the end makes
    // each name different.
    for (int index = 0; index < spillingShelves; ++index)
        context.insert(makeShelf(std::string(4000, 'x') + std::to_string(index)));
    // Has to be asked for before save(), because it applies to the save that comes next. After
    // save() returns, the outcome still waits for completeSave().
    context.commitNextSaveOffThread(std::move(landed));
    context.save();
}

// Keeps the order of the books, so comparing the result checks the order of a fetch or a
// relationship as well as its members.
std::vector<std::string> titles(const std::vector<std::shared_ptr<Book>>& books)
{
    std::vector<std::string> titles;
    for (const auto& book : books)
        titles.push_back(book->title());
    return titles;
}

} // namespace

TEST_F(StoreContext, SavedAttributesReadBackFromTheFileAfterReopening)
{
    const Uuid id = Uuid::random();
    {
        // The container lives in this inner block, so it is closed before the file is opened again
        // and the values compared below must come from disk.
        auto container = open();
        // The quotes and the SQL inside the name come back unchanged only if the store treats the
        // name as data and not as part of a statement.
        auto shelf = makeShelf("Poker \"classics\"; '); DROP TABLE ZSHELF; --");
        shelf->write(&ShelfData::id, id);
        shelf->write(&ShelfData::order, std::int64_t{7});
        shelf->write(&ShelfData::createdAt, systemTimeAt(1'700'000'000'123));
        // One day before 1970, so the time is negative: -86,400 seconds from 1970, which is
        // -978,393,600 counted from 2001.
        shelf->write(&ShelfData::starredAt, std::optional<SystemTime>(systemTimeAt(-86'400'000)));
        // Has digits below a millisecond, so the exact comparison after reopening would fail if
        // the store rounded this type to milliseconds.
        shelf->write(&ShelfData::updatedAt, TimePoint{721'692'800.123456789});
        shelf->write(&ShelfData::isDraft, true);
        // 0.1 has no exact binary form. The equality check below passes only if the very same
        // double comes back.
        shelf->write(&ShelfData::width, 0.1);
        // Out of alphabetical order on purpose of the check: a store that sorted the list would
        // fail it. The last tag also tests text beyond ASCII.
        shelf->write(&ShelfData::tags, std::vector<std::string>{"b", "a", "ünï"});
        shelf->write(&ShelfData::weights, std::map<std::string, double>{{"AhAs", 1.0}, {"KsKh", 0.25}});
        container->mainContext().insert(shelf);
        container->mainContext().save();
    }
    auto container = open();
    const auto shelves = container->mainContext().fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1u);
    const ShelfData& data = shelves[0]->persistentBackingData();
    EXPECT_EQ(data.id, id);
    EXPECT_EQ(data.name, "Poker \"classics\"; '); DROP TABLE ZSHELF; --");
    EXPECT_EQ(data.order, 7);
    EXPECT_EQ(data.createdAt, systemTimeAt(1'700'000'000'123));
    EXPECT_EQ(data.starredAt, systemTimeAt(-86'400'000));
    EXPECT_EQ(data.updatedAt, TimePoint{721'692'800.123456789});
    EXPECT_TRUE(data.isDraft);
    EXPECT_EQ(data.width, 0.1);
    EXPECT_EQ(data.tags, (std::vector<std::string>{"b", "a", "ünï"}));
    EXPECT_EQ(data.weights, (std::map<std::string, double>{{"AhAs", 1.0}, {"KsKh", 0.25}}));
    // Neither the note nor the schema version was written above, so these two show what an
    // untouched attribute reads back as.
    EXPECT_EQ(data.note, std::nullopt);
    EXPECT_EQ(data.schemaVersion, 1);

    // The file's own layout: dates as seconds since 2001, flags as integers, lists and maps as JSON.
    const Rows rows = query(mFile, "SELECT ZID, typeof(ZCREATEDAT), ZCREATEDAT, ZISDRAFT, typeof(ZISDRAFT), ZTAGS, "
                                   "ZWEIGHTS, ZNOTE FROM ZSHELF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], id.uuidString());
    EXPECT_EQ(rows[0][1], "real");
    // 978,307,200 is the number of seconds from the start of 1970 to the start of 2001, so the
    // column should hold about 721,692,800.123. The tolerance allows for the conversion to text
    // and back.
    EXPECT_NEAR(std::stod(rows[0][2]), 1'700'000'000.123 - 978'307'200, 1e-6);
    EXPECT_EQ(rows[0][3], "1");
    EXPECT_EQ(rows[0][4], "integer");
    EXPECT_EQ(rows[0][5], "[\"b\",\"a\",\"ünï\"]");
    // A whole number such as 1.0 is written without a fraction. The keys come in sorted order, as
    // std::map keeps them.
    EXPECT_EQ(rows[0][6], "{\"AhAs\":1,\"KsKh\":0.25}");
    // The query helper gives an SQL NULL as the text "NULL", which the other tests rely on too.
    EXPECT_EQ(rows[0][7], "NULL");
}

TEST_F(StoreContext, FileHasTablesPerRecordTypeAndWriteAheadCompanionsWhileOpen)
{
    auto container = open();
    container->mainContext().insert(makeShelf("one"));
    container->mainContext().save();
    // Checked while the container is open, because SQLite normally removes both companions when
    // the last connection closes.
    EXPECT_TRUE(std::filesystem::exists(mFile.string() + "-wal"));
    EXPECT_TRUE(std::filesystem::exists(mFile.string() + "-shm"));
    const Rows tables =
        query(mFile, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE 'Z%' ORDER BY name");
    // The two tables with a joined name hold the to-many lists. A to-one link needs no table: it
    // is a column, such as ZSHELF in ZBOOK or ZFAVOURITE in ZLABEL.
    EXPECT_EQ(tables, (Rows{{"ZBOOK"}, {"ZLABEL"}, {"ZLABEL_BOOKS"}, {"ZSHELF"}, {"ZSHELF_BOOKS"}}));
    EXPECT_EQ(query(mFile, "PRAGMA journal_mode"), (Rows{{"wal"}}));
    EXPECT_EQ(query(mFile, "SELECT Z_PK, ZNAME FROM ZSHELF"), (Rows{{"1", "one"}}));
}

TEST_F(StoreContext, OneObjectPerStoredRecord)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto shelf = makeShelf("one");
    auto book = makeBook("Harrington on Hold'em");
    // Both directions are written by hand, because the book's shelf and the shelf's list of books
    // are separate relationships and setting one does not fill in the other.
    book->write(&BookData::shelf, shelf);
    shelf->setBooks(std::vector{book});
    context.insert(shelf);
    context.insert(book);

    // Taken as a copy before the save, since the save gives the record a permanent identifier in
    // place of this one.
    const PersistentIdentifier temporary = shelf->persistentModelID();
    EXPECT_TRUE(temporary.isTemporary);
    context.save();
    const PersistentIdentifier permanent = shelf->persistentModelID();
    EXPECT_FALSE(permanent.isTemporary);
    EXPECT_NE(permanent, temporary);
    EXPECT_EQ(permanent.storeIdentifier, container->storeIdentifier());

    // The same objects come back from fetches and relationships, in this context.
    EXPECT_EQ(context.fetch<Shelf>(), std::vector{shelf});
    EXPECT_EQ(context.fetch<Book>(), std::vector{book});
    EXPECT_EQ(book->read(&BookData::shelf), shelf);

    // Another container has objects of its own, and identifiers of its own.
    container.reset();
    // The old container is gone by now, and the context reference above went with it. From here
    // on, work only through reopened.
    auto reopened = open();
    const auto shelves = reopened->mainContext().fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_EQ(reopened->mainContext().fetch<Shelf>()[0], shelves[0]);
    const auto books = reopened->mainContext().fetch<Book>();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->read(&BookData::shelf), shelves[0]);
    EXPECT_EQ(shelves[0]->books(), std::optional(books));
    // The key belongs to the row and survives reopening, but the identifier as a whole does not
    // compare equal. An identifier kept from one container therefore cannot stand for the record
    // in another.
    EXPECT_EQ(shelves[0]->persistentModelID().key, permanent.key);
    EXPECT_NE(shelves[0]->persistentModelID(), permanent);
    EXPECT_EQ(shelves[0]->persistentModelID(), shelves[0]->persistentModelID());
}

TEST_F(StoreContext, FetchesShowPendingInsertsAndHidePendingDeletions)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto first = makeBook("first");
    auto second = makeBook("second");
    context.insert(first);
    context.insert(second);
    context.save();

    auto third = makeBook("third");
    context.insert(third);
    context.remove(*first);
    // The stored row comes first and the pending insert after it, while the record marked for
    // deletion is left out.
    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"second", "third"}));
    // Nothing has been saved since the two inserts, so the file still holds "first" and does not
    // yet hold "third".
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK ORDER BY Z_PK"), (Rows{{"first"}, {"second"}}));

    // Inserting a record marked for deletion keeps it; a new record deleted before saving never reaches the file.
    context.insert(first);
    context.remove(*third);
    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"first", "second"}));
    context.save();
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK ORDER BY Z_PK"), (Rows{{"first"}, {"second"}}));
    // The record counts as deleted after the save even though it never had a row.
    EXPECT_TRUE(third->isDeleted());
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(StoreContext, IdentifiersListWhatAFetchWouldWithoutLoadingARecord)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto first = makeBook("first");
    auto second = makeBook("second");
    context.insert(first);
    context.insert(second);
    context.save();
    auto third = makeBook("third");
    context.insert(third);
    context.remove(*first);
    // At this point the list mixes both kinds of identifier: a permanent one for "second" and a
    // temporary one for "third". It must match the fetch below in order as well as in content.
    const auto identifiers = context.fetchIdentifiers(Book::entity());
    std::vector<PersistentIdentifier> fetched;
    for (const auto& book : context.fetch<Book>())
        fetched.push_back(book->persistentModelID());
    EXPECT_EQ(identifiers, fetched);
    EXPECT_EQ(identifiers.size(), 2u);

    // A fresh context lists the stored rows with their permanent identifiers.
    ModelContext other(*container);
    // The first context's unsaved work does not show here: "first" is still listed although it is
    // marked for deletion there, and "third" is absent.
    EXPECT_EQ(other.fetchIdentifiers(Book::entity()),
              (std::vector<PersistentIdentifier>{first->persistentModelID(), second->persistentModelID()}));
}

TEST_F(StoreContext, DeletingAnOwnerCascadesAndClearsEveryReference)
{
    {
        auto container = open();
        ModelContext& context = container->mainContext();
        auto shelf = makeShelf("shelf");
        auto kept = makeShelf("kept");
        auto owned = makeBook("owned");
        auto alsoOwned = makeBook("also owned");
        auto loose = makeBook("loose");
        shelf->setBooks(std::vector{owned, alsoOwned});
        // This book points at the shelf, but the shelf does not list it. Deleting the shelf must
        // therefore clear the link and spare the book, unlike the two that the shelf owns.
        loose->write(&BookData::shelf, shelf);
        auto label = std::make_shared<Label>();
        // One book here will go with the shelf and the other will stay, so the list has to shrink
        // and not vanish.
        label->write(&LabelData::books, std::vector{owned, loose});
        label->write(&LabelData::favourite, alsoOwned);
        // Only the shelves and the label are inserted: what they reach is saved with them.
        context.insert(shelf);
        context.insert(kept);
        context.insert(label);
        context.save();
        EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"owned", "also owned", "loose"}));
    }

    auto container = open();
    ModelContext& context = container->mainContext();
    const auto shelves = context.fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 2u);
    const auto label = context.fetch<Label>().at(0);
    const auto books = context.fetch<Book>();
    ASSERT_EQ(books.size(), 3u);
    // Relies on the fetch order checked before the container was closed: "owned", "also owned",
    // "loose".
    const auto loose = books[2];
    ASSERT_EQ(loose->read(&BookData::shelf), shelves[0]);

    context.remove(*shelves[0]);
    // Delete rules apply at the save.
    EXPECT_EQ(context.fetch<Book>().size(), 3u);
    // Here the deletion of the shelf spreads: its two listed books go, and the links to them or to
    // the shelf are cleared on the records that remain.
    context.save();

    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"loose"}));
    EXPECT_EQ(context.fetch<Shelf>(), std::vector{shelves[1]});
    EXPECT_TRUE(shelves[0]->isDeleted());
    EXPECT_TRUE(books[0]->isDeleted());
    // Read from the objects fetched before the save, which shows that the live records are updated
    // too and need no new fetch.
    EXPECT_EQ(loose->read(&BookData::shelf), nullptr);
    EXPECT_EQ(label->read(&LabelData::books), std::optional(std::vector{loose}));
    EXPECT_EQ(label->read(&LabelData::favourite), nullptr);

    EXPECT_EQ(query(mFile, "SELECT ZTITLE, ZSHELF FROM ZBOOK"), (Rows{{"loose", "NULL"}}));
    EXPECT_EQ(query(mFile, "SELECT ZNAME, ZFAVOURITE FROM ZLABEL"), (Rows{{"", "NULL"}}));
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZSHELF_BOOKS"), (Rows{{"0"}}));
    // The label listed two books, and just the row for "owned" went. The row for "loose" remains.
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZLABEL_BOOKS"), (Rows{{"1"}}));
}

TEST_F(StoreContext, NullifyLeavesTheTargetsInPlace)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto shelf = makeShelf("shelf");
    auto first = makeBook("first");
    auto second = makeBook("second");
    shelf->setBooks(std::vector{first, second});
    first->write(&BookData::shelf, shelf);
    auto label = std::make_shared<Label>();
    label->write(&LabelData::books, std::vector{first, second});
    label->write(&LabelData::favourite, first);
    context.insert(shelf);
    context.insert(label);
    context.save();

    // Deleting a label (nullify) keeps its books.
    context.remove(*label);
    context.save();
    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(context.fetch<Label>().empty());

    // Deleting a book (its shelf link is nullify) keeps the shelf, which no longer lists it.
    context.remove(*first);
    context.save();
    EXPECT_EQ(context.fetch<Shelf>(), std::vector{shelf});
    // The shelf object is the one created above. Its list loses the deleted book in memory as well
    // as in the file.
    EXPECT_EQ(shelf->books(), std::optional(std::vector{second}));
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK"), (Rows{{"second"}}));
    // The shelf's list had two rows, and the one for "first" has gone. The label's rows below went
    // when the label itself was deleted.
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZSHELF_BOOKS"), (Rows{{"1"}}));
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZLABEL_BOOKS"), (Rows{{"0"}}));
}

TEST_F(StoreContext, FailedSaveChangesNothingOnDiskAndKeepsTheChanges)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto renamed = makeShelf("before");
    auto doomed = makeShelf("doomed");
    doomed->setBooks(std::vector{makeBook("doomed book")});
    context.insert(renamed);
    context.insert(doomed);
    context.save();

    // The fault: the file refuses one row, after the save has written others.
    execute(mFile, "CREATE TRIGGER refuse BEFORE INSERT ON ZBOOK WHEN NEW.ZTITLE = 'boom' "
                   "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    // Taken after the first save and before any further change, so it is the state that the failed
    // save must leave behind.
    const Rows before = contents(mFile);

    // One update, one deletion with a cascade and one insert are now pending together, so a
    // partial write of any of them would show in the comparison.
    renamed->setName("after");
    context.remove(*doomed);
    auto added = makeShelf("added");
    auto boom = makeBook("boom");
    added->setBooks(std::vector{boom});
    context.insert(added);
    // Kept to show that a failed save leaves the new record with its temporary identifier, as it
    // has no row.
    const auto temporaryId = added->persistentModelID();
    try {
        context.save();
        // FAIL() records a failure and returns from the test. It throws nothing, so the catch
        // below sees only what save() throws.
        FAIL() << "the save should have failed";
    } catch (const StoreError& error) {
        // This is the extended result code that SQLite gives when a trigger raises ABORT, and the
        // message is the text handed to RAISE.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_TRIGGER);
        EXPECT_STREQ(error.what(), "injected fault");
    }
    EXPECT_EQ(contents(mFile), before);
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(added->persistentModelID(), temporaryId);
    // The deletion failed along with the rest, so the record is still marked but not deleted. Its
    // book shows up in the fetch below because cascades take effect with a save that succeeds.
    EXPECT_FALSE(doomed->isDeleted());
    EXPECT_EQ(renamed->name(), "after");
    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"doomed book", "boom"}));

    execute(mFile, "DROP TRIGGER refuse");
    // None of the changes is made again: with the trigger gone, those kept from the failed attempt
    // are enough.
    context.save();
    EXPECT_FALSE(context.hasChanges());
    EXPECT_FALSE(added->persistentModelID().isTemporary);
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF ORDER BY Z_PK"), (Rows{{"after"}, {"added"}}));
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK ORDER BY Z_PK"), (Rows{{"boom"}}));
}

TEST_F(StoreContext, ReadOnlyStoreReadsButRefusesToSaveAndLeavesTheFileAlone)
{
    {
        auto container = open();
        auto shelf = makeShelf("stored");
        shelf->setBooks(std::vector{makeBook("stored book")});
        container->mainContext().insert(shelf);
        container->mainContext().save();
    }
    // Read once the writing container is closed. The check below makes sure that no log is left,
    // so the main file alone holds all the data when its bytes are compared later.
    const std::string before = bytes(mFile);
    ASSERT_FALSE(std::filesystem::exists(mFile.string() + "-wal"));
    {
        auto container = open(false);
        ModelContext& context = container->mainContext();
        const auto shelves = context.fetch<Shelf>();
        ASSERT_EQ(shelves.size(), 1u);
        EXPECT_EQ(titles(*shelves[0]->books()), (std::vector<std::string>{"stored book"}));
        // A change to a stored record and a new record are both pending, and neither may reach the
        // file.
        shelves[0]->setName("changed");
        context.insert(makeShelf("new"));
        try {
            context.save();
            FAIL() << "the save should have failed";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.code(), SQLITE_READONLY);
            EXPECT_STREQ(error.what(), "attempt to write a readonly database");
        }
        // Refusing the save does not throw the changes away: the context still reports them.
        EXPECT_TRUE(context.hasChanges());
    }
    EXPECT_EQ(bytes(mFile), before);
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF"), (Rows{{"stored"}}));
}

TEST_F(StoreContext, ReadOnlyOpenMakesNoTablesAndReadsMissingColumnsAsDefaults)
{
    // The table is made by hand with two columns. The other columns, the book table and the table
    // behind the shelf's list are absent, and a read-only open may not add them.
    execute(mFile, "CREATE TABLE ZSHELF (Z_PK INTEGER PRIMARY KEY, ZNAME TEXT); INSERT INTO ZSHELF VALUES (4, 'old')");
    const std::string before = bytes(mFile);
    {
        auto container = open(false);
        const auto shelves = container->mainContext().fetch<Shelf>();
        ASSERT_EQ(shelves.size(), 1u);
        EXPECT_EQ(shelves[0]->name(), "old");
        // There is no width column, so the value comes from the record's own default.
        EXPECT_EQ(shelves[0]->persistentBackingData().width, 1.5);
        // With no table behind the relationship, the list is loaded but empty. That differs from
        // std::nullopt, which a record detached from its context gives.
        EXPECT_EQ(shelves[0]->books(), std::optional(std::vector<std::shared_ptr<Book>>{}));
        EXPECT_TRUE(container->mainContext().fetch<Book>().empty());
    }
    EXPECT_EQ(bytes(mFile), before);
}

TEST_F(StoreContext, OlderFileGainsTheNewColumnsAndKeepsItsRows)
{
    // The first row has an order and the second has NULL there, which must read as 0. Neither has
    // an id or any of the newer columns.
    execute(mFile, "CREATE TABLE ZSHELF (Z_PK INTEGER PRIMARY KEY, ZNAME TEXT, ZORDER INTEGER);"
                   "INSERT INTO ZSHELF VALUES (1, 'one', 5); INSERT INTO ZSHELF VALUES (2, 'two', NULL)");
    // Declared outside the block so that the ids seen while the store was open can be compared
    // with the file after it has closed.
    std::vector<Uuid> ids;
    {
        auto container = open();
        const auto shelves = container->mainContext().fetch<Shelf>();
        ASSERT_EQ(shelves.size(), 2u);
        struct Expected {
            const char* name;
            std::int64_t order;
        };
        const Expected expected[] = {{"one", 5}, {"two", 0}};
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(expected[i].name);
            const ShelfData& data = shelves[i]->persistentBackingData();
            EXPECT_EQ(data.name, expected[i].name);
            EXPECT_EQ(data.order, expected[i].order);
            EXPECT_EQ(data.schemaVersion, 1);
            EXPECT_EQ(data.width, 1.5);
            EXPECT_FALSE(data.isDraft);
            EXPECT_TRUE(data.tags.empty());
            EXPECT_EQ(data.note, std::nullopt);
            // The old rows have no id, so each must be given one that is neither the default value
            // nor the same as the other's.
            EXPECT_NE(data.id, Uuid());
            ids.push_back(data.id);
        }
        EXPECT_NE(ids[0], ids[1]);
        // New rows take keys after the old ones.
        container->mainContext().insert(makeShelf("three"));
        container->mainContext().save();
    }
    // The ids handed out for the two old rows must be the ones in the file, or the records would
    // change identity on the next open. The test does not know the third row's id, so that cell is
    // filled in from the file.
    EXPECT_EQ(query(mFile, "SELECT Z_PK, ZNAME, ZSCHEMAVERSION, ZID FROM ZSHELF ORDER BY Z_PK"),
              (Rows{{"1", "one", "1", ids[0].uuidString()},
                    {"2", "two", "1", ids[1].uuidString()},
                    {"3", "three", "1", query(mFile, "SELECT ZID FROM ZSHELF WHERE Z_PK = 3")[0][0]}}));
}

TEST_F(StoreContext, KeysOfDeletedRecordsAreNotGivenAgain)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto first = makeBook("first");
    context.insert(first);
    context.save();
    // Copied before the deletion. With the table empty again, a plain SQLite integer primary key
    // would start over at 1, so the store has to remember which keys it has given out.
    const auto firstKey = first->persistentModelID().key;
    context.remove(*first);
    context.save();
    auto second = makeBook("second");
    context.insert(second);
    context.save();
    // Asks just for a greater key, so the store is free to leave gaps.
    EXPECT_GT(second->persistentModelID().key, firstKey);
}

TEST_F(StoreContext, ChangedRelationshipsAreRewritten)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto shelf = makeShelf("shelf");
    auto first = makeBook("first");
    auto second = makeBook("second");
    shelf->setBooks(std::vector{first});
    context.insert(shelf);
    context.insert(second);
    context.save();

    // The new book goes in front of the old one, so the save has to store a new order and not
    // simply add a row at the end.
    shelf->setBooks(std::vector{second, first});
    second->write(&BookData::shelf, shelf);
    context.save();
    // This also ends the main context, so the context reference must not be used below this line.
    container.reset();

    auto reopened = open();
    const auto shelves = reopened->mainContext().fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_EQ(titles(*shelves[0]->books()), (std::vector<std::string>{"second", "first"}));
    for (const auto& book : reopened->mainContext().fetch<Book>()) {
        SCOPED_TRACE(book->title());
        // "first" was listed by the shelf but never had its own shelf link written, so that link
        // must still read as null.
        EXPECT_EQ(book->read(&BookData::shelf), book->title() == "second" ? shelves[0] : nullptr);
    }
}

TEST_F(StoreContext, InMemoryStoresTouchNoFileAndAreSeparate)
{
    // A configuration without a file gives a store in memory. Two such stores share nothing, as
    // the fetches below show.
    ModelContainer first(schema(), ModelConfiguration{});
    ModelContainer second(schema(), ModelConfiguration{});
    first.mainContext().insert(makeShelf("in memory"));
    first.mainContext().save();
    EXPECT_EQ(first.mainContext().fetch<Shelf>().size(), 1u);
    EXPECT_TRUE(second.mainContext().fetch<Shelf>().empty());
    // The folder exists from the start of the test, so any file in it would have come from one of
    // the stores.
    EXPECT_TRUE(std::filesystem::is_empty(mFile.parent_path()));
}

TEST_F(StoreContext, AFileThatIsNoDatabaseDoesNotOpenAndStaysAsItWas)
{
    {
        // The stream is closed at the end of this block, which puts the text on disk before the
        // bytes are read.
        std::ofstream out(mFile, std::ios::binary);
        out << "This is not an SQLite database, only some text that is long enough to hold a header.";
    }
    const std::string before = bytes(mFile);
    for (const bool allowsSave : {true, false}) {
        SCOPED_TRACE(allowsSave);
        try {
            open(allowsSave);
            FAIL() << "the open should have failed";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.code(), SQLITE_NOTADB);
            EXPECT_STREQ(error.what(), "file is not a database");
        }
        // Checked inside the loop, so a change made by the first attempt cannot be blamed on the
        // second.
        EXPECT_EQ(bytes(mFile), before);
    }
}

TEST_F(StoreContext, EndingAContextDetachesItsRecords)
{
    auto container = open();
    auto shelf = makeShelf("shelf");
    shelf->setBooks(std::vector{makeBook("book")});
    {
        auto context = container->makeContext();
        context->insert(shelf);
        context->save();
        EXPECT_EQ(shelf->modelContext(), context.get());
        // A record belongs to one context at a time, so inserting it elsewhere is refused while
        // its own context lives.
        EXPECT_THROW(container->mainContext().insert(shelf), StoreError);
    }
    // Once the context has ended, the record keeps its plain attributes, but its relationship
    // reads as not loaded.
    EXPECT_EQ(shelf->modelContext(), nullptr);
    EXPECT_EQ(shelf->name(), "shelf");
    EXPECT_EQ(shelf->books(), std::nullopt);
    // The main context sees the saved rows as objects of its own.
    const auto shelves = container->mainContext().fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1u);
    EXPECT_NE(shelves[0], shelf);
    EXPECT_EQ(titles(*shelves[0]->books()), (std::vector<std::string>{"book"}));
}

TEST_F(StoreContext, ARecordFromAnEndedContextIsANewRecordElsewhere)
{
    auto container = open();
    auto shelf = makeShelf("shelf");
    {
        auto context = container->makeContext();
        context->insert(shelf);
        context->save();
    }
    ModelContext& context = container->mainContext();
    // Allowed now because the context that owned the record has ended. Compare the refusal while
    // that context was still alive.
    context.insert(shelf);
    EXPECT_TRUE(shelf->persistentModelID().isTemporary);
    // Removing it again before a save deletes nothing of the row it came from.
    context.remove(*shelf);
    context.save();
    // Row 1 must survive: the record had become a new one without a row, so inserting and then
    // removing it cancel out.
    EXPECT_EQ(query(mFile, "SELECT Z_PK, ZNAME FROM ZSHELF"), (Rows{{"1", "shelf"}}));

    context.insert(shelf);
    context.save();
    // The same object now stands for row 2, and row 1 stays beside it with the same name.
    EXPECT_EQ(query(mFile, "SELECT Z_PK, ZNAME FROM ZSHELF ORDER BY Z_PK"), (Rows{{"1", "shelf"}, {"2", "shelf"}}));
}

TEST_F(StoreContext, ChangesMadeWhileMarkedForDeletionAreKeptWhenTheRecordStays)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto shelf = makeShelf("before");
    context.insert(shelf);
    context.save();
    context.remove(*shelf);
    // Changed between the mark and its withdrawal. If the context ignored changes to marked
    // records, the row would still read "before".
    shelf->setName("after");
    context.insert(shelf);
    context.save();
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF"), (Rows{{"after"}}));
}

TEST_F(StoreContext, AMissingFileOpensOnlyForWriting)
{
    try {
        open(false);
        FAIL() << "the open should have failed";
    } catch (const StoreError& error) {
        // An extended SQLite code keeps its primary code in the lowest eight bits, so the mask
        // accepts any variant. For example, 526 & 0xFF is 14, which is SQLITE_CANTOPEN.
        EXPECT_EQ(error.code() & 0xFF, SQLITE_CANTOPEN);
    }
    EXPECT_FALSE(std::filesystem::exists(mFile));
    // The returned container is not kept, so it closes at the end of this statement. The tables
    // are already in the file by then, without any save.
    open(true);
    EXPECT_TRUE(std::filesystem::exists(mFile));
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZSHELF"), (Rows{{"0"}}));
}

TEST_F(StoreContext, TheRowSetVersionMovesWithEveryRecordThatComesOrGoesInAnyContext)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto shelf = makeShelf("shelf");
    shelf->setBooks(std::vector{makeBook("first"), makeBook("second")});
    context.insert(shelf);
    context.save();

    auto other = container->makeContext();
    auto book = makeBook("third");
    // The steps run in this order and each builds on the state left by the one before. The flag
    // says whether the version for books should change. Saving an insert does not move it again,
    // because the insert itself already did.
    const struct {
        const char* step;
        std::function<void()> run;
        bool moves;
    } steps[] = {
        {"a book is renamed",
         [&] {
             shelf->books()->front()->setTitle("renamed");
             context.save();
         },
         false},
        {"a book is read", [&] { (void)other->fetch<Book>(); }, false},
        {"another context inserts one", [&] { other->insert(book); }, true},
        {"it saves it", [&] { other->save(); }, false},
        {"it removes it", [&] { other->remove(*book); }, true},
        {"the removal is taken back", [&] { other->insert(book); }, true},
        {"the shelf goes, its books with it",
         [&] {
             // The shelf's two books disappear through the cascade at the save, without being
             // removed one by one.
             context.remove(*shelf);
             context.save();
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Read anew before each step, so every step is judged on its own effect.
        const std::uint64_t before = context.rowSetVersion(Book::entity());
        step.run();
        EXPECT_EQ(context.rowSetVersion(Book::entity()) != before, step.moves);
        // Both contexts must report the same version, whichever of them made the change.
        EXPECT_EQ(other->rowSetVersion(Book::entity()), context.rowSetVersion(Book::entity()));
    }
}

TEST_F(StoreContext, ASaveInStepsDeletesAShareAtATimeAndChangesTheFileOnlyAsItCommits)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    std::vector<std::shared_ptr<Shelf>> shelves;
    for (const char* name : {"first", "second", "third"}) {
        shelves.push_back(makeShelf(name));
        shelves.back()->setBooks(std::vector{makeBook(std::string(name) + " book")});
        context.insert(shelves.back());
    }
    context.save();

    context.remove(*shelves[0]);
    context.remove(*shelves[1]);
    context.beginRowDeletion();
    // With no time to spare, a step still deletes one record and what it cascades to.
    EXPECT_TRUE(context.deleteRows(std::chrono::nanoseconds(0)));
    EXPECT_TRUE(context.isDeletingRows());
    // Changes are allowed between the steps, and this one is written by the same save that
    // finishes the deletion.
    shelves[2]->setName("changed meanwhile");
    // Of three books, the one owned by the first shelf has gone with it. The second shelf's book
    // is still there because its step has not run yet.
    EXPECT_EQ(context.fetch<Book>().size(), 2u);
    // Another connection sees the file as it was.
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZSHELF"), (Rows{{"3"}}));
    // This step takes the second and last marked shelf, so the answer is false: nothing is left to
    // delete.
    EXPECT_FALSE(context.deleteRows(std::chrono::nanoseconds(0)));
    // Commits the deletion steps and the rename together, which is when the other connection first
    // sees either.
    context.save();
    EXPECT_FALSE(context.isDeletingRows());
    EXPECT_TRUE(shelves[0]->isDeleted());
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF"), (Rows{{"changed meanwhile"}}));
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK"), (Rows{{"third book"}}));

    // A record taken back from deletion after its row went: the save starts over and keeps it.
    context.remove(*shelves[2]);
    context.beginRowDeletion();
    EXPECT_FALSE(context.deleteRows(std::chrono::seconds(1)));
    // Takes back the mark although the row has already been deleted in the open transaction, so
    // the save cannot simply commit what the step did.
    context.insert(shelves[2]);
    shelves[2]->setName("kept");
    context.save();
    EXPECT_FALSE(shelves[2]->isDeleted());
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF"), (Rows{{"kept"}}));
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK"), (Rows{{"third book"}}));
}

TEST_F(StoreContext, ASaveInStepsTooBigForThePageCacheCommitsOffTheThreadAndLeavesLaterChangesToTheNextSave)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    std::vector<std::shared_ptr<Shelf>> shelves;
    for (const char* name : {"going", "staying"}) {
        shelves.push_back(makeShelf(name));
        shelves.back()->setBooks(std::vector{makeBook(std::string(name) + " book")});
        context.insert(shelves.back());
    }
    context.save();

    context.remove(*shelves[0]);
    // Atomic because the callback runs on another thread. It is set after landedOn, so whoever
    // sees it as true can also read the thread's id.
    std::atomic<bool> landed = false;
    std::thread::id landedOn;
    saveSpilledDeletionOffThread(context, [&] {
        landedOn = std::this_thread::get_id();
        landed = true;
    });
    // Stops the test if the save was committed at once, since the checks below are about the time
    // in between.
    ASSERT_TRUE(context.isCommitting());

    // Meanwhile: the deleted records are not found, and what changes is the next save's.
    EXPECT_EQ(titles(context.fetch<Book>()), (std::vector<std::string>{"staying book"}));
    shelves[1]->setName("renamed while committing");
    context.insert(makeShelf("added while committing"));
    // Waits for the commit and takes over its outcome. Not until then does the context stop
    // committing and the removed shelf count as deleted.
    context.completeSave();
    EXPECT_TRUE(landed);
    EXPECT_NE(landedOn, std::this_thread::get_id());
    EXPECT_FALSE(context.isCommitting());
    EXPECT_TRUE(shelves[0]->isDeleted());
    // 801 rows: the shelf that stayed and the 800 inserted by the helper. The one added during the
    // commit is not among them.
    EXPECT_EQ(query(mFile, "SELECT count(*) FROM ZSHELF"), (Rows{{std::to_string(spillingShelves + 1)}}));
    // Still the old name, because the rename came after the save had taken its changes.
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF ORDER BY Z_PK LIMIT 1"), (Rows{{"staying"}}));
    EXPECT_EQ(query(mFile, "SELECT ZTITLE FROM ZBOOK"), (Rows{{"staying book"}}));
    // Repeated until it returns false, that is until nothing is left to release.
    while (context.releaseDeleted(std::chrono::milliseconds(1))) {
    }

    EXPECT_TRUE(context.hasChanges());
    context.save();
    EXPECT_FALSE(context.hasChanges());
    // Leaves out the 800 long names, which all begin with x, so that the rows written by the
    // second save stand alone.
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF WHERE ZNAME NOT LIKE 'xxx%' ORDER BY Z_PK"),
              (Rows{{"renamed while committing"}, {"added while committing"}}));
}

TEST_F(StoreContext, ASaveAskedForWhileAnotherCommitsOffTheThreadWaitsForItThenWritesItsOwnChanges)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto going = makeShelf("going");
    auto staying = makeShelf("staying");
    context.insert(going);
    context.insert(staying);
    context.save();

    context.remove(*going);
    saveSpilledDeletionOffThread(context, [] {});
    ASSERT_TRUE(context.isCommitting());
    staying->setName("renamed");
    // Returns after the earlier commit is through and its own change has been written, as the
    // query on the next line shows.
    context.save();
    // "going" was inserted first and has been deleted, so the row with the lowest key is now the
    // renamed shelf.
    EXPECT_EQ(query(mFile, "SELECT ZNAME FROM ZSHELF ORDER BY Z_PK LIMIT 1"), (Rows{{"renamed"}}));
    EXPECT_TRUE(going->isDeleted());
    // Its outcome is still there to be taken.
    EXPECT_TRUE(context.isCommitting());
    // isCommitting() stays true until the outcome is taken here, even though the commit itself has
    // long finished.
    context.completeSave();
    EXPECT_FALSE(context.isCommitting());
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(StoreContext, AnUnloadedRelationshipLetsGoOfItsStoredTargetsAndReadsThemAgain)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    auto label = std::make_shared<Label>();
    label->write(&LabelData::name, std::string("label"));
    // The books are made in place, so the test holds no pointer of its own that would keep them
    // alive.
    label->write(&LabelData::books, std::optional(std::vector{makeBook("first"), makeBook("second")}));
    label->write(&LabelData::favourite, makeBook("favourite"));
    context.insert(label);
    context.save();
    // Weak pointers let the test watch whether the books are still in memory without holding them
    // there.
    std::weak_ptr<Book> first = label->read(&LabelData::books)->front();
    std::weak_ptr<Book> favourite = label->read(&LabelData::favourite);

    context.unload(*label, Label::key(&LabelData::books));
    context.unload(*label, Label::key(&LabelData::favourite));
    // Both expire at once, so nothing else, the context included, may still own a target that has
    // been saved and unloaded.
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(favourite.expired());
    // The list is read from the store again, in its original order.
    EXPECT_EQ(titles(*label->read(&LabelData::books)), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(label->read(&LabelData::favourite)->title(), "favourite");

    // A change not saved yet, on the record or on a target, keeps the targets in memory.
    first = label->read(&LabelData::books)->front();
    first.lock()->setTitle("changed");
    context.unload(*label, Label::key(&LabelData::books));
    EXPECT_FALSE(first.expired());
    // The new book has no row yet, so dropping it would lose it for good. The unload below must
    // leave it in place.
    label->write(&LabelData::favourite, makeBook("new"));
    context.unload(*label, Label::key(&LabelData::favourite));
    EXPECT_EQ(label->read(&LabelData::favourite)->title(), "new");
    context.save();
    container.reset();

    auto reopened = open();
    const auto labels = reopened->mainContext().fetch<Label>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(titles(*labels[0]->read(&LabelData::books)), (std::vector<std::string>{"changed", "second"}));
    EXPECT_EQ(labels[0]->read(&LabelData::favourite)->title(), "new");
}

TEST_F(StoreContext, SavesSweepTheIdentityMapOfRecordsNobodyHoldsAndKeepThoseStillHeld)
{
    auto container = open();
    ModelContext& context = container->mainContext();
    // Every fourth book stays held; the others are let go of as soon as they are saved.
    std::vector<std::shared_ptr<Book>> held;
    // 200 rounds of 100 books make 20,000 records, with a save after each round.
    for (int chunk = 0; chunk < 200; ++chunk) {
        for (int index = 0; index < 100; ++index) {
            auto book = makeBook("book " + std::to_string(chunk) + "." + std::to_string(index));
            context.insert(book);
            if (index % 4 == 0)
                held.push_back(std::move(book));
        }
        context.save();
    }
    // Swept a share a save, the map keeps well under the 20,000 records saved.
    EXPECT_LT(context.registeredCount(Book::entity()), 14'000u);
    // 25 books a round stay held, 5,000 in all. A count below that would mean the sweep had
    // dropped a record still in use.
    EXPECT_GE(context.registeredCount(Book::entity()), held.size());
    // Looking up a held record by its key must give the same object. A second object for the same
    // row would break the rule of one object per record.
    for (const auto& book : held)
        EXPECT_EQ(context.object(Book::entity(), book->persistentModelID().key), book);

    // Reserved room changes nothing of what the map lists.
    context.reserve(Book::entity(), 50'000);
    // The same lookups again, since making room may rearrange the map and must not lose an entry.
    for (const auto& book : held)
        EXPECT_EQ(context.object(Book::entity(), book->persistentModelID().key), book);
}
