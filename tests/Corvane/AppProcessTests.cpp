// The program as a process: quit signals sent to a running copy, a run under Xvfb with a
// screenshot of its first window, and the desktop integration it installs. The children are
// this test program again, running one of the DISABLED_ tests below on request.

#include "Corvane/CorvaneApp.h"
#include "Corvane/app/AppIcon.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/FirstLaunchSheet.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LaunchedApp.h"
#include "tests/Corvane/support/StartupTestSupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

using namespace corvane;
using namespace startuptest;
using namespace childtest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString readyLine = u"corvane-child-ready"_s;
// The children's own switches do not begin with "CORVANE_": every such name is a developer rig.

// Starts this program on one of the child tests.
void startChild(QProcess& process, const QString& childTest, const QProcessEnvironment& environment)
{
    process.setProgram(selfPath());
    process.setArguments({u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter="_s + childTest});
    process.setProcessEnvironment(environment);
    process.start();
}

// Reads the process's standard output until the line appears, for at most ten seconds.
bool waitForLine(QProcess& process, const QString& line, QString& seen)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!seen.contains(line) && std::chrono::steady_clock::now() < deadline) {
        process.waitForReadyRead(100);
        seen += QString::fromLocal8Bit(process.readAllStandardOutput());
        if (process.state() == QProcess::NotRunning)
            break;
    }
    return seen.contains(line);
}

// An analytics client whose flush never ends, as with a network that hangs.
class HungAnalytics final : public AnalyticsClient {
public:
    bool isActive() const override { return true; }
    void recordAppOpenIfNewDay() override {}
    void setSharesUsageData(bool) override {}
    void flushAfterLastRecording(std::chrono::milliseconds) override
    {
        std::unique_lock lock(mMutex);
        mNever.wait(lock, [] { return false; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mNever;
};

// The tabs' part at quit, for a spot inserted and not saved: saving writes it.
class ContextWriter final : public UnsavedEdits::Source {
public:
    explicit ContextWriter(std::shared_ptr<ModelContainer> container) : mContainer(std::move(container)) {}
    void writeUnsavedEdits() override { mContainer->mainContext().save(); }

private:
    std::shared_ptr<ModelContainer> mContainer;
};

int runTool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

using AppChild = GuiTest;

// Runs the program with one unwritten spot until a signal asks it to quit, then exits with
// the event loop's status.
TEST_F(AppChild, DISABLED_RunsWithAnUnwrittenSpotUntilAskedToQuit)
{
    CorvaneApp::configure(*qApp);
    CorvaneApp::Environment environment = CorvaneApp::Environment::live();
    if (qEnvironmentVariableIsSet("TEST_CORVANE_HUNG_ANALYTICS"))
        environment.analytics = std::make_shared<HungAnalytics>();
    auto app = corvane::test::launchWithLibrary(std::move(environment));
    ASSERT_TRUE(app);
    auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
    spot->setName("Written at quit");
    app->container()->mainContext().insert(spot);
    app->unsavedEdits().add(std::make_shared<ContextWriter>(app->container()));
    QTimer::singleShot(0, [] {
        std::printf("%s\n", readyLine.toLatin1().constData());
        std::fflush(stdout);
    });
    const int status = QApplication::exec();
    app.reset();
    std::fflush(stdout);
    std::_Exit(status);
}

using QuitSignalsInAProcess = GuiTest;

TEST_F(QuitSignalsInAProcess, EachWritesTheUnwrittenSpotAndEndsWithStatusZero)
{
    struct Case {
        const char* name;
        int signalNumber;
        bool hungAnalytics;
    };
    const Case cases[] = {
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGTERM with a hung analytics flush", SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildFolders folders;
        QProcessEnvironment environment = folders.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (c.hungAnalytics)
            environment.insert(u"TEST_CORVANE_HUNG_ANALYTICS"_s, u"1"_s);
        QProcess child;
        startChild(child, u"AppChild.DISABLED_RunsWithAnUnwrittenSpotUntilAskedToQuit"_s, environment);
        QString output;
        ASSERT_TRUE(waitForLine(child, readyLine, output)) << output.toStdString();

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), c.signalNumber), 0);
        ASSERT_TRUE(child.waitForFinished(5000));
        const auto elapsed = std::chrono::steady_clock::now() - sent;

        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
        // The hung flush never returns: that the child ended at all shows the quit gave it up,
        // after the half second it is given. How much later depends on the machine's load.
        if (c.hungAnalytics)
            EXPECT_GE(elapsed, 450ms);
        else
            EXPECT_LT(elapsed, 2s);
        // Beside the sample spot a new library is given.
        EXPECT_EQ(spotNames(folders.library()),
                  (std::vector<std::string>{"Pocket Jacks Meet the Ace (Again)", "Written at quit"}));
    }
}

