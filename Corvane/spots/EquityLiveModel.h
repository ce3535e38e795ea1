#pragma once

#include "Corvane/updates/AnalyticsRecorder.h"

#include <QObject>

#include <functional>
#include <stop_token>

namespace corvane {

struct EquityCalcInputs;
struct EquityRoundResult;

// The live equity of one open spot: it takes the spot's equity requests, runs the newest as a
// round off the GUI thread and publishes that round's result. So far it holds what it is made
// with: the round computation and the spot's analytics recorder.
class EquityLiveModel final : public QObject {
    Q_OBJECT

public:
    // Computes one round; safe to call from any thread. The token stops a round that a newer
    // request overtook.
    using Compute = std::function<EquityRoundResult(const EquityCalcInputs&, std::stop_token)>;

    EquityLiveModel(Compute compute, AnalyticsRecorder analytics, QObject* parent = nullptr);

    const Compute& compute() const { return mCompute; }
    const AnalyticsRecorder& analytics() const { return mAnalytics; }

private:
    Compute mCompute;
    AnalyticsRecorder mAnalytics;
};

} // namespace corvane
