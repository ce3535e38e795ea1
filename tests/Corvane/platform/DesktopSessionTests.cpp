// The program in a desktop session: under a headless Wayland compositor, and read by an
// assistive technology through the accessibility bus under Xvfb. Each test starts the services
// it needs and ends them again.

#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/support/AccessibilityClient.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/TestBusSupport.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <thread>
#include <vector>

using namespace corvane;
using namespace childtest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString desktopEntry = QStringLiteral(CORVANE_SOURCE_DIR) + u"/Corvane/resources/corvane.desktop"_s;

// Waits up to timeout for a condition, giving the process time between looks.
template<typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A toplevel window as the compositor's protocol log shows it: the app id its client set and
// whether a buffer was attached to its surface, that is whether it was drawn.
struct LoggedToplevel {
    QString appId;
    bool drawn = false;
};

// Reads the toplevels out of weston's "proto" log: each client's xdg surfaces, their
// toplevels, app ids and buffer attaches.
std::vector<LoggedToplevel> loggedToplevels(const QString& log)
{
    static const QRegularExpression request(uR"(client (\S+) rq (\w+)@(\d+)\.(\w+)\((.*)\)$)"_s,
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression newXdgSurface(uR"(new id xdg_surface@(\d+), wl_surface@(\d+))"_s);
    static const QRegularExpression newToplevel(uR"(new id xdg_toplevel@(\d+))"_s);
    std::map<QString, QString> surfaceOfXdgSurface; // keys and values are "client/id"
    std::map<QString, QString> surfaceOfToplevel;
    std::map<QString, LoggedToplevel> toplevels;
    for (auto match = request.globalMatch(log); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        const QString client = line.captured(1) + u'/';
        const QString object = client + line.captured(3);
        const QString method = line.captured(2) + u'.' + line.captured(4);
        const QString arguments = line.captured(5);
        if (method == u"xdg_wm_base.get_xdg_surface"_s) {
            if (const auto ids = newXdgSurface.match(arguments); ids.hasMatch())
                surfaceOfXdgSurface[client + ids.captured(1)] = client + ids.captured(2);
        } else if (method == u"xdg_surface.get_toplevel"_s) {
            if (const auto id = newToplevel.match(arguments); id.hasMatch()) {
                surfaceOfToplevel[client + id.captured(1)] = surfaceOfXdgSurface[object];
                toplevels[client + id.captured(1)] = {};
            }
        } else if (method == u"xdg_toplevel.set_app_id"_s && toplevels.count(object)) {
            toplevels[object].appId = arguments.mid(1, arguments.size() - 2);
        } else if (method == u"wl_surface.attach"_s && arguments.startsWith(u"wl_buffer@"_s)) {
            for (auto& [toplevel, surface] : surfaceOfToplevel)
                if (surface == object)
                    toplevels[toplevel].drawn = true;
        }
    }
    std::vector<LoggedToplevel> found;
    for (const auto& [id, toplevel] : toplevels)
        found.push_back(toplevel);
    return found;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Ends a service the test started: politely first.
void endService(QProcess& service)
{
    if (service.state() == QProcess::NotRunning)
        return;
    service.terminate();
    if (!service.waitForFinished(5000)) {
        service.kill();
        service.waitForFinished(5000);
    }
}

// Starts the program itself with an environment of the test's, printing its start-up times.
void startProgram(QProcess& program, QProcessEnvironment environment)
{
    environment.insert(u"CORVANE_P9_MEASURE"_s, u"1"_s);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromUtf8(CORVANE_APP_BINARY), {});
}

// Asks the program to quit, as the session does at its end, and expects status 0.
void expectQuitsWithStatusZero(QProcess& program, QString output)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(5000));
    output += QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
}

using WaylandSession = GuiTest;
using AccessibilityBusChild = GuiTest;
using AccessibilityBusSession = GuiTest;

} // namespace

TEST_F(WaylandSession, ShowsTheWindowWithTheDesktopEntryAsItsAppIdAndQuitsWithStatusZero)
{
    ChildFolders folders;
    const QString socket = u"corvane-test"_s;
    const QString protocolLog = folders.path(u"weston.log"_s);
    const QString westonProgram = installedProgram(u"weston"_s);
    ASSERT_FALSE(westonProgram.isEmpty()) << "weston is missing: scripts/setup.sh installs it";
    QProcess weston;
    weston.setProcessEnvironment(folders.environment());
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(westonProgram,
                 {u"--backend=headless-backend.so"_s, u"--socket="_s + socket, u"--idle-time=0"_s, u"--width=1440"_s,
                  u"--height=960"_s, u"--logger-scopes=log,proto"_s, u"--log="_s + protocolLog});
    ASSERT_TRUE(weston.waitForStarted(5000));
    const QString socketPath = folders.path(u"runtime/"_s + socket);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socketPath); }, 5s))
        << QString::fromLocal8Bit(weston.readAll()).toStdString() << readAll(protocolLog).toStdString();

    QProcessEnvironment environment = folders.environment();
    environment.insert(u"WAYLAND_DISPLAY"_s, socket);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    environment.remove(u"DISPLAY"_s);
    QProcess program;
    startProgram(program, environment);
    ASSERT_TRUE(program.waitForStarted(5000));
    QString output;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!output.contains(u"[P9] launch "_s) && program.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline) {
        program.waitForReadyRead(100);
        output += QString::fromLocal8Bit(program.readAll());
    }
    if (output.contains(u"platform plugin \"wayland\""_s))
        FAIL() << "Qt's Wayland platform plugin is missing: scripts/setup.sh installs qt6-wayland\n"
               << output.toStdString();
    EXPECT_TRUE(output.contains(u"[P9] launch "_s)) << output.toStdString();

    // The main window is the program's one toplevel, named after its desktop entry and drawn.
    auto ours = [&] {
        std::vector<LoggedToplevel> named;
        for (const LoggedToplevel& toplevel : loggedToplevels(readAll(protocolLog)))
            if (!toplevel.appId.isEmpty())
                named.push_back(toplevel);
        return named;
    };
    EXPECT_TRUE(waitUntil([&] { return ours().size() == 1 && ours().front().drawn; }, 5s));
    const std::vector<LoggedToplevel> toplevels = ours();
    ASSERT_EQ(toplevels.size(), 1u);
    EXPECT_EQ(toplevels.front().appId, QFileInfo(desktopEntry).completeBaseName());
    EXPECT_TRUE(toplevels.front().drawn);

    expectQuitsWithStatusZero(program, output);
    endService(weston);
}

