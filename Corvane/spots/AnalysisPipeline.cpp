/*
 * Carries a request through scheduleAnalyze, analyze, runAnalysis and land, and joins the landed
 * totals with the filter context that arrives separately through applyContext. Both paths end in
 * publishIfReady, so either half may come first. Each half is stored with the inputs it was made
 * from, and equality of those inputs, not timing, decides whether they belong together.
 * mAnalysisRound is the shared guard: requests and runs raise it, and waiting or finished work
 * that carries an older number is dropped. Switching to a tab enters through rebind, which reuses
 * what is current before it asks for new work.
 */
#include "Corvane/spots/AnalysisPipeline.h"

#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/app/Signposts.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/FilterRecompute.h"
#include "Corvane/spots/LiveEquityFeed.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/WorkingSave.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvaneCore/board/BlankFill.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace corvane {

namespace {

// Whether the process has rebound a workspace yet; only the GUI thread reads it.
bool launchRebindDone = false;

} // namespace

AnalysisPipeline::AnalysisPipeline(SpotSession& session, Executor& executor, Compute compute, Wait wait,
                                   QObject* parent, Wait saveWait)
    : QObject(parent), mSession(&session), mCompute(std::move(compute)), mWait(std::move(wait)),
      mRecompute(std::make_unique<FilterRecompute>(*this, session, executor)),
      mLiveEquityFeed(std::make_unique<LiveEquityFeed>(session)),
      mWorkingSave(std::make_unique<WorkingSave>(session, std::move(saveWait))), mRun(executor)
{
    // Seeds only the totals. Without an applied context publishIfReady does nothing, so taking
    // over a shown result does not publish it a second time.
    if (const auto& shown = session.analysisShown())
        mLandedStats = LandedStats{shown->inputs, shown->stats};
}

AnalysisPipeline::~AnalysisPipeline()
{
    // The wait's callback holds a bare this, so it has to be cancelled before the members go.
    cancelDebounce();
}

AnalysisAnswer AnalysisPipeline::computeAnswer(const AnalysisInputs& inputs, ThreadPool* pool, std::stop_token stop)
{
    // This branch gives no filter context, which later makes land() clear the last core context.
    if (AnalysisInputs::holdsUnknown(inputs.board))
        return {BlankFill::stats(inputs.board, inputs.combos, inputs.dead, pool, std::move(stop)), std::nullopt};
    // The combinations hold no dead card already.
    BoardAnalysis analysis = BoardAnalyzer::analysis(AnalysisInputs::placedCards(inputs.board), inputs.combos, {});
    return {analysis.stats, std::move(analysis.context)};
}

AnalysisPipeline::Host::Host(SectionKeyMap sectionKeyMap) : sectionKeyMap(std::move(sectionKeyMap))
{
    // The parameter hides the member and has already been moved from, so the check must go through
    // this-> to test the function that was stored.
    if (!this->sectionKeyMap)
        throw std::invalid_argument("an analysis host needs the Analysis section map");
}

AnalysisPipeline::Host::SectionKeyMap AnalysisPipeline::settingsSectionKeyMap(const SpotSession& session,
                                                                              const Preferences& defaults)
{
    // Nothing is read until the function is called, so one stored function keeps following board
    // and override changes.
    return [&session, &defaults] {
        const AnalysisSettingsReader reader(defaults, SpotOverrideLayer::lookup(&session));
        const std::vector<Card> placed = AnalysisInputs::placedCards(session.analyzer()->board());
        return AnalysisCatalog::sectionKeyMap(reader.sectionSettings(placed));
    };
}

std::function<void()> AnalysisPipeline::debounceWait(std::function<void()> resume)
{
    return WorkingSave::timerWait(debounceInterval, Qt::PreciseTimer, std::move(resume));
}

std::optional<AnalysisAnswer> AnalysisPipeline::quickAnswer(const BoardAnalyzer::Board& board,
                                                            std::span<const WeightedCombination> combos)
{
    const bool flopUnknown = !AnalysisInputs::flopIsKnown(board);
    // A board without an Unknown card needs the full computation, so there is no quick answer.
    if (!flopUnknown && !AnalysisInputs::holdsUnknown(board))
        return std::nullopt;
    const CardMask placed = maskOf(AnalysisInputs::placedCards(board));
    std::vector<WeightedCombination> live;
    // Drops weights of 0 and hands that share a card with the board: with the ace of hearts
    // placed, a hand holding that ace has a non-zero overlap with the mask and is left out.
    for (const auto& entry : combos)
        if (entry.second > 0 && !(entry.first.mask() & placed))
            live.push_back(entry);
    if (flopUnknown)
        return AnalysisAnswer{BoardAnalyzer::stats({}, live), std::nullopt};
    // An Unknown turn or river is averaged over its cards unless nothing is live.
    if (!live.empty())
        return std::nullopt;
    return AnalysisAnswer{BoardAnalyzer::stats({}, {}), std::nullopt};
}