using RoadChild = GuiTest;

namespace {

// Sends a shortcut to the main window as the keyboard would, the menu bar taking it.
void press(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&window, key, modifiers);
    QCoreApplication::processEvents();
}

bool fullRange(const SpotSession& session)
{
    const auto& weights = session.seatModel(session.activeCast())->weighted().weights();
    return std::all_of(weights.begin(), weights.end(), [](double weight) { return weight == 1.0; });
}

} // namespace

// The road of a player on a new library, in two starts chosen by TEST_CORVANE_ROAD: "first"
// opens the sample spot from Home, edits, undoes, opens and closes a tab, switches and quits
// within half a second of the last edit; "second" finds the spot's tab again. Each prints what
// it saw and exits with the event loop's status.
TEST_F(RoadChild, DISABLED_WalksTheRoad)
{
    const bool first = qEnvironmentVariable("TEST_CORVANE_ROAD") == u"first"_s;
    CorvaneApp::configure(*qApp);
    auto app = corvane::test::launchWithLibrary(CorvaneApp::Environment::live());
    ASSERT_TRUE(app);
    MainWindow& window = app->mainWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ContentView& content = *window.content();
    TabManager& tabs = app->tabs();

    QTimer::singleShot(0, [&] {
        if (first) {
            // A new library: the first-launch sheet is up and holds the menus back until it is
            // answered: Return continues past the welcome, Escape skips the question.
            EXPECT_NE(app->firstLaunch().step(), FirstLaunch::Step::closed);
            press(window, Qt::Key_T, Qt::ControlModifier);
            EXPECT_TRUE(tabs.sessions().empty());
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &window, Qt::Key_Return);
            EXPECT_EQ(app->firstLaunch().step(), FirstLaunch::Step::question);
            focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &window, Qt::Key_Escape);
            EXPECT_EQ(app->firstLaunch().step(), FirstLaunch::Step::closed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !content.firstLaunchSheet()->anchor().panel().isShown(); }));

            auto* home = qobject_cast<StartPage*>(content.homePage());
            QAbstractItemView* list = home ? home->blockView() : nullptr;
            const auto row =
                home ? home->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, sampleSpotID})
                     : std::nullopt;
            EXPECT_TRUE(row);
            if (list && row) {
                const QModelIndex sample = list->model()->index(*row, 0);
                // As the desktop sends it: a click, then the second press as a double-click.
                const QPoint centre = list->visualRect(sample).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
            }
            SpotSession* spot = tabs.activeSession();
            EXPECT_TRUE(spot && spot->spotID() == sampleSpotID);
            if (spot) {
                EXPECT_EQ(content.currentPage(), content.workspace(spot->id()));
                EXPECT_FALSE(fullRange(*spot));
                press(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_TRUE(fullRange(*spot));
                press(window, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_FALSE(fullRange(*spot));
                press(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_TRUE(fullRange(*spot));

                press(window, Qt::Key_T, Qt::ControlModifier);
                EXPECT_EQ(tabs.sessions().size(), 2u);
                EXPECT_TRUE(tabs.activeSession() && tabs.activeSession()->name() == u"Untitled"_s);
                press(window, Qt::Key_W, Qt::ControlModifier);
                EXPECT_EQ(tabs.sessions().size(), 1u);
                EXPECT_FALSE(content.draftCloseTarget());
                EXPECT_EQ(tabs.activeID(), spot->id());

                press(window, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
                EXPECT_FALSE(tabs.activeID());
                EXPECT_EQ(content.currentPage(), content.homePage());
                press(window, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
                EXPECT_EQ(tabs.activeID(), spot->id());
                // The tab steps may outlast the working save's wait on a loaded machine; the
                // edit made again here is still unwritten when Ctrl+Q comes, so quitting writes it.
                press(window, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_FALSE(fullRange(*spot));
                press(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_TRUE(fullRange(*spot));
                EXPECT_TRUE(spot->hasUnwrittenEdit());
            }
        } else {
            EXPECT_EQ(tabs.sessions().size(), 1u);
            SpotSession* spot = tabs.activeSession();
            EXPECT_TRUE(spot && spot->spotID() == sampleSpotID);
            if (spot) {
                EXPECT_EQ(content.currentPage(), content.workspace(spot->id()));
                // Read back from the library: the whole range.
                EXPECT_TRUE(fullRange(*spot));
            }
        }
        std::printf("road-%s\n", ::testing::Test::HasFailure() ? "failed" : "ok");
        std::fflush(stdout);
        press(window, Qt::Key_Q, Qt::ControlModifier);
    });
    const int status = QApplication::exec();
    app.reset();
    std::fflush(stdout);
    std::_Exit(status);
}

using Road = GuiTest;

TEST_F(Road, OpensTheSampleSpotEditsItQuitsAndFindsItsTabAgain)
{
    ChildFolders folders;
    for (const QString& start : {u"first"_s, u"second"_s}) {
        SCOPED_TRACE(start.toStdString());
        QProcessEnvironment environment = folders.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"TEST_CORVANE_ROAD"_s, start);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        startChild(child, u"RoadChild.DISABLED_WalksTheRoad"_s, environment);
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(u"road-ok"_s)) << output.toStdString();
    }
}

using XvfbChild = GuiTest;

// Under Xvfb: starts the program itself, photographs the screen once its first window is
// shown, and quits it with SIGTERM.
TEST_F(XvfbChild, DISABLED_StartsTheProgramAndPhotographsItsFirstWindow)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    ChildFolders folders;
    QProcessEnvironment environment = folders.environment();
    environment.insert(u"CORVANE_P9_MEASURE"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(CORVANE_APP_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(5000));

    QString log;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!log.contains(u"[P9] launch "_s) && std::chrono::steady_clock::now() < deadline &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        log += QString::fromLocal8Bit(program.readAllStandardError());
    }
    ASSERT_TRUE(log.contains(u"[P9] launch "_s)) << log.toStdString();

    // The first frame reaches the screen shortly after it is painted.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/first-window-xvfb.png"_s));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(5000));
    log += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    std::printf("%s", log.toLocal8Bit().constData());
}

