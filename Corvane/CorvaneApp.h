#pragma once

#include "Corvane/AppStartup.h"
#include "Corvane/updates/AnalyticsRecorder.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QApplication;

namespace corvane {

class AnalyticsClient;
class AppDelegate;
class AppMenuBar;
class AppSettings;
class ApplicationPalette;
class BlockVisibility;
class BoardAnalyzer;
class DesktopColorScheme;
class Executor;
class FileChooser;
class FirstLaunch;
class SettingsUsageData;
class HandRange;
class KeyValueStore;
class MainWindow;
class ModelContainer;
class Preferences;
class QuitSignals;
class RangeLibrary;
class RangeStore;
class SceneWindow;
class SpotStore;
class SpotStoreLaunch;
class TabManager;
class StoreBandModel;
class Theme;
class ThreadPool;
class UnsavedEdits;
class UpdateChecker;
class UpdateOffer;
class UpdateService;
class WorkspaceMenuBlocks;

// The application: the start-up in its fixed order, the library and the app-wide models for
// the whole run, the main window, and the two single windows opened by identifier. It is made
// inside a QApplication and goes before it; whatever is unwritten has been written by then.
class CorvaneApp final : public QObject {
    Q_OBJECT

public:
    // What one run starts from.
    struct Environment {
        QProcessEnvironment variables;
        Preferences* defaults = nullptr;
        bool isolated = false;
        // The engine's stored values, kept in defaults.
        KeyValueStore* keyValues = nullptr;
        // The user's standard domain whatever defaults is, for the older store's adoption flag.
        KeyValueStore* standardKeyValues = nullptr;
        std::function<void(const SingleInstance::RefusalAlert&)> presentRefusal;
        // None until a client is configured.
        std::shared_ptr<AnalyticsClient> analytics;
        // What the models record usage events through; records nothing until a client is set.
        AnalyticsRecorder recorder;
        UpdateService* updates = nullptr;
        // The release the header offers; none until a checker is configured.
        UpdateOffer* updateOffer = nullptr;
        // The update checker behind both, for the Help menu's check and the update views.
        UpdateChecker* checker = nullptr;
        // The file dialogs of imports and exports; none where a run gives none.
        std::shared_ptr<FileChooser> fileChooser;

        // This process's: its environment, the preferences domain chosen at start, the modal
        // refusal alert.
        static Environment live();
    };

    // The application's name, desktop entry, icon and quit rules: only the delegate quits.
    static void configure(QApplication& application);

    // Runs the start-up and shows the main window; nothing when another copy holds the
    // library (its refusal has been presented).
    static std::unique_ptr<CorvaneApp> launch(Environment environment);

    // The whole run inside the QApplication: start-up, event loop, exit status.
    static int run(Environment environment);

    ~CorvaneApp() override;

    AppDelegate& delegate() { return *mDelegate; }
    UnsavedEdits& unsavedEdits() { return *mUnsavedEdits; }
    const std::shared_ptr<ModelContainer>& container() const { return mStartup.library.container; }
    const StartupResult& startup() const { return mStartup; }
    // False while a store in memory stands in: until the window's first frame is painted and
    // the own library's launch backup is copied.
    bool isLibraryOpen() const { return !mStartup.library.opening; }
    MainWindow& mainWindow() { return *mMainWindow; }
    Theme& theme() { return *mTheme; }
    AppSettings& settings() { return *mSettings; }
    FirstLaunch& firstLaunch() { return *mFirstLaunch; }
    HandRange& range() { return *mRange; }
    BoardAnalyzer& analyzer() { return *mAnalyzer; }
    RangeStore& rangeStore() { return *mRangeStore; }
    RangeLibrary& rangeLibrary() { return *mLibrary; }
    SpotStore& spots() { return *mSpots; }
    // The background workers the views' work runs on.
    ThreadPool& pool() { return *mPool; }
    StoreBandModel& storeBand() { return *mBand; }
    FileChooser* fileChooser() const { return mEnvironment.fileChooser.get(); }
    // The run's one block-visibility model, over its preferences domain.
    BlockVisibility& blockVisibility() { return *mBlocks; }
    // The main window's tabs.
    TabManager& tabs();

    // Brings the single window with this identifier to the front, making it the first time;
    // nothing for any other identifier.
    SceneWindow* openWindow(const QString& identifier);
    SceneWindow* window(const QString& identifier) const;

    // The Quit command's way out.
    void requestQuit();

private:
    CorvaneApp(Environment environment, StartupResult startup);

    // Runs once, when the main window's content is first shown and the library is open.
    void runStartupHook();
    // Opens the library once the first frame is painted and its launch backup is made, then
    // runs the hook if it waited.
    void openLibraryWhenDue();
    void showAbout();

    Environment mEnvironment;
    StartupResult mStartup;
    bool mContentShown = false;
    bool mFramePainted = false;
    bool mBackupMade = false;
    // Holds the user's input back while a store in memory stands in for the library.
    std::unique_ptr<QObject> mInputHold;
    // The main window's menus, which live as long as its menu bar.
    AppMenuBar* mMenus = nullptr;
    std::unique_ptr<ThreadPool> mPool;
    std::unique_ptr<Executor> mExecutor;
    std::unique_ptr<Theme> mTheme;
    // The desktop's colour-scheme preference, which "System" follows.
    std::unique_ptr<DesktopColorScheme> mColorScheme;
    std::unique_ptr<ApplicationPalette> mApplicationPalette;
    std::unique_ptr<AppSettings> mSettings;
    std::unique_ptr<FirstLaunch> mFirstLaunch;
    // The settings window's usage-data switch, made with its first opening.
    std::unique_ptr<SettingsUsageData> mUsageData;
    std::unique_ptr<HandRange> mRange;
    std::unique_ptr<BoardAnalyzer> mAnalyzer;
    std::unique_ptr<RangeStore> mRangeStore;
    std::unique_ptr<RangeLibrary> mLibrary;
    std::unique_ptr<StoreBandModel> mBand;
    std::unique_ptr<SpotStore> mSpots;
    std::unique_ptr<SpotStoreLaunch> mSpotLaunch;
    std::unique_ptr<UnsavedEdits> mUnsavedEdits;
    std::unique_ptr<BlockVisibility> mBlocks;
    std::unique_ptr<WorkspaceMenuBlocks> mMenuBlocks;
    std::unique_ptr<AppDelegate> mDelegate;
    std::unique_ptr<QuitSignals> mQuitSignals;
    std::unique_ptr<MainWindow> mMainWindow;
    std::map<QString, std::unique_ptr<SceneWindow>> mSceneWindows;
    // What the event loop ends with; a rig that ends the run sets its own.
    int mExitStatus = 0;
};

} // namespace corvane
