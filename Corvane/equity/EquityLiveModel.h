#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
// clang-format on

#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityEngine.h"
#include "Corvane/equity/EquityRoundResult.h"
#include "Corvane/equity/EquitySides.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/LatestRun.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

class Executor;

// The live equity of one open spot: it takes the spot's equity requests, runs the newest as a
// round off the GUI thread and publishes that round's result only. A newer request stops the
// older round, and a result that comes back after it was overtaken is dropped. It also keeps
// the Equity block's sides and the Next Card villain, which last as long as the open spot.
// Lives on the GUI thread; the round itself reads nothing but its own copy of the request.
class EquityLiveModel final : public QObject {
    Q_OBJECT

public:
    // Computes one round; safe to call from any thread. The context carries the pool the
    // round's children spread over and the token that stops it once a newer request comes.
    using Compute = std::function<EquityRoundResult(const EquityCalcInputs&, const EquityRunContext&)>;

    // The executor runs the rounds and must outlive the model. Without a compute operation
    // every round lands the empty result.
    EquityLiveModel(Executor& executor, Compute compute, AnalyticsRecorder analytics, QObject* parent = nullptr);

    const Compute& compute() const { return mCompute; }
    const AnalyticsRecorder& analytics() const { return mAnalytics; }

    // The result of the latest round that landed; nothing before the first one.
    const std::optional<EquityRoundResult>& result() const { return mResult; }
    // The request that produced result().
    const std::optional<EquityCalcInputs>& resultInputs() const { return mResultInputs; }
    // The newest request taken on: the pending round's, else the shown result's.
    const std::optional<EquityCalcInputs>& inputs() const { return mInputs; }
    bool isRoundPending() const { return mRoundPending; }
    // The number of the newest round; every start and every reset adds 1.
    std::uint64_t round() const { return mRound; }

    const EquitySides& sides() const { return mSides; }
    void setSides(const EquitySides& sides);
    // The villain seat, 1 to 3, chosen for the Next Card grid; none means the first present one.
    std::optional<int> nextCardVillain() const { return mNextCardVillain; }
    void setNextCardVillain(std::optional<int> slot);
    // Whether the sides have been seeded once.
    bool sidesOpened() const { return mSidesOpened; }
    void setSidesOpened(bool opened) { mSidesOpened = opened; }

    // Starts a round for a new request. A request equal to the newest one changes nothing; one
    // equal to the shown result's withdraws the pending round. With the Unknown card on the
    // flop the empty result lands at once.
    void request(const EquityCalcInputs& inputs);
    // Withdraws the pending round; the shown result stays. Called when the tab closes.
    void reset();

signals:
    void resultChanged();
    void sidesChanged();
    void nextCardVillainChanged();

private:
    void start(const EquityCalcInputs& inputs, std::uint64_t round);
    // Publishes the round's result if the round is still the newest.
    void land(EquityRoundResult result, EquityCalcInputs inputs, std::uint64_t round);

    Compute mCompute;
    AnalyticsRecorder mAnalytics;
    std::optional<EquityRoundResult> mResult;
    std::optional<EquityCalcInputs> mResultInputs;
    std::optional<EquityCalcInputs> mInputs;
    bool mRoundPending = false;
    std::uint64_t mRound = 0;
    EquitySides mSides;
    std::optional<int> mNextCardVillain;
    bool mSidesOpened = false;
    // Last, so it stops the running round before anything else of the model goes.
    LatestRun mRun;
};

} // namespace corvane
