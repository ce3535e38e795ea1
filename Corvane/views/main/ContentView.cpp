/*
 * Builds the main window's content and wires it to the tab manager, the command bus and the shared
 * menu and undo state. The tab manager drives the view: a change of its sessions makes or deletes
 * workspace pages, and a change of its active tab picks the page in front, moves the focus and
 * hands over undo. Closing a draft runs across several methods, from the decision through a
 * question to a rename that ends in the close. The constructor's order matters, since later parts
 * take references to earlier ones and slots use members without null checks.
 */
#include "Corvane/views/main/ContentView.h"

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/Confirmation.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/menu/MenuActions.h"
#include "Corvane/app/menu/MenuAvailability.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/app/window/ShellZoom.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/onboarding/TourTransitionRunner.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotClosing.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/views/home/HomeEntryEditing.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/DoubleClickGuard.h"
#include "Corvane/views/main/FirstLaunchSheet.h"
#include "Corvane/views/main/FrontPageLayout.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/HomeDropTarget.h"
#include "Corvane/views/main/RangeLibraryPresenter.h"
#include "Corvane/views/main/ShortcutsSheetHost.h"
#include "Corvane/views/main/TabManagerStripTabs.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/TourTargets.h"
#include "Corvane/views/main/UpdateAfterNote.h"
#include "Corvane/views/main/UpdateAfterToast.h"
#include "Corvane/views/main/UpdateHelpAnswer.h"
#include "Corvane/views/main/WindowCommands.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/onboarding/CoachMarkOverlay.h"
#include "Corvane/views/onboarding/OnboardingReplay.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace corvane {

namespace {

// Turns the draft question into the form the alert shows, keeping the order of the answers. The
// role is cast by its number, so the two role enums must keep the same values in step; otherwise
// an answer would reach the wrong case in answerDraftClose.
Confirmation confirmation(const DraftCloseQuestion& question)
{
    Confirmation shown{.question = question.question, .message = question.message, .answers = {}};
    for (const DraftCloseQuestion::Answer& answer : question.answers)
        shown.answers.append({answer.title, Confirmation::Answer::Role(answer.role)});
    return shown;
}

} // namespace

