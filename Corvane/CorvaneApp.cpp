/*
 * Builds the application around a library that may still be waiting to open, and takes it down
 * again. launch() runs the start-up, constructs the models, the delegate and the main window, and
 * shows that window over the container it was given. The first painted frame and the finished
 * launch backup then meet in openLibraryWhenDue, which puts the library in place and lets input
 * through. runStartupHook follows once the content has been shown, and hands on the alerts, the
 * tabs and the rigs. Quits from the menus, signals, rigs and main window all go to the delegate,
 * which ends the event loop with mExitStatus.
 */
#include "Corvane/CorvaneApp.h"

#include "Corvane/AppDelegate.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/AboutBox.h"
#include "Corvane/app/AppDefaults.h"
#include "Corvane/app/AppLaunch.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/QuitSignals.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/app/Signposts.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/app/menu/AppMenuBar.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/app/window/WindowScenes.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/devrig/FeltRig.h"
#include "Corvane/devrig/ShellRigs.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/platform/DesktopColorScheme.h"
#include "Corvane/platform/DesktopPortal.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotStoreLaunch.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/gallery/ComponentGalleryView.h"
#include "Corvane/views/gallery/GalleryStages.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/MainMenuServices.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/SceneWindow.h"
#include "Corvane/views/main/WindowCommands.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/LaunchOpening.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/store/ModelContainer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// An unset appearance is a choice of its own: the theme then follows the desktop. Of the stored
// values, only dark gives the dark theme.
ThemeMode themeModeFor(std::optional<AppSettings::Appearance> appearance)
{
    if (!appearance)
        return ThemeMode::system;
    return *appearance == AppSettings::Appearance::dark ? ThemeMode::dark : ThemeMode::light;
}

// What the desktop's colour-scheme preference says of dark; nothing without a preference.
std::optional<bool> prefersDark(const std::optional<DesktopColorScheme::Preference>& preference)
{
    // No answer from the desktop and an answer of none come out alike, as no value. That differs
    // from false, which means the desktop did name a preference and it was not dark.
    if (!preference || *preference == DesktopColorScheme::Preference::none)
        return std::nullopt;
    return *preference == DesktopColorScheme::Preference::dark;
}

// The desktop's title-bar double-click preference, kept in the standard domain.
std::optional<QString> doubleClickPreference(const KeyValueStore* standard)
{
    // A missing store and an unset key give the same empty answer, so the caller has one kind of
    // absence to handle.
    if (!standard)
        return std::nullopt;
    const std::optional<std::string> stored = standard->data("AppleActionOnDoubleClick");
    if (!stored)
        return std::nullopt;
    return QString::fromStdString(*stored);
}

// Swallows the user's input to every window while the library opens: what it would make goes
// to the store in memory that stands in, and would be gone once the library takes its place.
// A shortcut is held too: its key is claimed as the focus widget's, then swallowed; and the
// menus' items are disabled, which a desktop's menu bar reaches without an event of ours.
class InputHold final : public QObject {
public:
    // Holding starts with construction and ends with destruction, so the owner releases input by
    // dropping the object. A filter on the application object sees an event before the widget it
    // is meant for, which is how one filter covers every window.
    InputHold(QObject* application, AppMenuBar* menus) : mMenus(menus)
    {
        application->installEventFilter(this);
        if (mMenus)
            mMenus->setHeld(true);
    }
    ~InputHold() override
    {
        // Only the menus need releasing by hand, as Qt drops an event filter when its object is
        // destroyed. The QPointer has turned null if the menus went first.
        if (mMenus)
            mMenus->setHeld(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: event->accept(); return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return true;
        // What is not listed passes, paint, resize and close events among them, so the window
        // keeps drawing and can still be closed while input is held.
        default: return false;
        }
    }

private:
    QPointer<AppMenuBar> mMenus;
};

} // namespace

// Fills the environment of a real run from the process and the program's preferences. The
// analytics client and the update checker are not set here, and the constructor tests both for
// null before it uses them.
CorvaneApp::Environment CorvaneApp::Environment::live()
{
    Environment environment;
    environment.variables = processEnvironment();
    environment.defaults = &AppDefaults::defaults();
    environment.isolated = AppDefaults::isIsolated();
    environment.keyValues = &AppDefaults::keyValueStore();
    environment.standardKeyValues = &AppDefaults::standardKeyValueStore();
    environment.presentRefusal = SingleInstance::presentRefusal;
    // The check is handed over as a function, so the session bus is asked when the chooser calls
    // it and not during start-up. It carries its own copy of the variables because this local
    // environment does not outlive the call.
    environment.fileChooser = std::make_shared<DesktopFileChooser>([variables = environment.variables] {
        return DesktopPortal::desktopDialogsWork(variables, QDBusConnection::sessionBus());
    });
    return environment;
}

