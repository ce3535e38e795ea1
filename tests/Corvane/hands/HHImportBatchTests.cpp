/*
 * Checks how hand history exports and tournament summaries become one import result. The small
 * builders make reads in memory, the intake functions turn them into a landing, a file name, a
 * source map and an optional toast, and the tests compare these parts with exact expected values.
 * A recorder passed to each intake call stands between a summary and its storage, so most tests
 * need no database. Later tests write real files and folders to exercise reading, size limits and
 * progress calls, and the last one uses a store whose saves fail.
 */
#include "Corvane/hands/HHImportBatch.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "tests/Corvane/hands/ImportTestHands.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/CorvanePersistence/handhistory/HHFixtureExport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

using namespace corvane;
using namespace corvane::HHImportBatch;
using importtest::importTestHand;
using importtest::importTestTime;

namespace {

using Landing = Intake::Landing;

// The defaults leave a plain export with nothing skipped and no notes, so a test names only the
// counts and notes it later expects to see added up.
SessionParse intakeTestExport(std::vector<ParsedHand> hands, std::int64_t skipped = 0,
                              std::vector<std::string> notes = {})
{
    return {std::move(hands), skipped, std::move(notes)};
}

// The day is the part of the time that varies: every hand falls in March 2024 at 12:00, so day 9
// is later than day 1, and two hands with the same day have equal times.
ParsedHand intakeTestHandAt(std::string id, int day)
{
    ParsedHand hand = importTestHand(std::move(id), {"Ah", "7d", "2c"});
    hand.timestamp = importTestTime(2024, 3, unsigned(day), 12, 0);
    return hand;
}

// Without a parse the list is empty, so a comparison with expected ids fails normally instead of
// dereferencing an empty optional.
std::vector<std::string> handIDs(const std::optional<SessionParse>& parse)
{
    std::vector<std::string> ids;
    if (parse)
        for (const ParsedHand& hand : parse->hands)
            ids.push_back(hand.id);
    return ids;
}

// Sets the number and the name only; a test that expects a name in a message gets it from here, by
// way of the recorder's outcome.
ParsedTournamentSummary intakeTestSummary(std::string number, std::string name)
{
    ParsedTournamentSummary summary;
    summary.tournamentNumber = std::move(number);
    summary.name = std::move(name);
    return summary;
}

// Records every summary as new, paired with no spot.
Recorder recordingAll(std::vector<std::string>& recorded)
{
    // The vector is captured by reference and must outlive the recorder. The caller can pass the
    // same vector to several recorders and read one running log of file names.
    return [&recorded](const ParsedTournamentSummary& summary, const std::string& fileName) {
        recorded.push_back(fileName);
        return std::optional(TournamentSummaries::Outcome{true, 0, summary.name});
    };
}

// For inputs without summaries. ADD_FAILURE marks the test as failed without ending it, and the
// empty outcome lets the intake run on, so the remaining checks still report.
Recorder recordingNothing()
{
    return [](const ParsedTournamentSummary&, const std::string&) {
        ADD_FAILURE() << "no summary was expected";
        return std::optional<TournamentSummaries::Outcome>();
    };
}

} // namespace

TEST(HHImportBatch, TheLaterExportComesFirstAndAHandInBothIsKeptOnceFromIt)
{
    // Both exports hold a hand with id S, at day 1 here and day 9 in the newer one, so the
    // surviving copy can be told apart by its time.
    const auto older = intakeTestExport({intakeTestHandAt("A1", 1), intakeTestHandAt("S", 1)}, 1, {"old note"});
    const auto newer = intakeTestExport({intakeTestHandAt("B1", 9), intakeTestHandAt("S", 9)}, 2, {"new note"});
    // The older export is passed first on purpose: the order expected below has to come from the
    // hand times, not from the order of reading.
    const Intake intake =
        HHImportBatch::intake(std::vector{Read::ofHands(older, "older.txt"), Read::ofHands(newer, "newer.txt")},
                              "Exports", recordingNothing());

    ASSERT_EQ(intake.landing.kind, Landing::Kind::pick);
    EXPECT_EQ(handIDs(intake.landing.parse), (std::vector<std::string>{"B1", "S", "A1"}));
    // Index 1 is S. Its time is day 9, which shows that the copy from newer.txt was kept and the
    // day 1 copy dropped.
    EXPECT_EQ(intake.landing.parse->hands[1].timestamp, importTestTime(2024, 3, 9, 12, 0));
    // Skipped counts add up over both exports, 2 + 1 = 3; the duplicate S is not counted as
    // skipped.
    EXPECT_EQ(intake.landing.parse->skippedHands, 3);
    EXPECT_EQ(intake.landing.parse->notes, (std::vector<std::string>{"new note", "old note"}));
    EXPECT_EQ(intake.sourceFileName, "Exports");
    // Each kept hand maps to the file it was taken from, so S points to newer.txt alone.
    EXPECT_EQ(intake.sourceFiles,
              (std::map<std::string, std::string>{{"A1", "older.txt"}, {"B1", "newer.txt"}, {"S", "newer.txt"}}));
    EXPECT_FALSE(intake.toast);
}

