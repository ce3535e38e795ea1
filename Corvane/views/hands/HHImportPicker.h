#pragma once

#include "Corvane/app/ToastSpec.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "Corvane/spots/HHBulkImport.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QListView;

namespace corvane {

class ConfirmationAlert;
class HHImportHandListModel;
class HHImportProgressBar;
class HHImportService;
class MacTextField;
class Note;
class PushButton;
class SegmentedControl;
class SpotStore;
class Theme;

// The import sheet's pick stage: a search and street and showdown filters over the parsed hands,
// the picked count with Select all shown and Clear, the list of shown hands, the list line, and
// the folder the picked hands go into with the import button. Picking works on hand ids: hands
// the filter hides stay picked and are imported. A landing resets the filter, names the folder
// after the first hand's game and day, marks the hands that folder already holds and picks every
// shown hand but those.
class HHImportPicker final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotStore& store;
        HHImportService& imports;
        const Theme& theme;
        // Shows a toast on the sheet.
        std::function<void(const ToastSpec&)> toast;
    };

    static constexpr double listHeightLimit = 300;

    explicit HHImportPicker(Services services, QWidget* parent = nullptr);
    ~HHImportPicker() override;

    // Shows the hands of a pick landing, with the start made for them off the GUI thread when
    // there is one.
    void land(std::shared_ptr<const SessionParse> parse, std::string sourceFileName,
              std::map<std::string, std::string> sourceFiles, std::optional<HHPickerFilter::Start> start = {});

    // "<game> · Mar 5" of the first hand (UTC); "" without hands.
    static QString defaultFolderName(const SessionParse& parse);
    // "Import 12,345 hands"; "Importing…" while a run goes.
    static QString importTitle(std::int64_t picked, bool importing);
    // The toast of a finished run into the named folder or a separate one.
    static QString outcomeMessage(const HHBulkImport::Outcome& outcome, HHBulkImport::FolderTarget target);

    // The filter's segments: a street is on while the filter shows it; the last street on stays.
    bool isSegmentOn(const HHPickerFilter::Segment& segment) const;
    void toggleSegment(const HHPickerFilter::Segment& segment);
    void setQuery(const QString& query);
    void selectAllShown();
    void clearSelection();
    // Nothing while an import runs.
    void toggleHand(const ParsedHand& hand);
    void requestImport();
    void startImport(const std::string& folderName, HHBulkImport::FolderTarget target);

    const HHPickerFilter& filter() const { return mFilter; }
    const std::vector<const ParsedHand*>& shownHands() const { return mShown; }
    const std::set<std::string>& selection() const { return *mSelection; }
    const QString& folderName() const { return mFolderName; }
    const std::optional<QString>& folderComplaint() const { return mFolderComplaint; }
    const std::set<std::string>& duplicates() const { return mDuplicates; }
    bool isImporting() const { return mImporting; }
    double importProgress() const { return mImportProgress; }
    const std::optional<HHBulkImport::Collision>& collision() const { return mCollision; }

    MacTextField* searchField() const { return mSearch; }
    SegmentedControl* segments() const { return mSegments; }
    QLabel* countLabel() const { return mCount; }
    PushButton* selectAllButton() const { return mSelectAll; }
    PushButton* clearButton() const { return mClear; }
    QLabel* duplicateLine() const { return mDuplicateLine; }
    QListView* list() const { return mList; }
    HHImportHandListModel& listModel() const { return *mModel; }
    Note* emptyNote() const { return mEmpty; }
    QLabel* listLine() const { return mListLine; }
    HHImportProgressBar* importBar() const { return mImportBar; }
    MacTextField* folderField() const { return mFolderField; }
    // The tags an imported spot will show: "imported", then "cash" or "tournament".
    QLabel* kindChip() const { return mKindChip; }
    PushButton* importButton() const { return mImportButton; }
    ConfirmationAlert& collisionAlert() const { return *mCollisionAlert; }

private:
    void folderNameChanged();
    void answerCollision(const QString& answer);
    void finishImport(const HHBulkImport::Answer& answer, const std::string& folderName,
                      HHBulkImport::FolderTarget target);
    // The shown hands after the filter or the parse changed.
    void reapply();
    // The list, its room and the rest after the shown hands changed.
    void showShown();
    // The marks, counts, buttons and lines after the selection or the duplicates changed.
    void sync();
    // The import bar after the import's progress moved; nothing else changes meanwhile.
    void syncImportBar();
    // The selection to change in place: a copy of its own while an import still shares it.
    std::set<std::string>& selectionToChange();
    // A new selection in place of the old, which an import may still share.
    void replaceSelection(std::set<std::string> selection);
    void applyScale();

    SpotStore& mStore;
    HHImportService& mImports;
    const Theme& mTheme;
    std::function<void(const ToastSpec&)> mToast;

    std::shared_ptr<const SessionParse> mParse;
    std::string mSourceFileName;
    std::map<std::string, std::string> mSourceFiles;
    HHPickerFilter mFilter;
    QString mQuery;
    std::vector<const ParsedHand*> mShown;
    // Shared with a running import's pool job, so changed through selectionToChange or
    // replaceSelection only.
    std::shared_ptr<std::set<std::string>> mSelection = std::make_shared<std::set<std::string>>();
    QString mFolderName;
    std::optional<QString> mFolderComplaint;
    std::set<std::string> mDuplicates;
    bool mImporting = false;
    double mImportProgress = 0;
    std::optional<HHBulkImport::Collision> mCollision;
    bool mCollisionShown = false;

    MacTextField* mSearch = nullptr;
    SegmentedControl* mSegments = nullptr;
    QLabel* mCount = nullptr;
    PushButton* mSelectAll = nullptr;
    PushButton* mClear = nullptr;
    QLabel* mDuplicateLine = nullptr;
    QWidget* mListFrame = nullptr;
    QListView* mList = nullptr;
    HHImportHandListModel* mModel = nullptr;
    Note* mEmpty = nullptr;
    QLabel* mListLine = nullptr;
    HHImportProgressBar* mImportBar = nullptr;
    QWidget* mFolderBox = nullptr;
    QLabel* mFolderCaption = nullptr;
    MacTextField* mFolderField = nullptr;
    QLabel* mImportedChip = nullptr;
    QLabel* mKindChip = nullptr;
    PushButton* mImportButton = nullptr;
    ConfirmationAlert* mCollisionAlert = nullptr;
};

} // namespace corvane