void CorvaneApp::configure(QApplication& application)
{
    application.setApplicationName(u"Corvane"_s);
    if (const auto& version = AppVersionLabel::current().version)
        application.setApplicationVersion(*version);
    // The desktop matches windows to the installed desktop entry by this name, so the two must
    // stay the same.
    QGuiApplication::setDesktopFileName(u"corvane"_s);
    // Closing the main window quits through the delegate's gate, never behind its back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

std::unique_ptr<CorvaneApp> CorvaneApp::launch(Environment environment)
{
    LiveStartupServices services(*environment.defaults, *environment.standardKeyValues, environment.presentRefusal);
    // A refused claim gives no result and so no app. The refusal has been presented by then, and
    // the caller has only to end the process.
    std::optional<StartupResult> startup = runStartup(storeURL(environment.variables), services);
    if (!startup)
        return nullptr;
    std::unique_ptr<CorvaneApp> app(new CorvaneApp(std::move(environment), std::move(*startup)));
    // Put in place before the window shows, so that no click or key reaches the store that stands
    // in. A library that is already open needs no hold.
    if (app->mStartup.library.opening)
        app->mInputHold = std::make_unique<InputHold>(QCoreApplication::instance(), app->mMenus);
    app->mMainWindow->show();
    // The finished backup is only one of two conditions. openLibraryWhenDue also waits for the
    // first painted frame, and whichever comes second opens the library.
    if (const auto& opening = app->mStartup.library.opening)
        opening->whenCopied([app = app.get()] {
            app->mBackupMade = true;
            app->openLibraryWhenDue();
        });
    // Comes after show() because the delegate queues a turn that raises the first visible window,
    // and there must be one by then.
    app->mDelegate->didFinishLaunching();
    return app;
}

int CorvaneApp::run(Environment environment)
{
    // The window's first frame, and the library's spots in it: they come after the frame, and
    // the own library's after its launch backup is copied too.
    if (const auto started = Signposts::processStartTime()) {
        // Both intervals count from the start of the process but end apart: "launch" at the first
        // painted frame, "library" in runStartupHook. Without a known start time neither is begun.
        Signposts::beginAt("launch", *started);
        Signposts::beginAt("library", *started);
    }
    // The app is held here for the whole event loop. exec() returns its status first, and only
    // then does the destructor take down the windows and models, so the QApplication must outlive
    // this call.
    const std::unique_ptr<CorvaneApp> app = launch(std::move(environment));
    if (!app)
        return SingleInstance::refusedExitStatus;
    return QApplication::exec();
}

// The order of construction matters. The models come first, then the delegate, then the content
// and its window, and the menu bar last, because each is handed references or raw pointers to
// those before it. A step moved up would use a member that is still null.
CorvaneApp::CorvaneApp(Environment environment, StartupResult startup)
    : mEnvironment(std::move(environment)), mStartup(std::move(startup))
{
    Preferences& defaults = *mEnvironment.defaults;
    // This reference stays good when the library opens later, since finishOpening opens into the
    // same container instead of replacing it. The range library and the spot store therefore need
    // no rebuilding.
    ModelContainer& container = *mStartup.library.container;
    // The developer rigs act only on a throwaway library and suite, never on the user's own.
    const auto& storeOverride = mStartup.location.override;
    // An isolated suite is not enough by itself: the run must also name a library, and one other
    // than the user's own. Both paths are normalised first, so that /a/b/../own and /a/own count
    // as the same place.
    RigRun::setIsolated(mEnvironment.isolated && storeOverride &&
                        storeOverride->lexically_normal() != StoreStartup::ownStoreURL().lexically_normal());

    mPool = std::make_unique<ThreadPool>(ThreadPool::defaultSize());
    mExecutor = makeQtExecutor(*mPool, this);
    mTheme = std::make_unique<Theme>();
    mColorScheme = std::make_unique<DesktopColorScheme>(QDBusConnection::sessionBus());
    connect(mColorScheme.get(), &DesktopColorScheme::changed, this,
            [scheme = mColorScheme.get()] { Theme::setDesktopPrefersDark(prefersDark(scheme->preference())); });
    mApplicationPalette = std::make_unique<ApplicationPalette>(*mTheme);
    // The callback keeps a raw pointer to the theme, so the theme is made before the settings.
    mSettings = std::make_unique<AppSettings>(
        defaults, [theme = mTheme.get()](auto appearance) { theme->setMode(themeModeFor(appearance)); });
    mRange = std::make_unique<HandRange>();
    // An isolated run leaves the user's own board alone.
    mAnalyzer = std::make_unique<BoardAnalyzer>(!mEnvironment.isolated, mEnvironment.keyValues, *mExecutor);
    mRangeStore = std::make_unique<RangeStore>(*mEnvironment.keyValues);
    mLibrary =
        std::make_unique<RangeLibrary>(container, RangeLibrary::StoreCalls::live(), defaults, *mEnvironment.keyValues);
    mBand = std::make_unique<StoreBandModel>();
    mSpots = std::make_unique<SpotStore>(container, mEnvironment.recorder, *mBand);
    showSaveErrors(*mSpots, *mBand);
    // The first-run event goes where the store's events go.
    const AnalyticsRecorder& recorder = mSpots->analytics();
    FirstLaunch::Recording firstRun{
        .record =
            [record = recorder.record](HeardFrom heardFrom) {
                // A run without a recorder goes through the same first-launch steps, and the event
                // is simply dropped.
                if (record)
                    record(AnalyticsEvent::firstRun(heardFrom));
            },
        .finish = recorder.finishFirstLaunch,
    };
    // Uses the answer that runStartup took rather than asking again, because the question belongs
    // before the point where this run could create the library file.
    mFirstLaunch = std::make_unique<FirstLaunch>(
        mStartup.firstLaunchSheetPending ? FirstLaunch::Step::welcome : FirstLaunch::Step::closed, defaults,
        std::move(firstRun), [](const QUrl& url) { QDesktopServices::openUrl(url); });
    // Each flag says whether this run can do the thing at all. A checker without a site domain,
    // for example, gives updateChecks = false, just as no checker does, and usageData needs a
    // client that is also active.
    mFirstLaunch->setOutreach({.usageData = mEnvironment.analytics && mEnvironment.analytics->isActive(),
                               .updateChecks = mEnvironment.checker && mEnvironment.checker->siteDomain()});
    // The first run seeds the sample with it, and Take the Tour adds it again after a deletion.
    const auto makeSample = [this] {
        return SampleSpot::make(*mExecutor, computeEquityRound, mSpots->analytics(), RangeStore::openRaises());
    };
    mSpotLaunch = std::make_unique<SpotStoreLaunch>(*mSpots, makeSample);
    mUnsavedEdits = std::make_unique<UnsavedEdits>();
    // Registers the spots, so that the flush at a quit or at the end of the session reaches them.
    mUnsavedEdits->add(std::make_shared<SpotStoreSettle>(*mSpots));

    // The empty startTimer makes the delegate use its own QTimer. terminate is given because the
    // delegate's default would end with 0, while this one reads mExitStatus at the moment of
    // quitting and so passes on a status that a rig has set.
    mDelegate = std::make_unique<AppDelegate>(AppDelegate::Services{
        .analytics = mEnvironment.analytics,
        .updates = mEnvironment.updates,
        .unsavedEdits = mUnsavedEdits.get(),
        .startTimer = {},
        .terminate = [this] { QCoreApplication::exit(mExitStatus); },
    });
    mDelegate->willFinishLaunching();
    // A rig that ends the run does so once the event loop runs, through the quit gate.
    RigRun::setQuit([this](int status) {
        QMetaObject::invokeMethod(
            this,
            [this, status] {
                // Set before the quit is asked for: with no active analytics client, requestQuit
                // ends the event loop within this very call, and the status is read there.
                mExitStatus = status;
                requestQuit();
            },
            Qt::QueuedConnection);
    });
    mQuitSignals = std::make_unique<QuitSignals>();
    connect(mQuitSignals.get(), &QuitSignals::quitRequested, mDelegate.get(), &AppDelegate::requestQuit);
    // The cast gives null under a plain QCoreApplication, which has neither activation nor a
    // desktop session to listen to.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, mDelegate.get(), [this](Qt::ApplicationState state) {
            // A run left open overnight meets the new day when it comes back to the front. The
            // delegate records the day's opening then, and does nothing on further activations
            // that day.
            if (state == Qt::ApplicationActive)
                mDelegate->didBecomeActive();
        });
        // The session is ending: write now, as the session may not wait for the quit.
        connect(gui, &QGuiApplication::commitDataRequest, this, [edits = mUnsavedEdits.get()] { edits->flush(); });
    }

    mBlocks = std::make_unique<BlockVisibility>(defaults);
    mMenuBlocks = std::make_unique<WorkspaceMenuBlocks>(*mBlocks, defaults);

    auto* content = new ContentView(ContentView::Services{
        .band = *mBand,
        .theme = *mTheme,
        .settings = *mSettings,
        .bus = CommandBus::shared(),
        .spotStore = *mSpots,
        .defaults = defaults,
        .executor = *mExecutor,
        .blockVisibility = *mBlocks,
        .equity = computeEquityRound,
        .blocks = mMenuBlocks.get(),
        .updates = mEnvironment.updateOffer,
        .checker = mEnvironment.checker,
        .openSettings = [this] { openWindow(WindowScenes::settings().identifier); },
        .doubleClickPreference = [standard =
                                      mEnvironment.standardKeyValues] { return doubleClickPreference(standard); },
        .library = mLibrary.get(),
        .files = fileChooser(),
        .firstLaunch = mFirstLaunch.get(),
        .makeSample = makeSample,
    });
    connect(content, &ContentView::firstShown, this, [this] {
        mContentShown = true;
        // While the library is still to be opened the hook must wait, or the tabs would be
        // restored from the store in memory. openLibraryWhenDue sees mContentShown and calls the
        // hook instead.
        if (isLibraryOpen())
            runStartupHook();
    });
    connect(content, &ContentView::firstPainted, this, [this] {
        // The "launch" interval ends here, while "library" runs on until the spots can be shown.
        Signposts::end("launch");
        mFramePainted = true;
        // Out of the paint, in a turn of its own.
        QMetaObject::invokeMethod(
            this, [this] { openLibraryWhenDue(); }, Qt::QueuedConnection);
    });
    // The function turns true once the delegate has let a quit through. Until then, closing the
    // main window asks for a quit by way of quitRequested, connected just below.
    mMainWindow = std::make_unique<MainWindow>(
        content, [delegate = mDelegate.get()] { return delegate->isTerminating(); }, mSettings->windowShape().anyShape);
    connect(mMainWindow.get(), &MainWindow::quitRequested, mDelegate.get(), &AppDelegate::requestQuit);
    // The constructor above was given the shape as it stands now; this connection carries later
    // changes to the open window.
    connect(mSettings.get(), &AppSettings::windowShapeChanged, mMainWindow.get(),
            [window = mMainWindow.get()](WindowShapePolicy policy) { window->chrome().update(policy.anyShape); });

    // Stays empty in a run without a checker, and the menu bar receives it that way.
    std::function<void()> checkForUpdates;
    if (UpdateChecker* checker = mEnvironment.checker)
        checkForUpdates = [checker] { checker->checkNow(); };
    // The bar owns its menus, which wait for the first-launch sheet as the header does.
    mMenus = new AppMenuBar(*mMainWindow->menuBar(),
                            AppMenuBar::Services{
                                .state = ShellMenuState::shared(),
                                .bus = CommandBus::shared(),
                                .settings = *mSettings,
                                .blocks = mMenuBlocks.get(),
                                .undo = &UndoCenter::shared(),
                            },
                            AppMenuBar::Hooks{
                                .openSettings = [this] { openWindow(WindowScenes::settings().identifier); },
                                .showAbout = [this] { showAbout(); },
                                .quit = [this] { requestQuit(); },
                                .checkForUpdates = checkForUpdates,
                                .openUrl = {},
                            });
    // The signal below tells of changes only, so the step at start-up has to be passed on once by
    // hand.
    mMenus->setWelcomeInFront(mFirstLaunch->step() != FirstLaunch::Step::closed);
    connect(mFirstLaunch.get(), &FirstLaunch::stepChanged, mMenus,
            [menus = mMenus](FirstLaunch::Step step) { menus->setWelcomeInFront(step != FirstLaunch::Step::closed); });
}

