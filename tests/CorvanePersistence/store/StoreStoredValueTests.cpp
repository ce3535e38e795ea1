/*
 * Checks how the store reads column values in forms it would not write itself, and what a later
 * save puts back. Each test makes a library through a container, closes it, alters ZSHELF with
 * plain SQL on a separate connection, then opens a new container and inspects the fetched shelves.
 * That order matters: the SQL must run before the reading container opens, so that the values come
 * from the altered rows and not from objects in memory. The file lies in the fixture's own
 * temporary folder, so the tests share no stored state.
 */
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/CorvanePersistence/support/StoreTestFiles.h"
#include "tests/CorvanePersistence/support/StoreTestRecords.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

using namespace corvane;
using namespace storetest;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class StoreStoredValue : public ::testing::Test {
protected:
    std::unique_ptr<ModelContainer> open(bool allowsSave = true)
    {
        return std::make_unique<ModelContainer>(schema(), ModelConfiguration{mFile, allowsSave});
    }

    // A library with one shelf, saved and closed.
    void makeLibrary()
    {
        // The container is local, so it is gone before the calling test runs its SQL on the file.
        auto container = open();
        container->mainContext().insert(makeShelf("stored"));
        container->mainContext().save();
    }

    // Must stay declared before mFile, whose initializer calls mFolder.path(); members are
    // initialized in declaration order.
    TemporaryFolder mFolder;
    std::filesystem::path mFile = mFolder.path("Library.store");
};

} // namespace

TEST_F(StoreStoredValue, DatesBeyondTheClockReadAsTheDefault)
{
    makeLibrary();
    // With nanoseconds in 64 bits the clock ends about 9223372036 seconds from 1970. 8.2e9 from
    // 2001 is 9178307200 from 1970 and fits; 8.3e9 is 9278307200 and does not.
    struct Case {
        const char* stored;
        // When false, createdAt must be the current time and starredAt, being optional, must be
        // empty.
        bool readable;
    };
    // The clock holds about 1678 to 2262; seconds count from 2001.
    const Case cases[] = {
        {"1e10", false}, {"8.3e9", false}, {"1e300", false}, {"-1.1e10", false}, {"-1e300", false},
        {"8.2e9", true}, {"-1e10", true},  {"-9e9", true},   {"0", true},        {"0.25", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        execute(mFile, std::string("UPDATE ZSHELF SET ZCREATEDAT = ") + c.stored + ", ZSTARREDAT = " + c.stored);
        // Together with after, this brackets the fetch, so a default creation time has to fall
        // between the two.
        const auto before = std::chrono::system_clock::now();
        auto container = open();
        const auto shelves = container->mainContext().fetch<Shelf>();
        const auto after = std::chrono::system_clock::now();
        ASSERT_EQ(shelves.size(), 1u);
        const ShelfData& data = shelves[0]->persistentBackingData();
        if (c.readable) {
            using std::chrono::microseconds;
            const double seconds = std::stod(c.stored);
            // 978307200 is the number of seconds from 1970 to 2001. A stored 0.25 becomes 250000
            // microseconds, which gives 978307200.25 seconds after 1970.
            const microseconds sinceEpoch = std::chrono::seconds(978307200) +
                                            std::chrono::round<microseconds>(std::chrono::duration<double>(seconds));
            const auto expected = SystemTime(std::chrono::duration_cast<SystemTime::duration>(sinceEpoch));
            EXPECT_EQ(data.createdAt, expected);
            EXPECT_EQ(data.starredAt, expected);
        } else {
            EXPECT_GE(data.createdAt, before);
            EXPECT_LE(data.createdAt, after);
            EXPECT_EQ(data.starredAt, std::nullopt);
        }
    }
}

TEST_F(StoreStoredValue, NumbersTooSmallForADoubleReadAsZero)
{
    makeLibrary();
    // The smallest positive double is about 4.9e-324, so 1e-400 and -2e-999 both underflow; 0.5
    // shows that their neighbour survives.
    execute(mFile, "UPDATE ZSHELF SET ZWEIGHTS = '{\"AsKd\":1e-400,\"KsKh\":0.5,\"QsQh\":-2e-999}'");
    auto container = open();
    const auto shelves = container->mainContext().fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1u);
    const auto& weights = shelves[0]->persistentBackingData().weights;
    EXPECT_EQ(weights, (std::map<std::string, double>{{"AsKd", 0.0}, {"KsKh", 0.5}, {"QsQh", 0.0}}));
    // -0.0 equals 0.0, so the comparison above cannot see the sign, and it is checked here.
    EXPECT_TRUE(std::signbit(weights.at("QsQh")));
}