// Under Xvfb with a session bus of its own: turns accessibility on as a screen reader does,
// starts the program, presses its header's Settings button through the accessible action and
// sees the settings window; then reads a segmented control of this process as it changes.
TEST_F(AccessibilityBusChild, DISABLED_PressesSettingsAndReadsTheChosenSegment)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"enable"_s}).endsWith(u"enabled"_s));

    ChildFolders folders;
    QProcessEnvironment environment = folders.environment();
    // The program finds the accessibility bus on its own, as a user's would.
    environment.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);
    QProcess program;
    startProgram(program, environment);
    ASSERT_TRUE(program.waitForStarted(5000));

    EXPECT_TRUE(
        corvane::test::askAccessibilityClient({u"press"_s, u"Corvane"_s, u"push button"_s, u"Settings (Ctrl+,)"_s})
            .startsWith(u"pressed push button 'Settings (Ctrl+,)'"_s));
    EXPECT_EQ(corvane::test::askAccessibilityClient({u"showing"_s, u"Corvane"_s, u"frame"_s, u"Corvane Settings"_s}),
              u"showing frame 'Corvane Settings'"_s);

    Theme theme(ThemeMode::light);
    QWidget window;
    int chosen = 1;
    auto* control = new SegmentedControl(
        std::vector<SegmentedControl::Segment<int>>{
            {0, u"Text"_s, std::nullopt}, {1, u"Table"_s, std::nullopt}, {2, u"Line"_s, std::nullopt}},
        Binding<int>::of(chosen), {u"View"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, theme);
    (new QVBoxLayout(&window))->addWidget(control);
    window.show();
    const QString app = QCoreApplication::applicationName();
    EXPECT_TRUE(
        corvane::test::askAccessibilityClient({u"checked"_s, app, u"View"_s}).endsWith(u"'View' checked: Table"_s));
    chosen = 2;
    control->refresh();
    EXPECT_TRUE(
        corvane::test::askAccessibilityClient({u"checked"_s, app, u"View"_s}).endsWith(u"'View' checked: Line"_s));

    expectQuitsWithStatusZero(program, QString());
}

TEST_F(AccessibilityBusSession, ReadsThePressesAndTheStatesOfTheProgramsControls)
{
    const QString xvfbRun = installedProgram(u"xvfb-run"_s);
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing: scripts/setup.sh installs it";
    const QString runSession = installedProgram(u"dbus-run-session"_s);
    ASSERT_FALSE(runSession.isEmpty()) << "dbus-run-session is missing: scripts/setup.sh installs dbus-daemon";
    const QString busLauncher = installedProgram(u"at-spi-bus-launcher"_s);
    ASSERT_FALSE(busLauncher.isEmpty()) << "at-spi-bus-launcher is missing: scripts/setup.sh installs at-spi2-core";

    ChildFolders folders;
    // The session's bus starts the accessibility bus and nothing else: no portal or other
    // service installed on this machine answers the program.
    bustest::BusConfiguration bus(folders.path(u"runtime/bus"_s));
    ASSERT_TRUE(bus.isWritten());
    ASSERT_TRUE(bus.addService(u"org.a11y.Bus"_s, busLauncher));
    QProcessEnvironment environment = folders.environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    // The accessibility switch the client turns on is a desktop setting, which the session keeps in
    // memory: its bus starts no settings service to write it to.
    environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    // xvfb-run ends the display and dbus-run-session the bus, and with it the accessibility bus
    // and registry it started, once the child is through.
    session.start(xvfbRun,
                  {u"-a"_s, u"-s"_s, u"-screen 0 1440x960x24"_s, runSession, u"--config-file="_s + bus.file(), u"--"_s,
                   selfPath(), u"--gtest_also_run_disabled_tests"_s,
                   u"--gtest_filter=AccessibilityBusChild.DISABLED_PressesSettingsAndReadsTheChosenSegment"_s});
    ASSERT_TRUE(session.waitForStarted(5000));
    ASSERT_TRUE(session.waitForFinished(90000));
    const QString output = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}