// The rigs' quit hook is cleared first, because it captures this and is kept outside the object.
CorvaneApp::~CorvaneApp()
{
    // Windows first, then the models they show; the executor waits for running work before
    // the pool, the library and the lock go.
    RigRun::setQuit({});
    mSceneWindows.clear();
    // The menu state is shared and outlives this object, so it is detached while the main window
    // still exists.
    ShellMenuState::shared().detach();
    mMainWindow.reset();
    mQuitSignals.reset();
    // The window's close test holds a raw pointer to the delegate, so the delegate goes only after
    // the window. Members not reset here follow in the reverse order of their declaration.
    mDelegate.reset();
}

void CorvaneApp::openLibraryWhenDue()
{
    // Called after the first frame and again when the backup is done, in either order. If the
    // backup comes first, mFramePainted is still false and the call returns; the call after the
    // paint then finds both flags set and opens. Once the library is open, further calls change
    // nothing.
    if (isLibraryOpen() || !mFramePainted || !mBackupMade)
        return;
    // The services hold no state of the launch beyond their references, so a fresh set serves as
    // well as the one launch() used.
    LiveStartupServices services(*mEnvironment.defaults, *mEnvironment.standardKeyValues, mEnvironment.presentRefusal);
    finishOpening(mStartup, services);
    // Input is let through only now that edits land in the library itself.
    mInputHold.reset();
    if (mContentShown)
        runStartupHook();
}

