/*
 * Launches the whole app on a temporary library with preferences of the test's own, and checks
 * what a user would meet: windows, menus, alerts, restored tabs, settings, the gallery and the
 * analytics log. Tests that need the library's contents use launchWithLibrary, which returns with
 * the opening done; CorvaneApp::launch by itself returns while a store in memory still stands in.
 * The app holds a lock on its library, so one app has to be gone before the next is launched on
 * the same file. Menu state, command bus, pane requests and alert queue are shared by the process
 * and can carry over between tests.
 */
#include "Corvane/AppDelegate.h"
#include "Corvane/CorvaneApp.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/app/window/WindowShapeRules.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/home/HomeAction.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/updates/LiveAnalytics.h"
#include "Corvane/views/gallery/ComponentGalleryView.h"
#include "Corvane/views/gallery/GalleryLiveStages.h"
#include "Corvane/views/home/HomeActionButton.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/FirstLaunchSheet.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/SceneWindow.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/startup/StoreLock.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/CountingSource.h"
#include "tests/Corvane/support/GalleryTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LaunchedApp.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/support/StartupTestSupport.h"
#include "tests/CorvanePersistence/support/UnwritableFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <variant>

using namespace corvane;
using namespace preferencestest;
using namespace startuptest;
using namespace Qt::StringLiterals;

namespace {

using Path = std::filesystem::path;

using corvane::test::CountingSource;
using corvane::test::launchWithLibrary;

// A launch on a library and preferences of the test's own.
class CorvaneAppTest : public GuiTest {
protected:
    // The base class goes first because configure works on qApp, which has to exist by then.
    void SetUp() override
    {
        GuiTest::SetUp();
        CorvaneApp::configure(*qApp);
    }
    // Several tests here end up in memory with alerts queued. Both are process-wide, so without
    // this the next launch would begin with them.
    void TearDown() override
    {
        StoreStartup::pendingAlerts().clear();
        StoreStartup::isRunningInMemory() = false;
        GuiTest::TearDown();
    }

    // Nothing lies at this path until a launch or writeSpots creates it, which lets a test choose
    // between a new and an existing library.
    Path library() const { return Path(mDir.path().toStdString()) / "Try.store"; }

    // Points a launch at the fixture's own stores. The environment holds plain pointers into the
    // fixture, so an app made from it must not outlive the test; the tests keep the app in a local
    // variable for that reason.
    CorvaneApp::Environment environment(const Path& store)
    {
        CorvaneApp::Environment environment;
        environment.variables.insert(u"CORVANE_STORE_URL"_s, QString::fromStdString(store.string()));
        environment.defaults = mDefaults.get();
        // Also stops the analyzer from keeping its board, which
        // TheBoardIsKeptOnlyOutsideAnIsolatedSuite checks in both settings.
        environment.isolated = true;
        environment.keyValues = &mKeyValues;
        environment.standardKeyValues = &mStandard;
        // Collects the refusal where a test can read it, so a refused launch puts nothing on
        // screen.
        environment.presentRefusal = [this](const SingleInstance::RefusalAlert& alert) { mRefusals.push_back(alert); };
        return environment;
    }

    // Built from top to bottom: the variable needs the folder's path and mDefaults needs the
    // preferences file. Keep them in this order.
    QTemporaryDir mDir;
    ScopedVariable mDataHome{"XDG_DATA_HOME", mDir.path().toStdString()};
    PreferencesFile mPreferencesFile;
    std::unique_ptr<Preferences> mDefaults = mPreferencesFile.open();
    MemoryKeyValueStore mKeyValues;
    MemoryKeyValueStore mStandard;
    std::vector<SingleInstance::RefusalAlert> mRefusals;
};

} // namespace

TEST_F(CorvaneAppTest, ShowsTheMainWindowOnItsLibrary)
{
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    const MainWindow& window = app->mainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), u"Corvane"_s);
    // These are sizes of the content, not of the window, so the height of the menu bar does not
    // enter into them.
    EXPECT_EQ(window.content()->size(), QSize(1240, 860));
    EXPECT_EQ(window.content()->minimumSize(), QSize(949, 654));
    EXPECT_FALSE(app->startup().library.inMemory);
    EXPECT_TRUE(std::filesystem::exists(library()));
    // No file lay at library() before this launch, so it counts as a first launch and the sheet
    // stands at its first step.
    EXPECT_EQ(app->firstLaunch().step(), FirstLaunch::Step::welcome);
    EXPECT_TRUE(app->storeBand().alerts().empty());
    EXPECT_FALSE(window.content()->alertBand()->isVisible());
    EXPECT_TRUE(mRefusals.empty());
}

TEST_F(CorvaneAppTest, ReadsTheSpotListAfterTheWindowIsShown)
{
    writeSpots(library(), {"BTN vs BB", "SB 3-bet", "Limped pot"});
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    // Exactly the three written spots: a library that already existed is given no sample spot.
    EXPECT_EQ(app->spots().recents().size(), 3u);
    // A library was there before the first launch was decided.
    EXPECT_EQ(app->firstLaunch().step(), FirstLaunch::Step::closed);
}

