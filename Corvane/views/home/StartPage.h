#pragma once

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/app/HomeLayout.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/home/HomeAction.h"
#include "Corvane/home/HomeCallbacks.h"
#include "Corvane/home/HomeRigs.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/views/home/HomeBlocksView.h"
#include "Corvane/views/home/HomePlainButton.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPropertyAnimation;

namespace corvane {

class CommandBus;
class ConfirmationAlert;
class Executor;
class HomeActionButton;
class HomeAllSpotsHeader;
class HomeBlockDelegate;
class HomeBlocksListModel;
class HomeCardGrid;
class HomeDropTargets;
class HomeEntryEditing;
class HomeHandHistoriesCard;
class HomeFolderNameField;
class HomeListControls;
class HomeNewFolderEditor;
class HomeRangesCard;
class HomeSearchRow;
class HomeRequest;
class HomeTour;
class Preferences;
class RangeLibrary;
class SpotStore;
class Theme;
class WindowSystem;

// The Home page: the header actions on the left, the main column as one item view of blocks
// in the middle and, on wide pages, the side cards on the right; the sample note above them
// and the selection footer over the bottom. It draws its controller and forwards input to it.
class StartPage final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotStore& store;
        // None lists no saved ranges.
        RangeLibrary* library;
        Preferences& defaults;
        WindowSystem& windows;
        CommandBus& bus;
        // Where dropped files are listed.
        Executor& executor;
        const Theme& theme;
        HomeCallbacks callbacks;
        HomeRequest& requests;
        HomeTour* tour = nullptr;
        HomeRigs::Variables rigs = HomeRigs::Variables::environment();
    };

    explicit StartPage(Services services, QWidget* parent = nullptr);
    ~StartPage() override;

    StartPageController& controller() const { return *mController; }
    // The column sizes of the last layout.
    const HomeLayout& metrics() const { return mMetrics; }

    HomeActionButton* actionButton(HomeAction action) const;
    // The main column, whose rows are the model's blocks.
    QListView* blockView() const { return mBlocks; }
    HomeBlocksListModel& blockModel() const { return *mModel; }
    HomeDropTargets& dropTargets() const { return *mDropTargets; }
    // The widget drawn in a block's row, when the row has one.
    QWidget* blockWidget(HomeBlock::Kind kind) const;
    // The spot menu, the rename field and the tag panel of the column's entries.
    HomeEntryEditing& entryEditing() const { return *mEditing; }
    // The search row and the All spots controls, made once and kept while the rows change.
    HomeSearchRow* searchRow() const;
    HomeListControls* listControls() const;
    HomeAllSpotsHeader* allSpotsHeader() const;
    // The side cards shown, in the column that holds them now.
    const std::vector<QWidget*>& sideCardPlaces() const { return mSidePlaces; }
    QWidget* sampleNote() const;
    QWidget* selectionFooter() const;
    // The footer's place for its content: the count, Delete, Cancel and the hint.
    QWidget* footerContent() const { return mFooterContent; }
    QLabel* footerCount() const { return mFooterCount; }
    HomePlainButton* footerDelete() const { return mFooterDelete; }
    HomePlainButton* footerCancel() const { return mFooterCancel; }
    QLabel* footerHint() const { return mFooterHint; }
    ConfirmationAlert& folderAlert() const { return *mAlert; }
    // The field over the name of the folder being renamed, while one is.
    HomeFolderNameField* folderRenameField() const;
    // The controls Tab walks, in that order.
    std::vector<QWidget*> tabOrder() const;
    // The eased scroll of the column's bar.
    QPropertyAnimation* scrollAnimation() const { return mScrollAnimation; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Drops of files anywhere on the page: listed on the pool, then the import sheet is asked for.
    DropRoute importRoute();
    void sync();
    void syncBlockWidgets();
    void retireBlockWidgets();
    void syncSideCards();
    void syncFolderRename();
    void place();
    void applyScale();
    void applyAppearance();
    void scrollTo(const HomeScroll& scroll);
    void pressCurrentEntry();
    // Tab walks the page in reading order: the header actions, the side cards when they stand
    // under them, the search field, the cards, the All spots controls, the list, the side cards
    // of the right column and the footer.
    void orderTabs();
    std::optional<HomeBlocksListModel::Identity> currentEntry() const;
    void restoreCurrentEntry(const std::optional<HomeBlocksListModel::Identity>& entry, int rowBefore);
    void buildFooter();
    void styleFooter();
    // Clicks and drags on the spot rows of the column.
    bool entryMouseEvent(QMouseEvent* event);
    void dragSpot(const Uuid& spotID, bool inStarred);
    QWidget* makeBlockWidget(const HomeBlock& block);

    Services mServices;
    ControlEnvironment mEnv;
    StartPageController* mController = nullptr;
    HomeLayout mMetrics;
    std::array<HomeActionButton*, 4> mActions{};
    HomeBlocksListModel* mModel = nullptr;
    HomeBlocksView* mBlocks = nullptr;
    // Kept from the start: the filter still hears the viewport while the list is torn down.
    const QWidget* mBlocksViewport = nullptr;
    HomeBlockDelegate* mDelegate = nullptr;
    HomeEntryEditing* mEditing = nullptr;
    HomeDropTargets* mDropTargets = nullptr;
    std::map<HomeBlock::Kind, QPointer<QWidget>> mBlockWidgets;
    std::optional<HomeBlock::Kind> mFocusedBlock;
    HomeRangesCard* mRangesCard = nullptr;
    HomeHandHistoriesCard* mHandsCard = nullptr;
    std::vector<QWidget*> mSidePlaces;
    QLabel* mSampleNote = nullptr;
    QWidget* mFooter = nullptr;
    QWidget* mFooterContent = nullptr;
    QPointer<HomeSearchRow> mSearchRow;
    QPointer<HomeCardGrid> mCardGrid;
    QPointer<HomeListControls> mListControls;
    QPointer<HomeAllSpotsHeader> mAllSpotsHeader;
    QLabel* mFooterCount = nullptr;
    HomePlainButton* mFooterDelete = nullptr;
    HomePlainButton* mFooterCancel = nullptr;
    QLabel* mFooterHint = nullptr;
    QPersistentModelIndex mPressedRow;
    QPoint mPressedAt;
    bool mIgnoreRelease = false;
    QPointer<HomeNewFolderEditor> mNewFolderEditor;
    QPointer<HomeFolderNameField> mFolderRename;
    std::optional<Uuid> mFolderRenameID;
    ConfirmationAlert* mAlert = nullptr;
    bool mAlertShown = false;
    QPropertyAnimation* mScrollAnimation = nullptr;
};

} // namespace corvane