// Runs the part of start-up that needs both the final library and a shown window. The firstShown
// handler calls it when the library was open by then, and openLibraryWhenDue calls it otherwise,
// so one launch takes one of the two ways.
void CorvaneApp::runStartupHook()
{
    // Read once, so that AppLaunch and the band work from the same list. By now the list can also
    // hold what the adoption and the claim posted in finishOpening.
    const std::vector<StoreStartup::Alert> alerts = StoreStartup::pendingAlerts();
    AppLaunch{
        .library = *mLibrary,
        .workingRange = *mRange,
        .store = *mSpotLaunch,
        .defaults = *mEnvironment.defaults,
        .launchAlerts = alerts,
        .storeInMemory = mStartup.library.inMemory,
    }
        .run();
    mBand->postStartupAlerts(alerts, mStartup.library.inMemory, mStartup.library.inMemoryNotice);
    showLibraryErrors(*mLibrary, *mBand);
    Signposts::end("library");

    // A library in memory keeps the remembered tabs as they were for the next launch, yet the
    // tabs of this one still open.
    TabManager& tabs = this->tabs();
    tabs.setRemembersTabs(!mStartup.library.inMemory);
    // The tabs get their store here and not in the constructor, because there the container could
    // still be the one standing in.
    tabs.setStore(mSpots.get());
    tabs.restoreTabs();
    // The tabs join the unsaved edits only after they are restored, so a quit before this point
    // does not involve them in the flush.
    tabs.watch(*mUnsavedEdits);

    ContentView& content = *mMainWindow->content();
    // The felt rig's table step belongs to the felt view, which the rigs do not reach.
    FeltRig::setTableStep(&HandFeltV4View::runFeltRigIfRequested);
    // The rigs get hooks instead of the app itself. Some steps may run later through the timer
    // scheduler, so the hooks that touch the tab strip or the main window check that it still
    // exists.
    ShellRigs::runStartupRigs(mEnvironment.variables,
                              ShellRigs::Hooks{
                                  .tabs = tabs,
                                  .store = *mSpots,
                                  .bus = CommandBus::shared(),
                                  .stageHHImport =
                                      [](const std::optional<QUrl>& file) {
                                          // Without a file the command carries an invalid
                                          // QVariant, not an empty URL, so the receiver can tell
                                          // the two apart.
                                          CommandBus::shared().post(Command::importHandHistory,
                                                                    file ? QVariant(*file) : QVariant());
                                      },
                                  .stageHandEntry =
                                      [commands = &content.commands()](std::optional<int> players) {
                                          // The number of players is staged before the entry
                                          // opens. Without one, the entry opens with nothing
                                          // staged.
                                          if (players)
                                              commands->stageHandEntry(*players);
                                          commands->openHandEntry();
                                      },
                                  .beginRename =
                                      [strip = QPointer<SpotTabStrip>(content.tabStrip())](const Uuid& tab) {
                                          if (strip)
                                              strip->beginRename(tab);
                                      },
                                  .openGallery = [this] { openWindow(WindowScenes::gallery().identifier); },
                                  .frameWindow =
                                      [this](const QRect& frame) {
                                          if (mMainWindow)
                                              mMainWindow->chrome().takeGivenFrame(frame);
                                      },
                                  .quit = RigRun::quit,
                              },
                              ShellRigs::timerScheduler());
}