TEST_F(CorvaneAppTest, SeedsTheSampleSpotIntoANewLibraryOnce)
{
    {
        // The block ends this app before the second launch. While it lived it would hold the
        // library's lock, and the second launch would be refused.
        const auto app = launchWithLibrary(environment(library()));
        ASSERT_TRUE(app);
        ASSERT_EQ(app->spots().recents().size(), 1u);
        EXPECT_EQ(app->spots().recents()[0]->id(), sampleSpotID);
        EXPECT_EQ(app->spots().recents()[0]->name(), "Pocket Jacks Meet the Ace (Again)");
        // Deleting the sample tells "seeded once" apart from "seeded whenever missing": the second
        // launch finds the library without it and must leave it so.
        app->spots().deleteSpot(*app->spots().recents()[0]);
    }
    const auto again = launchWithLibrary(environment(library()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->spots().recents().empty());
}

// openWindow shows the window that belongs to an identifier, making it if need be. Each case
// opens, closes and opens again, to check the sizes as well as whether the second window is a new
// object.
TEST_F(CorvaneAppTest, OpensTheSingleWindowsByTheirIdentifiers)
{
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    struct Case {
        QString identifier;
        QString title;
        QSize size;
        QSize minimum;
        // A closed settings window or gallery is made afresh on its next opening.
        bool madeAfresh;
    };
    const Case cases[] = {
        {u"corvane-settings"_s, u"Corvane Settings"_s, QSize(760, 560), QSize(680, 470), true},
        {u"component-gallery"_s, u"Components"_s, QSize(760, 860), QSize(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        SceneWindow* window = app->openWindow(c.identifier);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->objectName(), c.identifier);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->size(), c.size);
        EXPECT_EQ(window->minimumSize(), c.minimum);
        // A QPointer turns null when its window is destroyed. Comparing plain addresses would not
        // do, since a new window may be given the address of the old one.
        const QPointer<SceneWindow> closed = window;
        // The test runs no event loop between closing and opening again, so the old window has to
        // be gone by the time openWindow returns.
        window->close();
        SceneWindow* again = app->openWindow(c.identifier);
        ASSERT_TRUE(again);
        EXPECT_EQ(closed.isNull(), c.madeAfresh);
        EXPECT_TRUE(again->isVisible());
    }
    // An identifier that belongs to no single window gives null, not an empty window, so a caller
    // has to check the result.
    EXPECT_FALSE(app->openWindow(u""_s));
    EXPECT_FALSE(app->openWindow(u"corvane-main"_s));
}

// Uses run, which gives an exit status, where the other tests launch an app object and inspect it.
// The lock in held makes the library look taken by another program until the test ends.
TEST_F(CorvaneAppTest, ARefusedLaunchOpensNoWindowAndExitsWithAFailure)
{
    auto held = std::get<std::unique_ptr<StoreLock>>(StoreLock::claim(library()));
    EXPECT_EQ(CorvaneApp::run(environment(library())), SingleInstance::refusedExitStatus);
    ASSERT_EQ(mRefusals.size(), 1u);
    EXPECT_EQ(mRefusals[0].message, u"Corvane is already open on this library"_s);
    // The list may contain hidden widgets, so the check is that none is visible, not that there
    // are none.
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible());
}

TEST_F(CorvaneAppTest, ALibraryThatDoesNotOpenRunsInMemoryAndSaysSo)
{
    const Path truncated = Path(mDir.path().toStdString()) / "Half.store";
    {
        // A complete launch makes a proper library first. The block then closes the app, so the
        // file is no longer in use when it is cut short.
        const auto app = launchWithLibrary(environment(truncated));
        ASSERT_TRUE(app);
        ASSERT_FALSE(app->startup().library.inMemory);
    }
    // Leaves 4196 bytes: the SQLite header at the front survives, while what lay beyond the cut is
    // lost. The file therefore still looks like a database but cannot be read as one.
    std::filesystem::resize_file(truncated, 4096 + 100);
    // Read after the cut, to show at the end that the failed launch did not repair, replace or
    // empty the user's file.
    const std::string truncatedBytes = [&] {
        std::ifstream in(truncated, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A folder where the library file should be.
    const Path folder = Path(mDir.path().toStdString()) / "Folder.store";
    std::filesystem::create_directories(folder);

    for (const Path& named : {folder, truncated}) {
        SCOPED_TRACE(named.string());
        const auto app = launchWithLibrary(environment(named));
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->startup().library.inMemory);
        EXPECT_TRUE(app->spots().recents().empty());
        ASSERT_FALSE(app->storeBand().alerts().empty());
        // The newest alert is the one compared. The test does not empty the process-wide queue
        // between its two rounds, so an older alert may come before it.
        EXPECT_EQ(app->storeBand().alerts().back().tier, StoreStartup::AlertTier::error);
        EXPECT_EQ(app->storeBand().alerts().back().message, StoreMessages::namedLibraryNotRead(named));
        EXPECT_TRUE(app->mainWindow().content()->alertBand()->isVisible());
    }
    std::ifstream in(truncated, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), truncatedBytes);
}