// For random rows in forms of other writers (odd spacing, integers in real columns, values
// that do not decode), reading and saving changes no byte of any row except the names
// that were set.
TEST_F(StoreStoredValue, SavingRewritesOnlyTheAttributesThatWereSet)
{
    makeLibrary();
    std::mt19937 random(20);
    // These are SQL literals pasted in as they stand: '[]' stores text, X'00FF' a blob and 7 a
    // number.
    const char* tags[] = {"'[]'", "'[ \"a\" , \"b\" ]'", "'[1]'", "NULL", "X'00FF'", "7"};
    const char* weights[] = {"'{}'", "'{\"AsKd\": 1.0}'", "'{\"AsKd\":1e400}'", "'not json'", "''", "2.5"};
    // ZWIDTH draws from this list too, and ZISDRAFT from counts, so a flag may hold 2.75 or -3.
    const char* dates[] = {"0", "1e300", "-5", "12", "'text'", "NULL"};
    const char* counts[] = {"1", "2.75", "'9'", "-3", "NULL", "9223372036854775807"};
    const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
    // Removes the shelf from makeLibrary(), which leaves the table's layout and frees the keys 1
    // to 40.
    execute(mFile, "DELETE FROM ZSHELF");
    for (int row = 1; row <= 40; ++row)
        execute(mFile, fmt::format("INSERT INTO ZSHELF (Z_PK, ZID, ZNAME, ZORDER, ZCREATEDAT, ZSTARREDAT, ZUPDATEDAT, "
                                   "ZISDRAFT, ZWIDTH, ZTAGS, ZWEIGHTS, ZNOTE, ZSCHEMAVERSION) VALUES "
                                   "({}, '{}', 'shelf {}', {}, {}, {}, {}, {}, {}, {}, {}, {}, {})",
                                   row, row % 3 ? Uuid::random().uuidString() : "not an id", row, pick(counts),
                                   pick(dates), pick(dates), pick(dates), pick(counts), pick(dates), pick(tags),
                                   pick(weights), row % 2 ? "'note'" : "NULL", pick(counts)));
    // quote() keeps the type visible: text comes out as '9', a number as 9.
    const std::string everyColumn =
        "SELECT quote(Z_PK), quote(ZID), quote(ZNAME), quote(ZORDER), quote(ZCREATEDAT), "
        "quote(ZSTARREDAT), quote(ZUPDATEDAT), quote(ZISDRAFT), quote(ZWIDTH), quote(ZTAGS), "
        "quote(ZWEIGHTS), quote(ZNOTE), quote(ZSCHEMAVERSION) FROM ZSHELF ORDER BY Z_PK";
    // Read back after the inserts, so any conversion SQLite made while storing is already part of
    // the baseline.
    Rows expected = query(mFile, everyColumn);
    {
        auto container = open();
        const auto shelves = container->mainContext().fetch<Shelf>();
        ASSERT_EQ(shelves.size(), 40u);
        // Nothing has been set yet, so this save must leave every row alone, undecodable values
        // included.
        container->mainContext().save();
        EXPECT_EQ(query(mFile, everyColumn), expected);
        // Pairs expected[i], sorted by Z_PK, with shelves[i], so it counts on fetch giving the
        // same order. Column 2 is ZNAME.
        for (std::size_t i = 0; i < shelves.size(); i += 3) {
            shelves[i]->setName("renamed");
            expected[i][2] = "'renamed'";
        }
        container->mainContext().save();
    }
    EXPECT_EQ(query(mFile, everyColumn), expected);
}

// A fetched record starts from a kept copy of the defaults, not from fresh ones: an
// attribute the row does not give (no column, NULL, or a value that does not decode, read
// with the row or on first access) still gets a default of its own, a new identifier each.
TEST_F(StoreStoredValue, EveryValueARowDoesNotGiveIsAFreshDefault)
{
    makeLibrary();
    execute(mFile, "DELETE FROM ZSHELF");
    // Two rows share the same bad text, so an identifier derived from the stored value would show
    // up as a duplicate.
    for (const char* id : {"'not an id'", "NULL", "'not an id'"})
        execute(mFile, fmt::format("INSERT INTO ZSHELF (ZID, ZNAME, ZCREATEDAT, ZWIDTH, ZWEIGHTS) VALUES "
                                   "({}, 'x', 1e300, NULL, 'not json')",
                                   id));
    const auto before = std::chrono::system_clock::now();
    auto container = open();
    const auto shelves = container->mainContext().fetch<Shelf>();
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(shelves.size(), 3u);
    std::set<corvane::Uuid> ids;
    for (const auto& shelf : shelves) {
        ids.insert(shelf->id());
        const ShelfData& data = shelf->persistentBackingData();
        EXPECT_NE(data.id, corvane::Uuid());
        EXPECT_GE(data.createdAt, before);
        EXPECT_LE(data.createdAt, after);
        // A NULL width is expected as NaN, not as ShelfData's 1.5; SQLite itself stores a NaN as
        // NULL.
        EXPECT_TRUE(std::isnan(data.width));
        EXPECT_TRUE(data.weights.empty());
        EXPECT_EQ(data.note, std::nullopt);
        EXPECT_EQ(data.order, 0);
    }
    // The set drops duplicates, so three entries mean three different identifiers.
    EXPECT_EQ(ids.size(), 3u);
}
