/*
 * Carries out what the main window does with commands heard on the bus and owns the surfaces they
 * open. The constructor builds the long-lived parts (import service, switcher panel, delete
 * alerts, save sheets) and subscribes one handler per command. The import sheet, hand setup sheet
 * and hand table overlay are made on demand and held through QPointers, so a closed one reads as
 * null and the next request builds another. Deleting takes two steps: confirmDelete holds what
 * would go and raises the alert, and the matching answer method takes it out and deletes through
 * the tab manager.
 */
#include "Corvane/views/main/WindowCommands.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/hands/HandTableOverlay.h"
#include "Corvane/views/home/QuickSwitcherView.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/SaveSheetsOverWindow.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QEvent>

using namespace Qt::StringLiterals;

namespace corvane {

// A negative seat reads as the hero too: -1 and 0 both give "Hero", 2 gives "Villain 2".
QString switcherSeatLabel(int seat)
{
    return seat <= 0 ? u"Hero"_s : u"Villain "_s + QString::number(seat);
}

// The content view is the QObject parent, so it deletes this object, which holds the view by
// reference.
WindowCommands::WindowCommands(Services services)
    : QObject(&services.content), mContent(services.content), mSpotStore(services.spotStore), mBus(services.bus),
      mBeep(std::move(services.beep)), mOpenSettings(std::move(services.openSettings)), mLibrary(services.library),
      mDefaults(services.defaults), mNow(std::move(services.now)), mTheme(services.theme), mExecutor(services.executor),
      mFiles(services.files)
{
    // Without an executor from outside, the import service runs on the inline one held as a
    // member, so it has an executor either way.
    mImports = new HHImportService(mSpotStore, mExecutor ? *mExecutor : mInlineExecutor, this);
    const Theme& theme = services.theme;
    // Builds the switcher's content from the tab in front at that moment. Capturing the theme
    // reference binds to the Theme object itself, so the lambda stays valid after the constructor
    // returns, for as long as that theme lives.
    mSwitcher = inWindowSwitcher(&mContent, u"Open"_s, theme, [this, &theme] {
        const SpotSession* active = mContent.tabs().activeSession();
        auto read = std::make_unique<SwitcherRead>(mSpotStore, mLibrary, mDefaults,
                                                   active ? active->spotID() : std::nullopt, mNow);
        // The model's read owns the read; the commands only look at it while the switcher is open.
        std::shared_ptr<SwitcherRead> shared = std::move(read);
        // Kept as a weak pointer: the model's query function holds the read, and switcherRead()
        // gives null once that is gone.
        mSwitcherRead = shared;
        auto* model = new QuickSwitcherModel([shared](const QString& query) { return (*shared)(query); },
                                             [this](const QuickSwitcherAction& action) {
                                                 // The panel is closed before the action runs, so
                                                 // what the action opens does not come up beneath it.
                                                 mSwitcher->setPresented(false);
                                                 QuickSwitcher::perform(action, mContent.tabs(), mLibrary);
                                             });
        mSwitcherView =
            new QuickSwitcherView(model, switcherSeatLabel(active ? active->activeCast() : 0), theme, &mDefaults);
        return mSwitcherView.data();
    });
    // The alert is bound to the member flag and shares it with confirmDelete, which sets it to
    // raise the question.
    mDeleteAlert = new ConfirmationAlert(&mContent, Binding<bool>::of(mShowDeleteAlert),
                                         [this](const Confirmation::Answer& answer) { answerDelete(answer); });
    mDeleteSelectionAlert =
        new ConfirmationAlert(&mContent, Binding<bool>::of(mShowDeleteSelectionAlert),
                              [this](const Confirmation::Answer& answer) { answerDeleteSelection(answer); });

    mBus.listen(Command::showSettingsWindow, this, [this](const QVariant& pane) { showSettings(pane); });
    mBus.listen(Command::openCommand, this, [this] { openCommand(); });
    mBus.listen(Command::saveSpot, this, [this] { saveSpot(); });
    mBus.listen(Command::saveRange, this, [this] { saveRange(); });
    // The Range Library's own presenter shows it; its hidden working range is made here.
    mBus.listen(Command::showRangeLibrary, this, [this] { ensureWorkingRange(); });
    mBus.listen(Command::importHandHistory, this, [this](const QVariant& url) { importHandHistory(url); });
    mBus.listen(Command::newHandEntry, this, [this] { newHandEntry(); });
    mBus.listen(Command::openHandTableLarge, this, [this] { setShowsHandTableLarge(true); });
    mContent.installEventFilter(this);
    mSaveSheets = new SaveSheetsOverWindow({
        .content = mContent,
        .tabs = mContent.tabs(),
        .store = mSpotStore,
        .defaults = mContent.tabs().defaults(),
        .library = mLibrary,
        .theme = theme,
        .onRangeSaved = [this](Toast::Spec toast) { mContent.showToast(std::move(toast)); },
    });
}

WindowCommands::~WindowCommands() = default;

// The pane is left pending before the window opens because the settings content takes it when
// shown. A text that names no pane sets nothing, and the window still opens.
void WindowCommands::showSettings(const QVariant& pane)
{
    if (const std::optional<SettingsPane> named = settingsPaneTexts.find(pane.toString().toStdString()))
        SettingsPaneRequests::shared().setPending(named);
    if (mOpenSettings)
        mOpenSettings();
}

// With no tab active, the home search takes the focus instead. Otherwise the store is refreshed
// and the working range made before the switcher is presented, since its rows are read from both.
void WindowCommands::openCommand()
{
    if (!mContent.tabs().activeID()) {
        mBus.post(Command::focusHomeSearch);
        return;
    }
    mSpotStore.refresh();
    ensureWorkingRange();
    mSwitcher->setPresented(true);
}

// Does at most one visible thing per result: a beep, a toast or the sheet. The sheet is raised
// through the tab manager, not opened here.
void WindowCommands::saveSpot()
{
    TabManager& tabs = mContent.tabs();
    const SaveSpotCommandResult result = saveSpotCommand(tabs.activeSession(), mSpotStore);
    switch (result.kind) {
    case SaveSpotCommandResult::Kind::nothingToSave: mBeep(); break;
    case SaveSpotCommandResult::Kind::saved:
        mContent.showToast(Toast::Spec{.message = result.message, .happened = true});
        break;
    // The band tells of the failed write.
    case SaveSpotCommandResult::Kind::writeFailed: break;
    case SaveSpotCommandResult::Kind::showSheet: tabs.raiseSaveSheet(SaveSheetPresentation::Sheet::spot); break;
    }
}

void WindowCommands::saveRange()
{
    if (!mContent.tabs().activeSession())
        return;
    // The name check reads the library's list as it is now.
    if (mLibrary)
        mLibrary->reloadSavedRanges();
    mContent.tabs().raiseSaveSheet(SaveSheetPresentation::Sheet::range);
}

// Looks before making, so repeated calls leave one working range. The new one is persisted through
// the spot store; without a library nothing happens.
void WindowCommands::ensureWorkingRange()
{
    if (!mLibrary || mLibrary->findWorkingRange())
        return;
    mLibrary->makeWorkingRange();
    mSpotStore.persist("make working range");
}

// The target and the wording are set before the flag, so the alert never comes up with the
// previous question. The flag is a plain bool that signals nothing, hence the explicit refresh.
void WindowCommands::confirmDelete(std::shared_ptr<SpotModel> spot)
{
    if (!spot)
        return;
    mDeleteTarget = std::move(spot);
    mDeleteAlert->setConfirmation(HomeSearch::deleteSpotPrompt(QString::fromStdString(mDeleteTarget->name())));
    mShowDeleteAlert = true;
    mDeleteAlert->refresh();
}

void WindowCommands::confirmDelete(std::vector<std::shared_ptr<SpotModel>> spots)
{
    if (spots.empty())
        return;
    mDeleteSelection = std::move(spots);
    mDeleteSelectionAlert->setConfirmation(HomeSearch::deleteSpotsConfirmation(std::int64_t(mDeleteSelection.size())));
    mShowDeleteSelectionAlert = true;
    mDeleteSelectionAlert->refresh();
}

// The target is taken out first, so any answer leaves none held, and the local pointer keeps the
// model alive while it is deleted.
void WindowCommands::answerDelete(const Confirmation::Answer& answer)
{
    const std::shared_ptr<SpotModel> target = std::exchange(mDeleteTarget, nullptr);
    if (target && answer.role == Confirmation::Answer::Role::destructive)
        mContent.tabs().deleteSpot(*target);
}

// Works on a list moved out of the member, so nothing that touches mDeleteSelection during the
// deletes can disturb the loop.
void WindowCommands::answerDeleteSelection(const Confirmation::Answer& answer)
{
    const std::vector<std::shared_ptr<SpotModel>> selection = std::exchange(mDeleteSelection, {});
    if (answer.role != Confirmation::Answer::Role::destructive)
        return;
    for (const std::shared_ptr<SpotModel>& spot : selection)
        mContent.tabs().deleteSpot(*spot);
}

// A value that is no valid URL, such as an empty one, counts as none. While a sheet is open no
// second one is made; deletion on close clears the pointer for the next command.
void WindowCommands::importHandHistory(const QVariant& url)
{
    mImportURL = url.canConvert<QUrl>() && url.toUrl().isValid() ? std::optional(url.toUrl()) : std::nullopt;
    if (mImportSheet)
        return;
    mImportSheet = new HHImportSheet(
        mImportURL, {mSpotStore, *mImports, mTheme, mFiles, WorkspaceContext::find(&mContent)}, mContent.window());
    mImportSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(mImportSheet, &QDialog::finished, this, [this] { mImportURL.reset(); });
    mImportSheet->open();
}

// Goes back to six, so a count staged earlier does not carry over into the command; openHandEntry
// alone keeps the staged one.
void WindowCommands::newHandEntry()
{
    mHandEntryHanded = 6;
    openHandEntry();
}

void WindowCommands::openHandEntry()
{
    if (mHandEntrySheet)
        return;
    mHandEntrySheet = new HandEntrySetupSheet(
        mHandEntryHanded,
        [this](const HandEntrySetup::Setup& setup) {
            HandEntryAssembly::start(HandEntryAssembly::spotPlan(setup), mSpotStore, mContent.tabs());
        },
        mTheme, mContent.window());
    mHandEntrySheet->setAttribute(Qt::WA_DeleteOnClose);
    mHandEntrySheet->open();
}

// Records the wish, which stays set even when no spot is in front to show it for.
void WindowCommands::setShowsHandTableLarge(bool shown)
{
    mShowHandTableLarge = shown;
    syncOverlay();
}

HandTableOverlay* WindowCommands::handTableOverlay() const
{
    return mOverlay;
}

// Brings the overlay in line with the wish and the active session. An overlay made for session A
// is deleted when B is active; the delete nulls the QPointer, so the next check falls through and
// builds one for B.
void WindowCommands::syncOverlay()
{
    SpotSession* active = mContent.tabs().activeSession();
    const bool shown = mShowHandTableLarge && active;
    if (mOverlay && (!shown || mOverlay->session() != active))
        delete mOverlay.data();
    if (!shown || mOverlay)
        return;
    mOverlay = new HandTableOverlay(
        *active, [this] { setShowsHandTableLarge(false); }, mSpotStore, mTheme, mContent.settings(), &mContent);
    // No layout manages the overlay, so it is sized by hand here and again in eventFilter.
    mOverlay->setGeometry(mContent.rect());
    mOverlay->show();
    mOverlay->raise();
}

// Defined here because reading a QPointer needs the complete type, which the header only declares.
QuickSwitcherView* WindowCommands::switcherView() const
{
    return mSwitcherView;
}

// The content already has its new size when the resize event arrives, so its rect can be copied.
// The event is passed on, not consumed.
bool WindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &mContent && event->type() == QEvent::Resize && mOverlay)
        mOverlay->setGeometry(mContent.rect());
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
