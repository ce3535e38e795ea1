#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/home/HomeCallbacks.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace corvane {

class AppSettings;
class BannerStack;
class BlockVisibility;
class CommandBus;
class ConfirmationAlert;
class DoubleClickGuard;
class Executor;
class FileChooser;
class FirstLaunch;
class FirstLaunchPresenter;
class FrontPageLayout;
class HeaderBar;
class MenuBlocks;
class CoachMarkOverlay;
class OnboardingReplay;
class OnboardingTour;
class Preferences;
class TourPause;
class TourTransitionRunner;
class RangeLibrary;
class ShortcutsSheetHost;
class SpotStore;
class SpotTabStrip;
class StoreBandModel;
class TabManager;
class TabManagerStripTabs;
class AppSettings;
class Theme;
class UpdateAfterNote;
class UpdateChecker;
class UpdateHelpAnswer;
class UpdateOffer;
class WorkspaceContext;
class WindowCommands;
class WorkspaceView;

// The main window's root view, from the top: the header bar, the storage alert band, the spot
// tab strip, a divider and the pages, Home or the active spot's workspace, with the window's
// toast over their bottom edge. It owns the window's tabs, the tour and the workspace context
// every view inside reads, with the workspace scale kept from its own size. Every open spot
// keeps its page built; only the page in front is laid out and shown, so a tab switch rebuilds
// nothing. The first time it is shown it runs the start-up hook (firstShown), and its first
// paint marks the window as shown (firstPainted).
class ContentView final : public QWidget {
    Q_OBJECT

public:
    // At scale 1; the row grows with the workspace scale.
    static constexpr double tabStripHeight = 34;
    // The toast's gap above the bottom of the pages.
    static constexpr double toastInset = 16;

    struct Services {
        StoreBandModel& band;
        const Theme& theme;
        // The card faces' settings.
        const AppSettings& settings;
        CommandBus& bus;
        SpotStore& spotStore;
        // The run's preferences domain.
        Preferences& defaults;
        // Runs the open spots' engine work.
        Executor& executor;
        BlockVisibility& blockVisibility;
        // A round of the spots' live equity.
        EquityLiveModel::Compute equity = {};
        // The workspaces' analysis: tests hand in their own.
        AnalysisPipeline::Compute compute = AnalysisPipeline::computeAnswer;
        AnalysisPipeline::Wait wait = AnalysisPipeline::debounceWait;
        AnalysisPipeline::Wait saveWait = {};
        // The workspace blocks the header's panel menu toggles.
        MenuBlocks* blocks = nullptr;
        // The update checker; none offers no update.
        UpdateOffer* updates = nullptr;
        // The checker behind updates: the offer, the Help menu's answer, the after-update note
        // and toast. None shows none of them.
        UpdateChecker* checker = nullptr;
        std::function<void()> openSettings = {};
        // The stored title-bar double-click preference.
        std::function<std::optional<QString>()> doubleClickPreference = {};
        // The alert sound of a refused tab name; none is the system's.
        std::function<void()> beep = {};
        // The saved ranges the workspaces' Ranges menus list and the Range Library shows; none
        // shows no Range Library.
        RangeLibrary* library = nullptr;
        // The workspaces' range-file dialogs; none leaves Export and Import Range without effect.
        FileChooser* files = nullptr;
        // The first-launch sheet's model; none shows no sheet.
        FirstLaunch* firstLaunch = nullptr;
        // The time the quick switcher's rows tell their ages against; none is the clock's.
        std::function<StoreDate()> now = {};
        // Builds the sample spot for a replay of the tour after the sample was deleted.
        std::function<std::unique_ptr<SpotSession>()> makeSample = {};
        // The pauses of the tour's transitions; none is the window's timer.
        std::function<std::unique_ptr<TourPause>()> tourPause = {};
    };

    explicit ContentView(Services services, QWidget* parent = nullptr);
    ~ContentView() override;

    TabManager& tabs() const { return *mTabs; }
    OnboardingTour& tour() const { return *mTour; }
    // What works off the tour's changes, the coach mark over the content, and Take the Tour.
    TourTransitionRunner& tourRunner() const { return *mTourRunner; }
    CoachMarkOverlay& coachMarks() const { return *mCoachMarks; }
    OnboardingReplay& tourReplay() const { return *mTourReplay; }
    HeaderBar* header() const { return mHeader; }
    BannerStack* alertBand() const { return mBand; }
    SpotTabStrip* tabStrip() const { return mStrip; }
    QWidget* tabStripRow() const { return mTabStripRow; }
    // Where Home and the spots' workspaces are stacked.
    QWidget* page() const { return mPage; }
    QWidget* homePage() const { return mHome; }
    // What Home does to the tabs and spots, as the page was handed it.
    const HomeCallbacks& homeCallbacks() const { return mHomeCallbacks; }
    // The page in front.
    QWidget* currentPage() const;
    // The workspace of an open spot's tab.
    WorkspaceView* workspace(const Uuid& tab) const;
    ToastHost* toastHost() const { return mToastHost; }
    // The window's toast and its count of posts.
    const ToastSlot& toastSlot() const { return mToast; }
    // The update checker's answer and after-update note, when the view was given a checker.
    UpdateHelpAnswer* updateHelpAnswer() const { return mUpdateHelpAnswer; }
    UpdateAfterNote* updateAfterNote() const { return mUpdateAfterNote; }
    WorkspaceContext& context() const { return *mContext; }

