#pragma once

#include "Corvane/ranges/DeadCardFilter.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityResult.h"

#include <functional>
#include <span>
#include <stop_token>

namespace corvane {

// The two engine entry points an equity round calls. Arguments come sorted by card index
// (combinations by their first, then their second card). Tests put a fake in their place.
struct EquityEngine {
    using Combos = std::span<const WeightedCombination>;
    using Cards = std::span<const Card>;

    std::function<EquityResult(HandCombo hero, Combos villains, Cards board, Cards excluding, std::stop_token)> equity;
    std::function<EquityResult(Combos heroes, Combos villains, Cards board, Cards excluding, std::stop_token)>
        equityRvR;

    // The engine's own calculator, drawing from the system's random source.
    static const EquityEngine& standard();
};

// What one equity round runs with: the engine, the pool its children spread over and the token
// that stops it when a newer request comes. Copied into every child; without a pool the
// children run one after another on the calling thread.
struct EquityRunContext {
    const EquityEngine* engine = &EquityEngine::standard();
    ThreadPool* pool = nullptr;
    std::stop_token stop;

    bool stopped() const { return stop.stop_requested(); }

    // Calls fn(i) for every i in [0, count) and returns when all are done. On the pool the
    // calling thread takes part, so a round waiting for its children never starves them.
    template<typename Fn>
    void forEach(int count, Fn&& fn) const
    {
        if (pool) {
            pool->parallelFor(count, fn);
            return;
        }
        for (int i = 0; i < count; ++i)
            fn(i);
    }
};

} // namespace corvane
