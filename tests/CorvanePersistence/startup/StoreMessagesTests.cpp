/*
 * Pins the exact user-facing texts about the spot and range library, and the two helpers that
 * shape such text: one shortens the home folder to a tilde, the other writes log lines. Errors are
 * built by hand, so no disk fault is needed. Table-driven cases cover how a system error is
 * appended and where a home path may be shortened; the remaining tests compare whole strings, so a
 * change of wording must be made in both places. The log test swaps in its own sink and has to
 * take it out again.
 */
#include "CorvanePersistence/startup/HomePath.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace corvane;

namespace {
// Builds a posix error whose code stays 28 while the description varies. The cases that use it
// show that the appended text follows the description, not the code: 28 with "Really?" yields
// "Really?".
SystemError posixWith(std::string description)
{
    return {SystemError::Domain::posix, 28, std::move(description), {}};
}
} // namespace

// The detail is the trimmed description, with a period added unless it already ends in a closing
// mark. "  Disk full!\n" therefore becomes "Disk full!", while "No space left on device" gains its
// period. An ellipsis does not count as a closing mark and gets one too. A description that is
// blank after trimming leaves the base sentence alone.
TEST(StoreMessages, SystemDetailClosesTheSentence)
{
    const std::string base = "Corvane could not save.";
    struct Case {
        SystemError error;
        std::string expected;
    };
    // Domain and code also decide what is said. File system code 4 shows its description, but 1024
    // shows nothing. An SQLite error that carries a system errno speaks with that errno's text: 13
    // with 28 reads "No space left on device", and with 0 it keeps SQLite's own words. The fourth
    // field, when set, replaces the description, and an empty one silences the detail altogether.
    const Case cases[] = {
        {posixWith("No space left on device"), base + " The system says: No space left on device."},
        {posixWith("  Disk full!\n"), base + " The system says: Disk full!"},
        {posixWith("Really?"), base + " The system says: Really?"},
        {posixWith("Wait\u2026"), base + " The system says: Wait\u2026."},
        {posixWith(" \t\n "), base},
        {posixWith(""), base},
        {{SystemError::Domain::fileSystem, 4, "The file doesn\u2019t exist", {}},
         base + " The system says: The file doesn\u2019t exist."},
        {{SystemError::Domain::fileSystem, 1024, "Validation failed", {}}, base},
        {{SystemError::Domain::sqlite, 13, "database or disk is full", {}},
         base + " The system says: database or disk is full."},
        {SystemError::sqlite(13, "database or disk is full", 0), base + " The system says: database or disk is full."},
        {SystemError::sqlite(13, "database or disk is full", 28), base + " The system says: No space left on device."},
        {SystemError::sqlite(778, "disk I/O error", 27), base + " The system says: File too large."},
        {{SystemError::Domain::sqlite, 13, "database or disk is full", std::string("The disk is full.")},
         base + " The system says: The disk is full."},
        {{SystemError::Domain::other, 1, "x", std::string("")}, base},
    };
    for (const auto& c : cases) {
        // Names the expected text in a failure, since the cases share one assertion line.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StoreMessages::withSystemDetail(base, c.error), c.expected);
    }
}

