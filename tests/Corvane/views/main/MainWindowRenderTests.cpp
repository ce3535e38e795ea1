// The main window as the program opens it, rendered offscreen in light and dark at two workspace
// scales, and photographed under Xvfb at two sizes.

#include "Corvane/CorvaneApp.h"
#include "Corvane/app/AboutBox.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/window/WindowScenes.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/SceneWindow.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/UpdateHelpAnswer.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LaunchedApp.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/support/StartupTestSupport.h"
#include "tests/Corvane/support/TextClipping.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// These are sizes of the content, not of the window. The parent tests also use them to work out
// the names and least sizes of the pictures their children write.
const QSize smaller(1240, 860);
const QSize larger(1700, 1150);

// The program's main window on a library and preferences of the test's own, with a release on
// offer and a storage note in the band.
class MainWindowShots : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        CorvaneApp::configure(*qApp);
        // The release is stored before make() creates the checker, so 1.4 is already there when it
        // starts and no fetch is needed.
        offerRig.defaults().setString(
            u"updatesLastRelease"_s,
            QString::fromUtf8(
                ReleaseInfo{u"1.4"_s, {u"Faster equity on paired boards."_s, u"<b>Notes</b> stay plain text."_s}}
                    .storedForm()));
        UpdateChecker& checker = offerRig.make();
        CorvaneApp::Environment environment;
        // The library lies in the test's temporary folder, so the launch does not open the user's
        // own.
        environment.variables.insert(u"CORVANE_STORE_URL"_s, mDir.filePath(u"Try.store"_s));
        environment.defaults = mDefaults.get();
        environment.isolated = true;
        environment.keyValues = &mKeyValues;
        environment.standardKeyValues = &mStandard;
        environment.presentRefusal = [](const SingleInstance::RefusalAlert&) {};
        environment.updateOffer = &checker;
        environment.checker = &checker;
        app = corvane::test::launchWithLibrary(std::move(environment));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use app
        // without checking it. TearDown still runs, and resetting an empty pointer does nothing.
        ASSERT_TRUE(app);
        app->storeBand().postStartupAlerts(
            {{StoreStartup::AlertTier::info,
              "An earlier library was set aside in ~/.local/share/Corvane/Backups. Your spots from before "
              "are in it."}},
            false);
        settle();
    }
    void TearDown() override
    {
        // The app was given pointers to mDefaults, mKeyValues and mStandard. These are declared
        // after app and would be destroyed before it, so it has to be reset by hand here.
        app.reset();
        // This list is reached through a static call and outlives the fixture, so it is emptied to
        // keep alerts out of the next test.
        StoreStartup::pendingAlerts().clear();
        GuiTest::TearDown();
    }

    MainWindow& window() { return app->mainWindow(); }

    // The loop body runs before the time is checked, so settle() with no argument still makes one
    // pass over the events. With 300 it keeps processing until 300 ms have gone by.
    void settle(int milliseconds = 0)
    {
        QElapsedTimer waited;
        waited.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (waited.elapsed() < milliseconds);
    }

    // Adds the missing content size to the window, which keeps whatever the window holds around
    // the content. If the window is 30 pixels taller than its content, asking for 1240 by 860
    // makes it 1240 by 890.
    void sizeContent(QSize size)
    {
        window().resize(window().size() + (size - window().content()->size()));
        settle();
        window().chrome().settle();
        settle();
    }

    static QString renderPath(const QString& name)
    {
        QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
        return QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name;
    }

    updatestest::UpdateCheckerRig offerRig;
    UpdateOffer& offer() { return offerRig.checker(); }
    std::unique_ptr<CorvaneApp> app;

private:
    // Initializers run in order of declaration: the folder must exist before its path goes into
    // XDG_DATA_HOME, and the preferences file before it is opened.
    QTemporaryDir mDir;
    startuptest::ScopedVariable mDataHome{"XDG_DATA_HOME", mDir.path().toStdString()};
    preferencestest::PreferencesFile mPreferencesFile;
    std::unique_ptr<Preferences> mDefaults = mPreferencesFile.open();
    MemoryKeyValueStore mKeyValues;
    MemoryKeyValueStore mStandard;
};

