/*
 * Brings the filter context in line with the current board. A request is queued, then recompute
 * sorts the board into a mode, clears the modes if the world changed, raises the generation and
 * takes one of three branches. Preflop and partial finish within the call; postflop goes to the
 * executor and comes back through applyPostflopContext. The generation ties the two halves
 * together: a result counts only if its number is still the current one.
 */
#include "Corvane/spots/FilterRecompute.h"

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/analysis/AnalysisInputs.h"
#include "Corvane/app/Signposts.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvane {

// The shared pointer is owned here alone and tasks get weak copies, so these expire together with
// this object.
FilterRecompute::FilterRecompute(AnalysisPipeline& pipeline, SpotSession& session, Executor& executor)
    : mPipeline(pipeline), mSession(&session), mExecutor(executor), mAlive(std::make_shared<FilterRecompute*>(this))
{
}

FilterRecompute::~FilterRecompute() = default;

FilterRecompute::Mode FilterRecompute::mode(const BoardAnalyzer::Board& board)
{
    // Tested before the size: three cards with an Unknown among them are partial, not postflop.
    if (AnalysisInputs::holdsUnknown(board))
        return Mode::partial;
    if (board.size() >= 3)
        return Mode::postflop;
    return board.empty() ? Mode::preflop : Mode::partial;
}

void FilterRecompute::schedule(const AnalysisPipeline::Host& host)
{
    if (mScheduled)
        return;
    mScheduled = true;
    // The queued call is bound to this object and is dropped if the object is destroyed first. It
    // holds its own copy of the host.
    QMetaObject::invokeMethod(
        this,
        [this, host] {
            // Reset before the work, so that a request made during recompute queues another turn
            // instead of being swallowed.
            mScheduled = false;
            recompute(host);
        },
        Qt::QueuedConnection);
}

void FilterRecompute::clearModes()
{
    SpotSession* session = mSession;
    for (int slot = 0; slot < SpotSession::seatCount; ++slot)
        session->seatFilters(slot)->setModes({});
}

void FilterRecompute::recompute(const AnalysisPipeline::Host& host)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    Signposts::begin("recompute");
    const BoardAnalyzer::Board board = session->analyzer()->board();
    const bool unknown = AnalysisInputs::holdsUnknown(board);
    session->syncFilterAvailability(board);
    const Mode current = mode(board);
    // A flop dealt card by card, or an Unknown card, keeps the world it came from.
    if (current == Mode::preflop) {
        // Boards of 3, 2 and 3 cards keep the modes, since the 2 leaves the last world at
        // postflop; 3, 2 and 0 clear them at the empty board. The first recompute clears nothing,
        // as noWorld matches neither test.
        if (mLastWorld == postflopWorld)
            clearModes();
        mLastWorld = preflopWorld;
    } else if (current == Mode::postflop) {
        if (mLastWorld == preflopWorld)
            clearModes();
        mLastWorld = postflopWorld;
    }
    // Raised for preflop and partial boards too, so that a postflop context still being built is
    // refused after the board has gone back.
    ++mGeneration;
    AnalysisInputs inputs = mPipeline.currentInputs();
    switch (current) {
    case Mode::preflop: recomputePreflop(host, std::move(inputs)); break;
    case Mode::partial: recomputePartial(std::move(inputs), unknown); break;
    case Mode::postflop: recomputePostflop(host, std::move(inputs)); break;
    }
    Signposts::end("recompute");
}

void FilterRecompute::recomputePreflop(const AnalysisPipeline::Host& host, AnalysisInputs inputs)
{
    SpotSession& session = *mSession;
    // Without preferences the spot still gets the default groups' categories.
    const StrengthGroupsState groups =
        host.defaults ? StrengthGroupsState::load(*host.defaults) : StrengthGroupsState{};
    const StrengthGroupsState effective =
        StrengthGroupsState::effective(SpotOverrideLayer::strengthPresetOverride(&session), groups);
    FilterModel& filter = session.activeFilters();
    filter.update(preflopContext(inputs.combos, effective.classifier()), true);
    // Comes after the update, because the pipeline is given the context that the model now holds;
    // the inputs can be moved here as their combos have been read.
    mPipeline.applyContext(std::move(inputs), filter.lastContext());
    session.highlight().recompute();
}

void FilterRecompute::recomputePartial(AnalysisInputs inputs, bool unknown)
{
    SpotSession& session = *mSession;
    // There is no context on a partial board; the flag tells the model whether this is due to an
    // Unknown card.
    session.activeFilters().update(std::nullopt, !unknown);
    mPipeline.applyContext(std::move(inputs), std::nullopt);
    HighlightModel& highlight = session.highlight();
    // Filters and highlights cannot be used with the Unknown card; clearKeys recomputes too.
    if (unknown)
        highlight.clearKeys();
    else
        highlight.recompute();
}

void FilterRecompute::recomputePostflop(const AnalysisPipeline::Host& host, AnalysisInputs inputs)
{
    SpotSession& session = *mSession;
    const std::uint64_t generation = mGeneration;
    // Copied before the combos are moved into the task below: the landing hands these inputs to
    // the pipeline.
    mRequested = Requested{generation, inputs};
    std::vector<Card> board = AnalysisInputs::placedCards(inputs.board);
    AnalysisCatalog::SectionKeyMap keyMap = host.sectionKeyMap();
    QPointer<FilterModel> filter(&session.activeFilters());
    // The landed analysis already categorised these combinations on this board: only the
    // Analysis's own sets are added to its context.
    std::optional<FilterContext> reused;
    const auto& core = mPipeline.lastCoreContext();
    // Both board and combinations must match, as a context built for either alone would describe
    // other hands.
    if (core && core->inputs.board == inputs.board && AnalysisInputs::sameCombos(core->inputs.combos, inputs.combos))
        reused = core->context;

    Executor& executor = mExecutor;
    std::weak_ptr<FilterRecompute*> alive = mAlive;
    // Superseded tasks run to the end; the generation refuses them when they land.
    executor.runInBackground([&executor, alive = std::move(alive), board = std::move(board),
                              combos = std::move(inputs.combos), keyMap = std::move(keyMap), reused = std::move(reused),
                              filter, generation]() mutable {
        // The full categorisation runs only when nothing can be reused; the three steps after it
        // extend either context alike.
        FilterContext context = reused ? std::move(*reused) : BoardAnalyzer::filterContext(board, combos, {});
        context = derivedCategories(std::move(context));
        context = blockerFacets(std::move(context), board);
        context = sectionSets(std::move(context), keyMap);
        executor.postToMain([alive = std::move(alive), context = std::move(context), filter, generation]() mutable {
            if (const auto owner = alive.lock())
                (*owner)->applyPostflopContext(std::move(context), generation, filter);
        });
    });
    Signposts::begin("recompute-async");
}

void FilterRecompute::applyPostflopContext(FilterContext context, std::uint64_t generation, FilterModel* filter)
{
    SpotSession* session = mSession;
    // If 5 was requested and a newer recompute made it 6, the result for 5 stops here, before any
    // model is touched.
    if (!session || generation != mGeneration)
        return;
    // The model gets a copy because the same context is moved into the pipeline below. The pointer
    // is null if the seat's model has gone.
    if (filter)
        filter->update(context, true);
    if (mRequested && mRequested->generation == generation && filter == &session->activeFilters())
        mPipeline.applyContext(mRequested->inputs, std::move(context));
    session->highlight().recompute();
    Signposts::end("recompute-async");
}

} // namespace corvane