// A library file emptied behind its log: both are set aside byte for byte, the band says what and
// where, and the launch goes on with a new library of its own.
TEST_F(CorvaneAppTest, AnEmptiedLibraryIsSetAsideWithItsLogAndTheBandSaysWhere)
{
    const Path scratch = Path(mDir.path().toStdString()) / "Scratch.store";
    writeSpots(scratch, {"BTN vs BB"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    // When the last connection closes, SQLite normally copies the log into the database and
    // deletes it. This setting prevents that, so the "-wal" file is still there to be read after
    // sqlite3_close.
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    // In WAL mode the new table and its row are written to the log first, which gives the log some
    // real content to carry over.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE renamed (x); INSERT INTO renamed VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto bytesOf = [](const Path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string log = bytesOf(scratch.string() + "-wal");
    ASSERT_FALSE(log.empty());

    const Path own = StoreStartup::ownStoreURL();
    std::filesystem::create_directories(own.parent_path());
    // An empty library file with a filled log beside it: the log still holds data, but the file it
    // belongs to has lost even its header.
    std::ofstream(own, std::ios::binary) << "";
    // SQLite finds a log by its name, the database's own name followed by "-wal", so the copy has
    // to be called exactly that.
    std::ofstream(own.string() + "-wal", std::ios::binary) << log;
    CorvaneApp::Environment ownLibrary = environment(own);
    // Without the variable the same path counts as the program's own library. Had it stayed set,
    // the path would be an override, and an override gets no preparation and so nothing would be
    // set aside.
    ownLibrary.variables.remove(u"CORVANE_STORE_URL"_s);

    const auto app = launchWithLibrary(std::move(ownLibrary));
    ASSERT_TRUE(app);
    // One launch makes one quarantine folder, and it takes in both files under their own names, so
    // that they still belong together.
    const QStringList aside =
        QDir(QString::fromStdString(StoreStartup::backupsDirectory().string())).entryList({u"quarantine-*"_s});
    ASSERT_EQ(aside.size(), 1);
    const Path folder = StoreStartup::backupsDirectory() / aside[0].toStdString();
    EXPECT_EQ(bytesOf(folder / "Corvane.store"), "");
    EXPECT_EQ(bytesOf(folder / "Corvane.store-wal"), log);
    ASSERT_EQ(app->storeBand().alerts().size(), 1u);
    EXPECT_EQ(app->storeBand().alerts()[0].message,
              StoreMessages::libraryWithoutHeaderSetAside(folder, {"Corvane.store", "Corvane.store-wal"}));
    EXPECT_TRUE(app->mainWindow().content()->alertBand()->isVisible());
    EXPECT_FALSE(app->startup().library.inMemory);
    // An empty list passes as well. What the loop rules out is a spot such as "BTN vs BB" finding
    // its way from the old log into the new library.
    for (const auto& spot : app->spots().recents())
        EXPECT_EQ(spot->id(), sampleSpotID) << "the new library holds nothing of the one set aside";
}

// The window shows its first frame over a store in memory before the library's spots are read,
// whether its launch backup is copied meanwhile (the own library) or there is none (a named
// one); the spots come in once the library has opened in the store's place. A new spot asked
// for meanwhile would be made in the store in memory and gone with it: the input is held back.
TEST_F(CorvaneAppTest, TheWindowShowsBeforeTheLibrarysSpotsAreReadAndHoldsInputMeanwhile)
{
    const auto bytesOf = [](const Path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The pattern matches names that end in ".store", so a log file next to a backup is not
    // counted and each backup set gives one entry.
    const auto backupSets = [] {
        return QDir(QString::fromStdString(StoreStartup::backupsDirectory().string()))
            .entryList({u"Corvane-*.store"_s}, QDir::Files);
    };
    // Finds the button by its action and asks that it be visible, since a hidden one could not
    // take the click.
    const auto newSpotButton = [](CorvaneApp& app) -> QAbstractButton* {
        for (HomeActionButton* button : app.mainWindow().findChildren<HomeActionButton*>())
            if (button->action() == HomeAction::newSpot && button->isVisible())
                return button;
        return nullptr;
    };
    struct Case {
        const char* name;
        bool own;
    };
    // Both rounds share one data folder, so the backup made for the own library is still there
    // during the second round. That is why the sets are compared with setsBefore and not with a
    // fixed number.
    for (const Case& c : {Case{"own library", true}, Case{"named library", false}}) {
        SCOPED_TRACE(c.name);
        const Path store = c.own ? StoreStartup::ownStoreURL() : library();
        std::filesystem::create_directories(store.parent_path());
        writeSpots(store, {"BTN vs BB", "SB 3-bet"});
        // Taken before the launch, because the backup has to match the library as it was before
        // the app opened it.
        const std::string before = bytesOf(store);
        const QStringList setsBefore = backupSets();
        CorvaneApp::Environment run = environment(store);
        if (c.own)
            run.variables.remove(u"CORVANE_STORE_URL"_s);

        // launch, not launchWithLibrary: it returns once the window is up, before the event loop
        // has had the turn in which the library opens. The checks that follow depend on that gap.
        const auto app = CorvaneApp::launch(std::move(run));
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->mainWindow().isVisible());
        EXPECT_FALSE(app->isLibraryOpen()) << "the library opens in a later turn, after the first frame";
        EXPECT_TRUE(app->spots().recents().empty());
        QAbstractButton* newSpot = newSpotButton(*app);
        ASSERT_TRUE(newSpot);
        QTest::mouseClick(newSpot, Qt::LeftButton);
        EXPECT_TRUE(app->tabs().sessions().empty()) << "held back while the store in memory stands in";
        // A desktop's menu bar triggers an item without an event to hold.
        QAction* newTab = nullptr;
        // Looks for the item by its shortcut, so the test does not depend on the wording of the
        // menu.
        for (const QAction* menu : app->mainWindow().menuBar()->actions())
            for (QAction* item : menu->menu()->actions())
                if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_T))
                    newTab = item;
        ASSERT_TRUE(newTab);
        EXPECT_FALSE(newTab->isEnabled());
        // Triggers the action directly, with no mouse or key event that the window could hold
        // back. Being disabled is the one thing that stops it, which is why the menus need their
        // own guard.
        newTab->activate(QAction::Trigger);
        QCoreApplication::processEvents();
        EXPECT_TRUE(app->tabs().sessions().empty()) << "the menus are held back too";

        // Waits in the event loop, and that is what gives the opening its turn. The limit of 30
        // seconds is generous because the own library is copied first.
        QTRY_VERIFY_WITH_TIMEOUT(app->isLibraryOpen(), 30000);
        EXPECT_FALSE(app->startup().library.inMemory);
        // The container now names the file, so the store in memory has really been replaced and
        // later changes go to the library.
        EXPECT_EQ(app->container()->configuration().url, store);
        EXPECT_EQ(app->spots().recents().size(), 2u);
        EXPECT_TRUE(app->storeBand().alerts().empty());
        // Looked up afresh, since the page may have been rebuilt when the spots came in and the
        // earlier pointer need not be the button now shown.
        newSpot = newSpotButton(*app);
        ASSERT_TRUE(newSpot);
        QTest::mouseClick(newSpot, Qt::LeftButton);
        // One session, not two: the click made during the opening was dropped and is not replayed
        // afterwards.
        EXPECT_EQ(app->tabs().sessions().size(), 1u) << "the input reaches the window once the library is open";
        EXPECT_TRUE(newTab->isEnabled());

        const QStringList sets = backupSets();
        if (c.own) {
            // The names come back sorted, and the last one is taken to be the set just made. Its
            // bytes are the same as those of the library before the launch.
            ASSERT_EQ(sets.size(), setsBefore.size() + 1);
            EXPECT_EQ(bytesOf(StoreStartup::backupsDirectory() / sets.back().toStdString()), before);
        } else {
            EXPECT_EQ(sets, setsBefore) << "a named library is not backed up";
        }
    }
}

