/*
 * Keeps the state behind the Home page and turns the library into the ordered blocks the page
 * draws. Changes to the list, the selection and the editors call invalidate(), which drops the
 * cached search result and queues a single changed(); content() rebuilds the result on demand for
 * blocks() and the handlers. Store, range and preference signals feed the same path. shown()
 * resets the view, reloads stored settings, then applies rigs, a pending request and the tour, in
 * that order. Focus, scroll and deletion steps that have to wait for the current event go through
 * nextTurn().
 */
#include "Corvane/home/StartPageController.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/SettingsWords.h"
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/HomeTour.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/StoreMessages.h"

#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace corvane {

namespace {

constexpr auto showAutoTagsKey = "homeShowAutoTags";

// Keeps the store's order, so libraryChanged() sees a reordering as a difference as well as an
// added or missing spot.
std::vector<Uuid> idsOf(const SpotStore::Spots& spots)
{
    std::vector<Uuid> ids;
    ids.reserve(spots.size());
    for (const auto& spot : spots)
        ids.push_back(spot->id());
    return ids;
}

} // namespace

// mSpotIDs is filled before any signal is connected, giving the first libraryChanged() a list to
// compare with. The library and the tour may be null, so their signals are connected only when
// they are present.
StartPageController::StartPageController(Services services, QObject* parent)
    : QObject(parent), mServices(std::move(services)), mReads(mServices.store),
      mSpotIDs(idsOf(mServices.store.recents()))
{
    mState.searchScopes = HomeSearchScopes::load(mServices.defaults);
    mState.spotSort = HomeSpotSort::load(mServices.defaults);
    mState.openFolders = HomeFoldersQuery::loadOpenFolderIDs(mServices.defaults);

    connect(&mServices.store, &SpotStore::recentsChanged, this, &StartPageController::libraryChanged);
    connect(&mServices.store, &SpotStore::recentsUnreadableChanged, this, &StartPageController::invalidate);
    if (mServices.library)
        connect(mServices.library, &RangeLibrary::savedRangesChanged, this, [this] {
            // invalidate() leaves mRanges alone, so changed ranges have to be dropped here for the
            // next content() to read them again.
            mRanges.reset();
            invalidate();
        });
    // Auto tags, archived tags and the sample note read the preferences on every render.
    connect(&mServices.defaults, &Preferences::changed, this, &StartPageController::invalidate);
    connect(&mServices.requests, &HomeRequest::posted, this, [this] {
        // Off screen the request is left where it is; shown() takes it.
        if (mOnScreen)
            takeRequest();
    });
    if (mServices.tour)
        connect(mServices.tour, &HomeTour::replaySampleSpotIDChanged, this, [this] {
            if (mOnScreen)
                replayTour();
        });
}

StartPageController::~StartPageController() = default;