TEST(HHImportBatch, MergeKeepsReadOrderForEqualTimesAndPutsEmptyExportsLast)
{
    // The empty export is read first but has no hand time to be ranked by. F and G both fall on
    // day 3, so only the reading order can decide between them.
    const auto merged = merge({{"empty.txt", intakeTestExport({}, 4)},
                               {"first.txt", intakeTestExport({intakeTestHandAt("F", 3)})},
                               {"second.txt", intakeTestExport({intakeTestHandAt("G", 3)})}});
    std::vector<std::string> ids;
    for (const ParsedHand& hand : merged.hands)
        ids.push_back(hand.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"F", "G"}));
    // An export without hands still adds its 4 skipped blocks to the merged total.
    EXPECT_EQ(merged.skippedHands, 4);
}

TEST(HHImportBatch, OneExportPicksWithoutASourceMap)
{
    const auto parse = intakeTestExport({intakeTestHandAt("A1", 1)});
    // Both ways in, a batch with a single read and intakeSingle, must give the same result for one
    // export.
    for (const Intake& intake :
         {HHImportBatch::intake(std::vector{Read::ofHands(parse, "GG-2024.txt")}, "Exports", recordingNothing()),
          intakeSingle(Read::ofHands(parse, "GG-2024.txt"), recordingNothing())}) {
        EXPECT_EQ(intake.landing, (Landing{Landing::Kind::pick, {}, parse}));
        // With one export its own file name is the source, not the folder name “Exports”; the map
        // per hand would add nothing and stays empty.
        EXPECT_EQ(intake.sourceFileName, "GG-2024.txt");
        EXPECT_TRUE(intake.sourceFiles.empty());
        EXPECT_FALSE(intake.toast);
    }
}

TEST(HHImportBatch, NotesOfWhatGaveNoHands)
{
    const auto noHands3 = intakeTestExport({}, 2, {"a"});
    const auto noHands1 = intakeTestExport({}, 1, {"b"});
    const auto nothing = intakeTestExport({}, 0, {});
    // One row is what was read, the note it must give and the parse kept with that note. Reads
    // without a value mean that the folder itself could not be read, while an empty vector means
    // that it was read and held no usable file.
    struct Case {
        std::optional<std::vector<Read>> reads;
        QString message;
        std::optional<SessionParse> parse;
    };
    // Counts and notes are merged before the message is chosen: 2 + 1 gives “3 hand blocks”, while
    // a lone 1 gives the singular “1 hand block”. Two exports with nothing skipped share one line
    // rather than repeating it. In the last row the unreadable file comes first, its line is
    // joined to the next by a line break, and the empty parse of the other file is still kept.
    const std::vector<Case> cases{
        {std::nullopt, QStringLiteral("Couldn't read the folder “Exports”."), std::nullopt},
        {std::vector<Read>{}, QStringLiteral("“Exports” holds no .txt hand histories."), std::nullopt},
        {std::vector{Read::ofHands(noHands3, "a.txt"), Read::ofHands(noHands1, "b.txt")},
         QStringLiteral("No hands imported — 3 hand blocks skipped."), intakeTestExport({}, 3, {"a", "b"})},
        {std::vector{Read::ofHands(nothing, "a.txt"), Read::ofHands(nothing, "b.txt")},
         QStringLiteral("This file holds no hands Corvane can read — it isn't a hand history export."), nothing},
        {std::vector{Read::ofHands(noHands1, "one.txt")}, QStringLiteral("No hands imported — 1 hand block skipped."),
         noHands1},
        {std::vector{Read::ofHands(std::nullopt, "photo.txt")},
         QStringLiteral("Couldn't read “photo.txt” — not a text file?"), std::nullopt},
        {std::vector{Read::ofHands(std::nullopt, "x.txt"), Read::ofHands(nothing, "b.txt")},
         QStringLiteral("Couldn't read “x.txt” — not a text file?\nThis file holds no hands Corvane can read — "
                        "it isn't a hand history export."),
         nothing},
    };
    for (const Case& c : cases) {
        // When no hands arrive everything is said in the landing's note, so there must be neither
        // a toast nor a source map.
        const Intake intake = HHImportBatch::intake(c.reads, "Exports", recordingNothing());
        EXPECT_EQ(intake.landing, (Landing{Landing::Kind::note, c.message, c.parse})) << c.message.toStdString();
        EXPECT_TRUE(intake.sourceFiles.empty());
        EXPECT_FALSE(intake.toast);
    }
}