// The services come by value and are moved from piece by piece, so a field must not be read again
// below the line that moves it. The references and plain pointers in them are kept as they are,
// and what they point to has to outlive the view.
ContentView::ContentView(Services services, QWidget* parent)
    : QWidget(parent), mTheme(services.theme), mSettings(services.settings), mBandModel(services.band),
      mSpotStore(services.spotStore), mDefaults(services.defaults), mExecutor(services.executor),
      mBlockVisibility(services.blockVisibility), mBus(services.bus), mCompute(std::move(services.compute)),
      mWait(std::move(services.wait)), mSaveWait(std::move(services.saveWait)), mFiles(services.files),
      mBeep(services.beep ? std::move(services.beep) : std::function<void()>(&QApplication::beep)),
      mLibrary(services.library), mContext(new WorkspaceContext(this))
{
    new ShellZoom(this, mContext);
    // It fills all of itself: nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Made before the strip, the commands and the tour's helpers, which all take a reference to
    // it.
    mTabs = new TabManager(services.defaults, services.executor, std::move(services.equity),
                           services.spotStore.analytics(), this);
    mTour = new OnboardingTour(this);
    // The openSettings function is copied here, not moved, because WindowCommands takes the
    // original further down. Swapping the two without changing the move would leave the header an
    // emptied function.
    mHeader = new HeaderBar(
        HeaderBar::Services{
            .theme = services.theme,
            .label = AppVersionLabel::current(),
            .bus = services.bus,
            .blocks = services.blocks,
            .updates = services.updates,
            .checker = services.checker,
            .openSettings = services.openSettings,
            .doubleClickPreference = std::move(services.doubleClickPreference),
        },
        this);
    // A dismissal goes to the model alone. The lines on screen change when the model signals
    // alertsChanged and syncBand writes them anew.
    mBand = new BannerStack(
        {}, [this](const Uuid& id) { mBandModel.dismiss(id); }, services.theme, this);

    // The end of a rename drops the mark for a pending close. Without that, the id left by an
    // abandoned rename would close the tab at a later, ordinary rename.
    mStripTabs = new TabManagerStripTabs(
        *mTabs,
        {
            .close = [this](SpotSession& session) { closeTab(session); },
            .commitRename = [this](SpotSession& session, const QString& name) { return commitRename(session, name); },
            .renameEnded = [this](const Uuid&) { mCloseAfterRename.reset(); },
        },
        this);
    // The strip sits in a row of its own so that sizeTabStripRow can fix the height of the row
    // while the strip fills it without margins.
    mTabStripRow = new QWidget(this);
    auto* strip = new QVBoxLayout(mTabStripRow);
    strip->setContentsMargins(0, 0, 0, 0);
    mStrip = new SpotTabStrip(*mStripTabs, services.theme, mTabStripRow);
    strip->addWidget(mStrip);
    mDivider = new Divider(services.theme, this);

    // Parent of Home, the workspaces and the toast host, so the toast is placed in the coordinates
    // of the pages and can be raised above them.
    mPage = new QWidget(this);
    mPages = new FrontPageLayout(mPage);
    // Filled before Home is made, since Home is handed them. The lambdas reach mOpenGuard and
    // mCommands, still null at this point, through this view when they are called, so none may be
    // called before the constructor has made both.
    mHomeCallbacks = makeHomeCallbacks();
    mHome = new StartPage(
        StartPage::Services{
            .store = services.spotStore,
            .library = services.library,
            .defaults = services.defaults,
            .windows = *new QtWindowSystem(this),
            .bus = services.bus,
            .executor = services.executor,
            .theme = services.theme,
            .callbacks = mHomeCallbacks,
            .requests = HomeRequest::shared(),
            .tour = mTour,
        },
        mPage);
    new HomeDropTarget(*mHome, DropRoute{mExecutor, [this](const QUrl& url) { postHandHistoryImport(mBus, url); }});
    mPages->addPage(mHome);
    mToastHost = new ToastHost(Binding<ToastSlot>::of(mToast), services.theme, mPage);
    // Installed after the toast host exists, because a resize of the pages makes the filter call
    // placeToast, which uses the host unchecked.
    mPage->installEventFilter(this);
    mOpenGuard = new DoubleClickGuard(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mHeader);
    layout->addWidget(mBand);
    layout->addWidget(mTabStripRow);
    layout->addWidget(mDivider);
    // The one stretch in the column: the pages take the height the rows above leave.
    layout->addWidget(mPage, 1);
    // The signal tells later changes of the scale, so the first height is set by hand.
    sizeTabStripRow();
    connect(mContext, &WorkspaceContext::scaleChanged, this, &ContentView::sizeTabStripRow);
    connect(mContext, &WorkspaceContext::scaleChanged, this, &ContentView::placeToast);
    // paintEvent picks the background by the theme's appearance, so a change of appearance needs a
    // repaint.
    connect(&services.theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));

    connect(&mBandModel, &StoreBandModel::alertsChanged, this, &ContentView::syncBand);
    // Shows the alerts the model already holds, for which no signal will come.
    syncBand();
    connect(mTabs, &TabManager::sessionsChanged, this, &ContentView::syncPages);
    connect(mTabs, &TabManager::activeIDChanged, this, &ContentView::activeTabChanged);

    // Every way out of the alert, Escape and its close button too, is an answer.
    mDraftCloseAlert = new ConfirmationAlert(this, Binding<bool>::of(mDraftCloseShown),
                                             [this](const Confirmation::Answer& answer) { answerDraftClose(answer); });
    listenToTabCommands(services.bus);
    // Has to exist before the active tab changes: activeTabChanged, connected above, closes the
    // large hand table through it without a null check.
    mCommands = new WindowCommands({
        .content = *this,
        .spotStore = services.spotStore,
        .bus = services.bus,
        .theme = services.theme,
        .defaults = services.defaults,
        .beep = mBeep,
        .openSettings = std::move(services.openSettings),
        .library = services.library,
        .now = std::move(services.now),
        .executor = &services.executor,
        .files = services.files,
    });
    if (UpdateChecker* checker = services.checker) {
        mUpdateHelpAnswer = new UpdateHelpAnswer(*this, *checker, this);
        mUpdateAfterNote = new UpdateAfterNote(*mHeader->lockup(), *checker, mTheme, this);
        new UpdateAfterToast(
            *this, *checker, [this](ToastSpec toast) { showToast(std::move(toast)); }, this);
    }
    if (services.library)
        new RangeLibraryPresenter(*this, *services.library, mTheme, services.bus);
    mTourRunner = new TourTransitionRunner(
        *mTour, *mTabs, services.tourPause ? services.tourPause() : std::make_unique<TimerTourPause>(),
        [this](const ToastSpec& toast) { showToast(toast); }, this);
    mCoachMarks = new CoachMarkOverlay(*mTour, *this, mTheme);
    mTourReplay = new OnboardingReplay(
        OnboardingReplay::Services{
            .tour = *mTour,
            .tabs = *mTabs,
            .store = mSpotStore,
            .defaults = mDefaults,
            .bus = mBus,
            .firstLaunch = services.firstLaunch,
            .makeSample = std::move(services.makeSample),
        },
        *this);
    // The cast holds because the constructor made mHome a StartPage; the member is a plain QWidget
    // pointer, so whoever changes its type must change the casts too.
    TourTargets::markSampleRow(*mTour, *static_cast<StartPage*>(mHome)->blockView());
    if (QWidget* newSpot = mStrip->newSpotButton())
        TourTargets::markNewSpot(*mTour, *newSpot);
    if (services.firstLaunch) {
        mFirstLaunch = new FirstLaunchPresenter(*this, *services.firstLaunch, mTheme);
        connect(mFirstLaunch, &FirstLaunchPresenter::closed, this, &ContentView::firstLaunchClosed);
    }
    // The shortcut list is there only once the first-launch sheet is closed.
    FirstLaunch* firstLaunch = services.firstLaunch;
    // Captures the model's pointer, not the services, which are gone once the constructor returns
    // while the slot below goes on using its copy. Without a first-launch model the commands are
    // enabled from the start.
    const auto commandsEnabled = [firstLaunch] {
        return !firstLaunch || firstLaunch->step() == FirstLaunch::Step::closed;
    };
    mShortcuts = new ShortcutsSheetHost(*this, services.bus, mTheme, commandsEnabled());
    if (firstLaunch)
        connect(firstLaunch, &FirstLaunch::stepChanged, mShortcuts,
                [this, commandsEnabled] { mShortcuts->setCommandsEnabled(commandsEnabled()); });
}