// Runs the search at most once between two calls of invalidate(). The reference points into
// mContent, so it dies with the next invalidate(): copy what is needed before changing state.
const HomeSearch::Result& StartPageController::content()
{
    if (mContent)
        return *mContent;
    const auto started = std::chrono::steady_clock::now();
    HomeSearch::Input input;
    input.query = mState.query;
    input.scopes = mState.searchScopes;
    input.order = mState.spotSort;
    input.showAutoTags = showAutoTags();
    input.archivedTags = archivedTags();
    input.selecting = mState.selection.inMode;
    mContent = HomeSearch::run(mReads, savedRanges(), input);
    ++mContentRuns;
    if (HomePerf::enabled()) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        HomePerf::count(HomePerf::Counter::pageNanoseconds,
                        std::size_t(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    }
    return *mContent;
}

const std::vector<SavedRange>& StartPageController::savedRanges()
{
    // An engaged but empty list means there were no ranges to read, or there is no library. Only a
    // reset optional makes the next call read again.
    if (!mRanges) {
        mRanges.emplace();
        if (mServices.library)
            for (const auto& range : mServices.library->savedRanges())
                mRanges->push_back(
                    {range->id(), range->name(), RangeLibrary::weights(range->comboWeights()), range->tags()});
    }
    return *mRanges;
}

// Builds the page from top to bottom, so the order of the push_back calls is the order of the
// rows. The search row, a no-match note and the recents come first, then the starred cards, then
// the All Spots part: folders, the new-folder editor and the loose spots.
std::vector<HomeBlock> StartPageController::blocks()
{
    using Kind = HomeBlock::Kind;
    const HomeSearch::Result& result = content();
    auto spotRow = [](Kind kind, const SpotModel& spot, std::optional<Uuid> folderID) {
        // The record hands out a copy of its name.
        const std::string name = spot.name();
        return HomeBlock{kind, folderID, spot.id(), name.empty() ? QStringLiteral("Untitled") : toQString(name)};
    };
    std::vector<HomeBlock> rows{{Kind::searchRow, {}, {}, {}}};
    rows.reserve(8 + result.allSpots.starred.size() + result.allSpots.loose.size() + result.allSpots.sections.size());
    if (auto line = result.noMatchLine())
        rows.push_back({Kind::noMatchNote, {}, {}, std::move(*line)});
    rows.push_back({Kind::recentsAndDrafts, {}, {}, {}});
    const auto& starred = result.allSpots.starred;
    if (!starred.empty())
        rows.push_back({Kind::starred, {}, {}, {}});
    // Cuts the starred spots into rows of mCardColumns: 7 spots in 3 columns start rows at 0, 3
    // and 6, the last holding one. The step has to be positive or the loop would not advance.
    for (std::size_t first = 0; first < starred.size(); first += std::size_t(mCardColumns)) {
        HomeBlock row{Kind::starredRow, {}, {}, {}};
        QStringList names;
        for (std::size_t i = first; i < std::min(starred.size(), first + std::size_t(mCardColumns)); ++i) {
            row.spotIDs.push_back(starred[i]->id());
            names << spotRow(Kind::starredRow, *starred[i], std::nullopt).text;
        }
        row.text = names.join(QStringLiteral(", "));
        rows.push_back(std::move(row));
    }
    if (!showsAllSpots())
        return rows;
    rows.push_back({Kind::allSpotsHeader, {}, {}, {}});
    rows.push_back({Kind::listControls, {}, {}, {}});
    if (auto note = emptyNoteText())
        rows.push_back({Kind::emptyNote, {}, {}, std::move(*note)});
    for (const auto& section : result.allSpots.sections) {
        const Uuid folderID = section.folder->id();
        rows.push_back({Kind::folderSection, folderID, {}, toQString(section.folder->name())});
        // A closed folder contributes its header alone; during a search each listed folder is
        // treated as open without touching openFolders.
        if (!result.searching && !mState.openFolders.contains(folderID))
            continue;
        if (section.spots.empty())
            rows.push_back({Kind::folderPlaceholder, folderID, {}, QStringLiteral("Drop spots here")});
        for (const auto& spot : section.spots)
            rows.push_back(spotRow(Kind::folderSpot, *spot, folderID));
    }
    if (mState.creatingFolder)
        rows.push_back({Kind::newFolderEditor, {}, {}, {}});
    for (const auto& spot : result.allSpots.loose)
        rows.push_back(spotRow(Kind::looseSpot, *spot, std::nullopt));
    return rows;
}

void StartPageController::setCardGrid(int columns, double zoom)
{
    // At least one column, because blocks() steps through the starred spots by this number.
    columns = std::max(1, columns);
    if (columns == mCardColumns && zoom == mCardZoom)
        return;
    mCardColumns = columns;
    mCardZoom = zoom;
    invalidate();
}

CardColorMode StartPageController::cardColorMode() const
{
    return storedCardColorMode(mServices.defaults);
}

bool StartPageController::showAutoTags() const
{
    // A preference that is not stored reads as on.
    return mServices.defaults.boolean(QString::fromLatin1(showAutoTagsKey)).value_or(true);
}

std::set<QString> StartPageController::archivedTags() const
{
    return HomeTagRegistry::archivedTags(mServices.defaults);
}

bool StartPageController::spotEverOpened() const
{
    return mServices.defaults.readsAsTrue(QString::fromLatin1(SampleSpot::homeSpotEverOpenedKey.data(),
                                                              qsizetype(SampleSpot::homeSpotEverOpenedKey.size())));
}

bool StartPageController::showsSampleNote() const
{
    if (spotEverOpened() || mServices.store.recentsUnreadable())
        return false;
    const auto& spots = mServices.store.recents();
    // The sample, under either of its two ids, has to be the sole spot; a second spot of any kind
    // hides the note.
    return spots.size() == 1 &&
           (spots.front()->id() == sampleSpotID || spots.front()->id() == SampleSpot::alternateSampleSpotID);
}

bool StartPageController::showsAllSpots()
{
    const HomeSearch::Result& result = content();
    // The All Spots part is hidden in one case: a search outside selection mode, on a readable
    // store, that left neither folders nor loose spots. Starred hits alone do not bring it back.
    return !result.searching || result.selecting || result.storeUnreadable || !result.allSpots.sections.empty() ||
           !result.allSpots.loose.empty();
}

std::optional<QString> StartPageController::emptyNoteText()
{
    const auto& all = content().allSpots;
    const auto note = HomeSearch::emptyNote(all.sections.size() + all.loose.size(), mState.query,
                                            mServices.store.recentsUnreadable());
    if (std::holds_alternative<HomeSearch::StoreUnreadable>(note))
        return toQString(StoreMessages::spotsNotRead(std::nullopt));
    if (const auto* noMatch = std::get_if<HomeSearch::NoMatch>(&note))
        return noMatchLine(u"spots", noMatch->query);
    if (std::holds_alternative<HomeSearch::NoSpots>(note))
        return QStringLiteral("No spots.");
    return std::nullopt;
}

// The settings are loaded again since they may have changed while the page was hidden. mOnScreen
// is set before the request and the tour are handled, so later posts are acted on at once. The
// tour runs after the request and clears the query, so a replay wins over a posted search.
void StartPageController::shown()
{
    resetViewState();
    mOnScreen = true;
    mServices.store.refresh();
    if (mServices.library)
        mServices.library->reloadSavedRanges();
    mState.openFolders = HomeFoldersQuery::loadOpenFolderIDs(mServices.defaults);
    mState.searchScopes = HomeSearchScopes::load(mServices.defaults);
    mState.spotSort = HomeSpotSort::load(mServices.defaults);
    applyRigs();
    takeRequest();
    replayTour();
    invalidate();
}

void StartPageController::hidden()
{
    mOnScreen = false;
}

// What a page built afresh holds; the preferences are read by the caller.
void StartPageController::resetViewState()
{
    // Scopes, sort and open folders survive the reset; selection, drafts and editors do not. The
    // delete prompt vanishes with the old state without passing through setFolderDeletePrompt(),
    // so its signal is emitted here.
    const State kept = mState;
    mState = State{};
    mState.searchScopes = kept.searchScopes;
    mState.spotSort = kept.spotSort;
    mState.openFolders = kept.openFolders;
    if (kept.folderDeletePrompt)
        emit folderDeletePromptChanged();
}

void StartPageController::applyRigs()
{
    const HomeRigs::Variables& rigs = mServices.rigs;
    const auto& spots = mServices.store.recents();
    if (rigs.dragWash) {
        // A separate run on a default Input picks the stage without the page's query, scopes or
        // sort, and leaves mContent untouched.
        HomeSearch::Result unfiltered = HomeSearch::run(mReads, savedRanges(), HomeSearch::Input{});
        if (const auto stage = HomeRigs::dragWashStage(*rigs.dragWash, unfiltered.allSpots)) {
            mState.draggingSpotID = stage->draggedSpotID;
            mState.dropTarget = stage->onPlaceholder ? DropRegion::folderPlaceholder(stage->folderID)
                                                     : DropRegion::folder(stage->folderID);
        }
    }
    if (rigs.tagsEditor)
        if (const auto stage = HomeRigs::tagEditorStage(*rigs.tagsEditor, spots))
            mState.tagEditing = TagEditing{stage->spotID, stage->inStarred};
    if (rigs.foldersSelect) {
        // Mode first, ids second: entering the mode replaces the whole selection and would wipe
        // ids set earlier.
        enterSelectionMode();
        if (auto ids = HomeRigs::selectedSpotIDs(*rigs.foldersSelect, spots))
            mState.selection.ids = std::move(*ids);
    }
}

void StartPageController::takeRequest()
{
    const auto request = mServices.requests.take();
    if (!request)
        return;
    if (const auto* search = std::get_if<HomeRequest::Search>(&*request)) {
        setQuery(search->text);
        return;
    }
    // std::get throws for any other alternative, so a new kind of request needs its own branch
    // above.
    const Uuid folderID = std::get<HomeRequest::Folder>(*request).id;
    // A query could hide the folder. It is cleared first, and the scroll waits a turn so that the
    // resulting changed() is queued ahead of it.
    setQuery({});
    nextTurn([this, folderID] { emit scrollRequested({folderID, HomeScroll::Align::top, false}); });
}

void StartPageController::replayTour()
{
    // Does nothing without a tour, a replay id or a stored spot. Otherwise it clears the search
    // and opens the spot's folder, so the card has a row to scroll to; the open folders are saved
    // only if this one was closed.
    const auto spotID = mServices.tour ? mServices.tour->replaySampleSpotID() : std::nullopt;
    if (!spotID)
        return;
    const auto spot = mServices.store.spotModel(*spotID);
    if (!spot)
        return;
    mState.query.clear();
    mState.searchFocused = false;
    if (const auto folderID = spot->folderID())
        if (mState.openFolders.insert(*folderID).second)
            storeOpenFolders();
    mState.replayScrollTarget = HomeCardProbe::Key{HomeCardProbe::Section::allSpots, *spotID};
    invalidate();
    scrollToReplayTarget();
}

void StartPageController::scrollToReplayTarget()
{
    // Taking the target out makes the scroll happen once. The folder is asked for immediately and
    // the card itself a turn later, so the centred request comes last.
    const auto key = std::exchange(mState.replayScrollTarget, std::nullopt);
    if (!key)
        return;
    if (const auto spot = mServices.store.spotModel(key->spotID))
        if (const auto folderID = spot->folderID())
            emit scrollRequested({*folderID, HomeScroll::Align::top, false});
    nextTurn([this, key = *key] { emit scrollRequested({key, HomeScroll::Align::centre, false}); });
}

void StartPageController::setQuery(const QString& query)
{
    if (mState.query == query)
        return;
    mState.query = query;
    invalidate();
}

void StartPageController::setSearchFocused(bool focused)
{
    mState.searchFocused = focused;
    if (focused)
        emit searchFocusRequested();
}

void StartPageController::openFirstSearchHit()
{
    const auto id = content().firstHitID();
    if (!id || !mServices.callbacks.onOpenSpot)
        return;
    if (const auto spot = mServices.store.spotModel(*id))
        mServices.callbacks.onOpenSpot(spot);
}

bool StartPageController::searchScopeIsOn(HomeSearchScopes::Scope scope) const
{
    return scope == HomeSearchScopes::Scope::spots ? mState.searchScopes.spots : mState.searchScopes.folders;
}

void StartPageController::toggleSearchScope(HomeSearchScopes::Scope scope)
{
    HomeSearchScopes proposed = mState.searchScopes;
    bool& toggled = scope == HomeSearchScopes::Scope::spots ? proposed.spots : proposed.folders;
    toggled = !toggled;
    // One scope has to stay on: with folders off, turning spots off would leave none, so the
    // toggle is dropped and nothing is saved.
    if (!proposed.spots && !proposed.folders)
        return;
    mState.searchScopes = proposed;
    proposed.save(mServices.defaults);
    invalidate();
}

void StartPageController::chooseSort(HomeSpotSort sort)
{
    if (sort == mState.spotSort)
        return;
    mState.spotSort = sort;
    sort.save(mServices.defaults);
    invalidate();
}

// Reports whether the key was used. Without a key window the selection stays; otherwise this does
// the same as leaveSelectionMode().
bool StartPageController::escape()
{
    if (!mServices.windows.keyWindow())
        return false;
    setSelection({});
    return true;
}

// Selecting excludes the other edits: a folder being created is dropped with its draft, and open
// renames and the tag panel close without being committed.
void StartPageController::enterSelectionMode()
{
    setSelection({{}, std::nullopt, true});
    cancelFolderCreation();
    mState.renamingID.reset();
    mState.renamingFolderID.reset();
    mState.tagEditing.reset();
    invalidate();
}

void StartPageController::leaveSelectionMode()
{
    setSelection({});
}

std::shared_ptr<FolderModel> StartPageController::storedFolder(const Uuid& folderID) const
{
    for (const auto& folder : mServices.store.folders())
        if (folder->id() == folderID)
            return folder;
    return nullptr;
}

void StartPageController::moveSelection(const Uuid& folderID)
{
    if (mState.selection.ids.empty())
        return;
    // Looked up before anything is written: a folder deleted meanwhile leaves both the spots and
    // the selection as they were.
    const auto folder = storedFolder(folderID);
    if (!folder)
        return;
    // One save for the whole selection, however many spots it holds.
    SpotStore::WriteBatch batch = mServices.store.openWriteBatch();
    HomeFolderActions::assignSelection(mState.selection.ids, *folder, mServices.store);
    batch.end();
    setSelection({});
    mServices.store.refresh();
}

void StartPageController::startNewFolder(bool movingSelection)
{
    beginFolderCreation(std::nullopt, movingSelection);
}

void StartPageController::setSelection(HomeSelection::State selection)
{
    if (mState.selection == selection)
        return;
    mState.selection = std::move(selection);
    invalidate();
}

std::shared_ptr<SpotModel> StartPageController::listedSpot(const Uuid& id)
{
    // The index is filled on first use and emptied by libraryChanged(). Records in it can be
    // deleted or lose their context before that signal comes, hence the checks below, and callers
    // have to handle null.
    if (mListedSpots.empty())
        for (const auto& spot : mServices.store.recents())
            mListedSpots.emplace(spot->id(), spot);
    const auto found = mListedSpots.find(id);
    if (found == mListedSpots.end() || found->second->isDeleted() || !found->second->modelContext())
        return nullptr;
    return found->second;
}

// A click on the entry being renamed is ignored. In selection mode a click toggles and does not
// open; outside it Ctrl toggles, Shift extends and a plain click opens. Ctrl is tested first, so
// Ctrl+Shift toggles.
void StartPageController::handleEntryClick(const Uuid& spotID, bool selectable, Qt::KeyboardModifiers modifiers)
{
    if (mState.renamingID == spotID)
        return;
    const auto spot = listedSpot(spotID);
    if (!spot)
        return;
    if (mState.selection.inMode) {
        if (selectable)
            toggleSelection(spotID);
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        toggleSelection(spotID);
    } else if (modifiers & Qt::ShiftModifier) {
        // The selection is changed in place, so unlike setSelection() this needs its own
        // invalidate(), which has to come after content() has been read.
        mState.selection.extend(spotID, content().visibleSpots(mState.openFolders));
        invalidate();
    } else if (mServices.callbacks.onOpenSpot) {
        mServices.callbacks.onOpenSpot(spot);
    }
}

void StartPageController::toggleSelection(const Uuid& spotID)
{
    mState.selection.toggle(spotID);
    invalidate();
}

std::vector<std::shared_ptr<SpotModel>> StartPageController::selectedSpots() const
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    // Walks the store rather than the set of ids, which gives the store's order and leaves out ids
    // it no longer lists.
    for (const auto& spot : mServices.store.recents())
        if (mState.selection.ids.contains(spot->id()))
            spots.push_back(spot);
    return spots;
}