TEST(HHImportBatch, ThreeFilesThatAreNotTextBesideReadableOnes)
{
    // The unreadable files lie before and after the good one, so a refusal must not stop the files
    // behind it from being used.
    const Intake intake =
        HHImportBatch::intake(std::vector{Read::ofHands(std::nullopt, "a.txt"),
                                          Read::ofHands(intakeTestExport({intakeTestHandAt("H", 2)}), "h.txt"),
                                          Read::ofHands(std::nullopt, "b.txt"), Read::ofHands(std::nullopt, "c.txt")},
                              "Exports", recordingNothing());
    EXPECT_EQ(intake.landing.kind, Landing::Kind::pick);
    EXPECT_EQ(handIDs(intake.landing.parse), (std::vector<std::string>{"H"}));
    // Since the landing is taken by the hand pick, the failures move to the toast. Three of them
    // are counted in one sentence instead of being named, and the flag is false because nothing
    // was saved to report.
    EXPECT_EQ(intake.toast, (ToastSpec{QStringLiteral("Couldn't read 3 files — not text files?"), false}));
}

TEST(HHImportBatch, SummariesAreRecordedAndReported)
{
    // One log is shared by the three intakes below, so the check at the end also proves how often
    // and in what order the recorder was called.
    std::vector<std::string> recorded;
    const auto single =
        HHImportBatch::intake(std::vector{Read::ofSummary(intakeTestSummary("1", "Night Owl"), "sum.txt")}, "Exports",
                              recordingAll(recorded));
    // A summary alone appears twice with the same words, as the landing's note and as a toast. The
    // recorder's outcome of 0 spots gives the part about no imported spots.
    const QString line = QStringLiteral("Summary for “Night Owl” saved · no imported spots from this tournament yet");
    EXPECT_EQ(single.landing, (Landing{Landing::Kind::note, line, std::nullopt}));
    EXPECT_EQ(single.toast, (ToastSpec{line, true}));

    const auto two = HHImportBatch::intake(std::vector{Read::ofSummary(intakeTestSummary("1", "Night Owl"), "a.txt"),
                                                       Read::ofSummary(intakeTestSummary("2", "Bounty"), "b.txt")},
                                           "Exports", recordingAll(recorded));
    // The note keeps one line per summary, while the toast below shortens the two to a count.
    EXPECT_EQ(two.landing.message,
              line + QStringLiteral("\nSummary for “Bounty” saved · no imported spots from this tournament yet"));
    EXPECT_FALSE(two.landing.parse);
    EXPECT_EQ(
        two.toast,
        (ToastSpec{QStringLiteral("2 tournament summaries recorded · no imported spots from these tournaments yet"),
                   true}));

    const auto beside =
        HHImportBatch::intake(std::vector{Read::ofSummary(intakeTestSummary("1", "Night Owl"), "a.txt"),
                                          Read::ofHands(intakeTestExport({intakeTestHandAt("H", 2)}), "h.txt"),
                                          Read::ofHands(std::nullopt, "bad.txt")},
                              "Exports", recordingAll(recorded));
    EXPECT_EQ(beside.landing.kind, Landing::Kind::pick);
    // Hands, a summary and an unreadable file together: the hands take the landing, and the toast
    // joins the other two results. Its flag stays true although bad.txt failed, because a summary
    // was saved.
    EXPECT_EQ(beside.toast, (ToastSpec{line + QStringLiteral(" · Couldn't read “bad.txt” — not a text file?"), true}));
    // One call per summary in reading order: one from the first intake, two from the second, one
    // from the third. The hand export and bad.txt never reach the recorder.
    EXPECT_EQ(recorded, (std::vector<std::string>{"sum.txt", "a.txt", "b.txt", "a.txt"}));
}

