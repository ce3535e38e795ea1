#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
// clang-format on

#include "Corvane/spots/AnalysisPipeline.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace corvane {

class Executor;
class FilterModel;
class SpotSession;

// The filter-context half of an analysis pipeline: builds the context the Filters block and
// the grid highlight work on for the current board, hands it to the analysed seat's Filters
// model and the highlight, and reports it to the pipeline as the applied context. Preflop and
// partial boards are done at once; a postflop context is built in the background and lands
// only while no newer recompute has run. Moving between preflop and postflop clears every
// seat's filter modes. Owned by its pipeline; lives on the GUI thread.
class FilterRecompute final : public QObject {
public:
    // The board situations: what decides the context and whether modes survive.
    enum class Mode : std::uint8_t { preflop, partial, postflop };
    // What a preflop or a postflop recompute leaves as the last world; none yet at first.
    static constexpr int noWorld = -1;
    static constexpr int preflopWorld = 0;
    static constexpr int postflopWorld = 2;

    struct Requested {
        std::uint64_t generation = 0;
        AnalysisInputs inputs;
    };

    // The executor runs the postflop contexts and must outlive this object.
    FilterRecompute(AnalysisPipeline& pipeline, SpotSession& session, Executor& executor);
    ~FilterRecompute() override;

    // Any Unknown card, or one or two placed cards: partial; three or more: postflop.
    static Mode mode(const BoardAnalyzer::Board& board);

    // All requests of one event-loop turn lead to one recompute, with the first request's host.
    void schedule(const AnalysisPipeline::Host& host);
    void recompute(const AnalysisPipeline::Host& host);
    // A postflop context back on the GUI thread: applied to the seat it was built for unless a
    // newer recompute ran, recorded as applied only while that seat is still the analysed one.
    void applyPostflopContext(FilterContext context, std::uint64_t generation, FilterModel* filter);

    std::uint64_t generation() const { return mGeneration; }
    int lastWorld() const { return mLastWorld; }
    const std::optional<Requested>& requested() const { return mRequested; }

private:
    void clearModes();
    void recomputePreflop(const AnalysisPipeline::Host& host, AnalysisInputs inputs);
    void recomputePartial(AnalysisInputs inputs, bool unknown);
    void recomputePostflop(const AnalysisPipeline::Host& host, AnalysisInputs inputs);

    AnalysisPipeline& mPipeline;
    QPointer<SpotSession> mSession;
    Executor& mExecutor;
    bool mScheduled = false;
    std::uint64_t mGeneration = 0;
    int mLastWorld = noWorld;
    std::optional<Requested> mRequested;
    // Postflop tasks hold it weakly: a context finished after this object is gone lands nowhere.
    std::shared_ptr<FilterRecompute*> mAlive;
};

} // namespace corvane
