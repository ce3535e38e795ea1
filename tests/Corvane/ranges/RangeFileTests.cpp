/*
 * Covers export of a spot's range to a file and import back into the active seat, including what
 * the user is told. Export composes the seat's groups into the weights, adds board and dead cards,
 * and writes the whole file. Import reads in the background, then lands on the main thread, where
 * it replaces the range and dead cards as one undo step, provided the spot is still open on the
 * same seat. FakeSpot stands for the open spot, and one list collects the alerts: an empty
 * optional for success, a sentence for failure. Most tests use an executor that finishes an import
 * within the call; one steps the jobs by hand.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/ranges/RangeFileSpot.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Texts = std::vector<std::string>;

// Combinations not listed keep weight 0, so comparing with a result also proves that nothing else
// was set.
WeightedRange weightedRangeOf(std::initializer_list<std::pair<const char*, double>> weights)
{
    WeightedRange range;
    for (const auto& [text, weight] : weights)
        range.set(combo(text), weight);
    return range;
}

// An open spot as import and export see it: four seats, a board, exact Equity cards, dead
// cards and an undo history.
class FakeSpot final : public QObject, public RangeFileSpot {
public:
    // The seats register on the spot's undo history, as a session wires them.
    FakeSpot() : undo(200)
    {
        for (MatrixModel& seat : seats)
            seat.setSessionUndoManager(&undo);
    }

    // Import jobs can outlive the spot. This object's destruction is how they can tell, which the
    // test that frees a spot with jobs still queued relies on.
    QObject& lifetime() override { return *this; }
    bool isClosed() const override { return closed; }
    int activeCast() const override { return cast; }
    // Follows cast at the moment of the call, so changing cast between the start and the landing
    // of an import changes which seat this names.
    MatrixModel& activeModel() override { return seats[cast]; }
    std::vector<std::optional<Card>> analyzerBoard() const override { return board; }
    // The cards an imported dead card may not repeat: exact cards joined with the filled board
    // slots. Empty slots add nothing.
    CardMask boardAndExactCards() const override
    {
        CardMask taken = exact;
        for (const auto& slot : board)
            if (slot)
                taken |= slot->mask();
        return taken;
    }
    Texts deadCards() const override { return dead; }
    void setDeadCards(Texts cards) override { dead = std::move(cards); }
    // Null stands for a spot without history, which callers must handle.
    UndoManager* undoManager() override { return withUndo ? &undo : nullptr; }
    void recordRangeImported() override { ++importsRecorded; }

    // A spot without an undo history, for the seats too.
    void dropUndo()
    {
        withUndo = false;
        for (MatrixModel& seat : seats)
            seat.setSessionUndoManager(nullptr);
    }

    MatrixModel seats[4];
    int cast = 0;
    bool closed = false;
    std::vector<std::optional<Card>> board;
    CardMask exact = 0;
    Texts dead;
    UndoManager undo;
    bool withUndo = true;
    int importsRecorded = 0;
};

// Runs background jobs and main-thread jobs only when asked, in the order they came.
class QueuedExecutor final : public Executor {
public:
    // Both kinds of job share one queue, so a landing posted by a background read runs after
    // whatever was queued before it.
    void runInBackground(Job job) override { mJobs.push_back(std::move(job)); }
    void postToMain(Job job) override { mJobs.push_back(std::move(job)); }
    void runAll()
    {
        // Each job is moved out and popped before it runs, because running it may append another
        // to the same queue. The loop goes on until those are done too, so one call carries an
        // import from read to landing.
        while (!mJobs.empty()) {
            Job job = std::move(mJobs.front());
            mJobs.pop_front();
            job();
        }
    }
    bool idle() const { return mJobs.empty(); }

private:
    std::deque<Job> mJobs;
};

// The name differs from the one an export writes, and the board and dates are left at their
// defaults unless a test sets them.
CrangeDocument documentWith(WeightedRange range, Texts deadCards = {})
{
    CrangeDocument document;
    document.range.name = "from elsewhere";
    document.range.combos = RangeConversions::crangeCombos(range);
    document.range.deadCards = std::move(deadCards);
    return document;
}

class RangeFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    void writeBytes(const QString& file, const std::string& bytes) const
    {
        QFile out(file);
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without the file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes.data(), qint64(bytes.size()));
    }

    std::string readBytes(const QString& file) const
    {
        QFile in(file);
        // A file that can't be opened reads as an empty string, which a test can't tell from an
        // empty file.
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

    // True means the import was started, not that it succeeded; a missing file gives true as well.
    // The outcome is in posted, which is already filled when this returns.
    bool import(const QString& file) { return RangeFile::importFile(QUrl::fromLocalFile(file), spot, executor, post); }

    QTemporaryDir dir;
    FakeSpot spot;
    InlineExecutor executor;
    std::vector<std::optional<std::string>> posted;
    RangeFile::AlertPost post = [this](const std::optional<std::string>& message) { posted.push_back(message); };
};

TEST_F(RangeFileTest, TheExportCarriesTheComposedRangeTheBoardAndTheDeadCards)
{
    MatrixModel& seat = spot.seats[0];
    // AsAh is stored at 1 while the group over AA has frequency 0.5, so stored and composed
    // weights differ and the test can tell which of them is exported.
    seat.setWeighted(weightedRangeOf({{"AsKs", 1}, {"AsAh", 1}}));
    RangeGroup aces;
    aces.cells = {AA};
    aces.frequency = 0.5;
    seat.setGroups({aces});
    seat.recompose();
    spot.board = {card("Ah"), card("Kd"), std::nullopt};
    spot.dead = {"2c", "7d"};
    // One moment is handed in rather than read from the clock inside, so the dates in the document
    // can be compared exactly.
    const StoreDate now = std::chrono::system_clock::now();

    const CrangeDocument document = RangeFile::document(spot, now);
    EXPECT_EQ(document.schemaVersion, 1);
    EXPECT_EQ(document.range.name, "range");
    EXPECT_TRUE(document.range.tags.empty());
    EXPECT_EQ(document.range.notes, "");
    EXPECT_FALSE(document.range.color);
    EXPECT_EQ(document.range.createdAt, timePoint(now));
    EXPECT_EQ(document.range.updatedAt, document.range.createdAt);
    EXPECT_EQ(document.range.combos, RangeConversions::crangeCombos(seat.composed()));
    EXPECT_EQ(RangeConversions::weightedRange(document.range.combos)[combo("AsAh")], 0.5);
    // The unfilled third slot is kept as an empty entry, so the other cards hold their positions.
    EXPECT_EQ(document.range.board, (CrangeBoard{{"Ah", "Kd", std::nullopt}}));
    EXPECT_EQ(document.range.deadCards, (Texts{"2c", "7d"}));

    // Read into a seat without groups, the file gives the grid the first seat showed.
    RangeFile::exportFile(spot, path("out.crange"), now, post);
    EXPECT_EQ(posted, (std::vector<std::optional<std::string>>{std::nullopt}));
    // Seat 2 has no groups, so its weighted and composed ranges must agree. The group's 0.5 on
    // AsAh has become a plain weight in the file and isn't applied a second time.
    spot.cast = 2;
    ASSERT_TRUE(import(path("out.crange")));
    EXPECT_EQ(spot.seats[2].weighted(), seat.composed());
    EXPECT_EQ(spot.seats[2].composed(), seat.composed());
}

TEST_F(RangeFileTest, AnExportReplacesAFileWholeAndAFailureSaysWhy)
{
    const QString file = path("old.crange");
    // The old content is long and not a range, so any tail of it left behind the new text would
    // spoil the decoding below.
    writeBytes(file, std::string(5000, 'x'));
    RangeFile::exportFile(spot, file, std::chrono::system_clock::now(), post);
    // Encoding what was decoded gives back the same bytes, which shows the file holds one complete
    // document and nothing more.
    EXPECT_EQ(CrangeCodec::encode(CrangeCodec::decode(readBytes(file))), readBytes(file));

    RangeFile::exportFile(spot, path("missing/folder/out.crange"), std::chrono::system_clock::now(), post);
    ASSERT_EQ(posted.size(), 2u);
    ASSERT_TRUE(posted[1]);
    const std::string expectedStart =
        "Corvane could not write the range file, so the range was not exported; try another folder. The system says: ";
    // Only the fixed start is compared, since the rest is the system's own wording.
    EXPECT_EQ(posted[1]->substr(0, expectedStart.size()), expectedStart);

    // A document that cannot be written never touches the file there.
    spot.dead = {"\xff\xfe"};
    // These bytes aren't valid UTF-8, so the document can't be encoded. The alert then has no
    // system reason to quote, and the file from the first export must still decode.
    RangeFile::exportFile(spot, file, std::chrono::system_clock::now(), post);
    EXPECT_EQ(posted.back(), StoreMessages::rangeFileNotWritten({}));
    EXPECT_NO_THROW(CrangeCodec::decode(readBytes(file)));
}

TEST_F(RangeFileTest, ACancelledDialogWritesAndReportsNothing)
{
    // An empty path is how a cancelled dialog arrives. writeFile reports it by throwing, and
    // exportFile swallows that exception without posting even the empty optional that marks
    // success.
    EXPECT_THROW(RangeFile::writeFile(CrangeFileDocument{}, QString()), RangeFile::UserCancelled);
    RangeFile::exportFile(spot, QString(), std::chrono::system_clock::now(), post);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(RangeFile::isUserCancelled(RangeFile::UserCancelled()));
    EXPECT_FALSE(RangeFile::isUserCancelled(RangeFile::NotWritten("No space left on device")));
}

TEST_F(RangeFileTest, AFileOfOneMebibyteIsReadAndOneByteMoreIsRefused)
{
    std::string bytes = CrangeCodec::encode(documentWith(weightedRangeOf({{"AsKs", 1}})));
    // Spaces after the document don't disturb decoding, so the file can be padded to exactly 1024
    // * 1024 = 1,048,576 bytes and still hold a range.
    bytes.resize(1'048'576, ' ');
    writeBytes(path("limit.crange"), bytes);
    writeBytes(path("over.crange"), bytes + " ");

    ASSERT_TRUE(import(path("limit.crange")));
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"AsKs", 1}}));
    EXPECT_EQ(posted, (std::vector<std::optional<std::string>>{std::nullopt}));

    // Cleared so that a range found in the seat afterwards could only come from the oversized
    // file.
    spot.seats[0].setWeighted({});
    ASSERT_TRUE(import(path("over.crange")));
    EXPECT_TRUE(spot.seats[0].weighted().isEmpty());
    ASSERT_EQ(posted.size(), 2u);
    // No system call failed, so the sentence ends without a system reason.
    EXPECT_EQ(posted[1], "Corvane could not read \u201Cover.crange\u201D as a range, so the spot is as it was.");
    // The single record is from the file at the limit; the refused one isn't counted.
    EXPECT_EQ(spot.importsRecorded, 1);
}

TEST_F(RangeFileTest, FailedReadsLeaveTheSpotAndSayWhatFailed)
{
    // Well-formed JSON that lacks the combos, so reading succeeds and decoding is what fails.
    writeBytes(path("plain.crange"), "{\"schemaVersion\": 1, \"range\": {\"name\": \"no combos\"}}");
    spot.seats[0].setWeighted(weightedRangeOf({{"QsQh", 1}}));
    spot.dead = {"2c"};

    import(path("plain.crange"));
    import(path("absent.crange"));
    ASSERT_EQ(posted.size(), 2u);
    // The decoder's complaint adds nothing; the file system's reason is quoted.
    EXPECT_EQ(posted[0], "Corvane could not read \u201Cplain.crange\u201D as a range, so the spot is as it was.");
    EXPECT_EQ(posted[1], "Corvane could not read \u201C"
                         "absent.crange\u201D as a range, so the spot is as it was. "
                         "The system says: No such file or directory.");

    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"QsQh", 1}}));
    EXPECT_EQ(spot.dead, Texts{"2c"});
    // The seat was set up directly, which leaves no step, so a step here could only come from a
    // failed import.
    EXPECT_FALSE(spot.undo.canUndo());
    EXPECT_EQ(spot.importsRecorded, 0);

    // A URL that is not a local file starts nothing.
    EXPECT_FALSE(RangeFile::importFile(QUrl(u"https://example.com/a.crange"_s), spot, executor, post));
    // Still the two alerts from before: the refusal is told by the return value alone.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(RangeFileTest, AFileThatCannotBeOpenedIsDetailedByTheSystemsReasonOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.crange"_s));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The case therefore also shows that the import doesn't wait on one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.crange")).constData(), 0600), 0);
    // Root may read a file whatever its permissions say, so the locked case would not fail for
    // that user and is left out.
    const bool root = ::geteuid() == 0;
    if (!root) {
        writeBytes(path("locked.crange"), "{}");
        ASSERT_TRUE(QFile::setPermissions(path("locked.crange"), {}));
    }
    const std::string sentence = " as a range, so the spot is as it was.";
    struct Case {
        const char* name;
        std::string expected;
    };
    const std::string says = " The system says: ";
    std::vector<Case> cases = {
        {"missing.crange",
         "Corvane could not read \u201Cmissing.crange\u201D" + sentence + says + "No such file or directory."},
        {"folder.crange", "Corvane could not read \u201C"
                          "folder.crange\u201D" +
                              sentence + says + "Is a directory."},
        // No call failed, so there is no system reason to quote.
        {"fifo.crange", "Corvane could not read \u201C"
                        "fifo.crange\u201D" +
                            sentence},
    };
    if (!root)
        cases.push_back({"locked.crange",
                         "Corvane could not read \u201Clocked.crange\u201D" + sentence + says + "Permission denied."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        // True even though the read fails, because a local file always starts an import; the
        // failure arrives as the one alert checked next.
        ASSERT_TRUE(import(path(c.name)));
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0], c.expected);
    }
    EXPECT_EQ(spot.importsRecorded, 0);
}

TEST_F(RangeFileTest, ImportedDeadCardsAreReadableDistinctFreeAndAtMostEight)
{
    // Kd and 9c are taken by the board and Qs by the exact cards, so a file naming them must lose
    // them.
    spot.board = {card("Kd"), std::nullopt, card("9c")};
    spot.exact = cards({"Qs"});
    struct Case {
        Texts file;
        Texts result;
    };
    // In the first case "ah" becomes Ah, the second Ah is a repeat, Xx can't be read, and Kd, 9c
    // and Qs are taken, which leaves Ah and 2c. In the second, ten free cards are cut after the
    // eighth, Tc. In the third, "10h" isn't a readable card, as ten is written T.
    const Case cases[] = {
        {{"ah", "Ah", "Xx", "Kd", "9c", "Qs", "2c"}, {"Ah", "2c"}},
        {{"2c", "3c", "4c", "5c", "6c", "7c", "8c", "Tc", "Jc", "Ac"},
         {"2c", "3c", "4c", "5c", "6c", "7c", "8c", "Tc"}},
        {{"", "10h", "Kd"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeFile::importedDeadCards(c.file, spot.boardAndExactCards()), c.result);

    // None usable: the spot's own stay.
    spot.dead = {"5s"};
    RangeFile::apply(documentWith(weightedRangeOf({{"AsKs", 1}}), {"zz", "Kd"}), spot);
    EXPECT_EQ(spot.dead, Texts{"5s"});
    // "ts" and "TS" are the same card once the case is settled, so one Ts replaces the spot's 5s.
    RangeFile::apply(documentWith(weightedRangeOf({{"AsKs", 1}}), {"ts", "Kd", "TS"}), spot);
    EXPECT_EQ(spot.dead, Texts{"Ts"});
}

TEST_F(RangeFileTest, ImportTakesTheRangeAndDeadCardsButNotTheBoard)
{
    spot.board = {card("2h"), card("3h"), card("4h")};
    CrangeDocument document = documentWith(weightedRangeOf({{"AsKs", 0.5}}), {"Jd"});
    // Different cards from the spot's board, so taking over the file's board would show.
    document.range.board = CrangeBoard{{"Ac", "Ad", "Ah"}};
    RangeGroup kings;
    kings.cells = {14}; // KK
    kings.frequency = 1;
    spot.seats[0].setGroups({kings});
    spot.seats[0].recompose();

    RangeFile::apply(document, spot);
    EXPECT_EQ(spot.board, (std::vector<std::optional<Card>>{card("2h"), card("3h"), card("4h")}));
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"AsKs", 0.5}}));
    // The seat's groups stay and are composed over the new range.
    EXPECT_EQ(spot.seats[0].groups().size(), 1u);
    // The imported range holds no KK at all; this weight comes from the seat's group at frequency
    // 1.
    EXPECT_EQ(spot.seats[0].composed()[combo("KsKh")], 1);
    // No group holds the AKs cell, so the imported 0.5 passes through.
    EXPECT_EQ(spot.seats[0].composed()[combo("AsKs")], 0.5);
    EXPECT_EQ(spot.dead, Texts{"Jd"});
}

TEST_F(RangeFileTest, OneUndoStepTakesBackTheRangeAndTheDeadCards)
{
    spot.seats[0].setWeighted(weightedRangeOf({{"QsQh", 1}}));
    spot.seats[0].recompose();
    spot.dead = {"2c"};

    RangeFile::apply(documentWith(weightedRangeOf({{"AsKs", 1}}), {"Jd", "Tc"}), spot);
    EXPECT_EQ(spot.undo.undoActionName(), u"Import Range"_s);
    // Counted right after the import: range and dead cards share one step, and the setup above
    // left none.
    EXPECT_EQ(spot.undo.stack()->count(), 1);

    spot.undo.undo();
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"QsQh", 1}}));
    // The composed range is checked too, because undo has to bring back what the grid shows and
    // not just the stored weights.
    EXPECT_EQ(spot.seats[0].composed(), weightedRangeOf({{"QsQh", 1}}));
    EXPECT_EQ(spot.dead, Texts{"2c"});
    EXPECT_EQ(spot.undo.redoActionName(), u"Import Range"_s);

    spot.undo.redo();
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"AsKs", 1}}));
    EXPECT_EQ(spot.dead, (Texts{"Jd", "Tc"}));
    // A second undo after the redo: the redo must leave the old dead cards recoverable again, not
    // just the new ones in place.
    spot.undo.undo();
    EXPECT_EQ(spot.dead, Texts{"2c"});
    EXPECT_FALSE(spot.undo.canUndo());
}

TEST_F(RangeFileTest, WithRegistrationOffTheImportLeavesNoStep)
{
    spot.undo.disableRegistration();
    RangeFile::apply(documentWith(weightedRangeOf({{"AsKs", 1}}), {"Jd"}), spot);
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"AsKs", 1}}));
    EXPECT_EQ(spot.dead, Texts{"Jd"});
    // Any undo group opened during the import was closed again, even though nothing could be
    // registered in it.
    EXPECT_EQ(spot.undo.groupingLevel(), 0);
    spot.undo.enableRegistration();
    EXPECT_FALSE(spot.undo.canUndo());

    // Now there is no undo manager at all, rather than one that is switched off, and the range
    // must still be applied.
    spot.dropUndo();
    RangeFile::apply(documentWith(weightedRangeOf({{"KsKh", 1}}), {"Td"}), spot);
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"KsKh", 1}}));
}

TEST_F(RangeFileTest, AnImportIsDroppedWhenTheSeatChangesOrTheSpotClosesBeforeItLands)
{
    writeBytes(path("a.crange"), CrangeCodec::encode(documentWith(weightedRangeOf({{"AsKs", 1}}), {"Jd"})));
    QueuedExecutor stepped;
    const QUrl url = QUrl::fromLocalFile(path("a.crange"));

    // The job is only queued here, so nothing has been read when the active seat changes on the
    // next line.
    ASSERT_TRUE(RangeFile::importFile(url, spot, stepped, post));
    spot.cast = 2;
    stepped.runAll();
    for (const MatrixModel& seat : spot.seats)
        EXPECT_TRUE(seat.weighted().isEmpty());
    EXPECT_TRUE(spot.dead.empty());
    // A dropped import is silent: neither a success nor a failure is posted.
    EXPECT_TRUE(posted.empty());

    RangeFile::importFile(url, spot, stepped, post);
    // The seat stays the same this time, so closing the spot is the only reason to drop the
    // import.
    spot.closed = true;
    stepped.runAll();
    EXPECT_TRUE(spot.seats[2].weighted().isEmpty());

    auto gone = std::make_unique<FakeSpot>();
    RangeFile::importFile(url, *gone, stepped, post);
    // The spot is destroyed with the job still queued. When the job runs it must notice this
    // before it uses the reference it was given.
    gone.reset();
    stepped.runAll();
    EXPECT_TRUE(posted.empty());

    // The same seat throughout: it lands, after the read.
    spot.closed = false;
    RangeFile::importFile(url, spot, stepped, post);
    // Starting the import changes nothing by itself; the range appears once the queue has run.
    EXPECT_TRUE(spot.seats[2].weighted().isEmpty());
    stepped.runAll();
    EXPECT_EQ(spot.seats[2].weighted(), weightedRangeOf({{"AsKs", 1}}));
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(spot.importsRecorded, 1);
}

TEST_F(RangeFileTest, WithoutABandASuccessStillApplies)
{
    writeBytes(path("a.crange"), CrangeCodec::encode(documentWith(weightedRangeOf({{"AsKs", 1}}))));
    // The alert callback is left out, so the import must finish without anyone to report to.
    EXPECT_TRUE(RangeFile::importFile(QUrl::fromLocalFile(path("a.crange")), spot, executor));
    EXPECT_EQ(spot.seats[0].weighted(), weightedRangeOf({{"AsKs", 1}}));
    EXPECT_EQ(spot.importsRecorded, 1);
}

} // namespace