AnalysisInputs AnalysisPipeline::currentInputs() const
{
    SpotSession* session = mSession;
    if (!session)
        return {};
    AnalysisInputs inputs;
    inputs.board = session->analyzer()->board();
    inputs.combos = session->liveCombos(session->activeCast());
    inputs.dead = maskOf(parseCards(session->deadCards()));
    // Read from the range itself and not from inputs.combos, so an empty list of live combinations
    // does not by itself mean an empty range.
    inputs.rangeEmpty = session->activeModel().composedCombos().combos.empty();
    return inputs;
}

void AnalysisPipeline::scheduleAnalyze()
{
    // Raised before the early return, so even a request that is folded into a queued one outdates
    // the computation now running. Three requests in one turn take the round from 5 to 8 but queue
    // a single analyze().
    ++mAnalysisRound;
    if (mAnalyzeScheduled)
        return;
    mAnalyzeScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a request made from within analyze() queues a new turn and is not
            // swallowed.
            mAnalyzeScheduled = false;
            analyze();
        },
        Qt::QueuedConnection);
}

void AnalysisPipeline::cancelDebounce()
{
    // The member is emptied before the cancel function runs, so the function is called at most
    // once and never while it is still stored.
    if (mCancelWait)
        std::exchange(mCancelWait, {})();
    mRun.cancel();
}

void AnalysisPipeline::analyze()
{
    Signposts::begin("analyze");
    cancelDebounce();
    const std::uint64_t round = mAnalysisRound;
    // The wait must return its cancel function before it calls resume. Were resume called inside
    // mWait, the assignment here would store a stale cancel function over the one the callback had
    // just cleared.
    mCancelWait = mWait([this, round] {
        mCancelWait = {};
        // A request made during the wait has raised the round, and its own queued analyze() starts
        // a new wait, so this one ends without a run.
        if (mAnalysisRound == round)
            runAnalysis();
    });
}

void AnalysisPipeline::runAnalysis()
{
    if (!mSession)
        return;
    // The run takes a number of its own: a request makes 8, analyze() captures 8, the run becomes
    // 9, and its answer lands only while the round is still 9.
    const std::uint64_t run = ++mAnalysisRound;
    // One immutable snapshot is shared by the computation and its completion, so the worker reads
    // no session state and the answer is stored with exactly the inputs it came from.
    auto inputs = std::make_shared<const AnalysisInputs>(currentInputs());
    if (std::optional<AnalysisAnswer> quick = quickAnswer(inputs->board, inputs->combos)) {
        land(*inputs, std::move(*quick));
        return;
    }
    // The compute function is copied into the task, so the worker does not reach into the pipeline
    // through this.
    mRun.start([compute = mCompute, inputs,
                pool = mRun.pool()](std::stop_token stop) { return compute(*inputs, pool, std::move(stop)); },
               [this, inputs, run](AnalysisAnswer answer) {
                   if (mAnalysisRound == run)
                       land(*inputs, std::move(answer));
               });
}

void AnalysisPipeline::land(const AnalysisInputs& inputs, AnalysisAnswer answer)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    // Cleared when the answer has no context, so lastCoreContext() does not keep one that belongs
    // to an earlier board.
    if (answer.core)
        mLastCoreContext = CoreContext{inputs, std::move(*answer.core)};
    else
        mLastCoreContext.reset();
    mLandedStats = LandedStats{inputs, answer.stats};
    // The analyzer gets its totals even while the matching filter context is still awaited; only
    // the published result waits for both.
    session->analyzer()->setStats(answer.stats);
    publishIfReady();
}

void AnalysisPipeline::applyContext(AnalysisInputs inputs, std::optional<FilterContext> context)
{
    // An empty context still counts as applied: the outer optional says that a recompute reported,
    // the inner one whether it had a context to give.
    mAppliedContext = AppliedContext{std::move(inputs), std::move(context)};
    publishIfReady();
}

void AnalysisPipeline::publishIfReady()
{
    SpotSession* session = mSession;
    // Totals for a flop and a context for the same flop plus a turn have different inputs, so
    // nothing is published and the earlier result stays shown until the halves agree.
    if (!session || !mLandedStats || !mAppliedContext || !(mLandedStats->inputs == mAppliedContext->inputs))
        return;
    // Has to be read before setAnalysisShown, after which the session would always seem to have
    // had a result. It limits the opened event to the session's first one.
    const bool first = !session->analysisShown();
    session->setAnalysisShown({mLandedStats->inputs, mLandedStats->stats, mAppliedContext->context});
    if (first && session->analytics().record)
        session->analytics().record(AnalyticsEvent{AnalyticsEvent::Case::analysisOpened, {}, {}, {}, {}});
}