// The image has ratio times the widget's pixels in each direction, and the device pixel ratio lets
// the widget go on painting in its own units. At ratio 2, a widget of 1240 by 860 fills 2480 by
// 1720 pixels.
QImage renderOf(QWidget& widget, double ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it is cleared before the widget paints over it.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

} // namespace

TEST_F(MainWindowShots, RendersTheMainWindowInLightAndDarkAtTwoScales)
{
    for (auto [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}}) {
        app->settings().setThemeMode(mode);
        // The test sets only the size. The scale is what the workspace is expected to derive from
        // it: 1.0 at 1240 by 860 and 1.2 at 2400 by 1260.
        for (const auto& [size, scale] : {std::pair{smaller, 1.0}, std::pair{QSize(2400, 1260), 1.2}}) {
            sizeContent(size);
            ASSERT_EQ(window().content()->size(), size);
            EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(window().content()->page()), scale);
            const QString file =
                renderPath(u"main-window-%1-%2x%3.png"_s.arg(name).arg(size.width()).arg(size.height()));
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(renderOf(window(), 1).save(file));
        }
        // Both ends of the header at three times the pixels, and the window with the offer open.
        QWidget& header = *window().content()->header();
        for (const auto& [end, part] :
             {std::pair{u"leading"_s, QRect(0, 0, 320, header.height())},
              std::pair{u"trailing"_s, QRect(header.width() - 320, 0, 320, header.height())}}) {
            QImage image(part.size() * 3, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(3);
            image.fill(Qt::transparent);
            // render() moves the top left of the source region to the given point. At a header
            // width of 2400 the trailing strip starts at x = 2080 but is drawn from x = 0 of its
            // 960-pixel-wide image.
            header.render(&image, QPoint(), QRegion(part));
            EXPECT_TRUE(image.save(renderPath(u"main-header-%1-%2@3x.png"_s.arg(end, name))));
        }
        // The size loop ended at 2400 by 1260, so the window is brought back before the offer is
        // opened.
        sizeContent(smaller);
        offer().setOfferShown(true);
        settle();
        EXPECT_TRUE(renderOf(window(), 1).save(renderPath(u"main-window-offer-%1.png"_s.arg(name))));
        // Closed again so that the dark pass starts from the same state as the light one.
        offer().setOfferShown(false);
        settle();
    }
}

// What a screen reader finds: at Home with a note in the band, on a spot with its blocks, with
// the release offer open, and in the settings window.
TEST_F(MainWindowShots, EveryControlReadsWithANameAndItsRole)
{
    sizeContent(smaller);
    // Comparing with an empty list, instead of asking whether the result is empty, makes a failure
    // print the problems found.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(window()), std::vector<std::string>()) << "at Home";
    app->tabs().newSpot(SpotStartsWith::hero);
    settle();
    EXPECT_EQ(accessibilitytest::accessibilityProblems(window()), std::vector<std::string>()) << "on a spot";
    offer().setOfferShown(true);
    settle();
    EXPECT_EQ(accessibilitytest::accessibilityProblems(window()), std::vector<std::string>()) << "with the offer open";
    offer().setOfferShown(false);
    SceneWindow* settings = app->openWindow(WindowScenes::settings().identifier);
    ASSERT_TRUE(settings);
    settle();
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*settings), std::vector<std::string>())
        << "in the settings window";
    EXPECT_EQ(accessibilitytest::windowsRead({&window(), settings}), std::vector<std::string>());
}