TEST(HHImportBatch, SessionLine)
{
    // No hands means no line at all, not a line with a count of 0. With hands on days 5 and 6 the
    // line below shows day 5, the day of hand A.
    EXPECT_FALSE(sessionLine({}));
    EXPECT_EQ(sessionLine({intakeTestHandAt("A", 5), intakeTestHandAt("B", 6)}),
              QStringLiteral("Night Owl Deep $15 · 2 hands · 2024-03-05"));
    EXPECT_EQ(sessionLine({intakeTestHandAt("A", 5)}), QStringLiteral("Night Owl Deep $15 · 1 hand · 2024-03-05"));
}

TEST(HHImportBatch, AFolderIsReadFromItsTextFilesInNameOrder)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the folder is read.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    // Created before a.txt and with an upper-case ending: the file must still be accepted, and
    // must still come second.
    write("b.TXT", "Poker Hand #X: nothing here\n");
    // The length 4 is needed because the third byte is zero; built from the literal alone, the
    // string would end after two bytes.
    write("a.txt", std::string("\xff\xfe\x00\x01", 4));
    write(".hidden.txt", "");
    write("notes.md", "");
    std::filesystem::create_directory(folder / "sub.txt");
    // A FIFO with a matching name. Opening one for reading normally waits for a writer, so it has
    // to be recognised by its type rather than by trying to read it.
    ASSERT_EQ(mkfifo((folder / "c.txt").c_str(), 0600), 0);

    const auto reads = readFolder(folder);
    ASSERT_TRUE(reads);
    // Three of the six entries remain: the hidden file, the .md file and the directory sub.txt are
    // passed over silently, while the FIFO is listed as a refusal.
    ASSERT_EQ(reads->size(), 3u);
    EXPECT_EQ((*reads)[0], Read::refused(Read::Refusal::notText, "a.txt"));
    EXPECT_EQ((*reads)[1].fileName, "b.TXT");
    // Text without a readable hand is not a refusal: the parse exists and is merely empty.
    ASSERT_TRUE((*reads)[1].parse);
    EXPECT_TRUE((*reads)[1].parse->hands.empty());
    EXPECT_EQ((*reads)[2], Read::refused(Read::Refusal::notRegularFile, "c.txt"));
    EXPECT_FALSE(readFolder(folder / "missing"));
}

TEST(HHImportBatch, AFileIsReadOnlyWhenItIsARegularFileWithinTheLimit)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    {
        // The files only need to exist here, because resize_file works on existing files. It then
        // extends them with zero bytes, so no large buffer has to be written.
        std::ofstream(folder / "at-limit.txt", std::ios::binary);
        std::ofstream(folder / "over.txt", std::ios::binary);
    }
    std::filesystem::resize_file(folder / "at-limit.txt", std::uintmax_t(readLimitBytes));
    // One byte past the limit is the smallest size that must be refused; at-limit.txt, exactly at
    // the limit, must still be read.
    std::filesystem::resize_file(folder / "over.txt", std::uintmax_t(readLimitBytes) + 1);
    EXPECT_EQ(readFile(folder / "over.txt"), Read::refused(Read::Refusal::tooLarge, "over.txt"));
    EXPECT_EQ(readFile(folder),
              Read::refused(Read::Refusal::notRegularFile, dir.path().section(u'/', -1).toStdString()));
    EXPECT_EQ(readFile(folder / "missing.txt"), Read::refused(Read::Refusal::missing, "missing.txt"));
    // The link points to itself, so following it can never reach a file. That must be told apart
    // from a missing path, because the entry does exist.
    std::filesystem::create_symlink("loop.txt", folder / "loop.txt");
    EXPECT_EQ(readFile(folder / "loop.txt"), Read::refused(Read::Refusal::unopenable, "loop.txt"));
    // Zero bytes are text: the whole file at the limit is read and parsed.
    const Read atLimit = readFile(folder / "at-limit.txt");
    ASSERT_TRUE(atLimit.parse);
    EXPECT_TRUE(atLimit.parse->hands.empty());
}

