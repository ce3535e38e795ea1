#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/views/hands/HHImportSheet.h"
#include "Corvane/views/hands/HandEntrySetupSheet.h"
#include "Corvane/views/main/SwitcherRead.h"
#include "CorvaneCore/base/Executor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class CommandBus;
class ConfirmationAlert;
class ContentView;
class InWindowPanelAnchor;
class Executor;
class FileChooser;
class HHImportService;
class HandTableOverlay;
class Preferences;
class QuickSwitcherView;
class RangeLibrary;
class SaveSheetsOverWindow;
class SpotModel;
class SpotStore;
class Theme;

// The seat label of the quick switcher: "Hero" for seat 0, else "Villain " and the seat.
QString switcherSeatLabel(int seat);

// What the main window does with the commands its root hears, and the surfaces they open over
// it: the quick switcher, the settings window on a pane, the save commands and sheets, the two
// delete questions, the hand-history import and manual hand setup sheets and the full-table
// overlay.
class WindowCommands final : public QObject {
    Q_OBJECT

public:
    struct Services {
        ContentView& content;
        SpotStore& spotStore;
        CommandBus& bus;
        const Theme& theme;
        // The switcher's preferences: whether auto tags show, the archived tags.
        const Preferences& defaults;
        std::function<void()> beep;
        std::function<void()> openSettings;
        // None keeps no working range.
        RangeLibrary* library = nullptr;
        // The time the switcher's rows tell their ages against; none is the clock's.
        std::function<StoreDate()> now = {};
        // Where hand-history files are read, and the import sheet's file dialogs; none reads
        // on the GUI thread and offers no dialog.
        Executor* executor = nullptr;
        FileChooser* files = nullptr;
    };

    explicit WindowCommands(Services services);
    ~WindowCommands() override;

    InWindowPanelAnchor& switcher() const { return *mSwitcher; }
    QuickSwitcherView* switcherView() const;
    // What the open switcher lists from; none while it is closed.
    const SwitcherRead* switcherRead() const { return mSwitcherRead.lock().get(); }

    // Asks before the spot goes; its answer deletes it through the tab manager.
    void confirmDelete(std::shared_ptr<SpotModel> spot);
    // Asks before the selection goes, each spot in order.
    void confirmDelete(std::vector<std::shared_ptr<SpotModel>> spots);
    ConfirmationAlert& deleteAlert() const { return *mDeleteAlert; }
    ConfirmationAlert& deleteSelectionAlert() const { return *mDeleteSelectionAlert; }
    const std::vector<std::shared_ptr<SpotModel>>& deleteSelection() const { return mDeleteSelection; }
    const std::shared_ptr<SpotModel>& deleteTarget() const { return mDeleteTarget; }

    HHImportSheet* importSheet() const { return mImportSheet; }
    HHImportService& imports() const { return *mImports; }
    const std::optional<QUrl>& importURL() const { return mImportURL; }
    HandEntrySetupSheet* handEntrySheet() const { return mHandEntrySheet; }
    // The table size a developer rig stages for the next setup sheet.
    void stageHandEntry(int handed) { mHandEntryHanded = handed; }
    // Opens the setup sheet with the count held, staged or not.
    void openHandEntry();

    // The full-table overlay, shown while asked for and a spot is in front.
    bool showsHandTableLarge() const { return mShowHandTableLarge; }
    void setShowsHandTableLarge(bool shown);
    HandTableOverlay* handTableOverlay() const;
    SaveSheetsOverWindow& saveSheets() const { return *mSaveSheets; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings(const QVariant& pane);
    void openCommand();
    void saveSpot();
    void saveRange();
    void ensureWorkingRange();
    void answerDelete(const Confirmation::Answer& answer);
    void answerDeleteSelection(const Confirmation::Answer& answer);
    void importHandHistory(const QVariant& url);
    void newHandEntry();
    void syncOverlay();

    ContentView& mContent;
    SpotStore& mSpotStore;
    CommandBus& mBus;
    std::function<void()> mBeep;
    std::function<void()> mOpenSettings;
    RangeLibrary* mLibrary = nullptr;
    const Preferences& mDefaults;
    std::function<StoreDate()> mNow;

    InWindowPanelAnchor* mSwitcher = nullptr;
    QPointer<QuickSwitcherView> mSwitcherView;
    std::weak_ptr<SwitcherRead> mSwitcherRead;
    ConfirmationAlert* mDeleteAlert = nullptr;
    ConfirmationAlert* mDeleteSelectionAlert = nullptr;
    bool mShowDeleteAlert = false;
    bool mShowDeleteSelectionAlert = false;
    std::shared_ptr<SpotModel> mDeleteTarget;
    std::vector<std::shared_ptr<SpotModel>> mDeleteSelection;
    const Theme& mTheme;
    InlineExecutor mInlineExecutor;
    Executor* mExecutor = nullptr;
    HHImportService* mImports = nullptr;
    FileChooser* mFiles = nullptr;
    QPointer<HHImportSheet> mImportSheet;
    std::optional<QUrl> mImportURL;
    QPointer<HandEntrySetupSheet> mHandEntrySheet;
    int mHandEntryHanded = 6;
    bool mShowHandTableLarge = false;
    QPointer<HandTableOverlay> mOverlay;
    SaveSheetsOverWindow* mSaveSheets = nullptr;
};

} // namespace corvane