// Help ▸ "Check for Updates…" reads the feed and the window answers.
TEST_F(MainWindowShots, TheHelpMenuChecksForUpdatesAndTheWindowAnswers)
{
    // The entry is found by its visible text, including the single ellipsis character, so renaming
    // it leaves item null and stops the test at the assertion.
    QAction* item = nullptr;
    for (QAction* menu : window().menuBar()->actions())
        if (menu->menu())
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == u"Check for Updates\u2026"_s)
                    item = entry;
    ASSERT_TRUE(item);
    // The menus wait for the first-launch sheet.
    app->firstLaunch().setStep(FirstLaunch::Step::question);
    app->firstLaunch().answer(HeardFrom::skipped);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->isEnabled(); }));
    // Only the difference is checked, so fetches made earlier do not matter.
    const int before = offerRig.fetches;
    item->trigger();
    EXPECT_EQ(offerRig.fetches, before + 1);
    // The rig answers the fetch when the test says so. A release of 1.3 brings the up-to-date box
    // and leaves the header without an update button, although set-up had stored 1.4.
    offerRig.answer(ReleaseInfo{u"1.3"_s, {}});
    ConfirmationAlert& alert = window().content()->updateHelpAnswer()->alert();
    ASSERT_TRUE(QTest::qWaitFor([&alert] { return alert.box() && alert.box()->isVisible(); }));
    EXPECT_EQ(alert.box()->text(), u"You\u2019re up to date"_s);
    EXPECT_FALSE(window().content()->header()->trailing()->updateButton());
    QTest::keyClick(alert.box(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !offerRig.checker().helpAnswer(); }));
}

using MainWindowScaledChild = MainWindowShots;

// At the screen scale the parent sets: the window as the screen gets it, at Home and on a spot,
// in light and dark, with no text cut, and the About box's icon drawn for the screen's pixels.
TEST_F(MainWindowScaledChild, DISABLED_RendersAtTheScreenScale)
{
    // Meant for the child process that RendersCrispAndUncut starts with a scale factor. The
    // DISABLED_ prefix keeps it out of an ordinary run, where a ratio of 1 would fail the next
    // check.
    const double ratio = window().devicePixelRatioF();
    ASSERT_GT(ratio, 1);
    for (auto [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}}) {
        app->settings().setThemeMode(mode);
        sizeContent(smaller);
        const auto shoot = [&](const QString& place) {
            SCOPED_TRACE((place + u' ' + name).toStdString());
            EXPECT_EQ(cliptest::clippedTexts(window()), std::vector<std::string>());
            const QPixmap shot = window().grab();
            // grab() returns device pixels: at a ratio of 1.5, a window 1240 wide gives a picture
            // 1860 wide.
            EXPECT_EQ(shot.size(), window().size() * ratio);
            EXPECT_TRUE(
                shot.save(renderPath(u"main-window-%1-scale%2-%3.png"_s.arg(place, QString::number(ratio), name))));
        };
        shoot(u"home"_s);
        SpotSession& spot = app->tabs().newSpot(SpotStartsWith::hero);
        // A block grows when its results land, which on a busy machine can be seconds in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cliptest::clippedTexts(window()).empty(); }, 20000));
        // The wait above ends as soon as no text is cut. Events run on a little longer so that
        // remaining changes are in the picture.
        settle(300);
        shoot(u"spot"_s);
        // Closing the spot lets the next pass find the window at Home again.
        app->tabs().close(spot, false);
        settle();
    }
    // The box has the main window as its parent but is owned here. It is deleted at the end of the
    // test, while the window still lives, and Qt then takes it off the parent's list, so it is not
    // deleted twice.
    const std::unique_ptr<QMessageBox> about(makeAboutBox(AppVersionLabel::current().aboutPanelOptions(), &window()));
    EXPECT_EQ(about->iconPixmap().devicePixelRatio(), ratio);
    // The icon is 64 units wide, which is 96 pixels at 1.5 and 128 at 2.
    EXPECT_EQ(about->iconPixmap().width(), qRound(64 * ratio));
}

using MainWindowXvfbChild = MainWindowShots;

// Under Xvfb: the main window at two sizes, photographed from the screen.
TEST_F(MainWindowXvfbChild, DISABLED_PhotographsTheMainWindowAtTwoSizes)
{
    // The picture is taken from the screen, so the test needs a real X display and stops on
    // another platform plugin.
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    for (const QSize& size : {smaller, larger}) {
        sizeContent(size);
        // The desktop answers the resize and the frame reaches the screen.
        settle(400);
        EXPECT_EQ(window().content()->size(), size);
        const QRect frame = window().frameGeometry();
        // Window 0 stands for the whole screen, so the cut-out includes the frame around the
        // window, which grabbing the widget would leave out.
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                .toImage();
        const QString file = renderPath(u"main-window-xvfb-%1x%2.png"_s.arg(size.width()).arg(size.height()));
        ASSERT_TRUE(shot.save(file));
        EXPECT_EQ(shot.size(), frame.size());
    }
}

