#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/views/main/HandSheetStandIns.h"
#include "Corvane/views/main/SwitcherRead.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;
class QStandardItemModel;

namespace corvane {

class CommandBus;
class ConfirmationAlert;
class ContentView;
class InWindowPanelAnchor;
class Preferences;
class RangeLibrary;
class SaveSheetsOverWindow;
class SpotModel;
class SpotStore;
class Theme;

// The quick switcher's content until its own view lands: the search field, the rows its read
// gives for the text with the first one lit, and the seat a chosen range loads into. Up and
// Down light another row; Return or Enter performs the lit one.
class QuickSwitcherStandIn final : public QWidget {
    Q_OBJECT

public:
    using Perform = std::function<void(const QuickSwitcherAction&)>;

    QuickSwitcherStandIn(const QString& editing, std::unique_ptr<SwitcherRead> read, Perform perform,
                         const Theme& theme, QWidget* parent = nullptr);
    ~QuickSwitcherStandIn() override;

    const QString& editing() const { return mEditing; }
    QLineEdit* field() const { return mField; }
    SwitcherRead& read() const { return *mRead; }
    const std::vector<QuickSwitcher::Row>& rows() const { return mRows; }
    // The lit row's index; none when nothing is listed.
    std::optional<int> lit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QString mEditing;
    std::unique_ptr<SwitcherRead> mRead;
    Perform mPerform;
    std::vector<QuickSwitcher::Row> mRows;
    QLineEdit* mField = nullptr;
    QListView* mList = nullptr;
    QStandardItemModel* mModel = nullptr;
};

// The seat label of the quick switcher: "Hero" for seat 0, else "Villain " and the seat.
QString switcherSeatLabel(int seat);

// What the main window does with the commands its root hears, and the surfaces they open over
// it: the quick switcher, the settings window on a pane, the save requests, the two delete
// questions, the hand-history import and manual hand setup sheets and the full-table overlay.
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
    };

    explicit WindowCommands(Services services);
    ~WindowCommands() override;

    InWindowPanelAnchor& switcher() const { return *mSwitcher; }
    QuickSwitcherStandIn* switcherView() const { return mSwitcherView; }

    // Asks before the spot goes; its answer deletes it through the tab manager.
    void confirmDelete(std::shared_ptr<SpotModel> spot);
    // Asks before the selection goes, each spot in order.
    void confirmDelete(std::vector<std::shared_ptr<SpotModel>> spots);
    ConfirmationAlert& deleteAlert() const { return *mDeleteAlert; }
    ConfirmationAlert& deleteSelectionAlert() const { return *mDeleteSelectionAlert; }
    const std::vector<std::shared_ptr<SpotModel>>& deleteSelection() const { return mDeleteSelection; }
    const std::shared_ptr<SpotModel>& deleteTarget() const { return mDeleteTarget; }

    HHImportSheet* importSheet() const { return mImportSheet; }
    const std::optional<QUrl>& importURL() const { return mImportURL; }
    HandEntrySetupSheet* handEntrySheet() const { return mHandEntrySheet; }
    // The table size a developer rig stages for the next setup sheet.
    void stageHandEntry(int handed) { mHandEntryHanded = handed; }

    // The full-table overlay, shown while asked for and a spot is in front.
    bool showsHandTableLarge() const { return mShowHandTableLarge; }
    void setShowsHandTableLarge(bool shown);
    HandTableOverlay* handTableOverlay() const { return mOverlay; }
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
    QPointer<QuickSwitcherStandIn> mSwitcherView;
    ConfirmationAlert* mDeleteAlert = nullptr;
    ConfirmationAlert* mDeleteSelectionAlert = nullptr;
    bool mShowDeleteAlert = false;
    bool mShowDeleteSelectionAlert = false;
    std::shared_ptr<SpotModel> mDeleteTarget;
    std::vector<std::shared_ptr<SpotModel>> mDeleteSelection;
    const Theme& mTheme;
    QPointer<HHImportSheet> mImportSheet;
    std::optional<QUrl> mImportURL;
    QPointer<HandEntrySetupSheet> mHandEntrySheet;
    int mHandEntryHanded = 6;
    bool mShowHandTableLarge = false;
    QPointer<HandTableOverlay> mOverlay;
    SaveSheetsOverWindow* mSaveSheets = nullptr;
};

} // namespace corvane