// A named library in a folder that cannot be written: the notice names the folder, not the file.
TEST_F(CorvaneAppTest, ALibraryInAFolderThatCannotBeWrittenIsNamedInTheNotice)
{
    const Path folder = Path(mDir.path().toStdString()) / "Locked";
    const Path named = folder / "Try.store";
    std::filesystem::create_directories(folder);
    writeSpots(named, {"BTN vs BB"});
    // Locked only after writeSpots, which needs to create the library in this folder.
    storetest::UnwritableFolder locked(folder);
    if (!locked.isHeld())
        GTEST_SKIP() << "this file system cannot refuse writes to the folder";
    const auto app = launchWithLibrary(environment(named));
    // Made writable again before the first ASSERT, which may leave the test early; the temporary
    // folder can then be cleared away whatever the outcome.
    locked.release();
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->startup().library.inMemory);
    ASSERT_FALSE(app->storeBand().alerts().empty());
    EXPECT_EQ(app->storeBand().alerts().back().message, StoreMessages::libraryFolderNotWritable(folder));
    EXPECT_TRUE(app->mainWindow().content()->alertBand()->isVisible());
}

// Two preferences carry the tabs from one launch to the next: a comma-separated list of spot ids
// and the id of the tab in front. The test writes both by hand and expects the tabs to come back
// in a launched app.
TEST_F(CorvaneAppTest, TheRememberedTabsOpenAgainWithTheRememberedOneInFront)
{
    writeSpots(library(), {"BTN vs BB", "SB 3-bet"});
    std::vector<std::string> ids;
    {
        // Opens the library directly to learn the ids that writeSpots gave its spots. The block
        // closes it again before the app is launched on the same file.
        auto container = PersistenceController::container(false, library());
        for (const auto& spot : container->mainContext().fetch<SpotModel>())
            ids.push_back(spot->id().uuidString());
    }
    // The test relies on no particular order of the fetched spots: whichever comes second is named
    // as the one in front, so a restore that simply took the first tab would fail.
    mDefaults->setString(u"openSpotIDs"_s, QString::fromStdString(ids[0] + "," + ids[1]));
    mDefaults->setString(u"activeSpotTabID"_s, QString::fromStdString(ids[1]));
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    TabManager& tabs = app->tabs();
    EXPECT_TRUE(tabs.remembersTabs());
    EXPECT_EQ(tabs.store(), &app->spots());
    ASSERT_EQ(tabs.sessions().size(), 2u);
    ASSERT_TRUE(tabs.activeSession());
    EXPECT_EQ(tabs.activeSession()->spotID()->uuidString(), ids[1]);
    // The restored tab has to be the page on show as well, not just the active session behind the
    // Home page.
    EXPECT_EQ(app->mainWindow().content()->currentPage(),
              app->mainWindow().content()->workspace(tabs.activeSession()->id()));
}

TEST_F(CorvaneAppTest, ALibraryInMemoryLeavesTheRememberedTabsForTheNextLaunch)
{
    // No spot in the empty store in memory has this id, so the restore cannot find it.
    const QString remembered = u"47787F7A-10BB-426A-8AA7-AEFEACEEB519"_s;
    mDefaults->setString(u"openSpotIDs"_s, remembered);
    mDefaults->setString(u"activeSpotTabID"_s, remembered);
    const Path folder = Path(mDir.path().toStdString()) / "Folder.store";
    std::filesystem::create_directories(folder);
    const auto app = launchWithLibrary(environment(folder));
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->startup().library.inMemory);
    TabManager& tabs = app->tabs();
    // With remembering off, the empty set of tabs is not saved. The ids therefore remain in the
    // preferences for a launch on which the real library opens again.
    EXPECT_FALSE(tabs.remembersTabs());
    EXPECT_EQ(tabs.store(), &app->spots());
    // The restore ran and found nothing; with memory on it would have written the empty list.
    EXPECT_TRUE(tabs.sessions().empty());
    EXPECT_EQ(mDefaults->string(u"openSpotIDs"_s), remembered);
    EXPECT_EQ(mDefaults->string(u"activeSpotTabID"_s), remembered);
}

TEST_F(CorvaneAppTest, TheBoardIsKeptOnlyOutsideAnIsolatedSuite)
{
    for (const bool isolated : {true, false}) {
        SCOPED_TRACE(isolated);
        CorvaneApp::Environment run = environment(library());
        // Each round ends its app at the closing brace, which frees the library's lock for the
        // next round.
        run.isolated = isolated;
        const auto app = launchWithLibrary(std::move(run));
        ASSERT_TRUE(app);
        EXPECT_EQ(app->analyzer().persistState(), !isolated);
    }
}

// Closing the window has to lead through the unsaved-edits gate: the source is asked to write
// exactly once, and only then does the program end with status 0.
TEST_F(CorvaneAppTest, ClosingTheMainWindowQuitsThroughTheGateAfterWriting)
{
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    const auto source = std::make_shared<CountingSource>();
    app->unsavedEdits().add(source);
    // Queued so that the window closes while exec is running. Closed earlier, the request to quit
    // would come before there was a loop to end, and exec would go on waiting.
    QTimer::singleShot(0, &app->mainWindow(), [&] { app->mainWindow().close(); });
    // Should the gate fail, the loop still ends, with a status that says so.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(source->writes, 1);
    EXPECT_TRUE(app->delegate().isTerminating());
}