void StartPageController::deleteSelected()
{
    if (mServices.callbacks.onDeleteSpots)
        mServices.callbacks.onDeleteSpots(selectedSpots());
}

void StartPageController::clearSelection()
{
    HomeSelection::State cleared;
    // Carrying inMode over lets the user go on selecting, where leaveSelectionMode() ends the
    // mode.
    cleared.inMode = mState.selection.inMode;
    setSelection(std::move(cleared));
}

QString StartPageController::selectionCountText() const
{
    return NumberFormat::grouped(std::int64_t(mState.selection.ids.size())).toQString() + QStringLiteral(" selected");
}

void StartPageController::dragSpot(const Uuid& spotID, const std::function<void()>& drag)
{
    mState.draggingSpotID = spotID;
    invalidate();
    // drag() returns once the drag is over, and the page may be destroyed while it runs, so no
    // member is touched until self has been checked.
    QPointer<StartPageController> self(this);
    drag();
    if (!self)
        return;
    mState.draggingSpotID.reset();
    invalidate();
}

void StartPageController::tagPanelClosed(const TagEditing& panel)
{
    // Another panel may have been opened by the time this one reports closing; the comparison
    // keeps the newer one.
    if (mState.tagEditing != panel)
        return;
    mState.tagEditing.reset();
    invalidate();
}

