#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/app/SpotColumn.h"
#include "Corvane/app/SpotLayout.h"
#include "Corvane/app/window/LiveResizeHold.h"
#include "Corvane/app/window/RenderFreeze.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/hands/SpotPlayedHand.h"
#include "Corvane/ranges/RangeField.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/ranges/TopPercentSlider.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/views/equity/EquityVillain.h"
#include "Corvane/views/main/WorkspaceLayoutHold.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AppSettings;
class ActionStripView;
class Block;
class BlockColumnsView;
class BlockVisibility;
class CommandBus;
class CustomizePanelView;
class Divider;
class Executor;
class HandHeader;
class FileChooser;
class OnboardingTour;
class Preferences;
class RangeLibrary;
class SpotSession;
class SpotStore;
class StoreBandModel;
class TabManager;
class Theme;
class WorkspaceBlockCards;
class WorkspaceContext;
class WorkspaceRangeColumn;
class MatrixView;
class SpotSessionRangeFile;

// The page of one open spot: the Hand header over the spot area with the range column and the
// blocks. The page drives the spot's analysis: it watches the spot's models and the window and
// turns every edit into calls of the spot's analysis pipeline, each with a host record that
// says whether this page is the one in front. It answers the range commands of the menus while
// its tab is in front, and a page hidden during a live window resize keeps the layout it had.
// The main window builds one per open tab; the session must outlive it.
class WorkspaceView final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        TabManager& tabs;
        SpotStore& spotStore;
        BlockVisibility& blocks;
        Preferences& defaults;
        // Runs the pipeline's and the range field's work; must outlive the page.
        Executor& executor;
        const Theme& theme;
        // The card faces' settings.
        const AppSettings& settings;
        CommandBus& bus;
        AnalysisPipeline::Compute compute = AnalysisPipeline::computeAnswer;
        AnalysisPipeline::Wait wait = AnalysisPipeline::debounceWait;
        // None: the working save's own 500 ms timer.
        AnalysisPipeline::Wait saveWait = {};
        // The window's storage alert band.
        StoreBandModel* band = nullptr;
        // The saved ranges of the Ranges menu; none lists none.
        const RangeLibrary* library = nullptr;
        OnboardingTour* tour = nullptr;
        // The dialogs of range-file export and import; none leaves both commands without effect.
        FileChooser* files = nullptr;
    };

    // Points before the zoom.
    static constexpr double headerHeight = 52;

    WorkspaceView(SpotSession& session, Services services, QWidget* parent = nullptr);
    ~WorkspaceView() override;

    SpotSession& session() const;
    AnalysisPipeline& pipeline() { return *mPipeline; }
    SpotPlayedHand& playedHand() { return mPlayedHand; }
    // The window's storage alert band, for the range-file commands; none without one.
    StoreBandModel* band() const;

    // The spot is the active tab.
    bool isActiveTab() const;
    // Escape: in front, it dismisses a tour step that does not point at the Analysis, else
    // clears the spot's selections; behind, nothing.
    void exitCommand();
    // Built afresh at every call, in front or not as the tabs are now.
    AnalysisPipeline::Host pipelineHost() const;
    // The Analysis sections' rows for the spot's settings in force and its known board now.
    AnalysisCatalog::SectionKeyMap sectionKeyMap() const;
    // The running tour while it lives in this spot's tab and the tab is in front; else none.
    OnboardingTour* tour() const;
    // The seats' names for the Equity and Next Card blocks: "Hero" and each present villain,
    // each with the player behind the seat where the played hand or the sample spot names one.
    EquityHeadline::Names castLabels() const;
    // The present villains for the Equity block: names, seat colours and their ranges without
    // the combinations the dead cards take.
    std::vector<EquityVillain> equityVillains() const;
    // The Customize Panel shows in place of the Board row and the blocks.
    bool customizing() const { return mCustomizing; }
    void setCustomizing(bool customizing);
    CustomizePanelView* customizePanel() const;

    // Selects a present seat (0 the Hero, 1 to 3 the villains); nothing for the selected seat.
    void selectCast(int seat);
    // Removes villain 1 to 3 as one undo step, unless the spot would be left without seats.
    void removeVillain(int seat);
    // Shows the range in the range field, the selected seat's composed range when none is
    // given; only for the page in front and the selected seat.
    void syncRangeField(std::optional<WeightedRange> range, int cast);
    RangeField& rangeField() { return *mRangeField; }
    TopPercentSliderState& topSlider() { return mTopSlider; }

    // The layout the page keeps: while it is hidden during a live window resize, the size and
    // zoom it was last laid out at; none otherwise.
    std::optional<DrawnLayout> layoutHold();
    // How often the page was given a new geometry.
    int layoutPasses() const { return mLayoutPasses; }
    // The zoom everything on the page is drawn at: the held zoom during a hold, else the
    // window's workspace scale.
    double zoom() const;

    // The seats and the range tools on top.
    HandHeader& handHeader() const { return *mHeader; }
    // The pieces as they stand in for the range column and the blocks.
    WorkspaceRangeColumn& rangeColumn() const { return *mRangeColumn; }
    ActionStripView& actionStrip() const { return *mActionStrip; }
    // The grid of the selected seat, in the range column.
    MatrixView& grid() const { return *mGrid; }
    // The visible blocks, Board first, in the stored order.
    QList<Block*> blockCards() const;
    // The Board row's block; none while the Board is hidden.
    Block* boardBlock() const;
    WorkspaceBlockCards& cards() const { return *mCards; }
    BlockColumnsView& blockColumns() const { return *mColumns; }
    const SpotColumnHeights& columnHeights() const { return mColumnHeights; }
    // What the page lays out: the page's size, or the held one.
    QWidget& content() const { return *mContent; }
    // The page's Tab stops as Tab walks them: the Hand header, the grid and its tools, the
    // Board, then the blocks top to bottom, column by column.
    std::vector<QWidget*> tabStops() const;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void observeSession();
    void listenToCommands();
    void followWindowContext();

    void rebind();
    void activeTabChanged();
    void gridChanged(int seat);

    // The band's range-file line; none without a band.
    RangeFile::AlertPost rangeFileAlert() const;
    void exportRange();
    void importRange();
    void importRangeFile(const QUrl& file);
    // The tools card's Top %: the strongest percent of the ranking set in Settings on the
    // selected seat, one "Top %" step however often it commits in a row.
    void commitTopPercent(double percent);

    // The page evaluated again: zoom, hold, geometry and the stand-ins' texts. Changes ask for
    // it once per event-loop turn.
    void scheduleRefresh();
    void refresh();
    void placeSpotArea();
    void refreshHeader();
    void refreshRangeColumn();
    // The played hand's strip, shown as the preference and the hand entry say.
    void refreshActionStrip();
    void moveReplayCursor(std::optional<std::int64_t> action);
    // The cell colours and the ranking Ctrl-click fills by, as the Settings store them.
    void readGridPreferences();
    void refreshBlocks();
    void placeBlockArea(const QRect& area);
    // Brings the window's focus chain into the order of tabStops() when that changed.
    void orderTabStops();
    void liveResizeChanged();
    double windowZoom() const;

    QPointer<SpotSession> mSession;
    const Uuid mSessionID;
    Services mServices;
    QPointer<StoreBandModel> mBand;
    QPointer<OnboardingTour> mTour;
    // The context of every connection the page makes; it goes first when the page goes.
    QObject* mWatch = nullptr;
    std::unique_ptr<AnalysisPipeline> mPipeline;
    SpotPlayedHand mPlayedHand;
    std::unique_ptr<RangeField> mRangeField;
    TopPercentSliderState mTopSlider;
    WorkspaceLayoutHold mHiddenLayout;
    RebuildGate<HiddenTabFreeze> mBlockGate;
    int mLayoutPasses = 0;
    bool mShown = false;
    bool mRebound = false;
    bool mRefreshQueued = false;

    QPointer<WorkspaceContext> mWindowContext;
    QList<QMetaObject::Connection> mWindowConnections;
    WorkspaceContext* mPageContext = nullptr;
    QWidget* mContent = nullptr;
    HandHeader* mHeader = nullptr;
    QWidget* mSpotArea = nullptr;
    WorkspaceRangeColumn* mRangeColumn = nullptr;
    SpotSessionRangeFile* mRangeFile = nullptr;
    ActionStripView* mActionStrip = nullptr;
    MatrixView* mGrid = nullptr;
    SpotLayout::Resolved mResolved;
    QRect mBlockArea;
    std::unique_ptr<WorkspaceBlockCards> mCards;
    QPointer<Block> mBoard;
    Divider* mBoardDivider = nullptr;
    SpotColumnHeights mColumnHeights;
    BlockColumnsView* mColumns = nullptr;
    bool mCustomizing = false;
    QPointer<CustomizePanelView> mPanel;
    bool mLiveResizing = false;
    std::vector<QPointer<QWidget>> mOrderedStops;

    std::array<Signal<>::Connection, 4> mMirrorWatch;
    Signal<>::Connection mStatsWatch;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