TEST_F(CorvaneAppTest, TheMainWindowCarriesTheMenuBarAndItsMenuState)
{
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    // Gives the menu state a turn of the event loop in which to take note of the window just
    // shown.
    QCoreApplication::processEvents();
    MainWindow& window = app->mainWindow();
    QStringList menus;
    for (const QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Range"_s, u"&Window"_s, u"&Help"_s}));
    // The menus follow the main window, with Home in front.
    EXPECT_EQ(ShellMenuState::shared().window(), &window);
    EXPECT_FALSE(ShellMenuState::shared().availability().spotInFront);

    // Filled in by a single walk through the menus. An item that is not found stays null and fails
    // its own ASSERT before it is used. "Settings…" and "Corvane Settings" are two items that open
    // the same window, and both have to obey the first-launch sheet.
    QAction* settings = nullptr;
    QAction* settingsWindow = nullptr;
    QAction* boardBlock = nullptr;
    QAction* quit = nullptr;
    QAction* newTab = nullptr;
    for (const QAction* menu : window.menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == u"Settings\u2026"_s)
                settings = item;
            if (item->text() == u"Corvane Settings"_s)
                settingsWindow = item;
            if (item->text() == u"Board"_s)
                boardBlock = item;
            if (item->text() == u"Quit"_s)
                quit = item;
            if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_T))
                newTab = item;
        }
    }
    // Under the first-launch sheet Ctrl+T opens no tab, while Quit stays available.
    ASSERT_TRUE(quit && newTab);
    EXPECT_TRUE(quit->isEnabled());
    EXPECT_FALSE(newTab->isEnabled());
    ASSERT_TRUE(settings);
    // A new library: the first-launch sheet holds the menus back until it is answered.
    ASSERT_NE(app->firstLaunch().step(), FirstLaunch::Step::closed);
    EXPECT_FALSE(settings->isEnabled());
    // Nor can the Window menu open the settings window then.
    ASSERT_TRUE(settingsWindow);
    EXPECT_FALSE(settingsWindow->isEnabled());
    // Triggering a disabled action does nothing, so this shows that the item is blocked and does
    // not merely look grey.
    settingsWindow->trigger();
    // window() looks a window up without making one, unlike openWindow, so null here means that
    // the settings window has not been opened.
    EXPECT_FALSE(app->window(u"corvane-settings"_s));
    // Moves past the welcome step by hand. The answer closes the sheet, and the menus must come
    // back at once, without a further turn of the event loop in the test.
    app->firstLaunch().setStep(FirstLaunch::Step::question);
    app->firstLaunch().answer(HeardFrom::skipped);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_TRUE(settingsWindow->isEnabled());
    settings->trigger();
    const SceneWindow* opened = app->window(u"corvane-settings"_s);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    // Asked for again with a pane, the window already shown takes it.
    CommandBus::shared().post(Command::showSettingsWindow, u"Preflop"_s);
    // The command carries the title of a pane as text. The view takes the matching pane and the
    // request is used up, so nothing is left pending to switch a window opened later.
    auto* panes = qobject_cast<const CorvaneSettingsView*>(opened->content());
    ASSERT_TRUE(panes);
    EXPECT_EQ(panes->pane(), SettingsPane::preflop);
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    // The View menu's blocks are the workspace's.
    ASSERT_TRUE(boardBlock);
    EXPECT_TRUE(boardBlock->isChecked());
}

TEST_F(CorvaneAppTest, TheSettingsWindowFollowsPaneRequestsAndOpensAfreshOnceClosed)
{
    // The pending request is shared by the process. One left over from another test would decide
    // the first pane shown here.
    SettingsPaneRequests::shared().setPending(std::nullopt);
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    // Answers the first-launch question, since an open sheet keeps the settings window from being
    // opened.
    app->firstLaunch().answer(HeardFrom::skipped);
    QCoreApplication::processEvents();
    // Looks the view up anew on each call and gives null when the window is missing or hidden. The
    // view is destroyed with its window when that closes, so a pointer kept across the closing
    // would be left dangling.
    const auto shownView = [&app]() -> CorvaneSettingsView* {
        SceneWindow* window = app->window(u"corvane-settings"_s);
        return window && window->isVisible() ? qobject_cast<CorvaneSettingsView*>(window->content()) : nullptr;
    };
    CommandBus::shared().post(Command::showSettingsWindow, u"Preflop"_s);
    ASSERT_TRUE(shownView());
    EXPECT_EQ(shownView()->pane(), SettingsPane::preflop);
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    EXPECT_EQ(shownView()->window()->size(), QSize(760, 560));
    // An open window follows a request for another pane, and ignores one for no pane.
    CommandBus::shared().post(Command::showSettingsWindow, u"Strength Groups"_s);
    EXPECT_EQ(shownView()->pane(), SettingsPane::strengthGroups);
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    // No pane has this title, so the view stays on Strength Groups instead of falling back to a
    // default.
    CommandBus::shared().post(Command::showSettingsWindow, u"Nope"_s);
    EXPECT_EQ(shownView()->pane(), SettingsPane::strengthGroups);
    // A pane asked for from an override editor switches the open window too.
    SettingsPaneRequests::shared().request(SettingsPane::analysis);
    EXPECT_EQ(shownView()->pane(), SettingsPane::analysis);
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    // Opening it again from the menu keeps the pane and the search.
    shownView()->setQuery(u"ranking"_s);
    // The search itself moved the view: it stood on Analysis, and "ranking" led it to Preflop.
    // Opening the window again must therefore keep both the query and the pane it led to.
    EXPECT_EQ(shownView()->pane(), SettingsPane::preflop);
    app->openWindow(u"corvane-settings"_s);
    EXPECT_EQ(shownView()->pane(), SettingsPane::preflop);
    EXPECT_EQ(shownView()->query(), u"ranking"_s);

    // Ctrl+W closes it; the next opening starts on Appearance with an empty search.
    QWidget* window = shownView()->window();
    // Keyboard shortcuts are matched against the active window, so Ctrl+W would go nowhere before
    // this one is active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Sent to the search field's editor, to show that the shortcut closes the window even while
    // the user is typing in it.
    QTest::keyClick(shownView()->searchField()->editor(), Qt::Key_W, Qt::ControlModifier);
    // Waits because the closing may need some turns of the event loop; shownView() gives null as
    // soon as the window is hidden or gone.
    EXPECT_TRUE(QTest::qWaitFor([&shownView] { return !shownView(); }));
    app->openWindow(u"corvane-settings"_s);
    ASSERT_TRUE(shownView());
    EXPECT_EQ(shownView()->pane(), SettingsPane::appearance);
    EXPECT_TRUE(shownView()->query().isEmpty());
    // The window refuses to shrink below its minimum.
    shownView()->window()->resize(600, 400);
    EXPECT_EQ(shownView()->window()->size(), QSize(680, 470));
}

