#pragma once

#include "CorvaneCore/base/LatestRun.h"
#include "CorvaneCore/base/RandomSource.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityHeroVsRange.h"
#include "CorvaneCore/equity/EquityRangeVsRange.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class Executor;
class HandRange;

// The engine's entry points for equity, and a small observable model that runs one
// calculation at a time off the main thread and publishes its result there.
// Instances are used on the main thread only.
class EquityCalculator {
public:
    using WeightedCombos = std::span<const std::pair<HandCombo, double>>;

    explicit EquityCalculator(Executor& executor);
    ~EquityCalculator();

    EquityCalculator(const EquityCalculator&) = delete;
    EquityCalculator& operator=(const EquityCalculator&) = delete;

    // Hero's hand against a weighted villain range; draws from the system's random source.
    static EquityResult equity(HandCombo hero, WeightedCombos villainCombos, std::span<const Card> board,
                               std::span<const Card> excluding, std::stop_token stop = {});

    // The same, every draw taken from the caller's generator.
    template<RandomGenerator G>
    static EquityResult equity(HandCombo hero, WeightedCombos villainCombos, std::span<const Card> board,
                               std::span<const Card> excluding, G& generator, std::stop_token stop = {})
    {
        RandomSource random(generator);
        return equityHeroVsRange(hero, villainCombos, board, excluding, random, std::move(stop));
    }

    // A weighted Hero range against a weighted villain range; draws from the system's random source.
    static EquityResult equityRvR(WeightedCombos heroCombos, WeightedCombos villainCombos, std::span<const Card> board,
                                  std::span<const Card> excluding, std::stop_token stop = {});

    template<RandomGenerator G>
    static EquityResult equityRvR(WeightedCombos heroCombos, WeightedCombos villainCombos, std::span<const Card> board,
                                  std::span<const Card> excluding, G& generator, std::stop_token stop = {})
    {
        RandomSource random(generator);
        return equityRangeVsRange(heroCombos, villainCombos, board, excluding, random, std::move(stop));
    }

    // The hand typed in a text such as "Ah Kd", "ah,kd" or "AhKd"; nothing unless the
    // text reduces to exactly two different cards.
    static std::optional<HandCombo> parseHero(std::string_view text);

    const std::optional<EquityResult>& result() const { return mResult; }
    bool isCalculating() const { return mIsCalculating; }

    // Each starts a background run that supersedes the running one; result() is empty
    // until the new run publishes.
    void calculate(HandCombo hero, const HandRange& range, std::span<const Card> board,
                   std::span<const Card> excluding);
    void calculate(HandCombo hero, WeightedCombos villainCombos, std::span<const Card> board,
                   std::span<const Card> excluding);
    void calculateRvR(WeightedCombos heroCombos, WeightedCombos villainCombos, std::span<const Card> board,
                      std::span<const Card> excluding);

    // Stops the running calculation; result() stays as it is.
    void cancel();

    Signal<> resultChanged;
    Signal<> isCalculatingChanged;

private:
    using Work = std::function<EquityResult(std::stop_token)>;

    void start(Work work);
    void setResult(std::optional<EquityResult> result);
    void setCalculating(bool calculating);

    std::optional<EquityResult> mResult;
    bool mIsCalculating = false;
    LatestRun mCalcTask;
};

} // namespace corvane
