#pragma once

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/DroppedFiles.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/home/HomeCallbacks.h"
#include "Corvane/home/HomeCardProbe.h"
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeRigs.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/HomeSearchScopes.h"
#include "Corvane/home/HomeSelection.h"
#include "Corvane/home/HomeSpotMenu.h"
#include "Corvane/home/HomeSpotSort.h"
#include "CorvaneCore/base/Uuid.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

class QMimeData;
class QUrl;

namespace corvane {

class FolderModel;
class HomeRequest;
class HomeTour;
class Preferences;
class RangeLibrary;
class SpotModel;
class SpotStore;
class WindowSystem;

// A drop zone of the Home page; only one lights at a time.
struct DropRegion {
    enum class Kind { folder, folderPlaceholder, allTitle, loose };
    Kind kind = Kind::loose;
    // Set for the two folder kinds only.
    std::optional<Uuid> folderID;

    static DropRegion folder(const Uuid& id) { return {Kind::folder, id}; }
    static DropRegion folderPlaceholder(const Uuid& id) { return {Kind::folderPlaceholder, id}; }
    static DropRegion allTitle() { return {Kind::allTitle, std::nullopt}; }
    static DropRegion loose() { return {Kind::loose, std::nullopt}; }
    bool operator==(const DropRegion&) const = default;
};

// The spot whose tag editor is open, on its Starred card or on its row in the lists.
struct TagEditing {
    Uuid spotID;
    bool inStarred = false;
    bool operator==(const TagEditing&) const = default;
};

// Where the page scrolls: a spot card, a folder's section, or a named view.
struct HomeScroll {
    enum class Align { top, centre };
    HomeBlocksListModel::Identity identity;
    Align align = Align::top;
    bool animated = false;
    bool operator==(const HomeScroll&) const = default;
};

// Everything the Home page holds and does, without a widget: the page draws it and forwards
// input. The view state starts afresh each time Home is shown, as when the page is built again;
// the stored Home preferences are read again then. All on the GUI thread; work left for the
// next turn of the event loop dies with the controller.
class StartPageController final : public QObject {
    Q_OBJECT

public:
    struct Services {
        SpotStore& store;
        // None lists no saved ranges.
        RangeLibrary* library;
        Preferences& defaults;
        WindowSystem& windows;
        HomeCallbacks callbacks;
        HomeRequest& requests;
        // None while no tour runs.
        HomeTour* tour = nullptr;
        HomeRigs::Variables rigs = HomeRigs::Variables::environment();
    };

    // The page's view state; every field starts as written here.
    struct State {
        HomeSelection::State selection;
        QString query;
        bool searchFocused = false;
        HomeSearchScopes searchScopes;
        HomeSpotSort spotSort;
        std::optional<Uuid> renamingID;
        // The list whose entry of that spot Rename… was chosen on: the field stands there.
        HomeCardProbe::Section renamingSection = HomeCardProbe::Section::allSpots;
        QString renameDraft;
        bool renameFailed = false;
        bool renameFocused = false;
        std::set<Uuid> openFolders;
        std::optional<HomeCardProbe::Key> replayScrollTarget;
        bool creatingFolder = false;
        QString newFolderDraft;
        std::optional<Uuid> pendingFolderSpotID;
        bool pendingSelectionMove = false;
        bool newFolderFocused = false;
        std::optional<HomeFolderActions::DeleteConfirmation> folderDeletePrompt;
        std::optional<Uuid> renamingFolderID;
        QString folderNameDraft;
        bool folderRenameFocused = false;
        std::optional<TagEditing> tagEditing;
        std::optional<Uuid> draggingSpotID;
        std::optional<DropRegion> dropTarget;
    };

    explicit StartPageController(Services services, QObject* parent = nullptr);
    ~StartPageController() override;

    const State& state() const { return mState; }
    const HomeCallbacks& callbacks() const { return mServices.callbacks; }
    SpotStore& store() const { return mServices.store; }
    HomeTour* tour() const { return mServices.tour; }

    // The one search result every part of the page draws from, computed again only after
    // something it reads changed.
    const HomeSearch::Result& content();
    // How many times content was computed.
    int contentRuns() const { return mContentRuns; }

    // The main column's rows for the content of now.
    std::vector<HomeBlock> blocks();
    // The card grids' columns and zoom of the page's layout; the Starred rows hold that many.
    void setCardGrid(int columns, double zoom);
    int cardColumns() const { return mCardColumns; }
    double cardZoom() const { return mCardZoom; }