void StartPageController::editTags(const TagEditing& panel)
{
    mState.tagEditing = panel;
    invalidate();
}

void StartPageController::requestEntryMenu(const HomeSpotMenu::Entry& entry, const QPoint& globalAt)
{
    emit entryMenuRequested(entry, globalAt);
}

void StartPageController::startRename(const SpotModel& spot, HomeCardProbe::Section section)
{
    mState.renameDraft = spot.name().empty() ? QStringLiteral("Untitled") : toQString(spot.name());
    mState.renameFailed = false;
    mState.renamingID = spot.id();
    mState.renamingSection = section;
    mState.renameFocused = false;
    // The row shows only in an open folder; while searching every folder shows open.
    if (const auto folderID = spot.folderID();
        section == HomeCardProbe::Section::allSpots && folderID && !content().searching && storedFolder(*folderID))
        if (mState.openFolders.insert(*folderID).second)
            storeOpenFolders();
    invalidate();
    const Uuid id = spot.id();
    // Focus comes a turn later, behind the queued changed(), so the page can draw the editor
    // first. The id is copied because spot is a reference, and compared because the rename may
    // have ended or moved to another spot meanwhile.
    nextTurn([this, id] {
        if (mState.renamingID != id)
            return;
        mState.renameFocused = true;
        emit renameFocusRequested();
    });
}

