/*
 * Tests the hand history import sheet end to end: opening it, feeding it files, folders or drops,
 * and checking its stage, note, progress bar, toast, picker and what reaches the store. A read
 * starts on the sheet, goes through the import service to a background job, and comes back as a
 * post that lands on the GUI thread. Most tests let a one-worker executor do this and wait for it
 * to settle. Others put in an executor that queues the jobs, or one that blocks the reading
 * thread, so that a read can be inspected, overtaken, abandoned or cancelled midway. A shared
 * fixture owns the store, the temporary files and the sheet, which has to go before the service
 * and executor it uses.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HHImportDropZone.h"
#include "Corvane/views/hands/HHImportPicker.h"
#include "Corvane/views/hands/HHImportProgressBar.h"
#include "Corvane/views/hands/HHImportSheet.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/Corvane/hands/ImportTestHands.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/OneWorkerExecutor.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <iterator>
#include <semaphore>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace hhimportsheettests {

// Answers every dialog with the path it was given, and keeps the choices asked for.
class ImportSheetChooser final : public FileChooser {
public:
    void choose(QWidget&, const FileChoice& choice, Chosen chosen) override
    {
        asked.push_back(choice);
        // With an empty path the callback is not called, so the sheet gets no answer; a test that
        // clicks the zone has to set the path first.
        if (!path.isEmpty())
            chosen(path);
    }
    QString path;
    std::vector<FileChoice> asked;
};

// Holds background jobs and their posts until the test runs them, in the order it chooses.
class HeldImportExecutor final : public Executor {
public:
    void runInBackground(Job job) override { background.push_back(std::move(job)); }
    void postToMain(Job job) override { main.push_back(std::move(job)); }

    void runBackground()
    {
        // Each job is popped after it has run, so one that queues another while running gets that
        // one run in the same loop.
        for (; !background.empty(); background.pop_front())
            background.front()();
    }
    void runAll()
    {
        // Background jobs go first because they are what fills the main queue. A background job
        // queued by a main post stays held until the next call.
        runBackground();
        for (; !main.empty(); main.pop_front())
            main.front()();
    }

    // Both queues are open to the tests, which count the posts and call them by index when the
    // landing order matters.
    std::deque<Job> background;
    std::deque<Job> main;
};

// Runs background jobs on a thread of its own and holds that thread at its first post to the GUI
// thread until the test opens the gate; counts what was posted once the gate was open.
class GatedImportExecutor final : public Executor {
public:
    // The inner executor is kept by reference and must outlive this one; it does the actual
    // posting to the GUI thread.
    explicit GatedImportExecutor(Executor& inner) : mInner(inner) {}
    ~GatedImportExecutor() override
    {
        // The thread may still be blocked at the gate, for instance after a failed assertion ended
        // the test early. Joining without opening first would then hang.
        open();
        if (mThread.joinable())
            mThread.join();
    }
    void runInBackground(Job job) override
    {
        // The previous thread must have been joined before another job comes in, because assigning
        // to a joinable std::thread terminates the program.
        mThread = std::thread([this, job = std::move(job)] {
            job();
            finished = true;
        });
    }
    void postToMain(Job job) override
    {
        // The count is taken before the post is passed on, and the post that gets held comes
        // before the opening, so it does not count. Zero therefore means the job posted nothing
        // once it was let go.
        if (mOpened)
            ++postedAfterOpening;
        mInner.postToMain(std::move(job));
        // The post has already been forwarded when the thread blocks, so the GUI sees this first
        // progress while the job stands still. Later posts pass straight through. The flag is a
        // plain bool, so posts must not come from two threads at once.
        if (!std::exchange(mHeldOnce, true))
            mGate.acquire();
    }
    void open()
    {
        // The exchange lets the semaphore be released a single time, however often this is called:
        // a test opens the gate and the destructor does so again, and a second release could push
        // a binary semaphore past its maximum. Opening before the first post leaves a permit
        // waiting, and that post does not block.
        if (!mOpened.exchange(true))
            mGate.release();
    }
    bool join()
    {
        // Needs a started job, since joining a thread that is not joinable throws. Afterwards the
        // executor can take another job, and the destructor has nothing left to join.
        mThread.join();
        return finished;
    }

    // Atomic because the background thread writes these while the test's thread may read them.
    std::atomic<int> postedAfterOpening = 0;
    std::atomic<bool> finished = false;

private:
    Executor& mInner;
    std::thread mThread;
    std::binary_semaphore mGate{0};
    std::atomic<bool> mOpened = false;
    bool mHeldOnce = false;
};

// The test export's first hand (a cash hand) under its own id and time.
std::string importSheetHand(const std::string& id, const std::string& time)
{
    // The search starts at position 1 to step over the first hand's own header, so it finds the
    // second header and the cut ends right before it.
    const std::string_view first = hhfixture::sessionExport.substr(0, hhfixture::sessionExport.find("Poker Hand #", 1));
    std::string hand(first);
    const auto swap = [&hand](std::string_view from, const std::string& to) {
        // If the fixture no longer holds the text, find gives npos and replace throws, so a
        // changed export fails loudly rather than yielding hands with equal ids.
        hand.replace(hand.find(from), from.size(), to);
    };
    swap("RC1000000001", id);
    swap("2024/01/05 21:07:03", time);
    return hand;
}

// An export of count hands, newest first, the first on 2024-03-05.
std::string importSheetExport(int count, const std::string& prefix = "RC")
{
    std::string text;
    // Ids count up from 100 after the prefix, so 40 hands run from RC100 to RC139. The hour falls
    // from 20 to 11 over ten hands and starts again at 20 with the eleventh, which keeps it at two
    // digits and every hand on the same day.
    for (int i = 0; i < count; ++i)
        text +=
            importSheetHand(prefix + std::to_string(100 + i), "2024/03/05 " + std::to_string(20 - i % 10) + ":00:00");
    return text;
}

// The tests look this summary up in the store under the id 512, and the saved note quotes its
// name, so the three must change together.
constexpr std::string_view importSheetSummary = "Tournament #512, Daily Hyper $10, Hold'em No Limit\n"
                                                "Tournament started 2024/03/09 18:30:00\n"
                                                "You finished the tournament in 3rd place.\n";

class HHImportSheetTest : public spotstoretest::SpotStoreTest {
protected:
    void SetUp() override
    {
        // The base sets up first, because the import service is built on its store.
        SpotStoreTest::SetUp();
        ASSERT_TRUE(files.isValid());
        worker = std::make_unique<test::OneWorkerExecutor>();
        imports = std::make_unique<HHImportService>(*store, worker->executor());
    }
    void TearDown() override
    {
        // Teardown runs against the order of use: the sheet refers to the service, and the service
        // to the worker's executor and the store, which the base takes down last.
        sheet.reset();
        imports.reset();
        worker.reset();
        SpotStoreTest::TearDown();
    }

    // A second call replaces the sheet, so a reference from an earlier call dangles from then on.
    // Without a service of its own a test gets the fixture's, whose reads the worker's settling
    // waits for.
    HHImportSheet& open(std::optional<QUrl> preload = std::nullopt, HHImportService* service = nullptr)
    {
        sheet = std::make_unique<HHImportSheet>(
            std::move(preload), HHImportSheet::Services{*store, service ? *service : *imports, theme, &chooser});
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return *sheet;
    }

    QString write(const QString& name, std::string_view bytes)
    {
        const QString path = files.filePath(name);
        // The name may hold a folder, as in "Exports/a.txt", which is created here because
        // ofstream does not make directories.
        QDir().mkpath(QFileInfo(path).path());
        // Binary mode keeps the bytes as given, including those that are not text. The stream is a
        // temporary, so the file is flushed and closed before the path is returned.
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    QUrl url(const QString& path) const { return QUrl::fromLocalFile(path); }

    // Reads the URL through the sheet and waits for the landing.
    void readAndLand(const QUrl& file)
    {
        sheet->startParse(file);
        // A failed ASSERT leaves just this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(worker->settle());
    }

    Theme theme{ThemeMode::light};
    QTemporaryDir files;
    ImportSheetChooser chooser;
    std::unique_ptr<test::OneWorkerExecutor> worker;
    std::unique_ptr<HHImportService> imports;
    std::unique_ptr<HHImportSheet> sheet;
};

// The export the player walk chooses is the tests' own export.
TEST(HHImportSheetFixture, TheCheckedInExportIsTheTestsExport)
{
    std::ifstream file(std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "data" / "hand-histories" /
                           "session-export.txt",
                       std::ios::binary);
    // Stream buffer iterators copy each byte, whitespace included. The extra parentheses keep the
    // line from being parsed as a function declaration. A missing file gives an empty text, which
    // fails the comparison.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, hhfixture::sessionExport);
}

TEST_F(HHImportSheetTest, FromTheFileMenuItWaitsOnTheDropStage)
{
    HHImportSheet& shown = open();
    EXPECT_EQ(shown.windowTitle(), u"Import hand history"_s);
    EXPECT_EQ(shown.windowModality(), Qt::WindowModal);
    EXPECT_EQ(shown.width(), 560);
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::drop);
    EXPECT_EQ(shown.titleLabel()->text(), u"Import hand history"_s);
    EXPECT_EQ(shown.subtitleLabel()->text(), u"GG Poker · .txt"_s);
    EXPECT_EQ(shown.doneButton()->accessibleName(), u"Done"_s);
    EXPECT_EQ(shown.dropZone()->accessibleName(), u"Drop a GG Poker export here or click to choose a file…"_s);
    EXPECT_FALSE(shown.dropNote());
    EXPECT_FALSE(shown.noteLabel()->isVisible());
    // The bar is not there yet, but its room is kept.
    EXPECT_FALSE(shown.progressBar()->isVisible());
    EXPECT_TRUE(shown.progressBar()->sizePolicy().retainSizeWhenHidden());
    const int sheetHeight = shown.height();
    // The bar is still hidden here, so its position below the zone shows that the layout already
    // reserves its place.
    EXPECT_GT(shown.progressBar()->y(), shown.dropZone()->geometry().bottom() + 16);
    // An empty file is enough: the bar must show as soon as the read starts, before the worker
    // settles, and the landing leaves a note.
    shown.startParse(url(write(u"a.txt"_s, "")));
    EXPECT_TRUE(shown.progressBar()->isVisible());
    EXPECT_EQ(shown.progressBar()->height(), 3);
    ASSERT_TRUE(worker->settle());
    // The note adds its line under the bar, which was there all along.
    EXPECT_GT(shown.height(), sheetHeight);
}

TEST_F(HHImportSheetTest, APreloadedFolderIsReadUnaskedAndShowsTheReadUntilItLands)
{
    write(u"Exports/b.txt"_s, importSheetExport(2, "B"));
    write(u"Exports/a.txt"_s, importSheetExport(3, "A"));
    // Holding the jobs freezes the sheet right after the read began, so the note and the starting
    // fraction of 0.2 can be checked without a race.
    HeldImportExecutor held;
    HHImportService heldImports(*store, held);
    HHImportSheet& shown = open(url(files.filePath(u"Exports"_s)), &heldImports);
    EXPECT_TRUE(shown.isParsing());
    EXPECT_EQ(shown.dropNote(), u"Parsing Exports …"_s);
    EXPECT_EQ(shown.noteLabel()->text(), u"Parsing Exports …"_s);
    EXPECT_DOUBLE_EQ(shown.progressBar()->fraction(), 0.2);
    EXPECT_TRUE(shown.progressBar()->isVisible());

    held.runAll();
    EXPECT_FALSE(shown.isParsing());
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
    EXPECT_EQ(shown.sourceFileName(), "Exports");
    ASSERT_TRUE(shown.parse());
    // Two hands from b.txt and three from a.txt. The differing prefixes keep the ids apart, so
    // each hand can be traced to its file while the sheet itself names the folder.
    EXPECT_EQ(shown.parse()->hands.size(), 5u);
    EXPECT_EQ(shown.sourceFileNames().at("A100"), "a.txt");
}

TEST_F(HHImportSheetTest, AnExportLandsOnThePickStageNamedAfterItsFirstHand)
{
    const std::string text = importSheetExport(40);
    // The text is parsed a second time outside the sheet, so the expected subtitle and folder name
    // come from the hands themselves.
    const SessionParse parse = HHParser::parse(text);
    ASSERT_EQ(parse.hands.size(), 40u);
    HHImportSheet& shown = open();
    readAndLand(url(write(u"export.txt"_s, text)));
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
    EXPECT_EQ(shown.subtitleLabel()->text(), *HHImportBatch::sessionLine(parse.hands));
    const QString folder = QString::fromStdString(parse.hands.front().gameTitle) + u" · Mar 5"_s;
    EXPECT_EQ(shown.picker().folderName(), folder);
    EXPECT_EQ(static_cast<QLineEdit*>(shown.picker().folderField()->editor())->text(), folder);
    EXPECT_DOUBLE_EQ(shown.progress(), 1.0);
    EXPECT_EQ(shown.sourceFileName(), "export.txt");
    // A landing starts with each of the 40 hands selected.
    EXPECT_EQ(shown.picker().selection().size(), 40u);
}

TEST_F(HHImportSheetTest, ALongSubtitleIsCutAtItsEndAndStillReadWhole)
{
    ParsedHand hand = importtest::importTestHand("L1", {"2c", "7d", "Qh"});
    // 120 wide letters cannot fit beside the Done button in a sheet 560 wide, which forces the
    // cut.
    hand.gameTitle = std::string(120, 'W');
    HHImportBatch::Intake intake;
    intake.landing = {HHImportBatch::Intake::Landing::Kind::pick, {}, SessionParse{{hand}, 0, {}}};
    intake.sourceFileName = "long.txt";
    HHImportSheet& shown = open();
    // The intake is handed over directly, so this covers the landing alone, with no file and no
    // background job.
    shown.applyIntake(intake);
    const QString whole = *HHImportBatch::sessionLine({hand});
    EXPECT_EQ(shown.subtitleLabel()->accessibleName(), whole);
    EXPECT_TRUE(shown.subtitleLabel()->text().endsWith(u"…"_s)) << shown.subtitleLabel()->text().toStdString();
    EXPECT_EQ(shown.width(), 560);
    EXPECT_LE(shown.subtitleLabel()->geometry().right(), shown.doneButton()->geometry().left());
}

TEST_F(HHImportSheetTest, WhatGivesNothingToPickLandsOnANote)
{
    // Each block has a proper hand header but no readable time, so the parser counts all three as
    // skipped and the sheet has a number to report.
    const std::string skipped = "Poker Hand #X1: Hold'em No Limit ($0.02/$0.05) - not a date\n\n\n"
                                "Poker Hand #X2: Hold'em No Limit ($0.02/$0.05) - not a date\n\n\n"
                                "Poker Hand #X3: Hold'em No Limit ($0.02/$0.05) - not a date\n";
    const SessionParse skippedParse = HHParser::parse(skipped);
    ASSERT_EQ(skippedParse.skippedHands, 3);
    ASSERT_FALSE(skippedParse.notes.empty());
    QDir().mkpath(files.filePath(u"Exports"_s));
    std::string shortDeck;
    for (int i = 0; i < 4; ++i)
        shortDeck += "Poker Hand #SD" + std::to_string(i) +
                     ": Short Deck ($0.1 ante) - 2024/01/05 21:07:03\nSeat 1: Hero ($5 in chips)\n\n";
    const QString loop = files.filePath(u"loop.txt"_s);
    // A link to itself exists as an entry but cannot be resolved, which sets "cannot be opened"
    // apart from the missing file in the case before it.
    ASSERT_TRUE(QFile::link(loop, loop));
    struct Case {
        QUrl read;
        QString note;
    };
    const std::vector<Case> cases{
        {url(write(u"a.png"_s, std::string("\x89PNG\r\n\x1a\n\xff\xfe", 10))),
         u"Couldn't read “a.png” — not a text file?"_s},
        {url(write(u"notes.txt"_s, "just some notes\n")),
         u"This file holds no hands Corvane can read — it isn't a hand history export."_s},
        {url(write(u"broken.txt"_s, skipped)), u"No hands imported — 3 hand blocks skipped."_s},
        {url(files.filePath(u"Exports"_s)), u"“Exports” holds no .txt hand histories."_s},
        {url(write(u"<b>x<i>.txt"_s, "\xff")), u"Couldn't read “<b>x<i>.txt” — not a text file?"_s},
        {url(write(u"short deck.txt"_s, shortDeck)),
         u"No hands imported — 4 hand blocks skipped: only hold'em hands are read, and these are other games."_s},
        {url(files.filePath(u"gone.txt"_s)),
         u"Couldn't read “gone.txt” — the file is missing, so nothing was imported."_s},
        {url(loop), u"Couldn't read “loop.txt” — the file cannot be opened, so nothing was imported."_s},
    };
    HHImportSheet& shown = open();
    // One sheet goes through all the cases, so each landing must also replace the note the
    // previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read.toString().toStdString());
        readAndLand(c.read);
        EXPECT_EQ(shown.stage(), HHImportSheet::Stage::drop);
        EXPECT_EQ(shown.noteLabel()->text(), c.note);
        // One of the file names contains "<b>" and "<i>"; as rich text the label would swallow
        // them instead of showing the name.
        EXPECT_EQ(shown.noteLabel()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(shown.progressBar()->isVisible());
        EXPECT_DOUBLE_EQ(shown.progressBar()->fraction(), 1.0);
        EXPECT_EQ(shown.subtitleLabel()->text(), u"GG Poker · .txt"_s);
    }
    // Read again because the loop ended on another case. The parser's notes on the skipped blocks
    // go into the accessible description, while the visible line gives the count.
    readAndLand(url(files.filePath(u"broken.txt"_s)));
    QStringList notes;
    for (const std::string& note : skippedParse.notes)
        notes << QString::fromStdString(note);
    EXPECT_EQ(shown.noteLabel()->accessibleDescription(), notes.join(u'\n'));

    // An empty first argument stands for a folder that could not be listed, unlike the folder
    // above that was listed and held no exports.
    shown.applyIntake(HHImportBatch::intake(std::nullopt, "Exports", {}));
    EXPECT_EQ(shown.noteLabel()->text(), u"Couldn't read the folder “Exports”."_s);
}

TEST_F(HHImportSheetTest, FilesThatAreNoRegularFilesOrTooLargeAreTurnedAwayUnread)
{
    const QString big = files.filePath(u"big.txt"_s);
    {
        QFile sparse(big);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the content, so the file is cheap to make, and
        // it lies a single byte past the limit.
        ASSERT_TRUE(sparse.resize(HHImportBatch::readLimitBytes + 1));
    }
    const QString pipe = files.filePath(u"x.txt"_s);
    // Opening a pipe for reading blocks until something writes to it, and nothing does here. The
    // sheet must therefore look at the file's type before opening it, or the worker would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    HHImportSheet& shown = open();
    readAndLand(url(big));
    EXPECT_EQ(shown.noteLabel()->text(),
              u"Couldn't read “big.txt” — it is larger than 64 MiB, so nothing was imported."_s);
    readAndLand(url(pipe));
    EXPECT_EQ(shown.noteLabel()->text(),
              u"Couldn't read “x.txt” — it is not a regular file, so nothing was imported."_s);

    // In a folder they are left out, named on one line, and the exports beside them are read.
    QDir().mkpath(files.filePath(u"Mixed"_s));
    // The large file is moved, so it is no longer at its first path. The pipe stays outside the
    // folder, which is why the toast names one file.
    ASSERT_TRUE(QFile::rename(big, files.filePath(u"Mixed/big.txt"_s)));
    write(u"Mixed/hands.txt"_s, importSheetExport(2));
    readAndLand(url(files.filePath(u"Mixed"_s)));
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
    ASSERT_TRUE(shown.toast().current);
    EXPECT_EQ(shown.toast().current->message, u"Left out “big.txt” — only regular files of at most 64 MiB are read."_s);
}

TEST_F(HHImportSheetTest, ASummaryIsRecordedAtOnceAndTheSheetStaysOnTheDropStage)
{
    HHImportSheet& shown = open();
    readAndLand(url(write(u"summary.txt"_s, importSheetSummary)));
    EXPECT_EQ(TournamentSummaries::summaries("512", *store).size(), 1u);
    const QString line = u"Summary for “Daily Hyper $10” saved · no imported spots from this tournament yet"_s;
    EXPECT_EQ(shown.noteLabel()->text(), line);
    ASSERT_TRUE(shown.toast().current);
    EXPECT_EQ(*shown.toast().current, (ToastSpec{line, true}));
    // The generation of 1 shows that the landing raised a single toast.
    EXPECT_EQ(shown.toast().generation, 1);
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::drop);
    ASSERT_TRUE(shown.toastHost()->toast());
    EXPECT_EQ(shown.toastHost()->toast()->spec().message, line);
    // The bubble's lower edge stands 26 above the sheet's bottom, centred across it.
    const Toast& bubble = *shown.toastHost()->toast();
    // The bubble's rectangle is in the toast widget's own coordinates and has to be moved into the
    // sheet's before the two are compared.
    const QRectF onSheet = bubble.bubbleRect().translated(bubble.mapTo(&shown, QPoint(0, 0)));
    EXPECT_NEAR(onSheet.bottom(), shown.height() - 26, 1.0);
    EXPECT_NEAR(onSheet.center().x(), shown.width() / 2.0, 1.0);
}

TEST_F(HHImportSheetTest, DoneWhileASummaryIsReadClosesAndTheSummaryIsStillRecorded)
{
    HeldImportExecutor held;
    HHImportService heldImports(*store, held);
    HHImportSheet& shown = open(url(write(u"summary.txt"_s, importSheetSummary)), &heldImports);
    ASSERT_TRUE(shown.isParsing());
    QTest::mouseClick(shown.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.result(), QDialog::Accepted);
    // The sheet is destroyed while its read is still queued, so the jobs below run without it.
    // Recording must depend on the service and the store alone, and the landing must not touch the
    // sheet.
    sheet.reset();
    held.runAll();
    EXPECT_EQ(TournamentSummaries::summaries("512", *store).size(), 1u);
}

TEST_F(HHImportSheetTest, OfTwoReadsTheNewerStaysWhenTheOlderLandsLastAndItsSummaryIsStillRecorded)
{
    HeldImportExecutor held;
    HHImportService heldImports(*store, held);
    HHImportSheet& shown = open(std::nullopt, &heldImports);
    shown.startParse(url(write(u"summary.txt"_s, importSheetSummary)));
    shown.startParse(url(write(u"hands.txt"_s, importSheetExport(3))));
    held.runBackground();
    // One landing per read, in the order the reads started: index 0 is the summary, index 1 the
    // hands. The check also guards the indexing below.
    ASSERT_EQ(held.main.size(), 2u);
    // The newer read lands first, and the older landing after it must not move the sheet off the
    // pick stage.
    held.main[1]();
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
    held.main[0]();
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
    EXPECT_EQ(shown.parse()->hands.size(), 3u);
    EXPECT_EQ(shown.sourceFileName(), "hands.txt");
    // The overtaken summary is stored without a toast or any other change to the sheet, as it no
    // longer is the read being shown.
    EXPECT_FALSE(shown.toast().current);
    EXPECT_EQ(TournamentSummaries::summaries("512", *store).size(), 1u);
}

TEST_F(HHImportSheetTest, CancelDuringTheReadOfALargeExportStopsItAndLeavesTheLibraryAsItWas)
{
    // A folder: a large export, read first, and a summary, which a landing would record.
    write(u"Exports/a-big.txt"_s, hhfixture::repeatedExport(3'000));
    write(u"Exports/z-summary.txt"_s, importSheetSummary);
    GatedImportExecutor gated(worker->executor());
    HHImportService gatedImports(*store, gated);
    HHImportSheet& shown = open(std::nullopt, &gatedImports);
    shown.startParse(url(files.filePath(u"Exports"_s)));
    ASSERT_TRUE(shown.cancelButton()->isVisible());
    // The read tells how far it got while it goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.progress() > 0.2; }, 20'000));
    EXPECT_TRUE(shown.isParsing());
    // The cancel comes before the gate opens. The other way round, the reader could post more
    // progress before it noticed, and the zero count below would depend on timing.
    QTest::mouseClick(shown.cancelButton(), Qt::LeftButton);
    gated.open();
    // The reader is joined before the worker settles, because until it ends it could still post
    // through the worker's executor.
    ASSERT_TRUE(gated.join());
    ASSERT_TRUE(worker->settle());

    // It stopped where it was: nothing more was sent to the window, the summary was not read.
    EXPECT_EQ(gated.postedAfterOpening, 0);
    EXPECT_FALSE(shown.isParsing());
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::drop);
    EXPECT_FALSE(shown.parse());
    EXPECT_FALSE(shown.cancelButton()->isVisible());
    EXPECT_FALSE(shown.progressBar()->isVisible());
    EXPECT_EQ(shown.noteLabel()->text(),
              u"Stopped reading “Exports” — nothing was imported. Drop or choose a file to read again."_s);
    EXPECT_TRUE(TournamentSummaries::summaries("512", *store).empty());
    EXPECT_TRUE(store->folders().empty());
    // The recents are checked after a refresh, so that a write made behind the list's back would
    // show up.
    store->refresh();
    EXPECT_TRUE(store->recents().empty());
    EXPECT_FALSE(store->mainContext().hasChanges());

    // A read after it lands as ever.
    // The gate reads on a thread of its own, which the worker's settling does not wait for.
    shown.startParse(url(write(u"hands.txt"_s, importSheetExport(3))));
    ASSERT_TRUE(gated.join());
    ASSERT_TRUE(worker->settle());
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);
}

TEST_F(HHImportSheetTest, TheZoneChoosesAFileAndTakesAnyDroppedFile)
{
    HHImportSheet& shown = open();
    chooser.path = write(u"session.txt"_s, importSheetExport(2));
    QTest::mouseClick(shown.dropZone(), Qt::LeftButton);
    ASSERT_EQ(chooser.asked, std::vector{FileChoices::handHistory()});
    // The chooser answers within the click, so the read has already begun when the click returns.
    EXPECT_EQ(shown.dropNote(), u"Parsing session.txt …"_s);
    ASSERT_TRUE(worker->settle());
    EXPECT_EQ(shown.stage(), HHImportSheet::Stage::pick);

    HHImportSheet& again = open();
    QMimeData text;
    text.setText(u"hands"_s);
    // Plain text carries no URL, so there is no file to take.
    EXPECT_FALSE(again.acceptDrop(text));
    QMimeData two;
    // Two files are dropped and the first is the one read: the note at the end names the picture,
    // although the second is a good export.
    two.setUrls({url(write(u"photo.png"_s, "\xff\xfe")), url(chooser.path)});
    const QPointF at = QRectF(again.dropZone()->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &two, Qt::LeftButton, {});
    QCoreApplication::sendEvent(again.dropZone(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(again.dropZone()->isTargeted());
    QDropEvent drop(at, Qt::CopyAction, &two, Qt::LeftButton, {});
    QCoreApplication::sendEvent(again.dropZone(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(again.dropZone()->isTargeted());
    // The drop handler returns before the read begins; it starts later from the event loop, so the
    // note has to be waited for.
    EXPECT_FALSE(again.dropNote());
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.dropNote().has_value(); }));
    ASSERT_TRUE(worker->settle());
    EXPECT_EQ(again.noteLabel()->text(), u"Couldn't read “photo.png” — not a text file?"_s);
}

} // namespace hhimportsheettests

namespace hhimportsheettests {

TEST_F(HHImportSheetTest, RendersIdleTargetedReadingAndANoteLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const QString picture = write(u"chart.png"_s, "\x89PNG\xff");
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        Theme shade(mode);
        for (const double ws : {1.0, 1.5}) {
            QWidget window;
            auto* scale = new WorkspaceContext(&window);
            scale->setScale(ws);
            // Held jobs keep the reading state on screen for as long as the picture takes.
            HeldImportExecutor held;
            HHImportService heldImports(*store, held);
            // Built here rather than through the fixture because it needs its own theme and scale.
            // Being declared after the service, executor and window, it is destroyed before them.
            HHImportSheet shown(std::nullopt, {*store, heldImports, shade, &chooser, scale});
            shown.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
            EXPECT_EQ(shown.width(), qRound(560 * ws));
            const auto save = [&](const char* state) {
                // Pending layout and paint events are handled first, or the grab could show the
                // state before.
                QCoreApplication::processEvents();
                const QString name = QStringLiteral("hh-import-%1-%2@%3x.png")
                                         .arg(QLatin1String(state), mode == ThemeMode::light ? u"light"_s : u"dark"_s,
                                              ws == 1.0 ? u"1"_s : u"1.5"_s);
                EXPECT_TRUE(shown.grab().save(folder.filePath(name)));
            };
            save("idle");
            QMimeData data;
            data.setUrls({url(picture)});
            QDragEnterEvent enter(shown.dropZone()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(shown.dropZone(), &enter);
            save("targeted");
            // The leave event ends the targeted look, which would otherwise carry over into the
            // reading picture.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(shown.dropZone(), &leave);
            shown.startParse(url(picture));
            // The fill settles at its fraction.
            QTest::qWait(500);
            save("reading");
            // The picture's bytes are not text, so this landing gives the note that the last image
            // shows.
            held.runAll();
            QTest::qWait(500);
            save("note");
        }
    }
}

} // namespace hhimportsheettests