// Detaches the menus only while they follow this window's tabs. If they have been attached to
// other tabs since, those stay attached.
ContentView::~ContentView()
{
    // The window is going: the menus fall back to no spot in front.
    if (ShellMenuState::shared().tabs() == mTabs)
        ShellMenuState::shared().detach();
}

QWidget* ContentView::currentPage() const
{
    return mPages->front();
}

// Gives null for a tab without a page, and also for a page already destroyed, since the map holds
// guarded pointers.
WorkspaceView* ContentView::workspace(const Uuid& tab) const
{
    const auto found = mWorkspaces.find(tab);
    return found == mWorkspaces.end() ? nullptr : found->second.data();
}

void ContentView::showToast(Toast::Spec toast)
{
    // The host reads the slot through its binding, so the toast is posted before the refresh and
    // placed last, with the new content in it.
    mToast.post(std::move(toast));
    mToastHost->refresh();
    placeToast();
}

bool ContentView::showsHandTableLarge() const
{
    return mCommands->showsHandTableLarge();
}

void ContentView::setShowsHandTableLarge(bool shown)
{
    mCommands->setShowsHandTableLarge(shown);
}

void ContentView::placeToast()
{
    // The gap grows with the scale and is rounded to whole pixels: at scale 1.25 it is 16 × 1.25 =
    // 20.
    mToastHost->placeAtBottom(mPage->rect(), int(std::lround(toastInset * mContext->scale())));
}

void ContentView::sizeTabStripRow()
{
    // Rounds to the nearest pixel with halves going up: at scale 1.25, 34 × 1.25 = 42.5 gives a
    // row of 43.
    mTabStripRow->setFixedHeight(int(std::lround(tabStripHeight * mContext->scale())));
}