// Works through the gallery's live controls as a user would, then compares the library, its log
// and the preferences file byte for byte with what they held before. The gallery's stages must
// change nothing outside themselves.
TEST_F(CorvaneAppTest, UsingTheGalleryWritesNothingAndAReopenedOneStartsAfresh)
{
    CorvaneApp::Environment run = environment(library());
    run.variables.insert(u"CORVANE_GALLERY"_s, u"1"_s);
    const auto app = launchWithLibrary(std::move(run));
    ASSERT_TRUE(app);
    app->firstLaunch().answer(HeardFrom::skipped);
    // What the launch itself writes is on disk before the gallery opens.
    QTest::qWait(100);
    // Has the preferences write out anything they still hold back. Otherwise a late write from the
    // launch would be mistaken for one caused by the gallery.
    mDefaults->writeHeld();
    QCoreApplication::processEvents();
    // Gives a marker for a file that does not exist, so that a missing file and an empty one do
    // not compare as equal. The log may well be missing, which is why the two ASSERTs below cover
    // just the library and the preferences.
    const auto bytes = [](const Path& path) {
        std::ifstream file(path, std::ios::binary);
        return file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string("<none>");
    };
    const auto written = [&] {
        return std::vector<std::string>{bytes(library()), bytes(Path(library().string() + "-wal")),
                                        bytes(Path(mPreferencesFile.path().toStdString()))};
    };
    const std::vector<std::string> before = written();
    ASSERT_NE(before[0], "<none>");
    ASSERT_NE(before[2], "<none>");
    // Counts change signals too, because a value set and then set back would leave the file's
    // bytes as they were.
    int changes = 0;
    QObject::connect(mDefaults.get(), &Preferences::changed, [&changes] { ++changes; });

    // Scrolls through the whole gallery after opening it, since a stage is made only once it comes
    // into view and one that was not made could not be tested.
    const auto openGallery = [&app]() -> ComponentGalleryView* {
        SceneWindow* window = app->openWindow(u"component-gallery"_s);
        auto* gallery = window ? qobject_cast<ComponentGalleryView*>(window->content()) : nullptr;
        if (!gallery)
            return nullptr;
        gallerytest::scrollThroughGallery(*gallery);
        return gallery;
    };
    ComponentGalleryView* gallery = openGallery();
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->window()->isVisible());
    ASSERT_EQ(gallery->stagesMade(), 86);

    // Whatever a click opened, used and closed: each menu item chosen, the alert's first answer.
    const auto answerWhatOpened = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        action->trigger();
                menu->close();
            }
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QMessageBox* box : top->findChildren<QMessageBox*>())
                if (box->isVisible() && !box->buttons().isEmpty())
                    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // The sections whose controls react to input; the loop below passes over the others.
    const QStringList live{u"PopUpButton"_s, u"SegmentedControl"_s, u"TextField"_s, u"Slider"_s, u"Toggle"_s,
                           u"Block"_s,       u"Confirmation"_s,     u"Coach mark"_s};
    int used = 0;
    for (ComponentGallerySection* section : gallery->sections()) {
        if (!live.contains(section->entry().name))
            continue;
        for (QWidget* cell : section->cells()) {
            gallery->ensureWidgetVisible(cell);
            // Twice: a first click may bring out more to click, as the coach mark's buttons.
            for (int pass = 0; pass < 2; ++pass) {
                // A click may delete buttons found earlier, the way a closed coach mark takes its
                // buttons with it. The QPointers turn null in that case and the loop skips them.
                QList<QPointer<QAbstractButton>> buttons;
                for (QAbstractButton* button : cell->findChildren<QAbstractButton*>())
                    buttons.append(button);
                for (const QPointer<QAbstractButton>& button : buttons)
                    if (button && button->isVisible() && button->isEnabled()) {
                        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                        answerWhatOpened();
                        ++used;
                    }
            }
            // Types two pieces of text with Return between them, so that a field which commits on
            // Return and one which starts a new line are both put to use.
            for (QWidget* editor : cell->findChildren<QWidget*>()) {
                if (!qobject_cast<QLineEdit*>(editor) && !qobject_cast<QTextEdit*>(editor) &&
                    !qobject_cast<QPlainTextEdit*>(editor))
                    continue;
                editor->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(editor, u"- first"_s);
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::keyClicks(editor, u"second"_s);
                ++used;
            }
            for (MacSlider* slider : cell->findChildren<MacSlider*>()) {
                // Drags the knob to the right end of the track and then presses Home, which covers
                // changes made by mouse as well as by keyboard.
                const QPoint knob = slider->knobRect().center().toPoint();
                const QPoint end(int(slider->trackRect().right()), knob.y());
                QTest::mousePress(slider, Qt::LeftButton, {}, knob);
                QTest::mouseMove(slider, end);
                QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
                QTest::keyClick(slider, Qt::Key_Home);
                ++used;
            }
        }
    }
    // Guards against an empty success: if the controls were not found or not clickable, nothing
    // would be written and the comparison below would pass without having tested anything.
    EXPECT_GT(used, 60);
    gallery->window()->close();
    // Leaves time for a delayed write to happen, and the forced write that follows brings out any
    // value still held back.
    QTest::qWait(50);
    mDefaults->writeHeld();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print the full contents of three
    // files.
    EXPECT_TRUE(written() == before);

    // A new gallery: the slider moved before is back at its start.
    gallery = openGallery();
    ASSERT_TRUE(gallery);
    for (ComponentGallerySection* section : gallery->sections())
        if (section->entry().name == u"Slider"_s) {
            // An entry's states and its section's cells run side by side, so the index of a state
            // picks the cell that shows it.
            const qsizetype value = section->entry().states.indexOf(u"value"_s);
            ASSERT_GE(value, 0);
            auto* slider = section->cells()[value]->findChild<MacSlider*>();
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->spec().value, 25);
            EXPECT_EQ(slider->spec().valueText, u"25%"_s);
        }
}