    // The stored preferences read on every render.
    bool showAutoTags() const;
    // The deck the boards are drawn in.
    CardColorMode cardColorMode() const;
    std::set<QString> archivedTags() const;
    bool spotEverOpened() const;
    // The line over the columns for a library that holds only the never-opened sample spot.
    bool showsSampleNote() const;
    // All spots shows unless a search leaves nothing in it.
    bool showsAllSpots();
    // The note under the All spots controls, when it has one.
    std::optional<QString> emptyNoteText();

    // Home came to the front: the view state starts afresh, the library and the preferences
    // are read again, the developer rigs applied, the switcher's request and the tour's
    // replay taken.
    void shown();
    // Home left the front: a request posted from now on waits for the next show.
    void hidden();

    void setQuery(const QString& query);
    void setSearchFocused(bool focused);
    // Return in the search field: opens the first hit of the content for the query as it is
    // now, even within the turn it was typed in.
    void openFirstSearchHit();
    bool searchScopeIsOn(HomeSearchScopes::Scope scope) const;
    // The last scope that is on stays on; a change is stored at once.
    void toggleSearchScope(HomeSearchScopes::Scope scope);
    HomeSpotSort currentSort() const { return mState.spotSort; }
    // Stores a new order; the one shown already writes nothing.
    void chooseSort(HomeSpotSort sort);
    // Esc that no editor took: clears the selection and leaves selection mode, unless no
    // window of the application takes the keys. True when it did.
    bool escape();

    void enterSelectionMode();
    void leaveSelectionMode();
    void setSelection(HomeSelection::State selection);
    // Files the selection's saved spots into the folder in one save and leaves selection mode;
    // an empty selection does nothing.
    void moveSelection(const Uuid& folderID);
    // Opens the new-folder field, for the selection or for an empty folder.
    void startNewFolder(bool movingSelection);

    // The store's listed spot of this id; none once it is gone, deleted or detached.
    std::shared_ptr<SpotModel> listedSpot(const Uuid& id);

    // A single click on a spot entry, with the modifiers of the click: nothing on the spot
    // being renamed or one gone since; in selection mode a selectable entry toggles; else
    // Ctrl toggles, Shift extends in on-screen order, a plain click opens the spot.
    void handleEntryClick(const Uuid& spotID, bool selectable, Qt::KeyboardModifiers modifiers);
    void toggleSelection(const Uuid& spotID);
    // The selected spots still in the store, in the store's order.
    std::vector<std::shared_ptr<SpotModel>> selectedSpots() const;
    // Hands the selection to the owner, which asks first; the selection stays.
    void deleteSelected();
    // Empties the selection and its anchor; selection mode is left as it is.
    void clearSelection();
    // "12,345 selected".
    QString selectionCountText() const;
    // Runs a drag of the spot: draggingSpotID is set while drag runs, and cleared when it
    // returns however the drag ended.
    void dragSpot(const Uuid& spotID, const std::function<void()>& drag);

    // The tag panel of the entry closed itself: no spot's tags are edited any more. A panel
    // that was not the open one changes nothing.
    void tagPanelClosed(const TagEditing& panel);
    // Tags… on an entry: the spot's tag panel opens on it.
    void editTags(const TagEditing& panel);
    // A right-click on an entry that is a widget of its own, a card: the page opens its menu.
    void requestEntryMenu(const HomeSpotMenu::Entry& entry, const QPoint& globalAt);

    // Rename… on a spot's entry in a list: its field opens there with the stored name,
    // "Untitled" for none, without a reason, and takes the keys on the next turn. A field open
    // on another spot closes unwritten. A row of All spots in a closed folder opens the folder.
    void startRename(const SpotModel& spot, HomeCardProbe::Section section = HomeCardProbe::Section::allSpots);
    // The spot's entry in that list is the one being renamed.
    bool isRenaming(const HomeCardProbe::Key& entry) const;
    // Each change of the field's text takes the reason away.
    void setRenameDraft(const QString& text);
    // Return in the field: the owner renames the spot with the text as typed. True when the
    // spot bears the name and the field closed; else the field stays with its reason.
    bool commitRename();
    // Esc in the field: it closes and nothing is written.
    void cancelRename();