bool StartPageController::isRenaming(const HomeCardProbe::Key& entry) const
{
    return mState.renamingID == entry.spotID && mState.renamingSection == entry.section;
}

void StartPageController::setRenameDraft(const QString& text)
{
    if (text == mState.renameDraft)
        return;
    // An edit withdraws the failure mark, which judged the old text.
    mState.renameDraft = text;
    mState.renameFailed = false;
    invalidate();
}

bool StartPageController::commitRename()
{
    const std::optional<Uuid> id = mState.renamingID;
    if (!id)
        return false;
    const std::shared_ptr<SpotModel> spot = listedSpot(*id);
    const HomeCallbacks& owner = mServices.callbacks;
    // A missing spot, an unset callback and a refused name all count as failure: the editor stays
    // open with its draft, and true is returned only when the rename has ended.
    if (spot && owner.onCommitRename && owner.onCommitRename(spot, mState.renameDraft)) {
        mState.renamingID.reset();
        mState.renameFocused = false;
    } else {
        mState.renameFailed = true;
    }
    invalidate();
    return !mState.renamingID;
}

void StartPageController::cancelRename()
{
    if (!mState.renamingID)
        return;
    mState.renamingID.reset();
    mState.renameFocused = false;
    invalidate();
}

void StartPageController::beginFolderCreation(std::optional<Uuid> spotID, bool movingSelection)
{
    const bool wasCreating = mState.creatingFolder;
    mState.newFolderDraft.clear();
    // Remembered for commitNewFolder(), which moves the selection if asked to, else creates the
    // folder for this spot, else creates a plain one. Starting again replaces both values and
    // wipes the draft.
    mState.pendingFolderSpotID = spotID;
    mState.pendingSelectionMove = movingSelection;
    mState.creatingFolder = true;
    invalidate();
    nextTurn([this] {
        mState.newFolderFocused = true;
        emit newFolderFocusRequested();
    });
    // The editor scrolls into view when it appears; a second start leaves it where it is.
    if (!wasCreating)
        nextTurn([this] {
            emit scrollRequested({QString::fromLatin1(newFolderEditorIdentity), HomeScroll::Align::centre, true});
        });
}