TEST_F(CorvaneAppTest, ADeveloperRunOpensTheGalleryASecondAfterLaunch)
{
    CorvaneApp::Environment run = environment(library());
    run.variables.insert(u"CORVANE_GALLERY"_s, u"1"_s);
    const auto app = launchWithLibrary(std::move(run));
    ASSERT_TRUE(app);
    // The gallery opens by itself about a second after the launch; the 5 seconds are an upper
    // limit for a slow machine, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor(
        [&app] {
            const SceneWindow* window = app->window(u"component-gallery"_s);
            return window && window->isVisible();
        },
        5000));
    SceneWindow* window = app->window(u"component-gallery"_s);
    EXPECT_EQ(window->windowTitle(), u"Components"_s);
    auto* gallery = qobject_cast<ComponentGalleryView*>(window->content());
    ASSERT_TRUE(gallery);
    QTest::qWait(20);
    // The push buttons lie in view at once.
    std::map<QString, bool> buttons;
    // Keyed by title, so if two buttons share a title the later one decides the value.
    for (const PushButton* button : gallery->widget()->findChildren<PushButton*>())
        buttons[button->spec().title] = button->isEnabled();
    EXPECT_EQ(buttons[u"Save Spot"_s], true);
    // Reading a missing title with operator[] adds it as false, which would look just like a
    // disabled button. Calc therefore has to be found before it is checked for being disabled.
    ASSERT_TRUE(buttons.contains(u"Calc"_s));
    EXPECT_FALSE(buttons[u"Calc"_s]);
    EXPECT_TRUE(buttons.contains(u"Import 12 Hands"_s));

    // Finds the cell of one state and waits until its stage has been made, which shows as more
    // than one widget inside it. Gives null when no entry has the name or when the stage does not
    // appear within 5 seconds.
    const auto cellOf = [gallery](const QString& entry, const QString& state) -> QWidget* {
        for (ComponentGallerySection* section : gallery->sections())
            if (section->entry().name == entry) {
                QWidget* cell = section->cells().value(section->entry().states.indexOf(state));
                // Its stage is made once it is in view; the stages made around it may push it on.
                const bool made = QTest::qWaitFor(
                    [gallery, cell] {
                        gallery->ensureWidgetVisible(cell);
                        return cell->findChildren<QWidget*>().size() > 1;
                    },
                    5000);
                return made ? cell : nullptr;
            }
        return nullptr;
    };
    // Searches within a single cell, because the same title may occur in other cells of the
    // gallery.
    const auto pushButton = [](QWidget* in, const QString& title) -> PushButton* {
        for (PushButton* button : in->findChildren<PushButton*>())
            if (button->spec().title == title)
                return button;
        return nullptr;
    };
    QWidget* doIt = cellOf(u"Coach mark"_s, u"do-it step"_s);
    ASSERT_TRUE(doIt);
    ASSERT_TRUE(pushButton(doIt, u"Show Coach Mark"_s));
    QTest::mouseClick(pushButton(doIt, u"Show Coach Mark"_s), Qt::LeftButton);
    auto* coach = doIt->findChild<GalleryCoachMark*>();
    ASSERT_TRUE(coach && coach->mark());
    EXPECT_EQ(coach->mark()->spec().count, (CoachMark::Count{3, 5}));
    QTest::qWait(20);
    // Beside the Top Pair row it points at.
    const QRect row(coach->target()->mapTo(window, QPoint(0, 0)), coach->target()->size());
    // Both rectangles are mapped to the window, as the mark and the row have different parents and
    // their own coordinates could not be compared.
    const QRect mark(coach->mark()->mapTo(window, QPoint(0, 0)), coach->mark()->size());
    // The mark has to lie below the row and close to it: for a row whose last line is y = 299, its
    // top may be anywhere from 300 to 331.
    EXPECT_GT(mark.top(), row.bottom());
    EXPECT_LE(mark.top() - row.bottom(), 32) << mark.top() << " " << row.bottom();

    QWidget* withCount = cellOf(u"Confirmation"_s, u"with its count"_s);
    ASSERT_TRUE(withCount && pushButton(withCount, u"Ask…"_s));
    QTest::mouseClick(pushButton(withCount, u"Ask…"_s), Qt::LeftButton);
    // The alert is a child of the gallery window. Visible boxes alone count, since one that was
    // closed earlier may still exist.
    QMessageBox* alert = nullptr;
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        if (box->isVisible())
            alert = box;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), u"Delete “Sunday” and its 3 spots?"_s);
    // Closes the alert without confirming, so that it is not left open when the app goes away.
    alert->reject();
}

