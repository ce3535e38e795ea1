/*
 * Runs the page of one spot: builds its header, range column, action strip and block columns, ties
 * them to the spot's session and the analysis pipeline, and lays them out at the window's zoom.
 * Changes travel two ways from observeSession: straight to the pipeline, for analysis and equity
 * work, and through scheduleRefresh, which folds many signals into one queued refresh that redraws
 * the parts from the session. Several pages can exist at once over shared services, so most
 * handlers first ask isActiveTab. Qt connections, command listeners and queued refreshes hang on
 * mWatch, which the destructor deletes first to cut them off. A page that comes to the front must
 * go through rebind, which hands the pipeline and the board's edit callbacks over to it.
 */
#include "Corvane/views/main/WorkspaceView.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/Signposts.h"
#include "Corvane/app/SpotLayout.h"
#include "Corvane/app/WindowShapePolicy.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TabOrder.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/devrig/WorkspaceRigs.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/RangeCopy.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/HandManualEdit.h"
#include "Corvane/spots/SeatMenus.h"
#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotLines.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotSessionRangeFile.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/analysis/CustomizePanelView.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/main/ActionStripView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceBlockCards.h"
#include "Corvane/views/main/WorkspaceBoardRow.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/views/ranges/RangeLoadMenu.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QProcessEnvironment>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The one-point rule between the range column and the blocks, over both and taking no clicks.
class SplitRule final : public QWidget {
public:
    // The theme is kept by reference for the colour lookup in paintEvent, so it has to outlive the
    // rule.
    SplitRule(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setObjectName(u"splitRule"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    // The rule's left edge, which may fall between pixels.
    void place(double x, int height)
    {
        // The widget sits on whole pixels and the fraction is kept for painting. With x = 299.5
        // the left edge is 299 and the offset 0.5, so paintEvent fills 299.5 to 300.5. A one-point
        // rule can straddle two pixels this way, which is why the widget is 2 wide.
        const int left = int(std::floor(x));
        mOffset = x - left;
        setGeometry(left, 0, 2, height);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(mOffset, 0, 1, height()), Palette::border.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
    double mOffset = 0;
};

// The area under the header: its background, and the rule between the range column and the
// blocks.
class SpotArea final : public QWidget {
public:
    // The area has no layout of its own. Whatever should move its children calls placeChildren,
    // which the page points at placeSpotArea.
    SpotArea(const Theme& theme, std::function<void()> placeChildren, QWidget* parent)
        : QWidget(parent), mTheme(theme), mPlaceChildren(std::move(placeChildren)), mRule(new SplitRule(theme, this))
    {
        // It fills all of itself: nothing under it needs painting first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    // The rule takes the area's height at the time of the call, so it has to be placed again after
    // each resize. placeSpotArea does that, and resizeEvent leads there.
    void setSeparator(double x) { mRule->place(x, height()); }

protected:
    void resizeEvent(QResizeEvent*) override { mPlaceChildren(); }
    // The Board block asked for another height.
    bool event(QEvent* event) override
    {
        // Qt posts LayoutRequest to the parent when a child's size hint changes. With no layout
        // here to answer it, the children are placed by hand, and the event still goes on to
        // QWidget.
        if (event->type() == QEvent::LayoutRequest)
            mPlaceChildren();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::workspaceBackground.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
    std::function<void()> mPlaceChildren;
    SplitRule* mRule;
};

// Without a played hand the label is made from the seat's base label, a null plan and an empty set
// of aliases, so callers may pass an empty optional.
QString seatLabel(const SpotSession& session, const std::optional<HandBlockContent>& hand, int seat)
{
    return CastChipLabel::label(seat, CastChipLabel::baseLabel(seat), hand ? &hand->plan : nullptr, session.spotID(),
                                hand ? hand->aliases : CastChipLabel::Aliases{});
}

} // namespace

// The session's id is copied at once, so the destructor and the tab checks can use it without
// touching the session, which other methods test for null before use.
WorkspaceView::WorkspaceView(SpotSession& session, Services services, QWidget* parent)
    : QWidget(parent), mSession(&session), mSessionID(session.id()), mServices(std::move(services)),
      mBand(mServices.band), mTour(mServices.tour), mWatch(new QObject(this)),
      mPipeline(std::make_unique<AnalysisPipeline>(session, mServices.executor, mServices.compute, mServices.wait,
                                                   nullptr, mServices.saveWait)),
      mRangeField(std::make_unique<RangeField>(mServices.executor, RangeField::rangeString))
{
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(session.displayName());
    const Theme& theme = mServices.theme;

    // The parts live in mContent and not directly in the page. refresh can then keep mContent at
    // an earlier size and zoom while the page itself already has a new one, and mPageContext
    // carries that zoom to the children.
    mContent = new QWidget(this);
    mPageContext = new WorkspaceContext(mContent);
    mHeader = new HandHeader({
                                 .session = session,
                                 .bus = mServices.bus,
                                 .theme = theme,
                                 .library = mServices.library,
                                 .select = [this](int seat) { selectCast(seat); },
                                 .remove = [this](int seat) { removeVillain(seat); },
                             },
                             mContent);
    auto* divider = new Divider(theme, mContent);
    mSpotArea = new SpotArea(
        theme, [this] { placeSpotArea(); }, mContent);
    // The grid, the range column, the strip and the cards are built in order of need: the column
    // takes mGrid, and mColumns below makes its blocks through mCards.
    mRangeFile = new SpotSessionRangeFile(session);
    mGrid = new MatrixView(session.activeModel(), session, mServices.blocks, theme);
    mRangeColumn = new WorkspaceRangeColumn(
        mGrid, session.activeModel(),
        RangeToolsCard::Inputs{
            .field = *mRangeField,
            .topSlider = Binding<TopPercentSliderState>::of(mTopSlider),
            .onBlur = [this] { syncRangeField(std::nullopt, mSession->activeCast()); },
            .onCopy = [this](RangeStringCodec::Style style) { copyRange(mSession->activeModel(), style); },
            .onTopPercent = [this](double percent) { commitTopPercent(percent); },
        },
        theme, [this](const QUrl& file) { importRangeFile(file); }, mSpotArea);
    mActionStrip = new ActionStripView(theme, mServices.spotStore,
                                       [this](std::optional<std::int64_t> action) { moveReplayCursor(action); });
    mRangeColumn->setActionStrip(mActionStrip);
    readGridPreferences();
    // The callbacks read the page's state when they are called, not now, so cards made later still
    // see the current hand, labels and tab.
    mCards = std::make_unique<WorkspaceBlockCards>(WorkspaceBlockCards::Context{
        .session = session,
        .blocks = mServices.blocks,
        .defaults = mServices.defaults,
        .theme = theme,
        .names = [this] { return castLabels(); },
        .villains = [this] { return equityVillains(); },
        .playedHand = [this]() -> const std::optional<HandBlockContent>& { return mPlayedHand.held(); },
        .customize = [this] { setCustomizing(true); },
        .settings = mServices.settings,
        .store = mServices.spotStore,
        .bus = mServices.bus,
        .rangeLoadItems =
            [this](QMenu& menu, MatrixModel& model) {
                // The library is optional. Without one the menu offers the presets alone.
                if (mServices.library)
                    addRangeLoadItems(menu, RangeLoadItems::sections(RangeLoadItems::Part::saved, *mServices.library),
                                      model);
                addRangeLoadItems(menu, RangeLoadItems::presetSections(), model);
            },
        .inFront = [this] { return isActiveTab(); },
        .openSettings = [this] { mServices.bus.post(Command::showSettingsWindow); },
        .tour = [this] { return tour(); },
    });
    mBoardDivider = new Divider(theme, mSpotArea);
    mBoardDivider->setOpacity(0.5);
    mColumns = new BlockColumnsView(
        mColumnHeights, [this](const QString& key, QWidget* parent) -> QWidget* { return mCards->make(key, parent); },
        [this](QWidget& block, bool fills) { mCards->setNotesFills(block, fills); }, theme, mSpotArea);

    auto* layout = new QVBoxLayout(mContent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mHeader);
    layout->addWidget(divider);
    layout->addWidget(mSpotArea, 1);

    connect(&session, &SpotSession::handEntryOpenChanged, mWatch, [this] { scheduleRefresh(); });
    connect(&session, &SpotSession::nameChanged, mWatch, [this] {
        if (mSession)
            setAccessibleName(mSession->displayName());
    });
    // The connections are made before the first refresh, so a change the refresh itself causes is
    // not lost; it queues another pass.
    observeSession();
    listenToCommands();
    mPlayedHand.attach(session, mServices.spotStore);
    refresh();
    // Last: a command held for the spot may reach the page now.
    mServices.bus.workspaceListening(mSessionID);
}

WorkspaceView::~WorkspaceView()
{
    // Nothing of the spot, the tabs or the preferences reaches a page being taken apart.
    delete mWatch;
    mServices.bus.workspaceStopped(mSessionID);
}

// The session is dereferenced without a test, so call this only while the spot still exists.
SpotSession& WorkspaceView::session() const
{
    return *mSession;
}

StoreBandModel* WorkspaceView::band() const
{
    return mBand;
}

// False as soon as the session is gone, whatever the tabs say. Handlers that return early on this
// may therefore use mSession without a null test of their own.
bool WorkspaceView::isActiveTab() const
{
    return mSession && mServices.tabs.activeID() == mSessionID;
}

// The host is a snapshot: isActive is fixed when it is made. Callers build a new one for each call
// to the pipeline instead of keeping one, and mSession must be set.
AnalysisPipeline::Host WorkspaceView::pipelineHost() const
{
    AnalysisPipeline::Host host(AnalysisPipeline::settingsSectionKeyMap(*mSession, mServices.defaults));
    host.isActive = isActiveTab();
    host.spotStore = &mServices.spotStore;
    // The pipeline may call this after the tab manager is gone, so the callback holds a guarded
    // pointer and does nothing once it is null.
    host.tabsWritten = [tabs = QPointer<TabManager>(&mServices.tabs)] {
        if (!tabs)
            return;
        emit tabs->changed();
        tabs->rememberTabs();
    };
    host.defaults = &mServices.defaults;
    return host;
}

AnalysisCatalog::SectionKeyMap WorkspaceView::sectionKeyMap() const
{
    return AnalysisPipeline::settingsSectionKeyMap(*mSession, mServices.defaults)();
}

// Gives the tour only to the page in front whose tab the tour owns; other pages get null, so
// callers must test the result.
OnboardingTour* WorkspaceView::tour() const
{
    OnboardingTour* tour = mTour;
    return tour && isActiveTab() && tour->ownsTab(mSessionID) ? tour : nullptr;
}

// The table of what each change of the spot asks of the pipeline. "Active" rows do nothing
// for a page that is not in front.
void WorkspaceView::observeSession()
{
    SpotSession& session = *mSession;
    const auto hostChanged = [this] { mPipeline->hostChanged(pipelineHost()); };

    connect(&mServices.tabs, &TabManager::activeIDChanged, mWatch, [this] { activeTabChanged(); });
    // Seat 0 is connected here and the loop further down starts at 1, so no seat's grid change is
    // handled twice. These connections are held as members and do not hang on mWatch.
    mMirrorWatch[0] = session.seatMirror(0)->cellsChanged.connect([this] { gridChanged(0); });
    connect(&session.boardSlots(), &BoardSlots::cardSlotsChanged, mWatch, hostChanged);
    // Each key leads to the least work that shows it: the strength groups recompute the analysis,
    // the two grid keys only reread the grid's colours and ranking, and the block order or the
    // strip's switch only need a refresh. Other keys are ignored.
    connect(&mServices.defaults, &Preferences::changed, mWatch, [this](const QString& key) {
        if (!mSession)
            return;
        if (key == StrengthGroupsState::storageKey)
            mPipeline->scheduleRecompute(pipelineHost());
        else if (key == u"matrixCellColorMode"_s || key == u"handRankingMode"_s)
            readGridPreferences();
        else if (key == Blocks::orderKey || key == ActionStripView::shownKey)
            scheduleRefresh();
    });
    connect(&session, &SpotSession::villainsPresentChanged, mWatch, hostChanged);
    connect(&session, &SpotSession::heroPresentChanged, mWatch, hostChanged);
    connect(&session, &SpotSession::notesChanged, mWatch, hostChanged);
    // The overrides are recomputed here only while the analyzer has no concrete board. With or
    // without a board the change is noted as a manual edit.
    connect(&session, &SpotSession::analysisOverridesChanged, mWatch, [this] {
        if (!isActiveTab())
            return;
        const AnalysisPipeline::Host host = pipelineHost();
        if (mSession->analyzer()->concreteBoard().empty())
            mPipeline->scheduleRecompute(host);
        mPipeline->noteManualEdit(host);
    });
    // The grid gets its new model first, then the highlight and the range field follow. Of the
    // blocks, only those whose content belongs to the selected seat are made again; the others
    // keep their widgets.
    connect(&session, &SpotSession::activeCastChanged, mWatch, [this] {
        mGrid->setModel(mSession->activeModel());
        mPipeline->reattachHighlight(pipelineHost());
        syncRangeField(std::nullopt, mSession->activeCast());
        for (const QString& key : mCards->orderedKeys())
            if (WorkspaceBlockCards::followsSeat(key))
                mColumns->remake(key);
    });
    // Removed cards change both results, so the analysis is scheduled and the equity feed
    // restarted before the edit is noted.
    connect(&session, &SpotSession::deadCardsChanged, mWatch, [this] {
        if (!isActiveTab())
            return;
        mPipeline->scheduleAnalyze();
        mPipeline->startLiveEquityFeed();
        mPipeline->noteManualEdit(pipelineHost());
    });
    for (int seat = 1; seat < SpotSession::seatCount; ++seat)
        mMirrorWatch[std::size_t(seat)] =
            session.seatMirror(seat)->cellsChanged.connect([this, seat] { gridChanged(seat); });
    for (int seat = 0; seat < SpotSession::seatCount; ++seat) {
        MatrixModel* model = session.seatModel(seat);
        // The new range is passed along so the field need not read it again. For a seat that is
        // not selected syncRangeField drops it, while the refresh is still queued.
        connect(model, &MatrixModel::composedChanged, mWatch, [this, model, seat] {
            syncRangeField(model->composed(), seat);
            scheduleRefresh();
        });
        connect(model, &MatrixModel::groupsChanged, mWatch, [this] { scheduleRefresh(); });
    }
    // New statistics close the interval measured under this name and lead to a recompute from
    // them.
    mStatsWatch = session.analyzer()->statsChanged.connect([this] {
        if (!isActiveTab())
            return;
        Signposts::end("analyze");
        mPipeline->scheduleRecompute(pipelineHost());
    });
    for (int seat = 0; seat < SpotSession::seatCount; ++seat) {
        FilterModel* filters = session.seatFilters(seat);
        // A filter change of any seat counts as an edit of the spot, but only the selected seat's
        // filters call for a recompute. With seat 0 selected, a change in seat 2's filters is
        // noted and nothing more.
        connect(filters, &FilterModel::modesChanged, mWatch, [this, seat] {
            if (!isActiveTab())
                return;
            const AnalysisPipeline::Host host = pipelineHost();
            if (mSession->activeCast() == seat)
                mPipeline->scheduleRecompute(host);
            mPipeline->noteManualEdit(host);
        });
        connect(filters, &FilterModel::resultsChanged, mWatch, [this] { scheduleRefresh(); });
    }

    // What the stand-ins show.
    for (const auto signal :
         {&SpotSession::villainsPresentChanged, &SpotSession::heroPresentChanged, &SpotSession::notesChanged,
          &SpotSession::activeCastChanged, &SpotSession::deadCardsChanged, &SpotSession::analysisShownChanged})
        connect(&session, signal, mWatch, [this] { scheduleRefresh(); });
    mBoardWatch = session.analyzer()->boardChanged.connect([this] { scheduleRefresh(); });
    connect(&session.boardSlots(), &BoardSlots::cardSlotsChanged, mWatch, [this] { scheduleRefresh(); });
    connect(mRangeField.get(), &RangeField::textChanged, mWatch, [this] { scheduleRefresh(); });
    // The signal comes before the hand changes. That works because the refresh is queued: it runs
    // after control is back in the event loop, when the new hand is in place.
    connect(&mPlayedHand, &SpotPlayedHand::aboutToChange, mWatch, [this] { scheduleRefresh(); });
    connect(&mServices.blocks, &BlockVisibility::visibleChanged, mWatch, [this] { scheduleRefresh(); });
    connect(&mServices.blocks, &BlockVisibility::foldedChanged, mWatch, [this] { scheduleRefresh(); });
    // The Equity and Next Card summaries.
    for (const auto signal : {&EquityLiveModel::resultChanged, &EquityLiveModel::nextCardVillainChanged})
        connect(&session.liveEquity(), signal, mWatch, [this] { scheduleRefresh(); });
}

// The bus is shared, so every page listens and each handler must test for the tab in front.
// Without that test one command would change the ranges of all open spots.
void WorkspaceView::listenToCommands()
{
    CommandBus& bus = mServices.bus;
    bus.listen(Command::selectAll, mWatch, [this] {
        if (!isActiveTab())
            return;
        MatrixModel& model = mSession->activeModel();
        // The snapshot has to be taken before fillAll; taken after it, undo would bring back the
        // full range.
        model.registerUndo(model.rangeSnapshot(), u"Select All"_s);
        model.fillAll(1.0);
    });
    bus.listen(Command::clearAll, mWatch, [this] {
        if (isActiveTab())
            mTopSlider.clearRange(mSession->activeModel());
    });
    bus.listen(Command::invertRange, mWatch, [this] {
        if (isActiveTab())
            mSession->activeModel().invertRange();
    });
    bus.listen(Command::customizePanel, mWatch, [this] {
        if (isActiveTab())
            setCustomizing(true);
    });
    bus.listen(Command::exportRange, mWatch, [this] {
        if (isActiveTab())
            exportRange();
    });
    bus.listen(Command::importRange, mWatch, [this] {
        if (isActiveTab())
            importRange();
    });
}

// Without a band the result is an empty function. Otherwise the band pointer is copied and tested
// again at the call, because the message can arrive after the file work, when the band may be
// gone.
RangeFile::AlertPost WorkspaceView::rangeFileAlert() const
{
    if (!mBand)
        return {};
    return [band = mBand](const std::optional<std::string>& message) {
        if (band)
            band->post(StoreAlert::Source::rangeFile, StoreStartup::AlertTier::info, message);
    };
}

// A cancelled dialog answers nothing, so an earlier range-file line stays.
void WorkspaceView::exportRange()
{
    if (!mServices.files)
        return;
    // The path can arrive after the page is destroyed. The callback holds a plain this, so it
    // first asks whether mWatch still exists, which the destructor deletes before anything else.
    // Only then is it allowed to touch mSession and the field.
    mServices.files->choose(*this, FileChoices::rangeFileToSave(QString::fromLatin1(RangeFile::exportedName)),
                            [this, alive = QPointer(mWatch)](const QString& path) {
                                if (alive && mSession)
                                    RangeFile::exportFile(*mRangeFile, path, std::chrono::system_clock::now(),
                                                          rangeFileAlert());
                            });
}

void WorkspaceView::importRange()
{
    if (!mServices.files)
        return;
    mServices.files->choose(*this, FileChoices::rangeFileToOpen(),
                            [this, alive = QPointer(mWatch)](const QString& path) {
                                if (alive)
                                    importRangeFile(QUrl::fromLocalFile(path));
                            });
}

// Both the open dialog and the range column's own file callback end here, so the session test
// covers the two of them.
void WorkspaceView::importRangeFile(const QUrl& file)
{
    if (mSession)
        RangeFile::importFile(file, *mRangeFile, mServices.executor, rangeFileAlert());
}

void WorkspaceView::commitTopPercent(double percent)
{
    if (!mSession)
        return;
    // Read afresh: the ranking and the rounding are the ones set now.
    const AppSettings settings(mServices.defaults, {});
    TopPercentSelection::apply(mSession->activeModel(), percent, settings);
}

// Makes this page the one the pipeline and the board work for. It runs when the tab comes to the
// front, and from the first showEvent if that has not happened yet; mRebound is what tells
// showEvent so.
void WorkspaceView::rebind()
{
    SpotSession* session = mSession;
    if (!session)
        return;
    mRebound = true;
    // A board edited by hand no longer shows where the replay stood; a reseed from the analyzer
    // is no edit and keeps the cursor. A hand entered by hand first gets its whole board back,
    // so the edit keeps the cards after the cursor, and then takes the edited board.
    const auto heldSession = QPointer<SpotSession>(session);
    // The board slots keep these callbacks beyond this call and may outlive the page. They capture
    // guarded pointers to the session and the store, and not this.
    const auto heldStore = QPointer<SpotStore>(&mServices.spotStore);
    session->boardSlots().setOnManualEdit([heldSession, heldStore] {
        if (!heldSession || !heldStore)
            return;
        HandManualEdit::willEditBoard(*heldSession, *heldStore);
        // This runs after willEditBoard, which needs the cursor where it stood to give the hand
        // its whole board back.
        SpotReplayStore::resetCursor(*heldSession, *heldStore);
    });
    session->boardSlots().setOnManualEditApplied([heldSession, heldStore](const BoardSlots::Strings& board) {
        if (heldSession && heldStore)
            HandManualEdit::boardEdited(board, *heldSession, *heldStore);
    });
    mPipeline->rebind(
        pipelineHost(),
        [this] {
            if (mSession)
                syncRangeField(std::nullopt, mSession->activeCast());
        },
        [this](const QProcessEnvironment& environment) {
            return mSession && WorkspaceRigs::runEnvironmentRigs(environment, WorkspaceRigs::Workspace{
                                                                                  .session = *mSession,
                                                                                  .pipeline = *mPipeline,
                                                                                  .store = mServices.spotStore,
                                                                                  .tabs = mServices.tabs,
                                                                                  .executor = &mServices.executor,
                                                                              });
        });
}

// Runs on every change of tab, for the page that leaves as well as the one that arrives. Binding
// comes before the refresh so the page in front draws from a pipeline that already serves it; a
// leaving page only refreshes.
void WorkspaceView::activeTabChanged()
{
    if (isActiveTab())
        rebind();
    refresh();
}

// Any seat's range takes part in the equity, so the feed restarts for each change, but the
// analysis covers the selected seat alone. Painting seat 2 while seat 0 is selected restarts
// equity and leaves the analysis as it is.
void WorkspaceView::gridChanged(int seat)
{
    if (!isActiveTab())
        return;
    const AnalysisPipeline::Host host = pipelineHost();
    if (mSession->activeCast() == seat)
        mPipeline->scheduleAnalyze();
    mPipeline->startLiveEquityFeed();
    mPipeline->noteManualEdit(host);
}

// The selected seat and absent seats are ignored. The cast is set before everything else: the
// highlight then takes the active filters of the new seat, and syncRangeField, which drops any
// cast that is not the active one, lets the call through.
void WorkspaceView::selectCast(int seat)
{
    SpotSession* session = mSession;
    if (!session || seat == session->activeCast() || !session->isSeatPresent(seat))
        return;
    session->setActiveCast(seat);
    HighlightModel& highlight = session->highlight();
    highlight.setAnalyzer(session->analyzer());
    highlight.setFilter(&session->activeFilters());
    session->analyzer()->clearHighlight();
    // Unpins the rows and forgets the hover, then recomputes.
    highlight.clearKeys();
    syncRangeField(std::nullopt, session->activeCast());
    mPipeline->scheduleAnalyze();
}

// The check runs again here on the current seats, so a request from a menu opened before a change
// cannot remove a seat that has to stay.
void WorkspaceView::removeVillain(int seat)
{
    SpotSession* session = mSession;
    if (session && VillainRemoval::canRemove(seat, session->heroPresent(), session->villainsPresent()))
        VillainRemoval::perform(*session, seat);
}

// Writes a seat's range into the text field. Without a range the model's composed one is used, and
// the field is locked while the model has groups. Calls for another seat or a hidden tab do
// nothing.
void WorkspaceView::syncRangeField(std::optional<WeightedRange> range, int cast)
{
    SpotSession* session = mSession;
    if (!isActiveTab() || cast != session->activeCast())
        return;
    MatrixModel& model = session->activeModel();
    const bool locked = !model.groups().empty();
    // The predicate lets the field find out whether a result still applies: the same tab must be
    // in front with the same seat selected. It captures guarded pointers and the id, so it can be
    // asked after the page is gone.
    mRangeField->refresh(range ? *range : model.composed(), locked,
                         [session = QPointer<SpotSession>(session), tabs = QPointer<TabManager>(&mServices.tabs),
                          id = mSessionID,
                          cast] { return session && tabs && tabs->activeID() == id && session->activeCast() == cast; });
}

// An empty answer means the page lays out at its own size and the window's zoom. A held layout
// replaces both, and refresh must take the two from the same answer.
std::optional<DrawnLayout> WorkspaceView::layoutHold()
{
    return mHiddenLayout.hold(isActiveTab(), WorkspaceContext::liveResizeOf(this));
}

// The scale the contents are drawn at. It differs from windowZoom while an earlier layout is held,
// so placing children has to use this one.
double WorkspaceView::zoom() const
{
    return mPageContext->scale();
}

double WorkspaceView::windowZoom() const
{
    return WorkspaceContext::scaleOf(this);
}

Block* WorkspaceView::boardBlock() const
{
    return mBoard;
}

QList<Block*> WorkspaceView::blockCards() const
{
    QList<Block*> cards;
    if (mBoard)
        cards.push_back(mBoard);
    for (QWidget* block : mColumns->blocks())
        if (auto* card = qobject_cast<Block*>(block))
            cards.push_back(card);
    return cards;
}

// Entry 0 is given on its own and the villains follow in seat order, absent ones left out. Each
// keeps its seat number: with seats 1 and 3 present there are two villains, with slots 1 and 3, so
// the slot and not the position finds the model.
EquityHeadline::Names WorkspaceView::castLabels() const
{
    const SpotSession& session = *mSession;
    const std::optional<HandBlockContent>& hand = mPlayedHand.held();
    EquityHeadline::Names names{seatLabel(session, hand, 0), {}};
    for (int seat = 1; seat < SpotSession::seatCount; ++seat)
        if (session.isSeatPresent(seat))
            names.villains.push_back({seat, CastChipLabel::baseLabel(seat), seatLabel(session, hand, seat)});
    return names;
}

// Starts from castLabels, so the equity lists the same seats and names as the labels. Each range
// is copied in full and the spot's dead cards are then taken out of the copy; the model is left
// alone.
std::vector<EquityVillain> WorkspaceView::equityVillains() const
{
    const SpotSession& session = *mSession;
    std::vector<EquityVillain> villains;
    for (const EquityHeadline::Villain& named : castLabels().villains) {
        std::vector<WeightedCombination> combos;
        session.seatModel(named.slot)->composed().forEach([&combos](const HandCombo& combo, double weight) {
            combos.emplace_back(combo, weight);
        });
        villains.push_back({named.slot, named.name, named.label, WorkspaceBlockCards::villainColor(named.slot),
                            removingDeadCards(std::move(combos), session.deadCards())});
    }
    return villains;
}

// The panel takes the place of the Board row and the columns. The last block area is placed again
// at the end, since that is where their visibility is decided.
void WorkspaceView::setCustomizing(bool customizing)
{
    if (customizing == mCustomizing)
        return;
    mCustomizing = customizing;
    if (customizing) {
        mPanel = new CustomizePanelView(
            mCards->orderedKeys(), mServices.blocks,
            [this](const QString& dragged, const QString& target) { mCards->moveTo(dragged, target); },
            [this] { setCustomizing(false); }, mServices.theme, mSpotArea);
        mPanel->show();
    } else {
        // Done is pressed inside the panel: it goes once its click is over.
        mPanel->hide();
        mPanel->deleteLater();
        // deleteLater leaves the widget alive for now, so the pointer is cleared by hand.
        // Otherwise placeBlockArea below would still find a panel and keep the blocks hidden.
        mPanel.clear();
    }
    placeBlockArea(mBlockArea);
}

CustomizePanelView* WorkspaceView::customizePanel() const
{
    return mPanel;
}

// The window's context is looked up through the parents, so a new parent can mean another window
// with its own zoom and full-screen state.
bool WorkspaceView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        followWindowContext();
    return QWidget::event(event);
}

void WorkspaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWindowContext();
    // A page built in front binds the spot when it first shows; one that came to the front
    // before it showed has bound it then.
    const bool first = !mShown;
    mShown = true;
    if (first && isActiveTab() && !mRebound)
        rebind();
    refresh();
}

void WorkspaceView::resizeEvent(QResizeEvent*)
{
    ++mLayoutPasses;
    // The new size is reported before the refresh, which asks mHiddenLayout whether to hold the
    // old layout.
    mHiddenLayout.sizeChanged(size());
    refresh();
}

void WorkspaceView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        exitCommand();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Escape undoes one thing at a time. A revealed tour step is dismissed and the selections stay,
// unless the step points at the analysis; in that case, or with no tour on this page, the
// selections are cleared.
void WorkspaceView::exitCommand()
{
    if (!isActiveTab())
        return;
    if (OnboardingTour* running = tour(); running && running->revealed() && running->currentStep() &&
                                          running->currentStep()->target != OnboardingTour::Target::analysis) {
        running->setTransition(OnboardingTour::Change::dismiss());
        return;
    }
    mSession->clearSelections();
}

void WorkspaceView::followWindowContext()
{
    WorkspaceContext* context = WorkspaceContext::find(this);
    if (context == mWindowContext)
        return;
    // The old window's connections go first. A page moved to another window would otherwise keep
    // refreshing for the one it left.
    for (const QMetaObject::Connection& connection : std::as_const(mWindowConnections))
        disconnect(connection);
    mWindowConnections.clear();
    mWindowContext = context;
    if (context) {
        mWindowConnections = {
            connect(context, &WorkspaceContext::scaleChanged, mWatch, [this] { refresh(); }),
            connect(context, &WorkspaceContext::liveResizeChanged, mWatch, [this] { liveResizeChanged(); }),
            connect(context, &WorkspaceContext::fullScreenChanged, mWatch, [this] { refresh(); }),
        };
    }
    refresh();
}

// The columns keep the arrangement they drew while the window's edge is dragged, and are cut
// afresh with every height measured meanwhile once it is let go.
void WorkspaceView::liveResizeChanged()
{
    // Compared with the stored state so a repeated signal neither starts nor ends the drag twice.
    // On release the columns are replanned only if endLiveResize reports a need for it.
    const bool resizing = WorkspaceContext::liveResizeOf(this);
    if (resizing != mLiveResizing) {
        mLiveResizing = resizing;
        if (resizing)
            mColumnHeights.liveResizing = true;
        else if (mColumnHeights.endLiveResize())
            mColumns->replan();
    }
    refresh();
}

// Many signals in one turn give one refresh: selecting a seat may change the cast, the field's
// text and the results, and the first of them queues the call while the rest return here. The call
// hangs on mWatch, so it is dropped with the page.
void WorkspaceView::scheduleRefresh()
{
    if (mRefreshQueued)
        return;
    mRefreshQueued = true;
    QMetaObject::invokeMethod(
        mWatch, [this] { refresh(); }, Qt::QueuedConnection);
}

void WorkspaceView::refresh()
{
    // Cleared before the work, so a change made during this pass can queue the next one.
    mRefreshQueued = false;
    if (!mSession)
        return;
    // The hold is read before evaluated reports the window's zoom, and that report gives the
    // window's own zoom even while a held one is drawn.
    const std::optional<DrawnLayout> hold = layoutHold();
    const double zoom = hold ? hold->zoom : windowZoom();
    mHiddenLayout.evaluated(windowZoom());
    mPageContext->setScale(zoom);
    mPageContext->setFullScreen(WorkspaceContext::fullScreenOf(this));
    mPageContext->setLiveResize(WorkspaceContext::liveResizeOf(this));
    mHeader->setFixedHeight(int(std::lround(headerHeight * zoom)));
    const QSize laidOut = hold ? hold->size.toSize() : size();
    if (mContent->size() != laidOut)
        mContent->setGeometry(QRect(QPoint(0, 0), laidOut));
    // The strip is filled before the area is placed, because placeSpotArea reads the strip's
    // height. The blocks come after it too, since they take their column count and width from
    // mResolved.
    refreshActionStrip();
    // A new zoom alone moves the split too.
    placeSpotArea();
    refreshHeader();
    refreshRangeColumn();
    refreshBlocks();
    orderTabStops();
}

// Order of the tab key: header, range column, board, panel, then the blocks across all columns,
// then column by column. The board and the panel may be null here, as they exist only part of the
// time.
std::vector<QWidget*> WorkspaceView::tabStops() const
{
    std::vector<QWidget*> parts = {mHeader, mRangeColumn, mBoard.data(), mPanel.data()};
    const SpotColumn::Plan& plan = mColumns->plan();
    const auto addBlock = [&](const std::string& key) {
        parts.push_back(mColumns->block(QString::fromStdString(key)));
    };
    std::for_each(plan.spanning.begin(), plan.spanning.end(), addBlock);
    for (const std::vector<std::string>& column : plan.columns)
        std::for_each(column.begin(), column.end(), addBlock);
    return TabOrder::stops(parts);
}

void WorkspaceView::orderTabStops()
{
    const std::vector<QWidget*> stops = tabStops();
    // The last order is kept in guarded pointers. A stop destroyed since then reads as null and
    // matches no live widget, so the order is applied again even if the count is the same.
    if (std::equal(stops.begin(), stops.end(), mOrderedStops.begin(), mOrderedStops.end(),
                   [](QWidget* stop, const QPointer<QWidget>& ordered) { return stop == ordered.data(); }))
        return;
    TabOrder::apply(stops);
    mOrderedStops.assign(stops.begin(), stops.end());
}

bool WorkspaceView::focusNextPrevChild(bool next)
{
    // Blocks can be remade between refreshes, so the order is brought up to date before the focus
    // moves.
    orderTabStops();
    return QWidget::focusNextPrevChild(next);
}

void WorkspaceView::placeSpotArea()
{
    const QSize area = mSpotArea->size();
    const double z = zoom();
    const bool wide = WindowShapePolicy::from(mServices.defaults).anyShape || WorkspaceContext::fullScreenOf(this);
    // The strip's height is in drawn pixels and is divided by the zoom because resolve takes the
    // zoom separately: 60 pixels at a zoom of 1.5 are passed as 40.
    mResolved = SpotLayout::resolve(area.width(), area.height(), z, mRangeColumn->actionStripHeight() / z, wide);
    const int side = std::clamp(int(std::lround(mResolved.sideW)), 0, area.width());
    mRangeColumn->setGeometry(0, 0, side, area.height());
    mRangeColumn->setLayout(mResolved);
    // The rule is centred on the split: with sideW = 300 it starts at 299.5 and ends at 300.5. The
    // cast holds because the constructor makes mSpotArea as a SpotArea.
    static_cast<SpotArea*>(mSpotArea)->setSeparator(mResolved.sideW - 0.5);
    placeBlockArea(QRect(side, 0, int(std::lround(std::max(mResolved.columnW, 0.0))), area.height()));
}

// The Board row on top, a faint rule under it, the columns below.
void WorkspaceView::placeBlockArea(const QRect& area)
{
    // Remembered so that setCustomizing and refreshBlocks can place the blocks again without
    // resolving the split.
    mBlockArea = area;
    if (mPanel)
        mPanel->setGeometry(area);
    mColumns->setVisible(!mPanel);
    const double z = zoom();
    int columnsTop = area.top();
    const bool boardShown = !mPanel && mBoard && mServices.blocks.isVisible(Blocks::boardKey);
    if (boardShown) {
        const double leading = 14 * z;
        // Margins of 14 on the left and 16 on the right grow with the zoom. An area 600 wide
        // leaves 570 at zoom 1 and 555 at zoom 1.5, where they are 21 and 24; a very narrow area
        // gives 0 and not a negative width.
        const double width = std::max(0.0, area.width() - leading - 16 * z);
        const int height = mBoard->heightForWidth(int(std::lround(width)));
        mBoard->setGeometry(int(std::lround(area.left() + leading)), int(std::lround(area.top() + 14 * z)),
                            int(std::lround(width)), height);
        // QRect::bottom is the last row inside the rectangle, hence the added 1. At zoom 1, with
        // the area's top at 0 and a board 100 high, the board covers rows 14 to 113 and the rule
        // starts at 120.
        const int ruleTop = mBoard->geometry().bottom() + 1 + int(std::lround(6 * z));
        mBoardDivider->setGeometry(area.left(), ruleTop, area.width(), mBoardDivider->sizeHint().height());
        columnsTop = mBoardDivider->geometry().bottom() + 1;
    }
    if (mBoard)
        mBoard->setVisible(boardShown);
    mBoardDivider->setVisible(boardShown);
    // The columns get what is left below the rule, or the whole area when the board is hidden. If
    // the board alone fills the area the height is held at 0.
    mColumns->setGeometry(area.left(), columnsTop, area.width(), std::max(0, area.bottom() + 1 - columnsTop));
}

void WorkspaceView::refreshHeader()
{
    const SpotSession& session = *mSession;
    const std::optional<HandBlockContent> hand = mPlayedHand.attach(*mSession, mServices.spotStore);
    std::array<QString, SpotSession::seatCount> labels;
    for (int seat = 0; seat < SpotSession::seatCount; ++seat)
        labels[std::size_t(seat)] = seatLabel(session, hand, seat);
    mHeader->refresh(labels);
}

void WorkspaceView::refreshActionStrip()
{
    mActionStrip->setContent(mPlayedHand.held(), mServices.defaults.readsAsTrue(ActionStripView::shownKey),
                             mSession->handEntryOpen());
}

// Does nothing without a played hand, since the cursor is set against that hand's plan. An empty
// action is passed on as it is.
void WorkspaceView::moveReplayCursor(std::optional<std::int64_t> action)
{
    if (const std::optional<HandBlockContent>& hand = mPlayedHand.held(); hand && mSession)
        HandBlockView::setReplayCursor(action, hand->plan, *mSession, mServices.spotStore);
}

// Both values are read from the preferences at each call, so the constructor and the preference
// handler can share it.
void WorkspaceView::readGridPreferences()
{
    mGrid->setColorMode(storedMatrixCellColorMode(mServices.defaults));
    mGrid->setRankingOrder(HandRanking::cachedOrder(storedHandRankingMode(mServices.defaults)));
}

void WorkspaceView::refreshRangeColumn()
{
    const SpotSession& session = *mSession;
    const int seat = session.activeCast();
    mRangeColumn->setModel(mSession->activeModel());
    mRangeColumn->setEditing(seatLabel(session, mPlayedHand.held(), seat), Block::tagDotColor(CastChipPlayer(seat)));
}

// The Board row, then the columns of the other visible blocks; the Hand block only while the
// spot has a played hand. A tab that stays hidden is not rebuilt.
void WorkspaceView::refreshBlocks()
{
    if (!mBlockGate.needsRebuild(HiddenTabFreeze{isActiveTab()}))
        return;
    BlockVisibility& visibility = mServices.blocks;
    const bool boardShown = visibility.isVisible(Blocks::boardKey);
    // The Board row is made once and kept while it is visible; later passes only refresh it. Its
    // callbacks read the hand at the time of the call, because the hand may change during the
    // row's life.
    if (boardShown && !mBoard) {
        mBoard = WorkspaceBoardRow::make(
            {
                .session = *mSession,
                .blocks = visibility,
                .defaults = mServices.defaults,
                .theme = mServices.theme,
                .settings = mServices.settings,
                .names = [this] { return castLabels(); },
                .playedHand = [this]() -> const std::optional<HandBlockContent>& { return mPlayedHand.held(); },
                .setReplayCursor =
                    [this](HHStreet street) {
                        if (const std::optional<HandBlockContent>& hand = mPlayedHand.held())
                            HandBlockView::setReplayCursor(std::optional(street), hand->plan, *mSession,
                                                           mServices.spotStore);
                    },
                .customize = [this] { setCustomizing(true); },
            },
            mSpotArea);
    } else if (!boardShown && mBoard) {
        // The test just below relies on mBoard turning null when its widget is deleted.
        delete mBoard.data();
    }
    if (mBoard)
        WorkspaceBoardRow::refresh(*mBoard, mSession->boardSlots(), mPlayedHand.held());

    if (mPanel)
        mPanel->setOrder(mCards->orderedKeys());
    // The keys keep the user's order, since entries are only taken out. The Hand block needs both
    // its switch and a played hand.
    QStringList visible = mCards->orderedKeys();
    visible.removeIf([&](const QString& key) {
        return !visibility.isVisible(key) || (key == u"blockHandVisible"_s && !mPlayedHand.held());
    });
    // The inputs go in before the loop below, which refreshes the blocks that the columns then
    // hold. A visible key may have no block yet, so each lookup is tested.
    mColumns->setInputs(BlockColumnsView::Inputs{
        .visible = visible,
        .blockColumns = mResolved.blockColumns,
        .columnWidth = mResolved.columnW,
        .zoom = zoom(),
        .boardShown = boardShown,
    });
    for (const QString& key : std::as_const(visible))
        if (QWidget* block = mColumns->block(key))
            mCards->refresh(*block, key);
    // Last, because a board just made has no geometry yet and a refreshed one may need another
    // height, which moves the rule and the columns below it.
    placeBlockArea(mBlockArea);
}

} // namespace corvane