void StartPageController::cancelFolderCreation()
{
    mState.creatingFolder = false;
    mState.newFolderFocused = false;
    mState.pendingFolderSpotID.reset();
    mState.pendingSelectionMove = false;
    mState.newFolderDraft.clear();
    invalidate();
}

bool StartPageController::isFolderOpen(const Uuid& folderID)
{
    return content().searching || mState.openFolders.contains(folderID);
}

void StartPageController::toggleStar(const Uuid& spotID, bool isStarred)
{
    const auto spot = listedSpot(spotID);
    if (!spot)
        return;
    // isStarred is the state before the click: true takes the star away.
    if (isStarred)
        mServices.store.unstar(*spot);
    else
        mServices.store.star(*spot, std::chrono::system_clock::now());
    mServices.store.refresh(spot);
}

qsizetype StartPageController::folderSpotCount(const Uuid& folderID)
{
    for (const auto& section : content().allSpots.sections)
        if (section.folder->id() == folderID)
            return qsizetype(section.spots.size());
    return 0;
}

void StartPageController::toggleFolder(const Uuid& folderID, bool allAtOnce)
{
    std::set<Uuid>& open = mState.openFolders;
    // Read before the set is cleared, since the clicked folder decides for all: with one of three
    // folders open, a click on that one closes all, and a click on a closed one opens all three.
    const bool wasOpen = open.contains(folderID);
    if (allAtOnce) {
        open.clear();
        if (!wasOpen)
            for (const auto& folder : content().allSpots.folders)
                open.insert(folder->id());
    } else if (wasOpen) {
        open.erase(folderID);
    } else {
        open.insert(folderID);
    }
    storeOpenFolders();
    invalidate();
}

void StartPageController::setNewFolderDraft(const QString& draft)
{
    mState.newFolderDraft = draft;
}

void StartPageController::setNewFolderFocused(bool focused)
{
    mState.newFolderFocused = focused;
    // Losing focus commits; commitNewFolder() does nothing when the creation has already been
    // cancelled or finished.
    if (!focused)
        commitNewFolder();
}

void StartPageController::commitNewFolder()
{
    if (!mState.creatingFolder)
        return;
    // cancelFolderCreation() clears these fields, so they are copied first. It runs before the
    // folder is made, so that a focus loss in between finds creatingFolder false and cannot make a
    // second folder.
    const QString name = mState.newFolderDraft;
    const auto spotID = mState.pendingFolderSpotID;
    const bool movingSelection = mState.pendingSelectionMove;
    cancelFolderCreation();
    SpotStore& store = mServices.store;
    std::shared_ptr<FolderModel> folder;
    if (movingSelection) {
        SpotStore::WriteBatch batch = store.openWriteBatch();
        folder = HomeFolderActions::newFolder(name, mState.selection.ids, store);
        batch.end();
        // The selection survives when no folder was made, so the move can be tried again.
        if (folder)
            setSelection({});
    } else if (spotID) {
        folder = HomeFolderActions::createFolder(name, *spotID, store);
    } else {
        folder = HomeFolderActions::createFolder(name, store);
    }
    if (folder)
        openNewFolder(folder->id());
}

