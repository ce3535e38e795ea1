#pragma once

#include "Corvane/components/design/Toast.h"
#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QAbstractButton;
class QLabel;
class QMimeData;
class QSpacerItem;
class QStackedLayout;

namespace corvane {

class FileChooser;
class HHImportDropZone;
class HHImportPicker;
class HHImportProgressBar;
class HHImportService;
class PushButton;
class SpotStore;
class Theme;
class WorkspaceContext;

// The window-modal "Import hand history" sheet, built afresh for every opening. Its drop stage
// reads a dropped or chosen export, summary or folder of them through the window's import
// service and lands on a note (nothing to pick) or on the pick stage with the hands. It starts
// reading its preloaded file or folder when it is first shown. Files are only ever read.
class HHImportSheet final : public QDialog {
    Q_OBJECT

public:
    enum class Stage : std::uint8_t { drop, pick };

    struct Services {
        SpotStore& store;
        HHImportService& imports;
        const Theme& theme;
        // None offers no file dialog.
        FileChooser* files = nullptr;
        // The window's scale, which the sheet follows; none keeps 1.
        const WorkspaceContext* windowScale = nullptr;
    };

    static constexpr double sheetWidth = 560;

    HHImportSheet(std::optional<QUrl> preloadURL, Services services, QWidget* parent = nullptr);
    ~HHImportSheet() override;

    const std::optional<QUrl>& preloadURL() const { return mPreloadURL; }

    // Starts reading a file or folder; the drop stage shows the read until it lands.
    void startParse(const QUrl& url);
    // Stops the running read: nothing of it lands, and the drop stage says it stopped.
    void cancelParse();
    // The drop zone's drop: refused without a file URL, else taken and its first file URL read
    // on the next turn, whatever its kind.
    bool acceptDrop(const QMimeData& data);
    // Lands a read: a note on the drop stage, or the pick stage with the hands.
    void applyIntake(HHImportBatch::Intake intake);

    Stage stage() const { return mStage; }
    bool isParsing() const { return mParsing; }
    double progress() const { return mProgress; }
    // The hands of the last landing, none before one or after a note without a parse.
    const SessionParse* parse() const { return mParse.get(); }
    const std::string& sourceFileName() const { return mSourceFileName; }
    const std::map<std::string, std::string>& sourceFileNames() const { return mSourceFileNames; }
    const std::optional<QString>& dropNote() const { return mDropNote; }
    const ToastSlot& toast() const { return mToast; }
    HHImportPicker& picker() const { return *mPicker; }

    QLabel* titleLabel() const { return mTitle; }
    QLabel* subtitleLabel() const { return mSubtitle; }
    QAbstractButton* doneButton() const { return mDone; }
    HHImportDropZone* dropZone() const { return mDropZone; }
    HHImportProgressBar* progressBar() const { return mBar; }
    // Shown while a read runs.
    PushButton* cancelButton() const { return mCancel; }
    QLabel* noteLabel() const { return mNote; }
    ToastHost* toastHost() const { return mToastHost; }

    // The sheet's toast, with the generation after the current one.
    void postToast(const ToastSpec& toast);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    void applyScale();
    void syncDropStage();
    void syncHeader();
    void placeToast();

    std::optional<QUrl> mPreloadURL;
    SpotStore& mStore;
    HHImportService& mImports;
    const Theme& mTheme;
    FileChooser* mFiles = nullptr;
    WorkspaceContext* mScale = nullptr;
    bool mPreloadStarted = false;

    Stage mStage = Stage::drop;
    bool mParsing = false;
    double mProgress = 0;
    std::shared_ptr<const SessionParse> mParse;
    std::string mSourceFileName;
    std::map<std::string, std::string> mSourceFileNames;
    std::optional<QString> mDropNote;
    ToastSlot mToast;

    QLabel* mTitle = nullptr;
    QLabel* mSubtitle = nullptr;
    QAbstractButton* mDone = nullptr;
    QWidget* mHeader = nullptr;
    QWidget* mStagePage = nullptr;
    QStackedLayout* mStages = nullptr;
    QWidget* mDropPage = nullptr;
    HHImportDropZone* mDropZone = nullptr;
    QSpacerItem* mZoneGap = nullptr;
    QSpacerItem* mNoteGap = nullptr;
    QSpacerItem* mCancelGap = nullptr;
    HHImportProgressBar* mBar = nullptr;
    PushButton* mCancel = nullptr;
    QLabel* mNote = nullptr;
    HHImportPicker* mPicker = nullptr;
    ToastHost* mToastHost = nullptr;
};

} // namespace corvane