// Rebuilds the whole list from the model. An alert of the error tier becomes a risk line and any
// other a note; one whose source is memory can't be dismissed.
void ContentView::syncBand()
{
    std::vector<BannerStack::Line> lines;
    for (const StoreAlert& alert : mBandModel.alerts())
        lines.push_back({
            .id = alert.id,
            .kind = alert.tier == StoreStartup::AlertTier::error ? BannerStack::Line::Kind::risk
                                                                 : BannerStack::Line::Kind::note,
            .message = toQString(alert.message),
            .dismissible = alert.source != StoreAlert::Source::memory,
        });
    // Asked before the move below, after which the list can no longer tell whether there were
    // lines.
    mBand->setVisible(!lines.empty());
    mBand->setLines(std::move(lines));
}

// Matches the pages to the sessions by id. With pages for A and B, and sessions now A and C, A's
// page is carried over as it is, C's is built, and B's is taken out of the layout and deleted.
void ContentView::syncPages()
{
    std::unordered_map<Uuid, QPointer<WorkspaceView>> kept;
    for (const auto& session : mTabs->sessions()) {
        const Uuid id = session->id();
        WorkspaceView* shown = workspace(id);
        if (!shown) {
            shown = new WorkspaceView(*session,
                                      WorkspaceView::Services{
                                          .tabs = *mTabs,
                                          .spotStore = mSpotStore,
                                          .blocks = mBlockVisibility,
                                          .defaults = mDefaults,
                                          .executor = mExecutor,
                                          .theme = mTheme,
                                          .settings = mSettings,
                                          .bus = mBus,
                                          .compute = mCompute,
                                          .wait = mWait,
                                          .saveWait = mSaveWait,
                                          .band = &mBandModel,
                                          .library = mLibrary,
                                          .tour = mTour,
                                          .files = mFiles,
                                      },
                                      mPage);
            mPages->addPage(shown);
            TourTargets::markWorkspace(*mTour, *shown);
        }
        kept.emplace(id, shown);
    }
    // A closed tab's page goes with its tab, while its session is still there to let go of.
    for (const auto& [id, page] : mWorkspaces)
        if (!kept.count(id) && page) {
            mPages->removeWidget(page);
            delete page.data();
        }
    // The old map stays in place until here because workspace() reads it in the loop above.
    // showActivePage looks up the new pages through the same map, so it has to follow.
    mWorkspaces = std::move(kept);
    showActivePage();
    mTour->tabsChanged(*mTabs);
}

// Falls back to Home when no tab is active, and also when the active tab has no page yet;
// syncPages calls this again once it has built one. The toast is raised afterwards so that the
// page brought forward doesn't cover it.
void ContentView::showActivePage()
{
    const std::optional<Uuid>& active = mTabs->activeID();
    WorkspaceView* front = active ? workspace(*active) : nullptr;
    mPages->setFront(front ? static_cast<QWidget*>(front) : mHome);
    mToastHost->raise();
}

void ContentView::activeTabChanged()
{
    showActivePage();
    // On the next turn the new page is laid out and shown; what the page left behind was typing
    // in keeps no focus.
    QTimer::singleShot(0, this, &ContentView::focusFrontPage);
    SpotSession* active = mTabs->activeSession();
    // With Home in front there is no session, and the null keeps undo from acting on the spot just
    // left.
    UndoCenter::shared().setActive(active ? &active->undoManager() : nullptr);
    setShowsHandTableLarge(false);
    mTour->selectedTabChanged(mTabs->activeID());
}