TEST_F(CorvaneAppTest, TheWindowSwitchGivesExactlyItsFrameAndTheShapeRulesLeaveIt)
{
    CorvaneApp::Environment run = environment(library());
    // 900 is less than the content's usual minimum width of 949, so the frame asked for goes below
    // a limit that otherwise applies. The switch has to win over it.
    run.variables.insert(u"CORVANE_WINDOW"_s, u"900x700"_s);
    const auto app = launchWithLibrary(std::move(run));
    ASSERT_TRUE(app);
    MainWindow& window = app->mainWindow();
    // Position and size are both fixed: the switch names just the size, 900 by 700, and the window
    // is expected at 40, 60. The wait allows for a window system that applies the geometry late.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.geometry() == QRect(40, 60, 900, 700); }, 5000))
        << window.geometry().x() << ' ' << window.geometry().y() << ' ' << window.width() << 'x' << window.height();
    // Past the quiet period after which a resize is answered.
    QTest::qWait(400);
    EXPECT_EQ(window.geometry(), QRect(40, 60, 900, 700));
    // No correction may be waiting either, or the window would still change its shape after the
    // test had looked.
    EXPECT_FALSE(window.chrome().isResizePending());
}

TEST_F(CorvaneAppTest, SwitchingAnyShapeOffConformsTheMainWindow)
{
    const auto app = launchWithLibrary(environment(library()));
    ASSERT_TRUE(app);
    QCoreApplication::processEvents();
    MainWindow& window = app->mainWindow();
    // Any shape is allowed at first, so that the window can be brought into one that the rules
    // would not accept.
    app->settings().setWindowShape(WindowShapePolicy{true});
    // Resizes the window by what the content lacks, since the window also has room for its menu
    // bar. With a window of 1240 × 890 around a content of 1240 × 860, the difference is 1160 ×
    // -160 and the window becomes 2400 × 730.
    window.resize(window.size() + (QSize(2400, 700) - window.content()->size()));
    // Has the resize answered now, without waiting for the quiet period to pass. The ASSERT below
    // then shows that the wide shape was accepted as it was.
    window.chrome().settle();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.content()->size(), QSize(2400, 700));
    // Changing the setting has to reshape the window by itself; the test makes no further resize
    // that could set it off.
    app->settings().setWindowShape(WindowShapePolicy{false});
    QCoreApplication::processEvents();
    // The screen may be smaller than the 2400 × 1200 the width asks for.
    EXPECT_TRUE(WindowShapeRules(false).allows(QSizeF(window.content()->size())));
}

// Until the first-launch question is answered, events are held in a pending file beside the log.
// The answer releases them, so the log then starts with app_opened, which was recorded at launch,
// followed by first_run with the answer.
TEST_F(CorvaneAppTest, InLogModeNothingIsWrittenBeforeTheFirstLaunchAnswer)
{
    CorvaneApp::Environment run = environment(library());
    const QString log = mDir.filePath(u"a.log"_s);
    run.variables.insert(u"CORVANE_ANALYTICS_LOG"_s, log);
    // Made from the same variables as the launch, so that it sees the log path set above. The app
    // is given this object and its recorder, and the test keeps hold of it in order to flush.
    const auto analytics = LiveAnalytics::make(*mDefaults, QString::fromStdString(library().string()), run.variables);
    run.analytics = analytics;
    run.recorder = analytics->recorder();
    const auto app = launchWithLibrary(std::move(run));
    ASSERT_TRUE(app);
    ASSERT_EQ(app->firstLaunch().step(), FirstLaunch::Step::welcome);

    // Waits for the recorded events to be dealt with, up to 10 seconds. Without it, a missing log
    // could simply mean that the writing had not happened yet.
    analytics->flushAfterLastRecording(std::chrono::seconds(10));
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(log + u".pending.json"_s));

    FirstLaunchPresenter* presenter = app->mainWindow().content()->firstLaunchSheet();
    ASSERT_TRUE(presenter);
    // The sheet appears some time after the window, so the presenter exists before it has a sheet
    // to give.
    ASSERT_TRUE(QTest::qWaitFor([presenter] { return presenter->sheet() != nullptr; }));
    // Continue leads past the welcome; Escape skips the question.
    QTest::mouseClick(presenter->sheet()->continueButton(), Qt::LeftButton);
    ASSERT_EQ(app->firstLaunch().step(), FirstLaunch::Step::question);
    // The key goes to the widget that has the focus, as it would for a user, and to the sheet
    // itself when nothing has it.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : presenter->sheet();
    QTest::keyClick(focused, Qt::Key_Escape);
    ASSERT_EQ(app->firstLaunch().answered(), HeardFrom::skipped);
    // Flushed a second time, so that the held events and the new one have reached the log before
    // it is read.
    analytics->flushAfterLastRecording(std::chrono::seconds(10));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last line feed
    EXPECT_TRUE(lines[0].contains("\"event\":\"app_opened\""));
    EXPECT_TRUE(lines[1].contains("\"heard_from\":\"skipped\""));
    EXPECT_TRUE(lines[1].contains("\"event\":\"first_run\""));
    // The pending file is removed once its events are in the log; if it stayed, they could be
    // taken up a second time.
    EXPECT_FALSE(QFile::exists(log + u".pending.json"_s));
    // Once answered, the question is no longer marked as pending in the preferences. The wait
    // allows for the value being stored a little after the answer.
    EXPECT_TRUE(QTest::qWaitFor([this] { return mDefaults->boolean(u"firstLaunchSheetPending"_s) == false; }));
}