void AnalysisPipeline::installBoardWatch()
{
    SpotSession* session = mSession;
    if (!session || mBoardWatch.isConnected())
        return;
    const std::shared_ptr<BoardAnalyzer>& analyzer = session->analyzer();
    mWatchedBoard = analyzer->board();
    // The connection goes with the pipeline, so the analyzer never calls into a pipeline that is gone.
    mBoardWatch = analyzer->boardChanged.connect([this, analyzer = std::weak_ptr<BoardAnalyzer>(analyzer)] {
        const auto watched = analyzer.lock();
        // The signal may fire with the board unchanged; comparing with the last board seen avoids
        // a needless analysis.
        if (!watched || watched->board() == mWatchedBoard)
            return;
        mWatchedBoard = watched->board();
        boardChanged();
    });
}

void AnalysisPipeline::boardChanged()
{
    scheduleAnalyze();
    startLiveEquityFeed();
}

void AnalysisPipeline::scheduleRecompute(const Host& host)
{
    mRecompute->schedule(host);
}

void AnalysisPipeline::startLiveEquityFeed()
{
    mLiveEquityFeed->start();
}

void AnalysisPipeline::noteManualEdit(const Host& host)
{
    mWorkingSave->noteEdit(host.isActive, host.spotStore, host.tabsWritten);
}

void AnalysisPipeline::hostChanged(const Host& host)
{
    if (!host.isActive)
        return;
    startLiveEquityFeed();
    noteManualEdit(host);
}

void AnalysisPipeline::rebind(const Host& host, const std::function<void()>& afterRebind,
                              const RigPredicate& rigTakesOver)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    installBoardWatch();
    // Set before the board is attached and cleared by a queued call, so the flag also covers
    // whatever this function sets off directly and events already queued ahead of that call.
    session->setIsRestoring(true);
    Signposts::begin("rebind");
    session->attachBoard();
    HighlightModel& highlight = session->highlight();
    highlight.setAnalyzer(session->analyzer());
    highlight.setFilter(&session->activeFilters());
    session->analyzer()->clearHighlight();
    if (afterRebind)
        afterRebind();
    Signposts::end("rebind");
    startLiveEquityFeed();
    // The application, not the pipeline, carries this block: the switch ends even when the
    // workspace goes first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [session = QPointer<SpotSession>(session)] {
            if (session)
                session->setIsRestoring(false);
            Signposts::end("switch");
        },
        Qt::QueuedConnection);

    // The flag is shared by all pipelines, so only one rebind in the process takes this path, and
    // it skips the staleness check below. An empty predicate counts as no takeover and the
    // analysis is requested.
    if (!launchRebindDone) {
        launchRebindDone = true;
        if (!(rigTakesOver && rigTakesOver(processEnvironment())))
            scheduleAnalyze();
        return;
    }
    if (session->hasAnalyzed()) {
        refreshIfStale(host);
        return;
    }
    session->setHasAnalyzed(true);
    scheduleAnalyze();
}

void AnalysisPipeline::cancelWorkingSave()
{
    mWorkingSave->cancel();
}

void AnalysisPipeline::refreshIfStale(const Host& host)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    const AnalysisInputs inputs = currentInputs();
    // Compares inputs by value, so a board that was changed and then set back counts as current.
    if (session->analysisShown() && session->analysisShown()->inputs == inputs)
        return;
    // The totals already fit and only the context is behind, so the costlier analysis is skipped.
    // Listeners hear the signal before the recompute is scheduled.
    if (mLandedStats && mLandedStats->inputs == inputs) {
        emit recomputeRequested();
        scheduleRecompute(host);
        return;
    }
    scheduleAnalyze();
}

void AnalysisPipeline::reattachHighlight(const Host& host)
{
    SpotSession* session = mSession;
    if (!session || !host.isActive)
        return;
    HighlightModel& highlight = session->highlight();
    highlight.setAnalyzer(session->analyzer());
    // The highlight is given the address of the active filters, which belong to the analysed seat,
    // so it is handed over again after a seat change. This has to precede clearKeys(), whose
    // recompute should read the new filter.
    highlight.setFilter(&session->activeFilters());
    session->analyzer()->clearHighlight();
    // Unpins and forgets the hover, then recomputes.
    highlight.clearKeys();
    scheduleAnalyze();
    noteManualEdit(host);
}

void AnalysisPipeline::forgetLaunchRebind()
{
    // Affects the whole process: the next rebind of any pipeline is treated as the launch's and
    // asks the rig predicate again.
    launchRebindDone = false;
}

} // namespace corvane