using AppUnderXvfb = GuiTest;

TEST_F(AppUnderXvfb, ShowsItsFirstWindowAndQuitsWithStatusZero)
{
    const QString shotPath = QStringLiteral(CORVANE_RENDER_DIR) + u"/first-window-xvfb.png"_s;
    QFile::remove(shotPath);
    ChildFolders folders;
    QProcessEnvironment environment = folders.environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    const QString xvfbRun = installedProgram(u"xvfb-run"_s);
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing: scripts/setup.sh installs it";
    QProcess xvfb;
    xvfb.setProcessEnvironment(environment);
    xvfb.setProcessChannelMode(QProcess::MergedChannels);
    xvfb.start(xvfbRun, {u"-a"_s, u"-s"_s, u"-screen 0 1440x960x24"_s, selfPath(), u"--gtest_also_run_disabled_tests"_s,
                         u"--gtest_filter=XvfbChild.DISABLED_StartsTheProgramAndPhotographsItsFirstWindow"_s});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    ASSERT_TRUE(xvfb.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(xvfb.readAll());
    EXPECT_EQ(xvfb.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(xvfb.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    EXPECT_EQ(QImage(shotPath).size(), QSize(1440, 960));
}

using DesktopIntegration = GuiTest;

TEST_F(DesktopIntegration, TheDesktopEntryIsValidAndNamesTheInstalledProgram)
{
    const QString entry = QStringLiteral(CORVANE_SOURCE_DIR) + u"/Corvane/resources/corvane.desktop"_s;
    QString output;
    EXPECT_EQ(runTool(u"desktop-file-validate"_s, {entry}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.isEmpty()) << output.toStdString();
    const QStringList lines = readText(entry).split(u'\n');
    for (const QString& line :
         {u"Type=Application"_s, u"Name=Corvane"_s, u"Exec=corvane"_s, u"Icon=corvane"_s, u"Terminal=false"_s})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
}

TEST_F(DesktopIntegration, TheRangeFileTypeIsTheOneTheProgramDeclares)
{
    const QString packageFile = QStringLiteral(CORVANE_SOURCE_DIR) + u"/Corvane/resources/corvane.xml"_s;
    QString output;
    EXPECT_EQ(runTool(u"xmllint"_s, {u"--noout"_s, packageFile}, &output), 0) << output.toStdString();

    QXmlStreamReader xml(readText(packageFile));
    QString type, parent, glob;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type")
            type = xml.attributes().value(u"type"_s).toString();
        else if (xml.name() == u"sub-class-of")
            parent = xml.attributes().value(u"type"_s).toString();
        else if (xml.name() == u"glob")
            glob = xml.attributes().value(u"pattern"_s).toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const ContentType& declared = CrangeFileDocument::contentType;
    EXPECT_EQ(type.toStdString(), declared.identifier);
    EXPECT_EQ(parent.toStdString(), declared.conformsTo);
    EXPECT_EQ(glob.toStdString(), declared.fileDialogFilter);

    // The desktop's own tool reads the entry into its database.
    QTemporaryDir mime;
    QDir(mime.path()).mkpath(u"packages"_s);
    ASSERT_TRUE(QFile::copy(packageFile, mime.filePath(u"packages/corvane.xml"_s)));
    EXPECT_EQ(runTool(u"update-mime-database"_s, {mime.path()}, &output), 0) << output.toStdString();
    EXPECT_TRUE(readText(mime.filePath(u"globs2"_s)).contains(u":application/vnd.corvane.crange+json:*.crange"_s));
    EXPECT_TRUE(
        readText(mime.filePath(u"subclasses"_s)).contains(u"application/vnd.corvane.crange+json application/json"_s));
}

TEST_F(DesktopIntegration, InstallPutsTheProgramWhereTheDesktopLooksForIt)
{
    QTemporaryDir prefix;
    QString output;
    ASSERT_EQ(runTool(QStringLiteral(CORVANE_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(CORVANE_BUILD_DIR), u"--prefix"_s, prefix.path(),
                       u"--component"_s, u"Corvane"_s},
                      &output),
              0)
        << output.toStdString();
    const QFileInfo program(prefix.filePath(u"bin/corvane"_s));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    EXPECT_TRUE(QFileInfo(prefix.filePath(u"share/applications/corvane.desktop"_s)).isFile());
    for (const int size : AppIcon::hicolorSizes) {
        SCOPED_TRACE(size);
        const QImage icon(prefix.filePath(u"share/icons/hicolor/%1x%1/apps/corvane.png"_s.arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_TRUE(QFileInfo(prefix.filePath(u"share/mime/packages/corvane.xml"_s)).isFile());
    // The install brings the type into the prefix's MIME database at once.
    EXPECT_TRUE(readText(prefix.filePath(u"share/mime/globs2"_s)).contains(u"application/vnd.corvane.crange+json"_s));
}
