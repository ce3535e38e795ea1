#include "Corvane/equity/EquityLiveModel.h"

#include "Corvane/analysis/AnalysisInputs.h"
#include "Corvane/updates/AnalyticsEvent.h"

#include <utility>

namespace corvane {

EquityLiveModel::EquityLiveModel(Executor& executor, Compute compute, AnalyticsRecorder analytics, QObject* parent)
    : QObject(parent), mCompute(std::move(compute)), mAnalytics(std::move(analytics)), mRun(executor)
{
}

void EquityLiveModel::setSides(const EquitySides& sides)
{
    if (mSides == sides)
        return;
    mSides = sides;
    emit sidesChanged();
}

void EquityLiveModel::setNextCardVillain(std::optional<int> slot)
{
    if (mNextCardVillain == slot)
        return;
    mNextCardVillain = slot;
    emit nextCardVillainChanged();
}

void EquityLiveModel::request(const EquityCalcInputs& inputs)
{
    if (mInputs == inputs)
        return;
    if (mResultInputs == inputs) {
        reset();
        return;
    }
    mInputs = inputs;
    const std::uint64_t round = ++mRound;
    mRun.cancel();
    mRoundPending = false;
    if (!AnalysisInputs::flopIsKnown(inputs.boardWithBlanks())) {
        land(EquityRoundResult{}, inputs, round);
        return;
    }
    start(inputs, round);
}

void EquityLiveModel::reset()
{
    mRun.cancel();
    mRoundPending = false;
    ++mRound;
    mInputs = mResultInputs;
}

void EquityLiveModel::start(const EquityCalcInputs& inputs, std::uint64_t round)
{
    mRoundPending = true;
    ThreadPool* pool = mRun.pool();
    // The run owns its copy of the request. The model is reached only back on the GUI thread
    // and only while it lives: the run's weak hold on mRun's generation guards it. A QPointer
    // would not do, as a stopped run's closure is destroyed on a pool thread.
    mRun.start(
        [compute = mCompute, inputs, pool](std::stop_token stop) {
            if (!compute)
                return EquityRoundResult{};
            return compute(inputs, EquityRunContext{&EquityEngine::standard(), pool, std::move(stop)});
        },
        [this, inputs, round](EquityRoundResult&& result) { land(std::move(result), inputs, round); });
}

void EquityLiveModel::land(EquityRoundResult result, EquityCalcInputs inputs, std::uint64_t round)
{
    if (round != mRound)
        return;
    const bool first = !mResult;
    mResult = std::move(result);
    mResultInputs = std::move(inputs);
    mRoundPending = false;
    emit resultChanged();
    if (first && mAnalytics.record)
        mAnalytics.record(AnalyticsEvent{AnalyticsEvent::Case::equityRun, {}, {}, {}, {}});
}

} // namespace corvane