TEST(StoreMessages, TextsAreExact)
{
    const SystemError full = posixWith("No space left on device");
    const std::string detail = " The system says: No space left on device.";
    EXPECT_EQ(StoreMessages::spotsNotSaved(full),
              "Corvane could not save the spots, so your latest changes are not on disk yet. Free some disk space "
              "and keep Corvane open: it saves again at your next change." +
                  detail);
    // Without an error the text shrinks to its first sentence: no advice to quit and reopen, and
    // no system detail. The imported hand histories follow the same rule below.
    EXPECT_EQ(StoreMessages::spotsNotRead(std::nullopt), "Corvane could not read the saved spots.");
    EXPECT_EQ(StoreMessages::spotsNotRead(full),
              "Corvane could not read the saved spots, so some may be missing from Home. Quit and reopen Corvane to "
              "read them again." +
                  detail);
    EXPECT_EQ(StoreMessages::importsNotRead(std::nullopt), "Corvane could not read the imported hand histories.");
    EXPECT_EQ(StoreMessages::importsNotRead(full),
              "Corvane could not read the imported hand histories, so some may be missing from Home. Quit and "
              "reopen Corvane to read them again." +
                  detail);
    EXPECT_EQ(StoreMessages::rangeNotSaved("BTN Open", full),
              "Corvane could not save the range \u201CBTN Open\u201D, so it is not in the Range Library yet. Free "
              "some disk space, then save it again." +
                  detail);
    EXPECT_EQ(StoreMessages::rangeNotDeleted("A", full), "Corvane could not delete the range \u201C"
                                                         "A\u201D, so it is still in the Range Library. Try deleting "
                                                         "it again in a moment." +
                                                             detail);
    EXPECT_EQ(StoreMessages::rangeNotRenamed("A", full), "Corvane could not rename the range \u201C"
                                                         "A\u201D, so it keeps its old name. Try renaming it again in "
                                                         "a moment." +
                                                             detail);
    EXPECT_EQ(StoreMessages::workingRangeNotSaved(full),
              "Corvane could not save the range you are editing, so its latest change is not on disk yet. Free some "
              "disk space, then edit the range again." +
                  detail);
    EXPECT_EQ(StoreMessages::rangesNotRead(full),
              "Corvane could not read the saved ranges, so some may be missing from the Range Library. Quit and "
              "reopen Corvane to read them again." +
                  detail);
    EXPECT_EQ(StoreMessages::legacyRangesNotMoved(full),
              "Corvane could not move the ranges an older version saved into its library. They are still where "
              "they were; quit and reopen Corvane to try again." +
                  detail);
    EXPECT_EQ(StoreMessages::launchBackupFailed(full),
              "Corvane could not back up your library as it opened, so your newest backup is from an earlier "
              "launch. Free some disk space, then quit and reopen Corvane." +
                  detail);
    // Without a file name the text says "the file"; with one, as in the next check, it quotes
    // "wide.crange". The rest of the sentence is the same.
    EXPECT_EQ(StoreMessages::rangeFileNotRead(std::nullopt, full),
              "Corvane could not read the file as a range, so the spot is as it was." + detail);
    EXPECT_EQ(StoreMessages::rangeFileNotRead(std::string("wide.crange"), full),
              "Corvane could not read \u201Cwide.crange\u201D as a range, so the spot is as it was." + detail);
    EXPECT_EQ(StoreMessages::rangeFileNotWritten(full),
              "Corvane could not write the range file, so the range was not exported; try another folder." + detail);
    // A fixed text rather than a function: it takes no error and so carries no system detail.
    EXPECT_EQ(StoreMessages::runningInMemory,
              "Corvane could not open its library, so nothing you change now will be saved. Quit Corvane, make sure "
              "the disk has free space, and open it again; your saved spots are untouched.");
}