using MainWindowUnderXvfb = GuiTest;

TEST_F(MainWindowUnderXvfb, IsPhotographedAtTwoSizes)
{
    // Old pictures are removed first, so the ones read at the end must come from this run's child.
    for (const QSize& size : {smaller, larger})
        QFile::remove(QStringLiteral(CORVANE_RENDER_DIR) +
                      u"/main-window-xvfb-%1x%2.png"_s.arg(size.width()).arg(size.height()));
    QProcessEnvironment environment = childtest::inheritedEnvironment();
    // Replaces any platform inherited from the parent, since the child has to draw on the X
    // server.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    QProcess xvfb;
    xvfb.setProcessEnvironment(environment);
    xvfb.setProcessChannelMode(QProcess::MergedChannels);
    // The test starts its own binary again, found through the Linux /proc link.
    const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
    const QString xvfbRun = childtest::installedProgram(u"xvfb-run"_s);
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing: scripts/setup.sh installs it";
    // With -a, xvfb-run looks for a free display number, so a server already running is not in the
    // way. The screen of 1920 by 1280 leaves room for the larger content of 1700 by 1150 and its
    // frame.
    xvfb.start(xvfbRun, {u"-a"_s, u"-s"_s, u"-screen 0 1920x1280x24"_s, self, u"--gtest_also_run_disabled_tests"_s,
                         u"--gtest_filter=MainWindowXvfbChild.DISABLED_PhotographsTheMainWindowAtTwoSizes"_s});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    ASSERT_TRUE(xvfb.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(xvfb.readAll());
    EXPECT_EQ(xvfb.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: GoogleTest by default also returns 0 when the filter
    // matches no test, for instance after a rename.
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
    for (const QSize& size : {smaller, larger}) {
        const QImage shot(QStringLiteral(CORVANE_RENDER_DIR) +
                          u"/main-window-xvfb-%1x%2.png"_s.arg(size.width()).arg(size.height()));
        // The picture covers the whole window frame, so it is at least as wide as the content and
        // has to be taller, because the menu bar adds height.
        EXPECT_GE(shot.width(), size.width());
        EXPECT_GT(shot.height(), size.height());
    }
}

using MainWindowAtScreenScales = GuiTest;

// The program's windows and the control sheet as a desktop at 150% and 200% shows them.
TEST_F(MainWindowAtScreenScales, RendersCrispAndUncut)
{
    for (const QString& factor : {u"1.5"_s, u"2"_s}) {
        SCOPED_TRACE(factor.toStdString());
        // The child builds this name from QString::number of its pixel ratio, so the factors must
        // be written the same way, "1.5" and "2". The dark spot picture is the last one its loop
        // writes, so finding it shows that the loop got that far.
        const QString file = u"/main-window-spot-scale%1-dark.png"_s.arg(factor);
        QFile::remove(QStringLiteral(CORVANE_RENDER_DIR) + file);
        childtest::ChildFolders folders;
        QProcessEnvironment environment = folders.environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Qt reads the scale factor when the application starts, so each factor needs a process of
        // its own.
        environment.insert(u"QT_SCALE_FACTOR"_s, factor);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(childtest::selfPath(), {u"--gtest_also_run_disabled_tests"_s,
                                            u"--gtest_filter=MainWindowScaledChild.*:ControlSheetScaledChild.*"_s});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The filter names two suites, and the count proves that both ran one test. Adding a test
        // to either suite means changing this number.
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 2 tests"_s)) << output.toStdString();
        const QImage shot(QStringLiteral(CORVANE_RENDER_DIR) + file);
        // At 1.5 the least width is 1240 * 1.5 = 1860 pixels, and at 2 it is 2480.
        EXPECT_GE(shot.width(), qRound(smaller.width() * factor.toDouble()));
    }
}