void StartPageController::openNewFolder(const Uuid& folderID)
{
    if (mState.openFolders.insert(folderID).second)
        storeOpenFolders();
    mServices.store.refresh();
    invalidate();
}

void StartPageController::beginFolderRename(const Uuid& folderID)
{
    const auto folder = storedFolder(folderID);
    if (!folder)
        return;
    mState.folderNameDraft = toQString(folder->name());
    mState.renamingFolderID = folderID;
    invalidate();
    nextTurn([this, folderID] {
        if (mState.renamingFolderID != folderID)
            return;
        mState.folderRenameFocused = true;
        emit folderRenameFocusRequested();
    });
}

void StartPageController::setFolderNameDraft(const QString& draft)
{
    mState.folderNameDraft = draft;
}

void StartPageController::setFolderRenameFocused(bool focused, const Uuid& folderID)
{
    mState.folderRenameFocused = focused;
    if (!focused)
        commitFolderRename(folderID);
}

void StartPageController::commitFolderRename(const Uuid& folderID)
{
    // The rename is ended before the name is written, so a focus loss that follows fails this
    // test, as does a late one for another folder, and the name is written once.
    if (mState.renamingFolderID != folderID)
        return;
    mState.renamingFolderID.reset();
    mState.folderRenameFocused = false;
    invalidate();
    if (HomeFolderActions::rename(folderID, mState.folderNameDraft, mServices.store))
        mServices.store.refresh();
}

void StartPageController::cancelFolderRename()
{
    mState.renamingFolderID.reset();
    mState.folderRenameFocused = false;
    invalidate();
}

void StartPageController::requestFolderDelete(const Uuid& folderID)
{
    // A prompt means the user has to answer first. With none the folder alone is deleted, a turn
    // later, so that the caller's event finishes first.
    if (auto prompt = HomeFolderActions::deleteConfirmation(folderID, mServices.store)) {
        setFolderDeletePrompt(std::move(prompt));
        return;
    }
    nextTurn([this, folderID] { deleteFolder(folderID, false); });
}

bool StartPageController::isDropHighlighted(const DropRegion& region) const
{
    return mState.draggingSpotID && mState.dropTarget == region;
}

// A drag entering one zone may be told before it is told it left the other: a zone turns off
// only its own light.
void StartPageController::setDropTargeted(const DropRegion& region, bool targeted)
{
    if (targeted)
        mState.dropTarget = region;
    else if (mState.dropTarget == region)
        mState.dropTarget.reset();
    else
        return;
    invalidate();
}

bool StartPageController::acceptDrop(const QMimeData& data, std::optional<Uuid> folderID, const DropRoute& importFiles)
{
    if (!mState.draggingSpotID)
        return handleDroppedItem(data, importFiles);
    if (data.formats().isEmpty())
        return false;
    // The source forgets the dragged spot once the drag returns: the id is checked now.
    std::optional<Uuid> checked = Uuid::parse(data.text().toStdString());
    // A text that is not the dragged id turns into no id: the drop is still accepted, but
    // finishSpotDrop() then moves nothing and just ends the drag.
    if (checked != mState.draggingSpotID)
        checked.reset();
    nextTurn([this, checked, folderID] { finishSpotDrop(checked, folderID); });
    return true;
}

void StartPageController::finishSpotDrop(std::optional<Uuid> spotID, std::optional<Uuid> folderID)
{
    SpotStore& store = mServices.store;
    // Both ids file the spot, a spot alone leaves its folder, and no spot changes nothing in the
    // store. The target is looked up again because it may have gone since the drop; after a move
    // it is opened so the spot shows.
    if (spotID && folderID) {
        std::shared_ptr<FolderModel> folder;
        for (const auto& listed : content().allSpots.folders)
            if (listed->id() == *folderID)
                folder = listed;
        if (folder && HomeFolderActions::assign(*spotID, *folder, store)) {
            if (mState.openFolders.insert(*folderID).second)
                storeOpenFolders();
            store.refresh();
        }
    } else if (spotID && HomeFolderActions::removeFromFolder(*spotID, store)) {
        store.refresh();
    }
    mState.draggingSpotID.reset();
    invalidate();
}

