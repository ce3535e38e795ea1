// The developer rigs in the program itself: the tab-switch loop and the range self-test over a
// throwaway library, and a run on the user's own library and preferences, where they stay silent.

#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

using namespace corvane;
using namespace childtest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Fills the library before the child starts. The container is local, so this process lets go of it
// on return and the child opens the library afterwards.
void storeStartupRigSpots(const std::filesystem::path& library, std::initializer_list<const char*> names)
{
    const auto container = PersistenceController::container(false, library);
    for (const char* name : names) {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        container->mainContext().insert(spot);
    }
    // One save after the loop writes all the spots together.
    container->mainContext().save();
}

// The suite the child reads, without the first-launch sheet.
void writeStartupRigSuite(const ChildFolders& folders)
{
    QFile suite(folders.path(u"config/process-test.conf"_s));
    ASSERT_TRUE(suite.open(QIODevice::WriteOnly));
    // The file is closed, and its buffer written out, when the QFile goes out of scope, which is
    // before the caller launches the child.
    suite.write("[General]\nfirstLaunchSheetPending=false\n");
}

// Reads standard output until the text shows or the program ends, for at most the limit.
QString readStartupRigOutput(QProcess& program, const QString& until, std::chrono::seconds limit)
{
    QString seen;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The search runs over everything read so far, so a text split between two reads is still
    // found.
    while (!seen.contains(until) && std::chrono::steady_clock::now() < deadline) {
        // A short wait keeps the deadline in view; when it times out with no data, the loop just
        // goes round again.
        program.waitForReadyRead(100);
        seen += QString::fromUtf8(program.readAllStandardOutput());
        if (program.state() == QProcess::NotRunning) {
            // The program may write between the read above and its end, so what is left in the
            // pipe is collected once more before leaving.
            seen += QString::fromUtf8(program.readAllStandardOutput());
            break;
        }
    }
    // At the deadline this returns what was seen without reporting a failure, so the caller has to
    // check it. The text has been taken from the process, and a later read gives only what
    // follows.
    return seen;
}

} // namespace

using StartupRigsInAProcess = GuiTest;

TEST_F(StartupRigsInAProcess, TheTabSwitchLoopPassesOnTheRealWindowAndEndsWithStatusZero)
{
    ChildFolders folders;
    storeStartupRigSpots(folders.library(), {"Loop A", "Loop B"});
    writeStartupRigSuite(folders);
    QProcessEnvironment environment = folders.environment();
    // The offscreen platform lets the real window run on a machine without a display.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"CORVANE_P10_SWITCHLOOP"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(CORVANE_APP_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    const QString output = readStartupRigOutput(program, u"[P10.1] PASS"_s, 60s);
    // The passing line comes before the exit, so the child gets a further 20 seconds to end by
    // itself.
    ASSERT_TRUE(program.waitForFinished(20000)) << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[P10.2] focus staged: notes editor focused=true"_s)) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[P10.2] focus-after-swap: inBackgroundTree=false notesIntact=true OK"_s))
        << output.toStdString();
    // The 24 are the window checks: one at launch, two for opening the spots, 20 switches and one
    // back at the start. The extra one is the focus check after the swap; the line about staged
    // focus does not end in OK.
    EXPECT_EQ(output.count(u" OK\n"_s), 24 + 1) << output.toStdString();
    EXPECT_TRUE(output.endsWith(u"[P10.1] PASS\n"_s)) << output.toStdString();
}

TEST_F(StartupRigsInAProcess, OnTheUsersOwnLibraryARigOnlySaysItIsIgnored)
{
    ChildFolders folders;
    QProcessEnvironment environment = folders.environment();
    // Without these two variables the run does not count as isolated, which is what makes the rigs
    // stay silent.
    environment.remove(u"CORVANE_STORE_URL"_s);
    environment.remove(u"CORVANE_DEFAULTS_SUITE"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"CORVANE_HH_ENTRY"_s, u"4"_s);
    environment.insert(u"CORVANE_P10_SWITCHLOOP"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(CORVANE_APP_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    QString output = readStartupRigOutput(program, u"[Rigs]"_s, 30s);
    // Long enough for the loop's first step, had it been started.
    output += readStartupRigOutput(program, u"[P10.1]"_s, 4s);
    // The loop would have ended the program itself, so a child that is still running shows that it
    // never started.
    ASSERT_EQ(program.state(), QProcess::Running) << output.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The signal leads to an ordinary quit, as the exit code of zero below confirms.
    ASSERT_TRUE(program.waitForFinished(20000));
    output += QString::fromUtf8(program.readAllStandardOutput());
    // The whole output is compared, so two requested rigs must still give a single notice and
    // nothing else.
    EXPECT_EQ(output,
              u"[Rigs] ignored: set CORVANE_STORE_URL and CORVANE_DEFAULTS_SUITE to a throwaway library and suite\n"_s);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(StartupRigsInAProcess, TheRangeSelfTestSetsTheRangeInOneLaunchAndReportsItInTheNext)
{
    ChildFolders folders;
    writeStartupRigSuite(folders);
    // Runs the program once to its end with one variable added. It gives the exit code, or -1 when
    // the child does not start, does not finish within 60 seconds or crashes, so a failed launch
    // cannot pass for status zero.
    const auto launch = [&folders](const QString& variable, const QString& value, QString& output) {
        QProcessEnvironment environment = folders.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(variable, value);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(CORVANE_APP_BINARY), {});
        if (!program.waitForStarted(5000) || !program.waitForFinished(60000))
            return -1;
        output = QString::fromUtf8(program.readAllStandardOutput());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    };
    QString output;
    EXPECT_EQ(launch(u"CORVANE_SET_RANGE"_s, u"AA,KK"_s, output), 0);
    // Each pair has six combos, so AA and KK make 12.
    EXPECT_EQ(output, u"[Corvane] SELFTEST SET working range: 12 combos\n"_s);
    {
        // The block limits the container's life, so that the library is released before the next
        // launch opens it.
        const auto container = PersistenceController::container(false, folders.library());
        const auto spots = container->mainContext().fetch<SpotModel>();
        // Beside the sample spot a new library starts with.
        EXPECT_EQ(std::ranges::count_if(spots, [](const auto& spot) { return spot->isDraft(); }), 1);
    }
    // This launch is given no range, so the 12 combos it reports must have come from what the
    // first one stored.
    EXPECT_EQ(launch(u"CORVANE_REPORT"_s, u"1"_s, output), 0);
    EXPECT_EQ(output, u"[Corvane] SELFTEST RESTORED working range: 12 combos\n"
                      u"[Corvane] SELFTEST crange round-trip: PASS\n"_s);
}