TEST(StoreMessages, PathTextsShowTheHomeFolderAsTilde)
{
    // The texts shorten whatever home folder the process really has, so the paths are built from
    // it instead of a made-up one. An empty home would turn them into plain absolute paths and
    // make the tilde checks meaningless, hence the assertion that stops the test.
    const std::string home = HomePath::current();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(StoreMessages::libraryFileSetAside(home + "/.local/share/Corvane/Backups/quarantine-20261216-101010"),
              "Corvane could not read its library, so it moved the file, unopened, to "
              "~/.local/share/Corvane/Backups/quarantine-20261216-101010 and started an empty library. Keep that "
              "folder: your spots may still be in it, or in the backups beside it.");
    // A path outside the home folder is printed whole.
    EXPECT_EQ(StoreMessages::libraryFileLeftUnopened("/srv/lib/Corvane.store"),
              "Corvane could not read its library and could not move it aside, so it left the file as it was and "
              "did not open it. Keep /srv/lib/Corvane.store: your spots may still be in it.");
    EXPECT_EQ(StoreMessages::namedLibraryNotRead("/srv/lib/half.store"),
              "Corvane could not read the file at /srv/lib/half.store as a library, so nothing you change now will "
              "be saved. The file is left as it was; quit Corvane and point CORVANE_STORE_URL at a Corvane library, "
              "or unset it to use your own.");
    EXPECT_EQ(StoreMessages::setAsideLibraryNote(home + "/q"),
              "A library Corvane could not read is set aside, unopened, in ~/q. Keep it while your spots may be in "
              "it; move it out of Backups to stop this note.");
    // Here the path is split: the folder is shortened and the file name follows in brackets, so
    // the home path plus "/.local/share/default.store" reads "~/.local/share (default.store)". The
    // system detail comes after the advice.
    EXPECT_EQ(
        StoreMessages::olderSpotsNotBroughtIn(posixWith("Permission denied"), home + "/.local/share/default.store"),
        "Corvane found spots and ranges from an older version but could not bring them into its library. "
        "That file was left as it was, in ~/.local/share (default.store); keep it. The system says: "
        "Permission denied.");
}

// The home path is replaced wherever it occurs, unless the next character could continue the
// folder's name: a letter, digit, dot, underscore or hyphen. A space or slash ends the name, so
// "/home/ann is here" becomes "~ is here" while "/home/ann.old" stays.
TEST(HomePath, AbbreviatesOnlyWholeFolderNames)
{
    struct Case {
        const char* text;
        const char* home;
        const char* expected;
    };
    // Other rules held here: a trailing slash on the home is ignored, a home of "/" or "" changes
    // nothing, case matters, and characters such as "." and "+" are matched literally. What
    // precedes the match is not checked, so "/mnt/home/ann/x" gives "/mnt~/x". A rejected match
    // does not end the search: "/home/ann-x /home/ann" still shortens its second path.
    const Case cases[] = {
        {"/home/ann/lib/x.store", "/home/ann", "~/lib/x.store"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann is here", "/home/ann", "~ is here"},
        {"/home/ann2/x", "/home/ann", "/home/ann2/x"},
        {"/home/annb", "/home/ann", "/home/annb"},
        {"/home/ann.old", "/home/ann", "/home/ann.old"},
        {"/home/ann_x", "/home/ann", "/home/ann_x"},
        {"/home/ann-copy", "/home/ann", "/home/ann-copy"},
        {"/home/ann/lib", "/home/ann/", "~/lib"},
        {"/home/ann/lib", "/", "/home/ann/lib"},
        {"/home/ann/a and /home/ann/b", "/home/ann", "~/a and ~/b"},
        {"/mnt/home/ann/x", "/home/ann", "/mnt~/x"},
        {"/home/a.b+c(d)/x /home/aXb+c(d)", "/home/a.b+c(d)", "~/x /home/aXb+c(d)"},
        {"/HOME/ANN/x", "/home/ann", "/HOME/ANN/x"},
        {"/home/ann-x /home/ann", "/home/ann", "/home/ann-x ~"},
        {"no home", "", "no home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HomePath::abbreviated(c.text, c.home), c.expected);
    }
}

TEST(SystemLog, WritesOneAbbreviatedLineWithControlsEscaped)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it is removed right after the one write,
    // before an assertion could leave the test early.
    SystemLog::setSink([&](const std::string& line) { lines.push_back(line); });
    SystemLog::write("[StoreStartup] QUARANTINING store: " + HomePath::current() + "/x\nforged line %s %n\x01");
    SystemLog::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    // The newline and the control byte come out as visible escapes, which keeps one call to one
    // line. "%s" and "%n" pass through unchanged, so the message is not treated as a format
    // string.
    EXPECT_EQ(lines[0], "[StoreStartup] QUARANTINING store: ~/x\\nforged line %s %n\\x01");
}
