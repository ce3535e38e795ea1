#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
// clang-format on

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/analysis/AnalysisShown.h"
#include "CorvaneCore/base/LatestRun.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

class QProcessEnvironment;

namespace corvane {

class Executor;
class FilterRecompute;
class LiveEquityFeed;
class Preferences;
class SpotSession;
class SpotStore;
class ThreadPool;
class WorkingSave;

// Turns an open spot's board, its analysed seat's combinations and its dead cards into the
// Analysis result, off the GUI thread. Requests coalesce to one per event-loop turn, a short
// wait absorbs further ones, and a round counter decides whether a finished computation may
// land: any request or run after it started drops it. A landed result sets the analyzer's
// totals; it is published on the session once the filter context applied by the recompute
// describes the same inputs. One pipeline per workspace view; it lives on the GUI thread and
// does nothing once its session is gone.
class AnalysisPipeline final : public QObject {
    Q_OBJECT

public:
    // What the pipeline needs of the window at each call that takes it.
    struct Host {
        using SectionKeyMap = std::function<AnalysisCatalog::SectionKeyMap()>;

        // The section map is required: without it a postflop filter context would hold no
        // rows and the summary would read no made hands. Throws std::invalid_argument for an
        // empty function.
        explicit Host(SectionKeyMap sectionKeyMap);

        // The workspace's spot is the active tab.
        bool isActive = false;
        // The working save writes through it.
        SpotStore* spotStore = nullptr;
        // After a working save: the tabs announce their change and remember themselves.
        std::function<void()> tabsWritten;
        // The Analysis sections and their rows for the current board and settings.
        SectionKeyMap sectionKeyMap;
        // Where the strength groups are read from; none gives the default groups.
        Preferences* defaults = nullptr;
    };

    // The full computation; runs off the GUI thread on a pool that work may spread over (none:
    // the calling thread), and may stop early once the token asks it to.
    using Compute = std::function<AnalysisAnswer(const AnalysisInputs&, ThreadPool*, std::stop_token)>;
    // Starts the debounce wait and calls resume on the GUI thread when it is over. The function
    // it returns cancels the wait: resume then never runs.
    using Wait = std::function<std::function<void()>(std::function<void()> resume)>;
    // Given the process environment: a developer rig took the spot over at launch.
    using RigPredicate = std::function<bool(const QProcessEnvironment&)>;

    struct LandedStats {
        AnalysisInputs inputs;
        HandStats stats;
    };
    struct AppliedContext {
        AnalysisInputs inputs;
        std::optional<FilterContext> context;
    };
    struct CoreContext {
        AnalysisInputs inputs;
        FilterContext context;
    };

    static constexpr std::chrono::milliseconds debounceInterval{30};

    // The executor runs the computations and must outlive the pipeline. Starts from the
    // session's shown result, when it has one. Without a save wait the working save waits
    // 500 ms on a timer.
    AnalysisPipeline(SpotSession& session, Executor& executor, Compute compute, Wait wait, QObject* parent = nullptr,
                     Wait saveWait = {});
    ~AnalysisPipeline() override;

    // The workspace's computation: averaged over the cards an Unknown card may be (no
    // context), else categorised on the placed cards with its filter context.
    static AnalysisAnswer computeAnswer(const AnalysisInputs& inputs, ThreadPool* pool, std::stop_token stop);
    // The section map a workspace hands its host: the Analysis settings of the spot (its
    // overrides over the preferences) for the placed cards of its analyzer's board at the time
    // of each call. The session and the preferences must outlive the function.
    static Host::SectionKeyMap settingsSectionKeyMap(const SpotSession& session, const Preferences& defaults);
    // The workspace's wait: a precise 30 ms single-shot timer.
    static std::function<void()> debounceWait(std::function<void()> resume);
    // The answer given at once, without a computation: for an Unknown flop card (the live
    // combinations on an empty board), and for an Unknown turn or river with nothing live
    // (all totals zero). "Live" is weighted above 0 and clear of the placed cards.
    static std::optional<AnalysisAnswer> quickAnswer(const BoardAnalyzer::Board& board,
                                                     std::span<const WeightedCombination> combos);

    // After the workspace is shown for its spot: binds the spot's board, analyzer and
    // highlight to the window, runs afterRebind, and analyses when the spot never was, or
    // when what it shows is out of date. The first rebind of the process asks the rig
    // predicate instead whether to analyse at all.
    void rebind(const Host& host, const std::function<void()>& afterRebind, const RigPredicate& rigTakesOver);
    // Asks for an analysis; all requests of one event-loop turn lead to one.
    void scheduleAnalyze();
    // The analysed seat changed: the highlight follows its filter, forgets its rows and an
    // analysis is requested. Only for the active tab.
    void reattachHighlight(const Host& host);
    // On a return to the tab: nothing when the shown result is current, a recompute when only
    // the filter context is missing, else an analysis.
    void refreshIfStale(const Host& host);

    // The board, the analysed seat's live combinations and the dead cards as they are now.
    AnalysisInputs currentInputs() const;
    // Records the filter context the recompute applied for these inputs and publishes when
    // the landed totals describe the same inputs.
    void applyContext(AnalysisInputs inputs, std::optional<FilterContext> context);

    // Asks for the filter-context recompute; all requests of one event-loop turn lead to one.
    void scheduleRecompute(const Host& host);
    FilterRecompute& filterRecompute() { return *mRecompute; }
    // One live-equity request on the next event-loop turn, unless one is pending.
    void startLiveEquityFeed();
    // After an edit of the active tab's spot: marks it unwritten and restarts the working save.
    void noteManualEdit(const Host& host);
    // Drops the working save still waiting to write the spot.
    void cancelWorkingSave();
    // The workspace saw an edit: for the active tab, feeds the live equity and notes the edit.
    void hostChanged(const Host& host);

    std::uint64_t analysisRound() const { return mAnalysisRound; }
    const std::optional<LandedStats>& landedStats() const { return mLandedStats; }
    const std::optional<AppliedContext>& appliedContext() const { return mAppliedContext; }
    const std::optional<CoreContext>& lastCoreContext() const { return mLastCoreContext; }

    // The first rebind of the process is the launch's; tests and rigs that stage a launch
    // again forget that it happened.
    static void forgetLaunchRebind();

signals:
    // The filter context is all that is missing for the current inputs; a recompute follows.
    void recomputeRequested();

private:
    void analyze();
    void runAnalysis();
    void land(const AnalysisInputs& inputs, AnalysisAnswer answer);
    void publishIfReady();
    void cancelDebounce();
    void installBoardWatch();
    void boardChanged();

    QPointer<SpotSession> mSession;
    Compute mCompute;
    Wait mWait;
    // Cancels the waiting debounce; none once it resumed or was cancelled.
    std::function<void()> mCancelWait;
    bool mAnalyzeScheduled = false;
    std::uint64_t mAnalysisRound = 0;
    std::optional<LandedStats> mLandedStats;
    std::optional<AppliedContext> mAppliedContext;
    std::optional<CoreContext> mLastCoreContext;
    std::optional<BoardAnalyzer::Board> mWatchedBoard;
    Signal<>::Connection mBoardWatch;
    std::unique_ptr<FilterRecompute> mRecompute;
    std::unique_ptr<LiveEquityFeed> mLiveEquityFeed;
    std::unique_ptr<WorkingSave> mWorkingSave;
    // Last, so it goes first: a computation still running publishes nothing into a pipeline
    // being destroyed.
    LatestRun mRun;
};

} // namespace corvane