void ContentView::focusFrontPage()
{
    // Read when the timer fires, not when the tab changed, so several switches within one turn all
    // lead to the page that ended up in front.
    QWidget* front = currentPage();
    if (!front || !front->isVisible())
        return;
    if (front == mHome) {
        auto* home = static_cast<StartPage*>(mHome);
        // A rename field or tag panel the page opened as it came to the front keeps the keys: taking
        // them for the list would close it again.
        if (!home->entryEditing().isActive())
            home->blockView()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The focus chain is a ring through the whole window, so widgets outside the page are passed
    // over and the walk stops when it is back at the page. A widget with a focus proxy is skipped,
    // as it would hand the focus on to another.
    for (QWidget* next = front->nextInFocusChain(); next && next != front; next = next->nextInFocusChain())
        if (front->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
            next->isEnabled() && !next->focusProxy()) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The page has no control to take the keys, so the focus is cleared; otherwise a field on the
    // page left behind could go on receiving them.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
}

void ContentView::listenToTabCommands(CommandBus& bus)
{
    // Home has no tab id of its own: it is in front when no tab is active.
    bus.listen(Command::showHome, this, [this] { mTabs->setActiveID(std::nullopt); });
    bus.listen(Command::showPreviousTab, this, [this] { mTabs->cycleTab(-1); });
    bus.listen(Command::showNextTab, this, [this] { mTabs->cycleTab(1); });
    bus.listen(Command::closeTab, this, [this] {
        // Only the window in front with no sheet over it closes its tab.
        if (!MenuAvailability::snapshot(*mTabs, window()).tabsWindowInFront)
            return;
        if (SpotSession* active = mTabs->activeSession())
            closeTab(*active);
    });
}

// Asking closes nothing by itself. The tab stays open with the question up, and answerDraftClose
// carries on from there.
void ContentView::closeTab(SpotSession& session)
{
    switch (mTabs->closeDecision(session)) {
    case CloseDecision::close: mTabs->close(session, true); break;
    case CloseDecision::discard: discardDraft(session); break;
    case CloseDecision::ask: setDraftCloseTarget(&session); break;
    }
}

void ContentView::discardDraft(SpotSession& session)
{
    // A draft may have no spot id, or an id the store no longer finds; both fall through to
    // closing the tab. When the spot is found, deleteSpot is left to close its tabs, hence the
    // early return.
    if (session.spotID())
        if (const std::shared_ptr<SpotModel> stored = mSpotStore.spotModel(*session.spotID())) {
            mTabs->deleteSpot(*stored);
            return;
        }
    mTabs->close(session, false);
}

// The one place that sets the target, the shown flag and the alert's text, so that the three
// agree; null clears them together. The refresh comes last because the alert reads the flag
// through its binding.
void ContentView::setDraftCloseTarget(SpotSession* session)
{
    mDraftCloseTarget = session;
    mDraftCloseShown = session != nullptr;
    mDraftCloseAlert->setConfirmation(session ? std::optional(confirmation(draftClosePrompt(session->displayName())))
                                              : std::nullopt);
    mDraftCloseAlert->refresh();
}

void ContentView::answerDraftClose(const Confirmation::Answer& answer)
{
    // Copied before the target is cleared, which takes the question down ahead of any action. The
    // guarded pointer turns null if the session is destroyed, and then the answer does nothing.
    const QPointer<SpotSession> session = mDraftCloseTarget;
    setDraftCloseTarget(nullptr);
    if (!session)
        return;
    switch (answer.role) {
    case Confirmation::Answer::Role::plain:
        // This answer doesn't close the tab yet. It marks the tab and opens its name field;
        // commitRename finds the mark, saves under the name given and then closes.
        mCloseAfterRename = session->id();
        mStrip->beginRename(session->id());
        break;
    case Confirmation::Answer::Role::destructive: discardDraft(*session); break;
    case Confirmation::Answer::Role::cancel: break;
    }
}

// Serves both ordinary renames and the one begun by the close question, told apart by the mark; an
// empty mark equals no id. A refused save beeps and leaves the mark alone, so a second try in the
// same field can still close the tab.
bool ContentView::commitRename(SpotSession& session, const QString& name)
{
    const bool closing = mCloseAfterRename == session.id();
    if (!mTabs->saveDraft(session, name, closing)) {
        mBeep();
        return false;
    }
    if (closing) {
        mCloseAfterRename.reset();
        // A session that is still a draft after the save keeps its tab open, though the rename
        // itself counts as accepted.
        if (!session.isDraft())
            mTabs->close(session, true);
    }
    return true;
}

// Home's requests, each one over the tabs, the bus or the window's delete questions.
HomeCallbacks ContentView::makeHomeCallbacks()
{
    using Spot = HomeCallbacks::Spot;
    return {
        .onNewSpot = [this] { mTabs->newSpot(std::nullopt); },
        .onNewHand = [this] { mBus.post(Command::newHandEntry); },
        .onOpenSpot =
            [this](const Spot& spot) {
                if (!spot)
                    return;
                mTabs->open(spot->id());
                // Armed after either way of opening a listed spot, in place or in a new tab.
                // Opening a fresh duplicate doesn't arm it.
                mOpenGuard->arm();
            },
        .onImportCrange = [this] { importRangeFromHome(*mTabs, mBus); },
        .onManageLibrary = [this] { mBus.post(Command::showRangeLibrary); },
        .onPickRange =
            [this](const std::shared_ptr<RangeModel>& range) {
                if (range)
                    QuickSwitcher::loadSavedRange(*range, *mTabs);
            },
        .onOpenSpotNewTab =
            [this](const Spot& spot) {
                if (!spot)
                    return;
                mTabs->openInNewTab(spot->id());
                mOpenGuard->arm();
            },
        .onCommitRename =
            [this](const Spot& spot, const QString& name) {
                // A missing spot and a refused name end alike, with a beep and false.
                if (spot && mTabs->rename(*spot, name))
                    return true;
                mBeep();
                return false;
            },
        .onDuplicateSpot =
            [this](const Spot& spot) {
                SpotStore* store = mTabs->store();
                if (!spot || !store)
                    return;
                // The copy may be null, in which case no tab opens and the tabs stay as they were.
                if (const std::shared_ptr<SpotModel> copy = store->duplicate(*spot))
                    mTabs->open(copy->id());
            },
        .onDeleteSpot = [this](const Spot& spot) { mCommands->confirmDelete(spot); },
        .onDeleteSpots = [this](const std::vector<Spot>& spots) { mCommands->confirmDelete(spots); },
        .onDeleteSpotConfirmed =
            [this](const Spot& spot) {
                // Deletes at once, unlike the two entries above, which go through the delete
                // question of the window's commands.
                if (spot)
                    mTabs->deleteSpot(*spot);
            },
    };
}

void ContentView::firstLaunchClosed()
{
    const QString pending = toQString(SampleSpot::tourPendingKey);
    if (!mDefaults.readsAsTrue(pending))
        return;
    // Cleared before the checks below, so the pending tour gets a single chance: if a tab is
    // active or the sample spot is gone, it isn't tried again at the next closing.
    mDefaults.setBoolean(pending, false);
    if (mTabs->activeID())
        return;
    if (mSpotStore.spotModel(sampleSpotID))
        mTour->start(OnboardingTour::Change::sheetClosed(), mDefaults);
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The view can be shown again inside another window. The filter then moves along, so that
    // Escape is heard from the present window and not from the former one.
    if (mKeyWindow != window()) {
        if (mKeyWindow)
            mKeyWindow->removeEventFilter(this);
        mKeyWindow = window();
        mKeyWindow->installEventFilter(this);
    }
    if (mShown)
        return;
    mShown = true;
    // The menus follow this window's tabs from its first showing.
    ShellMenuState::shared().attach(mTabs, window());
    // Repeats what activeTabChanged does, for a window that opens on Home and so has had no change
    // of tab to report it.
    SpotSession* active = mTabs->activeSession();
    UndoCenter::shared().setActive(active ? &active->undoManager() : nullptr);
    mTour->selectedTabChanged(mTabs->activeID());
    // Sent last, when the menus, undo and the tour already follow this window.
    emit firstShown();
}

void ContentView::paintEvent(QPaintEvent*)
{
    // The view is marked as opaque, so its whole area has to be filled here; Qt clears nothing
    // beforehand.
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mTheme.appearance()));
    if (mPainted)
        return;
    // Set before the signal, so that a repaint set off by a listener doesn't send it twice.
    mPainted = true;
    emit firstPainted();
}

bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mPage && event->type() == QEvent::Resize)
        placeToast();
    // Escape that no view took, the focus cleared by a tab switch included, is the window's
    // exit command; the spot page in front answers it.
    if (watched == mKeyWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape with a modifier held is let through, and so is plain Escape on Home, where the
        // cast below gives null.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            if (auto* front = qobject_cast<WorkspaceView*>(currentPage())) {
                front->exitCommand();
                // Ends the key press here, so the window doesn't handle it as well.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
