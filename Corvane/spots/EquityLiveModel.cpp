/*
 * Takes over the round computation and the recorder by move and starts nothing.
 */
#include "Corvane/spots/EquityLiveModel.h"

#include <utility>

namespace corvane {

EquityLiveModel::EquityLiveModel(Compute compute, AnalyticsRecorder analytics, QObject* parent)
    : QObject(parent), mCompute(std::move(compute)), mAnalytics(std::move(analytics))
{
}

} // namespace corvane