std::optional<Confirmation> StartPageController::folderDeleteConfirmation() const
{
    const auto& prompt = mState.folderDeletePrompt;
    if (!prompt)
        return std::nullopt;
    using Answer = Confirmation::Answer;
    const QString subject =
        Confirmation::subjectText(Confirmation::NameAndCount{prompt->name, prompt->spotCount, QStringLiteral("spot")});
    return Confirmation{QStringLiteral("Delete ") + subject + u'?',
                        HomeFolderActions::deleteMessage(*prompt),
                        {Answer{QStringLiteral("Delete Folder & Spots"), Answer::Role::destructive},
                         Answer{QStringLiteral("Cancel"), Answer::Role::cancel}}};
}

void StartPageController::setFolderDeletePrompt(std::optional<HomeFolderActions::DeleteConfirmation> prompt)
{
    if (mState.folderDeletePrompt == prompt)
        return;
    mState.folderDeletePrompt = std::move(prompt);
    emit folderDeletePromptChanged();
}

void StartPageController::answerFolderDelete(const Confirmation::Answer& answer)
{
    // A copy, because clearing the prompt empties the original. Clearing it first also makes a
    // second answer find none, so one prompt starts at most one deletion.
    const auto prompt = mState.folderDeletePrompt;
    if (!prompt)
        return;
    setFolderDeletePrompt(std::nullopt);
    if (answer.role == Confirmation::Answer::Role::cancel)
        return;
    const Uuid folderID = prompt->folderID;
    nextTurn([this, folderID] { deleteFolder(folderID, true); });
}

// The deletion with spots runs on in the store's turns, past the page when a tab opens
// meanwhile: it holds the store, the preferences and the owner's callback, never the page.
void StartPageController::deleteFolder(const Uuid& folderID, bool withSpots)
{
    SpotStore& store = mServices.store;
    Preferences& defaults = mServices.defaults;
    QPointer<StartPageController> self(this);
    // Removes the folder from the open set wherever that now lives: in mState while the page
    // exists, else straight in the stored preferences. store and defaults are captured by
    // reference and have to outlive the deletion.
    auto finished = [self, &store, &defaults, folderID](bool) {
        if (self) {
            if (self->mState.openFolders.erase(folderID) > 0)
                self->storeOpenFolders();
        } else if (std::set<Uuid> stored = HomeFoldersQuery::loadOpenFolderIDs(defaults); stored.erase(folderID) > 0) {
            HomeFoldersQuery::saveOpenFolderIDs(stored, defaults);
        }
        store.refresh();
        if (self)
            self->invalidate();
    };
    // Without spots the deletion is done within this call, so the cleanup runs at once, and only
    // on success.
    if (!withSpots) {
        if (HomeFolderActions::deleteFolder(folderID, store))
            finished(true);
        return;
    }
    // The callback is copied, so it works without the page. It takes a shared record, which the
    // store looks up by id; a spot no longer found is passed over.
    auto deleteSpot = [onDelete = mServices.callbacks.onDeleteSpotConfirmed, &store](SpotModel& spot) {
        if (onDelete)
            if (const auto shared = store.spotModel(spot.id()))
                onDelete(shared);
    };
    HomeFolderActions::deleteWithSpots(folderID, store, std::move(deleteSpot), std::move(finished));
}

void StartPageController::storeOpenFolders()
{
    HomeFoldersQuery::saveOpenFolderIDs(mState.openFolders, mServices.defaults);
}

// The store's spots came in again: a selected spot that is gone leaves the selection.
void StartPageController::libraryChanged()
{
    std::vector<Uuid> ids = idsOf(mServices.store.recents());
    // Equal lists mean no spot came or went, so the selection needs no check; a mere reordering
    // takes the branch but removes nothing.
    if (ids != mSpotIDs) {
        const std::set<Uuid> present(ids.begin(), ids.end());
        std::erase_if(mState.selection.ids, [&](const Uuid& id) { return !present.contains(id); });
        mSpotIDs = std::move(ids);
    }
    // Emptied even when the ids are the same, because the records behind them may be different
    // objects now.
    mListedSpots.clear();
    invalidate();
}

void StartPageController::invalidate()
{
    // The cache goes at once, so a read later in the same turn is fresh, while five calls in one
    // turn still give one changed().
    mContent.reset();
    if (std::exchange(mChangePending, true))
        return;
    nextTurn([this] {
        // Cleared before the signal, so a slot that calls invalidate() again gets a further
        // changed().
        mChangePending = false;
        emit changed();
    });
}

void StartPageController::nextTurn(std::function<void()> work)
{
    // The page is the timer's context: once it is destroyed, queued work is not run, so the
    // lambdas may capture this without a QPointer.
    QTimer::singleShot(0, this, std::move(work));
}

} // namespace corvane