    // Shows a toast in the window, afresh even when the text repeats.
    void showToast(Toast::Spec toast);
    // The full-table overlay of the active spot's played hand; a tab switch closes it.
    bool showsHandTableLarge() const;
    void setShowsHandTableLarge(bool shown);

    // The tab close request of the close crosses and the Close Tab command: a stored spot is
    // written and closed, an untouched draft goes without asking, any other draft asks first.
    void closeTab(SpotSession& session);
    // Deletes the draft's stored spot, closing every tab of it, or closes its unwritten tab.
    void discardDraft(SpotSession& session);
    // The draft whose close question is up.
    SpotSession* draftCloseTarget() const { return mDraftCloseTarget; }
    ConfirmationAlert& draftCloseAlert() const { return *mDraftCloseAlert; }
    // The window's command observers and the surfaces they open.
    WindowCommands& commands() const { return *mCommands; }
    const AppSettings& settings() const { return mSettings; }
    // The first-launch sheet, when the view was given its model.
    FirstLaunchPresenter* firstLaunchSheet() const { return mFirstLaunch; }
    ShortcutsSheetHost& shortcutsSheet() const { return *mShortcuts; }

    // The first-launch sheet has faded out: a pending tour starts on Home when the sample spot
    // is there, and is dropped otherwise.
    void firstLaunchClosed();

signals:
    void firstShown();
    void firstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeTabStripRow();
    void syncBand();
    void syncPages();
    void showActivePage();
    void activeTabChanged();
    // The keys go into the page in front: Home's list, or a spot page's first control.
    void focusFrontPage();
    void listenToTabCommands(CommandBus& bus);
    bool commitRename(SpotSession& session, const QString& name);
    HomeCallbacks makeHomeCallbacks();
    void setDraftCloseTarget(SpotSession* session);
    void answerDraftClose(const Confirmation::Answer& answer);
    void placeToast();

    const Theme& mTheme;
    const AppSettings& mSettings;
    StoreBandModel& mBandModel;
    SpotStore& mSpotStore;
    Preferences& mDefaults;
    Executor& mExecutor;
    BlockVisibility& mBlockVisibility;
    CommandBus& mBus;
    AnalysisPipeline::Compute mCompute;
    AnalysisPipeline::Wait mWait;
    AnalysisPipeline::Wait mSaveWait;
    FileChooser* mFiles = nullptr;
    std::function<void()> mBeep;
    const RangeLibrary* mLibrary = nullptr;

    WorkspaceContext* mContext = nullptr;
    TabManager* mTabs = nullptr;
    OnboardingTour* mTour = nullptr;
    TourTransitionRunner* mTourRunner = nullptr;
    CoachMarkOverlay* mCoachMarks = nullptr;
    OnboardingReplay* mTourReplay = nullptr;
    TabManagerStripTabs* mStripTabs = nullptr;
    HeaderBar* mHeader = nullptr;
    BannerStack* mBand = nullptr;
    QWidget* mTabStripRow = nullptr;
    SpotTabStrip* mStrip = nullptr;
    QWidget* mDivider = nullptr;
    QWidget* mPage = nullptr;
    FrontPageLayout* mPages = nullptr;
    QWidget* mHome = nullptr;
    HomeCallbacks mHomeCallbacks;
    std::unordered_map<Uuid, QPointer<WorkspaceView>> mWorkspaces;
    ToastSlot mToast;
    ToastHost* mToastHost = nullptr;
    DoubleClickGuard* mOpenGuard = nullptr;
    // The window whose keys reach this view last: its Escape goes to the page in front.
    QPointer<QWidget> mKeyWindow;
    ConfirmationAlert* mDraftCloseAlert = nullptr;
    WindowCommands* mCommands = nullptr;
    FirstLaunchPresenter* mFirstLaunch = nullptr;
    ShortcutsSheetHost* mShortcuts = nullptr;
    UpdateHelpAnswer* mUpdateHelpAnswer = nullptr;
    UpdateAfterNote* mUpdateAfterNote = nullptr;
    QPointer<SpotSession> mDraftCloseTarget;
    bool mDraftCloseShown = false;
    std::optional<Uuid> mCloseAfterRename;
    bool mShown = false;
    bool mPainted = false;
};

} // namespace corvane