    // The star toggle of a row: unstars a spot that showed starred, else stars it now; then
    // the store is read again.
    void toggleStar(const Uuid& spotID, bool isStarred);

    // A folder shows open while searching or while the open set holds it.
    bool isFolderOpen(const Uuid& folderID);
    // The spots a folder's section lists now.
    qsizetype folderSpotCount(const Uuid& folderID);
    // A click on a folder's row toggles it; with allAtOnce (Alt held) an open folder closes
    // every folder and a closed one opens every folder of the library. Stored every time.
    void toggleFolder(const Uuid& folderID, bool allAtOnce);

    void beginFolderCreation(std::optional<Uuid> spotID, bool movingSelection);
    void cancelFolderCreation();
    void setNewFolderDraft(const QString& draft);
    // The field losing the keys commits it; gaining them changes nothing.
    void setNewFolderFocused(bool focused);
    // Closes the field, then makes the folder from the trimmed draft, with the pending spot or
    // the selection in it, and opens it. Nothing once the field is closed: the focus loss
    // after Return or Esc comes to this too.
    void commitNewFolder();

    void beginFolderRename(const Uuid& folderID);
    void setFolderNameDraft(const QString& draft);
    void setFolderRenameFocused(bool focused, const Uuid& folderID);
    // Only while that folder is the one renamed; a refused name is dropped silently.
    void commitFolderRename(const Uuid& folderID);
    void cancelFolderRename();
    // Asks first when the folder holds spots; an empty one goes on the next turn.
    void requestFolderDelete(const Uuid& folderID);

    // The drop zones' highlight: one rule for every zone, and only while a spot of the page
    // is dragged.
    bool isDropHighlighted(const DropRegion& region) const;
    void setDropTargeted(const DropRegion& region, bool targeted);

    // A drop on one of the page's zones, into a folder or, without one, out of its folder. Told
    // apart by whether a spot of the page is dragged: without one it is outside content,
    // handed to the hand-history drop route (taken when it carries a file), else refused. A
    // spot drop checks its text against the dragged spot at once, is taken, and files the
    // spot on the next turn; without text it is refused.
    bool acceptDrop(const QMimeData& data, std::optional<Uuid> folderID, const DropRoute& importFiles);
    // Files the checked spot, when there is one, into the folder or out of its folder; the
    // drag is over either way.
    void finishSpotDrop(std::optional<Uuid> spotID, std::optional<Uuid> folderID);

    // The folder delete question, while it waits for an answer.
    std::optional<Confirmation> folderDeleteConfirmation() const;
    void setFolderDeletePrompt(std::optional<HomeFolderActions::DeleteConfirmation> prompt);
    void answerFolderDelete(const Confirmation::Answer& answer);
    // Deletes the folder, with its spots through the owner or leaving them loose; then it is
    // no longer open and the store is read again. A deletion with spots runs on over several
    // turns and finishes also when the controller is gone by then.
    void deleteFolder(const Uuid& folderID, bool withSpots);

signals:
    // Once per turn after anything the page draws changed.
    void changed();
    void scrollRequested(const corvane::HomeScroll& scroll);
    // A focus flag turned true: the page moves the keyboard focus into that field.
    void searchFocusRequested();
    void newFolderFocusRequested();
    void renameFocusRequested();
    void entryMenuRequested(const corvane::HomeSpotMenu::Entry& entry, const QPoint& globalAt);
    void folderRenameFocusRequested();
    void folderDeletePromptChanged();

private:
    void invalidate();
    void libraryChanged();
    void resetViewState();
    void applyRigs();
    void takeRequest();
    void replayTour();
    void scrollToReplayTarget();
    void nextTurn(std::function<void()> work);
    void storeOpenFolders();
    void openNewFolder(const Uuid& folderID);
    std::shared_ptr<FolderModel> storedFolder(const Uuid& folderID) const;
    const std::vector<SavedRange>& savedRanges();

    Services mServices;
    State mState;
    HomeSearch::StoreReads mReads;
    std::optional<HomeSearch::Result> mContent;
    std::optional<std::vector<SavedRange>> mRanges;
    std::vector<Uuid> mSpotIDs;
    std::unordered_map<Uuid, std::shared_ptr<SpotModel>> mListedSpots;
    int mContentRuns = 0;
    int mCardColumns = 1;
    double mCardZoom = 1;
    bool mChangePending = false;
    bool mOnScreen = false;
};

} // namespace corvane
