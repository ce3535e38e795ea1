// Two copies of the program on one library, as two processes: this test program again, each
// running a DISABLED_ child test.

#include "Corvane/CorvaneApp.h"
#include "Corvane/app/SingleInstance.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The child prints these two markers to standard output, where the parent looks for them amid the
// test framework's own lines.
const QString holdingLine = u"corvane-holds-library"_s;
const QString refusalLine = u"corvane-refusal: "_s;

// Gives both copies the same library and settings, and points home, configuration, data and cache
// into the temporary folder rather than the user's own.
QProcessEnvironment childEnvironment(const QTemporaryDir& root)
{
    QProcessEnvironment environment = childtest::inheritedEnvironment();
    for (const char* folder : {"home", "config", "data", "cache"})
        QDir(root.path()).mkpath(QString::fromLatin1(folder));
    environment.insert(u"HOME"_s, root.filePath(u"home"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, root.filePath(u"data"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, root.filePath(u"cache"_s));
    QDir(root.path()).mkpath(u"runtime"_s);
    // The XDG rules want the runtime folder open to its owner alone, and Qt warns about other
    // permissions.
    QFile::setPermissions(root.filePath(u"runtime"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(u"XDG_RUNTIME_DIR"_s, root.filePath(u"runtime"_s));
    // The store lies under HOME, which is why the refusal can show it as ~/Shared.store.
    environment.insert(u"CORVANE_STORE_URL"_s, root.filePath(u"home/Shared.store"_s));
    environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, u"single-instance-test"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

void startInstance(QProcess& process, const QString& childTest, const QProcessEnvironment& environment)
{
    // The link resolves to the running test binary itself, whatever name or folder it was started
    // from.
    process.setProgram(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()));
    process.setArguments({u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter="_s + childTest});
    process.setProcessEnvironment(environment);
    process.start();
}

// Collects output in seen across reads, as the line may arrive in pieces, and gives up after 10 s
// or once the process ends. The caller keeps the text for its failure message.
bool waitForInstanceLine(QProcess& process, const QString& line, QString& seen)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!seen.contains(line) && std::chrono::steady_clock::now() < deadline &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        seen += QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    return seen.contains(line);
}

} // namespace

using SingleInstanceChild = GuiTest;

// A whole run; the refusal alert prints its texts instead of waiting for a click on Quit.
TEST_F(SingleInstanceChild, DISABLED_RunsTheProgram)
{
    CorvaneApp::configure(*qApp);
    CorvaneApp::Environment environment = CorvaneApp::Environment::live();
    environment.presentRefusal = [](const SingleInstance::RefusalAlert& alert) {
        std::printf("%s%s | %s | %s\n", refusalLine.toLatin1().constData(), alert.message.toUtf8().constData(),
                    alert.informativeText.toUtf8().constData(), alert.button.toUtf8().constData());
    };
    // A zero timer fires only once an event loop runs, so the line tells that this copy got past
    // the library check.
    QTimer::singleShot(0, [] {
        std::printf("%s\n", holdingLine.toLatin1().constData());
        // Standard output to a pipe is buffered in blocks; without the flush the parent would wait
        // for a line still held here.
        std::fflush(stdout);
    });
    const int status = CorvaneApp::run(std::move(environment));
    // _Exit flushes nothing, so the refusal text must go out first. It also skips the framework's
    // summary and makes the status of run the exit code the parent reads.
    std::fflush(stdout);
    std::_Exit(status);
}

using SingleInstanceProcesses = GuiTest;

TEST_F(SingleInstanceProcesses, TheSecondCopyOnALibraryIsRefusedAndTheFirstGoesOn)
{
    // Declared before the processes so that it is removed after their destructors have ended a
    // child still running.
    QTemporaryDir root;
    const QProcessEnvironment environment = childEnvironment(root);
    QProcess first;
    startInstance(first, u"SingleInstanceChild.DISABLED_RunsTheProgram"_s, environment);
    QString firstOutput;
    // The second copy may start only once the first holds the library; otherwise either could win.
    ASSERT_TRUE(waitForInstanceLine(first, holdingLine, firstOutput)) << firstOutput.toStdString();

    QProcess second;
    startInstance(second, u"SingleInstanceChild.DISABLED_RunsTheProgram"_s, environment);
    ASSERT_TRUE(second.waitForFinished(10000));
    const QString secondOutput = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), SingleInstance::refusedExitStatus);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(secondOutput.contains(refusalLine + u"Corvane is already open on this library | ~/Shared.store\n\n"
                                                    u"Only one Corvane can have a library open at a time. Quit the "
                                                    u"other one first. | Quit"_s))
        << secondOutput.toStdString();
    EXPECT_FALSE(secondOutput.contains(holdingLine));

    EXPECT_EQ(first.state(), QProcess::Running);
    // SIGTERM has to end the first copy within 5 s and with status 0.
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}