TEST(HHImportBatch, ALongFolderReadTellsItsShareAndStopsWhereAsked)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Two files of more than one piece each: 6,000 hands of the test export are about 5.4 MB.
    const std::string hands = hhfixture::repeatedExport(6'000);
    // Guards the premise of the test: should the generated export shrink to 4 MiB or less, this
    // stops here instead of letting the progress checks fail for an unclear reason.
    ASSERT_GT(hands.size(), std::size_t(4) << 20);
    std::ofstream(folder / "a.txt", std::ios::binary) << hands;
    std::ofstream(folder / "b.txt", std::ios::binary) << hands;

    std::vector<double> shares;
    // The callback gets the share done so far and answers whether to go on; returning true
    // throughout reads everything.
    const auto reads = readFolder(folder, [&shares](double share) {
        shares.push_back(share);
        return true;
    });
    // Watching the progress must not change what is read.
    EXPECT_EQ(reads, readFolder(folder));
    ASSERT_GE(shares.size(), 4u);
    // Equal neighbours pass this check, so a share may repeat but never fall. The files are
    // equally large, so a share above 0.5 can only come from work on the second one.
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    EXPECT_GT(shares.front(), 0);
    EXPECT_LE(shares.back(), 1);
    // The second file's share follows the first's.
    EXPECT_TRUE(std::ranges::any_of(shares, [](double share) { return share > 0.5; }));

    // Stopped within the first file: the second is not read at all.
    int asked = 0;
    // Answers true, true, then false. The count staying at 3 shows that the callback is not asked
    // again after it said stop.
    const auto stopped = readFolder(folder, [&asked](double) { return ++asked < 3; });
    EXPECT_EQ(asked, 3);
    // A stopped read still returns a value, with the one file it had begun, unlike a folder that
    // cannot be read.
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->size(), 1u);
}

TEST(HHImportBatch, FilesTurnedAwayUnreadGetTheirOwnNote)
{
    // A single file gets its own reason and the words that nothing was imported; in a batch,
    // below, both kinds of refusal share one line that names the files and states the rule.
    EXPECT_EQ(intakeSingle(Read::refused(Read::Refusal::tooLarge, "big.txt"), recordingNothing()).landing.message,
              QStringLiteral("Couldn't read “big.txt” — it is larger than 64 MiB, so nothing was imported."));
    EXPECT_EQ(intakeSingle(Read::refused(Read::Refusal::notRegularFile, "x.txt"), recordingNothing()).landing.message,
              QStringLiteral("Couldn't read “x.txt” — it is not a regular file, so nothing was imported."));
    const Intake folder = HHImportBatch::intake(std::vector{Read::refused(Read::Refusal::tooLarge, "big.txt"),
                                                            Read::refused(Read::Refusal::notRegularFile, "x.txt")},
                                                "Exports", recordingNothing());
    EXPECT_EQ(folder.landing,
              (Landing{Landing::Kind::note,
                       QStringLiteral("Left out “big.txt”, “x.txt” — only regular files of at most 64 MiB are read."),
                       std::nullopt}));
}

// Gives the test below a real store and the failSaves switch from the shared fixture.
class HHImportBatchStore : public spotstoretest::SpotStoreTest {};

TEST_F(HHImportBatchStore, ASummaryWhoseSaveFailsGetsOurLine)
{
    // Has to be set before the intake, since the save is tried while the intake runs the recorder.
    failSaves = true;
    // Passes the summary to the real recording code, so the failure arises in the store and not in
    // a made-up outcome.
    const Recorder record = [this](const ParsedTournamentSummary& summary, const std::string& fileName) {
        return TournamentSummaries::record(summary, fileName, *store);
    };
    const Intake intake = intakeSingle(Read::ofSummary(intakeTestSummary("7", "Night Owl"), "GG-summary.txt"), record);
    const QString line =
        QStringLiteral("Couldn't save the summary “GG-summary.txt” — the alert under the header says why.");
    EXPECT_EQ(intake.landing, (Landing{Landing::Kind::note, line, std::nullopt}));
    EXPECT_EQ(intake.toast, (ToastSpec{line, false}));
    // “Couldn't save” does not contain “saved”, so this catches a success line that slips in
    // beside the failure.
    EXPECT_FALSE(intake.landing.message.contains(QStringLiteral("saved")));
    // The note sends the user to the alert for the cause, so the store must hold an error.
    EXPECT_TRUE(store->writeError());
}