TabManager& CorvaneApp::tabs()
{
    // The tab manager belongs to the content, so this may be called only while the main window
    // exists.
    return mMainWindow->content()->tabs();
}

void CorvaneApp::showAbout()
{
    // A new box is made on each call. open() returns at once and leaves the box modal to the main
    // window, so it must live on the heap and delete itself when closed.
    QMessageBox* about = makeAboutBox(AppVersionLabel::current().aboutPanelOptions(), mMainWindow.get());
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

// Shows the window for an identifier and makes it when there is none, keeping at most one window
// for each identifier. An identifier that WindowScenes does not know gives null and opens nothing.
SceneWindow* CorvaneApp::openWindow(const QString& identifier)
{
    const bool isSettings = identifier == WindowScenes::settings().identifier;
    const bool isGallery = identifier == WindowScenes::gallery().identifier;
    SceneWindow* shown = window(identifier);
    // A closed settings window is gone: the next opening makes it afresh, on the pane asked
    // for or Appearance, with an empty search. A closed gallery starts every stage afresh.
    if (shown && (isSettings || isGallery) && !shown->isVisible()) {
        // Erasing destroys the window, so the pointer is cleared as well, and the block below then
        // builds a new one. Other scenes skip this and come back as they were left.
        mSceneWindows.erase(identifier);
        shown = nullptr;
    }
    if (!shown) {
        const WindowScene* scene = WindowScenes::find(identifier);
        if (!scene)
            return nullptr;
        QWidget* content = nullptr;
        if (isSettings) {
            auto* settings = new CorvaneSettingsView({*mEnvironment.defaults, *mTheme, settingsFeedHost()});
            const auto openInBrowser = [](const QUrl& url) { QDesktopServices::openUrl(url); };
            // Made on the first opening, which reads the consent once for the whole run.
            if (!mUsageData)
                mUsageData = std::make_unique<SettingsUsageData>(*mEnvironment.defaults, mEnvironment.analytics,
                                                                 openInBrowser, legalLinkURL(LegalLink::privacy));
            // The panes receive raw pointers to models owned by this object. That is one reason
            // why the destructor clears the scene windows before the models go.
            installSettingsPanes(*settings, *mSettings,
                                 {.spots = mSpots.get(),
                                  .undo = &UndoCenter::shared(),
                                  .updates = mEnvironment.checker,
                                  .usageData = mUsageData.get()});
            content = settings;
        } else if (isGallery) {
            content = new ComponentGalleryView(
                *mTheme,
                [theme = mTheme.get(), settings = mSettings.get()](const QString& entry, const QString& state,
                                                                   QWidget* parent) {
                    return galleryStage(entry, state, *theme, *settings, parent);
                },
                [this]() -> const QProcessEnvironment& { return mEnvironment.variables; });
        } else {
            // A known scene with no content built here still opens, with a blank widget inside.
            content = new QWidget;
        }
        auto made = std::make_unique<SceneWindow>(*scene, content, *mTheme);
        // The pointer is taken before the move, since made is null once the map owns the window.
        shown = made.get();
        mSceneWindows.emplace(identifier, std::move(made));
    }
    // Read before show(), after which the answer would be true in any case. A settings window made
    // just now gives false and keeps the pane it was built with; one already on screen gives true
    // and is told to take the pending pane.
    const bool wasShown = shown->isVisible();
    shown->show();
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring it out from behind the others.
    shown->raise();
    shown->activateWindow();
    // A window already open takes the pane asked for as it comes forward.
    if (auto* settings = qobject_cast<CorvaneSettingsView*>(shown->content()); settings && wasShown)
        settings->takePendingPane();
    return shown;
}

// Null means that no window is kept for the identifier. One that was closed but is still kept is
// returned too, so a caller who cares must ask isVisible(), as openWindow does.
SceneWindow* CorvaneApp::window(const QString& identifier) const
{
    const auto found = mSceneWindows.find(identifier);
    return found == mSceneWindows.end() ? nullptr : found->second.get();
}

// May return with the quit still pending: with an active analytics client, the delegate waits up
// to 500 ms for the flush before it ends the event loop.
void CorvaneApp::requestQuit()
{
    mDelegate->requestQuit();
}

} // namespace corvane
